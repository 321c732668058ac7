// Random sequences of public calls on the headless device.
//
// Input: two bytes of start-up sizes, then calls: a byte picks the function,
// the bytes after it its arguments (each argument byte is a small number
// around the screen's range or, above 127, one of the edge values in `edges`).
// Keys the calls read come from a call that queues them; a read from an empty
// queue is given Esc and then keys that finish an input field with a valid
// value.
//
// What must hold after every call:
//  - a refused call (a negative TVX_ code; a cursor place off the screen)
//    changed nothing: not the screen, the cursor, any window record or text
//    buffer, the open stack, the menus or the options;
//  - a selection list leaves the screen as it found it, whatever its result;
//  - closing a window gives back exactly the screen its opening covered, as
//    long as nothing drew under it meanwhile, and hiding a menu bar the
//    screen its showing covered;
//  - the whole sequence with every gradual effect, move, scroll and resize
//    made instant gives the same results and the same screen after every
//    call.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}
#include "menu/menu.h"
#include "window/window.h"

namespace {

constexpr std::size_t most_calls = 160;

[[noreturn]] void fail(const char *what, std::size_t call, int op) {
    std::fprintf(stderr, "api invariant broken: %s (call %zu, function %d)\n", what, call, op);
    std::abort();
}

// ---- reading the input -----------------------------------------------------------

constexpr int16_t edges[] = {-32768, -1,  0,   1,   2,   7,   9,   22,  23,   24,   25,
                             26,     77,  78,  79,  80,  81,  99,  100, 101,  102,  103,
                             104,    105, 106, 126, 127, 128, 255, 256, 2000, 2001, 32767};

struct reader {
    const uint8_t *data;
    std::size_t size, at = 0;
    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int16_t arg() {
        const uint8_t b = byte();
        return b < 128 ? static_cast<int16_t>(b - 10) : edges[b % std::size(edges)];
    }
    std::string text() {
        const std::size_t n = byte() % 90;
        std::string s;
        for (std::size_t i = 0; i < n && !done(); ++i) s += static_cast<char>(byte() | 1);
        return s;
    }
};

// ---- the menus' tables --------------------------------------------------------------

// Big enough for every size a definition accepts, so that no size reads past them.
struct menu_tables {
    std::vector<std::string> texts;
    std::vector<const char *> items, descriptions;
    menu_tables() {
        const char *words[] = {"File", "edit", "Help", "", "x", "Quit", "open New", "|bar", "123"};
        for (int i = 0; i < MENU_MAX_TITLES * (MENU_MAX_ITEMS + 1); ++i)
            texts.push_back(words[(i * 7 + i / 5) % std::size(words)]);
        for (const auto &t : texts) items.push_back(t.c_str());
        for (int i = 0; i < MENU_MAX_TITLES * MENU_MAX_ITEMS; ++i) descriptions.push_back(items[i % 50]);
    }
};
const menu_tables &tables() {
    static const menu_tables t;
    return t;
}

// ---- keys -----------------------------------------------------------------------------------

int starves = 0;

void feed_keys() {
    if (++starves > 8) {
        std::fputs("api: a call went on reading keys after every ending was given\n", stderr);
        std::abort();
    }
    tvx_headless_key(27);
    for (int code : {0, 119, 0, 117, 13, 0, 71}) tvx_headless_key(code);
    tvx_headless_keys("010100S\r");
}

// ---- what is observed ------------------------------------------------------------------

std::vector<uint16_t> screen() {
    std::vector<uint16_t> s;
    s.reserve(2000);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) s.push_back(tvx_headless_cell(c, r));
    return s;
}

struct cursor_state {
    int col, row, visible, first, last;
    friend bool operator==(const cursor_state &, const cursor_state &) = default;
};

cursor_state cursor() {
    cursor_state c{};
    tvx_headless_cursor(&c.col, &c.row, &c.visible, &c.first, &c.last);
    return c;
}

// Where each part of the state begins in its bytes, to name what changed.
struct part {
    const char *name;
    std::size_t from;
};
std::vector<part> parts;

