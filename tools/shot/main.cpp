// tvxshot: runs a program in a pseudo-terminal, types a key script into it
// and writes what the terminal shows as SVG, ANSI text or HTML, and the whole
// run as an asciicast v2 recording.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cast.h"
#include "pty_terminal.h"
#include "screen/cp437.h"
#include "screen/picture/picture.h"
#include "screen/headless/script.h"

namespace {

constexpr const char *usage_text =
    "usage: tvxshot [options] [--] PROGRAM [ARGUMENT...]\n"
    "Runs PROGRAM in a pseudo-terminal (TERM=xterm-256color), types the key script\n"
    "into it and writes the terminal's screen.\n"
    "\n"
    "  --size COLSxROWS  the terminal's size (80x25)\n"
    "  --keys SCRIPT     what to type (below)\n"
    "  --out PATH        the screen at the end of the script\n"
    "  --format F        svg, ansi or html; without it, from the name (.svg, .ans/.txt,\n"
    "                    .html/.htm)\n"
    "  --cast PATH       the whole run as an asciicast v2 recording\n"
    "  --env NAME=VALUE  one more variable for the program (repeatable)\n"
    "  --cover COL,ROW,TEXT\n"
    "                    writes TEXT into the pictures from the cell (COL, ROW), in the\n"
    "                    colours there, for what changes from run to run (a clock); the\n"
    "                    program and the recording still see their own (repeatable)\n"
    "  --timeout MS      how long to wait for the program to wait for a key, or to\n"
    "                    draw asked-for frames (10000)\n"
    "\n"
    "The key script: words separated by blanks.\n"
    "  \"text\"             the characters between the quotes (\\\" and \\\\ inside)\n"
    "  x                  one character\n"
    "  Enter Tab Esc Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del\n"
    "  F1 ... F12         named keys (any case)\n"
    "  Alt+W Ctrl+Left Shift+Tab\n"
    "                     keys and characters with modifiers\n"
    "  wait:200ms wait:2s lets the program run that long\n"
    "  frames:N           lets the program draw N more pictures (synchronized updates)\n"
    "                     and holds the screen at the last, for a shot inside an effect\n"
    "  shot:PATH          writes the screen now to PATH\n"
    "Before each key tvxshot waits until the program waits for one (with no time\n"
    "limit, or with one of 200 ms or more, as a program with a clock waits).\n"
    "\n"
    "A program that does not wait for a key within the time limit (before a key, a\n"
    "shot, or at the end, where ending will do as well) is warned about; the script\n"
    "goes on and the pictures are written, and the exit status is 1.\n"
    "\n"
    "Exit status: 0 done; 1 the program did not start, ended before the script did,\n"
    "did not wait for a key or draw in time, or a file could not be written; 2 a bad\n"
    "option or key script.\n";

// Text written over the pictures from one cell on (--cover).
struct cover {
    int col = 0, row = 0;
    std::u32string text;
};

struct options {
    int cols = 80, rows = 25;
    std::string keys, out, format, cast;
    std::vector<std::string> env;
    std::vector<cover> covers;
    int timeout_ms = 10000;
    std::vector<std::string> command;
};

// Ends the process from any depth, so callers need no error path after it. std::exit does not
// unwind the stack, so the destructors of main's locals, the run object among them, are not run.
[[noreturn]] void fail(int status, const std::string &why) {
    std::fprintf(stderr, "tvxshot: %s\n", why.c_str());
    std::exit(status);
}

// COL,ROW,TEXT: a place counted from 0 and a text of one or more UTF-8
// characters (commas in it are its own).
cover cover_of(const std::string &v) {
    cover c;
    int taken = 0;
    if (std::sscanf(v.c_str(), "%d,%d,%n", &c.col, &c.row, &taken) != 2 || taken == 0 || c.col < 0 ||
        c.row < 0)
        fail(2, "--cover wants COL,ROW,TEXT, such as 0,24,12:00:00: " + v);
    for (std::string_view rest = std::string_view(v).substr(static_cast<std::size_t>(taken)); !rest.empty();) {
        const auto ch = tvx_utf8_take(rest);
        if (!ch) fail(2, "--cover's text is not UTF-8: " + v);
        c.text += *ch;
    }
    if (c.text.empty()) fail(2, "--cover wants COL,ROW,TEXT, such as 0,24,12:00:00: " + v);
    return c;
}

options read_options(int argc, char **argv) {
    options o;
    int i = 1;
    const auto value = [&](const char *name) -> std::string {
        if (i + 1 >= argc) fail(2, std::string(name) + " wants a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--help" || a == "-h") {
            std::fputs(usage_text, stdout);
            std::exit(0);
        }
        if (a.empty() || a[0] != '-') break;
        if (a == "--size") {
            const std::string v = value("--size");
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &o.cols, &o.rows, &extra) != 2 || o.cols < 1 ||
                o.rows < 1 || o.cols > 1000 || o.rows > 1000)
                fail(2, "--size wants COLSxROWS, such as 80x25: " + v);
            (void)x;
        } else if (a == "--keys") {
            o.keys = value("--keys");
        } else if (a == "--out") {
            o.out = value("--out");
        } else if (a == "--format") {
            o.format = value("--format");
        } else if (a == "--cast") {
            o.cast = value("--cast");
        } else if (a == "--env") {
            o.env.push_back(value("--env"));
        } else if (a == "--cover") {
            o.covers.push_back(cover_of(value("--cover")));
        } else if (a == "--timeout") {
            o.timeout_ms = std::atoi(value("--timeout").c_str());
            if (o.timeout_ms < 1) fail(2, "--timeout wants milliseconds, 1 or more");
        } else {
            fail(2, "unknown option " + a + " (tvxshot --help)");
        }
    }
    for (; i < argc; ++i) o.command.emplace_back(argv[i]);
    if (o.command.empty()) fail(2, "no program to run (tvxshot --help)");
    for (const cover &c : o.covers)
        if (c.row >= o.rows || c.col + static_cast<int>(c.text.size()) > o.cols)
            fail(2, "--cover runs off the " + std::to_string(o.cols) + "x" + std::to_string(o.rows) + " screen");
    return o;
}