// Everything a refused call must leave alone, as bytes.
std::vector<uint8_t> state() {
    std::vector<uint8_t> s;
    parts.clear();
    auto add = [&s](const void *p, std::size_t n, const char *name = "") {
        const auto *b = static_cast<const uint8_t *>(p);
        if (*name) parts.push_back({name, s.size()});
        s.insert(s.end(), b, b + n);
    };
    const std::vector<uint16_t> cells = screen();
    add(cells.data(), cells.size() * 2, "the screen");
    const cursor_state c = cursor();
    add(&c, sizeof c, "the cursor");
    add(&tvx_wm.open_count, 1, "the open stack");
    add(&tvx_wm.top, 1);
    // Only what can be seen: the open windows in their order, and the records
    // and texts of defined slots (a free slot's leftovers are nobody's).
    if (tvx_wm.count) add(tvx_wm.open_stack, tvx_wm.open_count);
    for (uint8_t i = 0; i < tvx_wm.count; ++i) {
        const WINDOW_DESC &w = tvx_wm.slots[i];
        const uint16_t defined = w.flags & FL_DEFINED;
        add(&defined, sizeof defined, "which slots are defined");
        if (!defined) continue;
        add(&w, sizeof w, "a window record");
        add(w.buffer, std::size_t{tvx_wm.buffer_cells} * 2, "a text buffer");
    }
    for (int16_t n = -1; n <= 11; ++n) {
        const int16_t p = Tvx_position(n);
        add(&p, 2, n == -1 ? "a position" : "");
    }
    const int16_t f = Tvx_first_free(), sp = tvx_screen.speed_code;
    add(&f, 2, "the first free slot");
    add(&sp, 2, "the speed");
    const uint8_t options[] = {tvx_screen.beep_on_error, tvx_options.pad_field,
                               tvx_options.enable_char,  tvx_options.left_title,
                               tvx_options.right_title,  static_cast<uint8_t>(tvx_options.decimal_sep),
                               tvx_screen.msg_attr};
    add(options, sizeof options, "the options");
    if (menus.slot_count) add(menus.table, menus.slot_count * sizeof(MENU_DESC), "a menu record");
    const int keys = tvx_headless_keys_left();
    add(&keys, sizeof keys, "the key queue");
    return s;
}

// ---- the calls ----------------------------------------------------------------------------------

// Which gradual arguments a run turns instant.
struct run_mode {
    bool instant;
    int16_t effect(int16_t e) const { return instant && e >= FADEUP && e <= FADEVERT ? ISTANT : e; }
    int16_t mode(int16_t m) const { return instant && m == MODE_GRADUAL ? MODE_INSTANT : m; }
};

// What a call did to the screen, beyond what its result says.
enum class drew : uint8_t {
    nothing,  // no cell changed unless it is in the window on top
    window,   // the cells of window n (which may lie under others)
    screen,   // anything anywhere
};

struct outcome {
    int result;
    bool refused;  // the result is a refusal
    drew what = drew::nothing;
    int16_t window = -1;
};

int16_t menu_showing = -1;  // the menu whose bar is shown, or -1

outcome refused_if_negative(int r, drew what = drew::nothing, int16_t window = -1) {
    return {r, r < 0 && r >= TVX_NO_ROOM, what, window};
}