// ---- pictures -----------------------------------------------------------------------

// A script's named key as libvterm names it: the function keys by number,
// the others from this table, in the order of tvx_named_key.
// clang-format off
constexpr VTermKey vterm_keys[] = {
    VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_LEFT, VTERM_KEY_RIGHT, VTERM_KEY_HOME, VTERM_KEY_END,
    VTERM_KEY_PAGEUP, VTERM_KEY_PAGEDOWN, VTERM_KEY_INS, VTERM_KEY_DEL,
};
constexpr VTermKey vterm_keys_after_f12[] = {
    VTERM_KEY_TAB, VTERM_KEY_ENTER, VTERM_KEY_BACKSPACE, VTERM_KEY_ESCAPE,
};
// clang-format on
static_assert(std::size(vterm_keys) == static_cast<std::size_t>(tvx_named_key::f1));
static_assert(std::size(vterm_keys_after_f12) == static_cast<std::size_t>(tvx_named_key::esc) -
                                                     static_cast<std::size_t>(tvx_named_key::f12));

VTermKey vterm_key_of(tvx_named_key key) {
    const int k = static_cast<int>(key), f1 = static_cast<int>(tvx_named_key::f1),
              f12 = static_cast<int>(tvx_named_key::f12);
    if (k < f1) return vterm_keys[k];
    if (k <= f12) return static_cast<VTermKey>(VTERM_KEY_FUNCTION(k - f1 + 1));
    return vterm_keys_after_f12[k - f12 - 1];
}

VTermModifier vterm_mod_of(uint8_t mods) {
    return static_cast<VTermModifier>(((mods & tvx_mod_shift) ? VTERM_MOD_SHIFT : 0) |
                                      ((mods & tvx_mod_alt) ? VTERM_MOD_ALT : 0) |
                                      ((mods & tvx_mod_ctrl) ? VTERM_MOD_CTRL : 0));
}

std::optional<tvx_picture_format> format_named(const std::string &name) {
    if (name == "svg") return tvx_picture_format::svg;
    if (name == "ansi") return tvx_picture_format::ansi;
    if (name == "html") return tvx_picture_format::html;
    return std::nullopt;
}

// An asked-for format wins over the name, and an unknown one gives nothing rather than falling
// back to the ending. Otherwise the text after the last dot decides, in lower case: "a.b.svg" is
// svg, "a.SVG" has no format.
std::optional<tvx_picture_format> format_for(const std::string &path, const std::string &asked) {
    if (!asked.empty()) return format_named(asked);
    const std::size_t dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "svg") return tvx_picture_format::svg;
    if (ext == "ans" || ext == "ansi" || ext == "txt") return tvx_picture_format::ansi;
    if (ext == "html" || ext == "htm") return tvx_picture_format::html;
    return std::nullopt;
}

// An emulator colour as a picture colour: the sixteen (indexed, or one of the
// VGA palette's values) by their PC numbers, the terminal's default colours
// as the PC screen's grey on black, any other by its value. Bold brightens
// the eight dark foregrounds, as terminals show it.
tvx_colour colour_of(const pty_terminal &t, const VTermColor &c, bool foreground, bool bold) {
    // Adding 8 moves a dark PC colour to its bright partner. It is 0 for backgrounds, so bold
    // leaves those alone.
    const int brighten = foreground && bold ? 8 : 0;
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c))
        return tvx_pc_colour(foreground ? 7 + brighten : 0);
    // The ANSI and PC orders swap the same pairs, so one table goes both ways.
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) {
        // The low three bits pick the hue and go through the table; bit 8, the bright half, is
        // carried over. ANSI red, 1, becomes PC 4, and bright red, 9, becomes 4 | 8 = 12. Bold
        // then lifts 4 to 12 but leaves 12 alone, since adding 8 again would leave the sixteen.
        const int pc = tvx_ansi_of_pc[c.indexed.idx & 7] | (c.indexed.idx & 8);
        return tvx_pc_colour(pc < 8 ? pc + brighten : pc);
    }
    // Indexed colours from 16 up and direct colours both arrive here and are packed as 0xRRGGBB:
    // 255, 128, 0 gives 0xFF8000. Bold has no effect on this path.
    const VTermColor rgb = t.rgb_of(c);
    const uint32_t value = uint32_t{rgb.rgb.red} << 16 | uint32_t{rgb.rgb.green} << 8 | rgb.rgb.blue;
    // The match must be exact, and the lowest number wins if two entries are equal.
    for (int pc = 0; pc < 16; ++pc)
        if (tvx_vga_palette[pc] == value) return tvx_pc_colour(pc);
    return {value, -1};
}

tvx_picture picture_of(const pty_terminal &t, std::span<const cover> covers) {
    tvx_picture p;
    p.cols = t.cols();
    p.rows = t.rows();
    for (int row = 0; row < p.rows; ++row)
        for (int col = 0; col < p.cols; ++col) {
            const pty_cell c = t.cell(col, row);
            tvx_picture_cell cell{c.ch, colour_of(t, c.fg, true, c.bold), colour_of(t, c.bg, false, false),
                                  c.blink};
            if (c.reverse) std::swap(cell.fg, cell.bg);
            p.cells.push_back(cell);
        }
    const VTermPos at = t.cursor();
    p.cursor_col = at.col;
    p.cursor_row = at.row;
    p.cursor_visible = t.cursor_visible();
    p.cursor_block = t.cursor_shape() == VTERM_PROP_CURSORSHAPE_BLOCK;
    for (const cover &c : covers)
        for (std::size_t i = 0; i < c.text.size(); ++i)
            p.cells[static_cast<std::size_t>(c.row * p.cols + c.col) + i].ch = c.text[i];
    return p;
}