outcome call(int op, reader &in, const run_mode &m) {
    switch (op) {
        case 0: {
            const int16_t n = in.arg(), w = in.arg(), h = in.arg(), frame = in.arg() & 3, fa = in.arg(),
                          ta = in.arg(), ti = in.arg(), vw = in.arg(), vh = in.arg();
            const std::string title = in.text();
            return refused_if_negative(Tvx_define(n, w, h, frame, fa, ta, ti, vw, vh, title.c_str()));
        }
        case 1: return refused_if_negative(Tvx_delete(in.arg()));
        case 2: {
            const int16_t n = in.arg(), e = m.effect(in.arg()), c = in.arg(), r = in.arg();
            return refused_if_negative(Tvx_open(n, e, c, r));
        }
        case 3: {
            const int16_t n = in.arg();
            return refused_if_negative(Tvx_reopen(n, m.effect(in.arg())));
        }
        case 4: return refused_if_negative(Tvx_close(m.effect(in.arg())));
        case 5: {
            const int16_t n = in.arg(), c = in.arg(), r = in.arg(), a = in.arg();
            const std::string t = in.text();
            return refused_if_negative(Tvx_write(n, c, r, t.c_str(), a), drew::window, n);
        }
        case 6: {
            const int16_t n = in.arg(), c = in.arg(), r = in.arg(), ch = in.arg(), a = in.arg();
            const auto count = static_cast<uint16_t>(in.arg());
            return refused_if_negative(Tvx_fill(n, c, r, ch, a, count), drew::window, n);
        }
        case 7: {
            const int16_t n = in.arg();
            return refused_if_negative(Tvx_clear(n, in.arg()), drew::window, n);
        }
        case 8: {
            const int16_t c = in.arg(), r = in.arg(), mode = in.arg() & 7;
            return refused_if_negative(Tvx_move(c, r, m.instant && mode >= FADEHORIZ ? ISTANT : mode));
        }
        case 9: {
            const int16_t d = in.arg() & 7, dist = in.arg(), mode = m.mode(in.arg() & 3);
            return refused_if_negative(Tvx_move_rel(d, dist, mode));
        }
        case 10: {
            const int16_t n = in.arg(), d = in.arg() & 7, a = in.arg(), mode = m.mode(in.arg() & 3);
            return refused_if_negative(Tvx_scroll(n, d, a, mode), drew::window, n);
        }
        case 11: {
            const int16_t n = in.arg(), c = in.arg(), r = in.arg();
            return refused_if_negative(Tvx_view(n, c, r), drew::window, n);
        }
        case 12: {
            const int16_t n = in.arg(), g = in.arg() & 3, side = in.arg() & 7, a = in.arg(),
                          mode = m.mode(in.arg() & 3);
            return refused_if_negative(Tvx_size(n, g, side, a, mode), drew::window, n);
        }
        case 13: return refused_if_negative(Tvx_speed(in.arg()));
        case 14: Tvx_cls(in.arg()); return {0, false, drew::screen};
        case 15: {
            const int16_t a = in.arg();
            const std::string t = in.byte() == 0 ? std::string(81, 'M') : in.text();
            return refused_if_negative(Tvx_message(t.c_str(), a), drew::screen);
        }
        case 16: Tvx_clear_message(); return {0, false, drew::screen};
        case 17: {
            const int16_t c = in.arg(), r = in.arg();
            const int16_t res = Tvx_cursor_pos(c, r);
            return {res, res != 0};
        }
        case 18: {
            const int16_t shape = in.arg();
            return {shape & 1 ? Tvx_cursor_off() : Tvx_cursor_shape(shape), false};
        }
        case 19: {
            const int16_t col = in.arg(), row = in.arg(), rows = in.arg(), initial = in.arg(),
                          count = in.arg(), frame = in.arg() & 3, fa = in.arg(), ta = in.arg(), ha = in.arg(),
                          e = m.effect(in.arg());
            const std::vector<std::string> texts = {in.text(), in.text(), in.text(), "", "Zeta"};
            std::vector<const char *> list;
            for (int i = 0; i < 120; ++i)
                list.push_back(i % 7 == 6 ? nullptr : texts[i % texts.size()].c_str());
            return refused_if_negative(
                Tvx_select(col, row, rows, initial, count, list.data(), frame, fa, ta, ha, e));
        }
        case 20: {
            const int16_t type = in.arg(), x = in.arg(), y = in.arg(), len = in.arg();
            const std::string initial = in.text();
            char result[128];
            const int16_t r = Tvx_input(type, x, y, len, initial.c_str(), result);
            return refused_if_negative(r, drew::window,
                                       static_cast<int16_t>(tvx_wm.top == TVX_NO_WINDOW ? -1 : tvx_wm.top));
        }
        case 21: {
            const int16_t fill = in.arg(), ea = in.arg(), sa = in.arg(), exits = in.arg();
            return refused_if_negative(Tvx_input_setup(fill, ea, sa, exits));
        }
        case 22: return refused_if_negative(Tvx_input_mode(in.arg()));
        case 23: {
            const std::string s = in.text();
            return refused_if_negative(Tvx_option(s.c_str()));
        }
        case 24: {
            const std::string s = in.text();
            tvx_headless_keys(s.c_str());
            return {0, false};
        }
        case 25: return refused_if_negative(Tvx_menu_init(in.arg()));
        case 26: {
            const int16_t menu = in.arg(), w = in.arg(), t = in.arg(), items = in.arg(), rows = in.arg(),
                          style = in.arg() & 3, ld = in.arg() & 1, fd = in.arg() & 1, cm = in.arg() & 1;
            return refused_if_negative(Tvx_menu_define(menu, w, t, items, rows, 0x70, 0x07, 0x70, 0x0F, 0x70,
                                                       0x70, tables().items.data(), style, ld, fd, cm));
        }
        case 27: {
            const int16_t menu = in.arg();
            const int16_t r = Tvx_menu_show(menu);
            if (r == TVX_OK) menu_showing = menu;
            return refused_if_negative(r, drew::screen);
        }
        case 28: {
            const int16_t r = Tvx_menu_hide();
            if (r == TVX_OK) menu_showing = -1;
            return refused_if_negative(r, drew::screen);
        }
        case 29: {
            const int16_t key = in.arg(), mode = in.arg();
            const int16_t r = Tvx_menu_run(key, mode);
            const bool refused = menu_showing < 0 || mode < 0 || mode > 2;
            return {r, refused, drew::screen};
        }
        case 30: {
            const int16_t menu = in.arg(), s = in.arg(), i = in.arg(), e = in.arg();
            return refused_if_negative(Tvx_menu_enable(menu, s, i, e), drew::screen);
        }
        case 31: {
            const int16_t menu = in.arg(), a = in.arg();
            return refused_if_negative(
                Tvx_menu_descriptions(menu, a, in.byte() & 1 ? tables().descriptions.data() : nullptr));
        }
        case 32: return refused_if_negative(Tvx_banner(in.arg()), drew::screen);
        case 33: {
            const auto w = static_cast<uint16_t>(in.arg()), o = static_cast<uint16_t>(in.arg()),
                       c = static_cast<uint16_t>(in.arg());
            return refused_if_negative(Tvx_init(w, o, c));
        }
        default: return {0, false};
    }
}
constexpr int call_kinds = 34;

// ---- the stack of opened screens --------------------------------------------------------------

struct opened {
    std::vector<uint16_t> beneath;  // the screen before the window opened
    bool drawn_under = false;       // something drew under the window since
};

struct observer {
    std::vector<opened> stack;
    std::vector<uint16_t> beneath_bar;
    bool bar_clean = false;

    void something_drew_under(std::size_t from) {
        for (std::size_t i = from; i < stack.size(); ++i) stack[i].drawn_under = true;
        bar_clean = false;
    }

    void after(int op, const outcome &o, const std::vector<uint16_t> &before, std::size_t at) {
        const uint8_t count_before = static_cast<uint8_t>(stack.size());
        if (o.what == drew::screen) something_drew_under(0);
        if (o.what == drew::window && !o.refused) {
            // A window drew: everything above it stands over changed cells.
            for (uint8_t i = 0; i < tvx_wm.open_count; ++i)
                if (tvx_wm.open_stack[i] == o.window) something_drew_under(i + 1u);
            bar_clean = false;
        }
        if (tvx_wm.open_count > count_before) {
            stack.push_back({before});
            bar_clean = false;
        } else if (tvx_wm.open_count < count_before) {
            const opened &top = stack.back();
            if (!top.drawn_under && screen() != top.beneath)
                fail("a close did not give back the screen", at, op);
            stack.pop_back();
        } else if (op == 2 || op == 3 || op == 8 || op == 9 || op == 12) {
            bar_clean = false;
        }
        if (op == 27 && !o.refused) {
            beneath_bar = before;
            bar_clean = true;
        } else if (op == 28 && !o.refused) {
            if (bar_clean && screen() != beneath_bar)
                fail("hiding the bar did not give back the screen", at, op);
        }
    }
};

struct step {
    int result;
    std::vector<uint16_t> cells;
    cursor_state cur;
};

void start_up(uint8_t a, uint8_t b) {
    tvx_headless_enable();
    tvx_headless_reset();
    tvx_headless_on_starve(feed_keys);
    menu_showing = -1;
    const uint16_t windows = static_cast<uint16_t>(1 + a % 10);
    const uint16_t max_open = static_cast<uint16_t>(1 + b % windows);
    constexpr uint16_t cells[] = {2000, 1920, 500, 120, 24};
    if (Tvx_init(windows, max_open, cells[b / 16 % std::size(cells)]) != TVX_OK) std::abort();
}

std::vector<step> run(const uint8_t *data, std::size_t size, const run_mode &m) {
    reader in{data, size};
    start_up(in.byte(), in.byte());
    observer seen;
    std::vector<step> steps;
    while (!in.done() && steps.size() < most_calls) {
        const int op = in.byte() % call_kinds;
        const std::vector<uint8_t> before = state();
        const std::vector<uint16_t> cells_before = screen();
        starves = 0;
        const outcome o = call(op, in, m);
        if (o.refused) {
            const std::vector<uint8_t> after = state();
            if (after != before) {
                const auto at = static_cast<std::size_t>(
                    std::mismatch(after.begin(), after.end(), before.begin(), before.end()).first -
                    after.begin());
                const char *what = "the state";
                for (const part &p : parts)
                    if (p.from <= at) what = p.name;
                std::fprintf(stderr, "api: result %d; changed: %s\n", o.result, what);
                fail("a refused call changed something", steps.size(), op);
            }
        }
        if (op == 19 && screen() != cells_before)
            fail("a selection list did not give back the screen", steps.size(), op);
        if (!m.instant) seen.after(op, o, cells_before, steps.size());
        steps.push_back({o.result, screen(), cursor()});
    }
    return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 2) return 0;
    const std::vector<step> gradual = run(data, size, {false});
    const std::vector<step> instant = run(data, size, {true});
    for (std::size_t i = 0; i < gradual.size(); ++i) {
        if (gradual[i].result != instant[i].result)
            fail("a gradual call answered otherwise than the instant one", i, -1);
        if (gradual[i].cells != instant[i].cells)
            fail("a gradual call ended otherwise than the instant one", i, -1);
        if (!(gradual[i].cur == instant[i].cur)) fail("a gradual call left the cursor otherwise", i, -1);
    }
    tvx_headless_reset();
    return 0;
}