void write_picture(const pty_terminal &t, const std::string &path, const options &o) {
    const auto f = format_for(path, o.format);
    if (!f) fail(2, "no picture format for " + path + " (--format svg, ansi or html)");
    const std::string text = tvx_picture_write(picture_of(t, o.covers), *f);
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush()) fail(1, "cannot write " + path);
}

// ---- running ---------------------------------------------------------------------------

// The program's path: as given when it names a folder, else found in PATH.
std::optional<std::string> program_path(const std::string &name) {
    // The regular-file test matters because folders usually carry execute permission too and would
    // pass access() alone.
    const auto runnable = [](const std::string &p) {
        struct stat st {};
        return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) return runnable(name) ? std::optional(name) : std::nullopt;
    const char *path = std::getenv("PATH");
    // This is tvxshot's own PATH; a PATH given with --env does not affect the search.
    std::string dirs = path ? path : "/usr/bin:/bin";
    // With "/usr/bin:/bin", 13 characters, start goes 0, 9, 14 and the loop ends. The <= lets an
    // empty entry after a final colon count, and an empty entry means the current folder. min()
    // turns "no more colons" into the end of the string.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (runnable(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Takes a raw wait status, not an exit code. The -1 stands for a status that is neither an exit
// nor a death by signal.
std::string how_it_ended(int status) {
    if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

class run {
public:
    run(const options &o) : o_(o), term_(o.cols, o.rows) {}

    // The recording is opened and hooked up before the program starts, so its first output is
    // recorded and times count from just before the launch.
    void start() {
        if (!o_.cast.empty()) {
            if (!cast_.open(o_.cast, o_.cols, o_.rows)) fail(1, "cannot write " + o_.cast);
            term_.on_output = [this](std::string_view bytes) { cast_.record(bytes); };
        }
        const auto path = program_path(o_.command[0]);
        if (!path) fail(1, "cannot run " + o_.command[0] + ": no such program, or not executable");
        const std::vector<std::string> args(o_.command.begin() + 1, o_.command.end());
        if (!term_.start(*path, args, o_.env)) fail(1, "cannot start " + *path + " in a pseudo-terminal");
    }

    void step(const tvx_script_step &s, bool last) {
        if (term_.held() && s.kind != tvx_script_step::shot) term_.release();
        switch (s.kind) {
            case tvx_script_step::type:
                for (const char32_t ch : s.chars) send(term_.char_bytes(ch));
                break;
            case tvx_script_step::key:
                send(s.chars.empty() ? term_.key_bytes(vterm_key_of(s.named), vterm_mod_of(s.mods))
                                     : term_.char_bytes(s.chars[0], vterm_mod_of(s.mods)));
                break;
            case tvx_script_step::wait: pass_time(s.amount); break;
            case tvx_script_step::frames: hold_after(s.amount); break;
            case tvx_script_step::shot:
                if (!term_.held()) settle("the shot " + s.path);
                write_picture(term_, s.path, o_);
                break;
        }
        (void)last;
    }

    // The exit status: 1 when the program was late to wait for a key.
    int finish() {
        if (!term_.held() && !ended_) settle_or_end();
        if (!o_.out.empty()) write_picture(term_, o_.out, o_);
        term_.on_output = nullptr;
        if (!o_.cast.empty() && !cast_.close()) fail(1, "cannot write " + o_.cast);
        return late_ ? 1 : 0;
    }

private:
    // True once the program has ended (its status kept).
    bool check_ended() {
        // Once the end has been seen, the kept status answers and wait_exit() is not called again.
        // The limit of 0 makes this a quick look that can be repeated inside wait conditions.
        if (!ended_)
            if (const auto status = term_.wait_exit(0)) {
                ended_ = true;
                status_ = *status;
            }
        return ended_;
    }

    void ended_early(const std::string &at) {
        fail(1, "the program ended (" + how_it_ended(status_) + ") before " + at);
    }

    // A wait for input with a limit this long or longer is a wait for a key
    // (a program with a clock on the screen waits so); shorter ones are a
    // program's pauses and a terminal's wait for the rest of a sequence.
    static constexpr int long_wait_ms = 200;

    // The program has read every key typed and waits for the next. The
    // kernel hands typed bytes on to the program's side a moment after they
    // are written, so "nothing unread" alone could be seen before the program
    // has woken for them: after a key it must also have slept again.
    bool idle() const {
        if (sleeps_at_key_ >= 0 && pty_sleeps(term_.pid()) == sleeps_at_key_) return false;
        return term_.unread_input() == 0 && pty_waiting_for_input(term_.pid(), long_wait_ms);
    }

    // Waits until the program waits for a key; the script goes on without
    // it after the time limit (a program may never wait), with a warning,
    // and the run ends with status 1.
    void settle(const std::string &before) {
        const bool idle = term_.wait_until([&] { return check_ended() || this->idle(); }, o_.timeout_ms);
        if (ended_) ended_early(before);
        if (!idle) late("before " + before);
        term_.pump(0);
    }

    // At the end: the program may wait for a key or end; either is fine.
    void settle_or_end() {
        if (!term_.wait_until([&] { return check_ended() || idle(); }, o_.timeout_ms))
            late("at the end of the script, nor ended");
        term_.pump(0);
    }

    void late(const std::string &when) {
        std::fprintf(stderr, "tvxshot: the program did not wait for a key within %d ms %s\n", o_.timeout_ms,
                     when.c_str());
        late_ = true;
    }

    void send(const std::string &bytes) {
        settle("a key of the script");
        // The count must be taken after settling and before the bytes go out. Taken later, it
        // could already include the sleep that follows the key, and idle() would then wait for one
        // more that may not come.
        sleeps_at_key_ = pty_sleeps(term_.pid());
        term_.send(bytes);
    }

    void pass_time(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            if (check_ended()) ended_early("the end of a wait");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            // Slices of at most 20 ms let the loop notice soon that the program has ended: a quiet
            // 50 ms wait is about 20, 20 and 10. pump() can return early when output comes, so the
            // clock, not the number of slices, ends the wait.
            term_.pump(static_cast<int>(std::min<long long>(left.count(), 20)));
        }
    }

    void hold_after(int n) {
        // The target is an absolute count: with 7 frames ended and n = 3 the hold falls at 10.
        // step() has released any earlier hold by now.
        const int target = term_.frames() + n;
        term_.hold_at_frame(target);
        // The wait also succeeds when the program ends, so held() is asked again. A program that
        // drew its last wanted frame and then exited still counts as a success.
        if (!term_.wait_until([&] { return term_.held() || check_ended(); }, o_.timeout_ms) ||
            !term_.held()) {
            if (ended_) ended_early("drawing " + std::to_string(n) + " more frames");
            // Frames drawn are n less those still due: with a target of 10, n = 3 and 9 ended,
            // that is 3 - 1 = 2 of 3.
            fail(1, "the program drew " + std::to_string(n - (target - term_.frames())) + " of " +
                        std::to_string(n) + " frames within " + std::to_string(o_.timeout_ms) + " ms");
        }
    }

    const options &o_;
    pty_terminal term_;
    shot_cast cast_;
    bool ended_ = false;
    bool late_ = false;  // the program did not wait for a key in time
    // A raw wait status, meaningful once ended_ is true.
    int status_ = 0;
    long sleeps_at_key_ = -1;  // the program's sleeps when the last key was typed
};

}  // namespace

int main(int argc, char **argv) {
    const options o = read_options(argc, argv);
    std::string error;
    const auto steps = tvx_parse_script(o.keys, error);
    if (!steps) fail(2, error);
    if (!o.out.empty() && !format_for(o.out, o.format)) fail(2, "no picture format for " + o.out);
    for (const tvx_script_step &s : *steps)
        if (s.kind == tvx_script_step::shot && !format_for(s.path, o.format))
            fail(2, "no picture format for " + s.path);
    run r(o);
    r.start();
    for (std::size_t i = 0; i < steps->size(); ++i) r.step((*steps)[i], i + 1 == steps->size());
    return r.finish();
}
