// Random sequences of public calls on the headless device.
//
// Input: two bytes of start-up sizes, then calls: a byte picks the function,
// the bytes after it its arguments (each argument byte is a small number
// around the screen's range or, above 127, one of the edge values in `edges`).
// Keys the calls read come from a call that queues them; a read from an empty
// queue is given Esc, then keys that finish an input field with a valid
// value, then Esc again.
//
// What must hold after every call:
//  - a refused call (a negative TVX_ code; a cursor place off the screen)
//    changed nothing: not the screen, the cursor, any window record or text
//    buffer, the open stack, the menus, the options, the field and dialogue
//    settings or the idle hook;
//  - a selection list leaves the screen as it found it, whatever its result;
//  - the message box, the input box and the browser leave everything but the
//    key queue as they found it: screen, cursor, window stack, every slot;
//  - results lie in the documented set, and a result buffer is never written
//    past the size it was given (a guard region after it says);
//  - inside the idle hook and the browser's callbacks a call the toolkit
//    refuses there answers TVX_BUSY and changes nothing, and the drawing the
//    idle hook may do is not refused;
//  - closing a window gives back exactly the screen its opening covered, as
//    long as nothing drew under it meanwhile, and hiding a menu bar the
//    screen its showing covered;
//  - the whole sequence with every gradual effect, move, scroll and resize
//    made instant gives the same results and the same screen after every
//    call (up to time queued or a drawing idle hook with a short period:
//    the pauses of gradual effects move the clock; and up to a move or
//    resize after drawing straight on the screen beside an open window,
//    which its save page does not hold).
// An idle hook that drew during a call counts as that call drawing anywhere.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}
#include "dialog/dialog.h"
#include "menu/menu.h"
#include "screen/screen.h"
#include "window/window.h"

namespace {

constexpr std::size_t most_calls = 160;

[[noreturn]] void fail(const char *what, std::size_t call, int op) {
    std::fprintf(stderr, "api invariant broken: %s (call %zu, function %d)\n", what, call, op);
    std::abort();
}

// The call under way, for the checks made from inside it (hooks, callbacks).
std::size_t call_at = 0;
int op_at = -1;
[[noreturn]] void fail_inside(const char *what) { fail(what, call_at, op_at); }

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
    // A text with words, line feeds, code page 437 letters and UTF-8
    // characters of every length, whole or broken.
    std::string rich_text() {
        static constexpr const char *pieces[] = {
            "Nicol\xC3\xB2", "\xC3\x80", "e\xCC\x81", "\xC5\x82", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
            "\xE2\x82",      "\x82\x8E", "\n",         " ",         "word",         "Annulla",
            "\x8E\x90",      "|",        "0",           "12",        "01/02/99",     "12:30"};
        const std::size_t n = byte() % 24;
        std::string s;
        for (std::size_t i = 0; i < n && !done(); ++i) {
            const uint8_t b = byte();
            if (b < std::size(pieces) * 8) s += pieces[b % std::size(pieces)];
            else s += static_cast<char>(b);
        }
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
    tvx_headless_key(27);  // out of a browser's cell that Enter opened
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

// Everything a refused call must leave alone, as bytes; the key queue (and
// what stands for keys: a code pushed back, a wake-up) comes last.
std::vector<uint8_t> state(bool with_keys = true) {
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
        add(&tvx_wm.bars[i], 1, "a window's scroll bars");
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
    const uint8_t text_options[] = {tvx_screen.text_utf8, tvx_screen.mouse_on, tvx_options.list_bars,
                                    tvx_options.pc_letters, static_cast<uint8_t>(tvx_options.group_sep)};
    add(text_options, sizeof text_options, "the text, mouse and letter options");
    const tvx_input_settings &field = tvx_the_context.rooms.input;
    const uint16_t fields[] = {field.fill, field.edit_attr, field.show_attr, field.exit_keys, field.mode};
    add(fields, sizeof fields, "the field settings");
    const tvx_dialog_look &look = tvx_dialogs.look;
    const int16_t dialogue[] = {look.frame,   look.frame_attr, look.text_attr,  look.button_attr,
                                look.hi_attr, look.hot_attr,   look.field_attr, look.effect};
    add(dialogue, sizeof dialogue, "the dialogues' look");
    add(&menus.disabled_attr, sizeof menus.disabled_attr, "the disabled items' attribute");
    // The hook and its period; when it is due next moves with every wait.
    const tvx_idle_hook &idle = tvx_screen.idle;
    add(&idle.fn, sizeof idle.fn, "the idle hook");
    add(&idle.ctx, sizeof idle.ctx);
    add(&idle.every_ms, sizeof idle.every_ms);
    if (menus.slot_count) add(menus.table, menus.slot_count * sizeof(MENU_DESC), "a menu record");
    if (!with_keys) return s;
    const int keys[] = {tvx_headless_keys_left(), tvx_screen.pushed_back, tvx_screen.made_code,
                        tvx_screen.woken.raised.load() ? 1 : 0};
    add(keys, sizeof keys, "the key queue");
    return s;
}

// Fails, naming what changed, unless two states are the same.
void expect_same(const std::vector<uint8_t> &before, const std::vector<uint8_t> &after, int result,
                 const char *broken) {
    if (after == before) return;
    const auto at = static_cast<std::size_t>(
        std::mismatch(after.begin(), after.end(), before.begin(), before.end()).first - after.begin());
    const char *what = "the state";
    for (const part &p : parts)
        if (p.from <= at) what = p.name;
    std::fprintf(stderr, "api: result %d; changed: %s\n", result, what);
    fail_inside(broken);
}


// ---- result buffers with a guard region -----------------------------------------------

constexpr std::size_t guard_bytes = 32;
constexpr char unwritten = '\xA5';

// size bytes for the toolkit and a guard region after them, all unwritten.
struct guarded {
    std::vector<char> bytes;
    std::size_t size;
    explicit guarded(int size_given)
        : bytes(static_cast<std::size_t>(std::max(size_given, 0)) + guard_bytes, unwritten),
          size(static_cast<std::size_t>(std::max(size_given, 0))) {}
    char *data() { return bytes.data(); }
    bool untouched() const {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == unwritten; });
    }
    bool guard_intact() const {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end(),
                           [](char c) { return c == unwritten; });
    }
    bool ended_within() const { return std::memchr(bytes.data(), 0, size) != nullptr; }
};

// A value written (or nothing written, for a call that wrote none) and the
// guard after it whole.
void check_result_buffer(const guarded &out, bool written) {
    if (!out.guard_intact()) fail_inside("a result was written past the size given");
    if (written && !out.ended_within()) fail_inside("a result was not ended within the size given");
    if (!written && !out.untouched()) fail_inside("a result was written by a call that writes none");
}

// ---- the idle hooks ---------------------------------------------------------------------------

int idle_draws = 0;  // calls of the drawing hook since start-up

// Draws as a clock would: into the top window and on the message line. None
// of it may be refused there.
void drawing_hook(void *) {
    ++idle_draws;
    const int16_t top = tvx_wm.top == TVX_NO_WINDOW ? 0 : tvx_wm.top;
    const int16_t drawn[] = {Tvx_write(top, 0, 0, "idle", 0x1E), Tvx_fill(top, 1, 1, 177, 0x2F, 3),
                             Tvx_message("idle", 0x4F), Tvx_cursor_pos(1, 1)};
    for (const int16_t r : drawn)
        if (r == TVX_BUSY) fail_inside("the idle hook was refused a drawing call");
}

const char *const two_elements[] = {"one", "two"};
int32_t busy_row_text_calls = 0;

void any_row_text(void *, int32_t, int16_t, char *out, int16_t size) {
    ++busy_row_text_calls;
    if (size > 0) *out = 0;
}

// Every call the hook may not make: each answers TVX_BUSY (the key calls
// theirs) and nothing at all changes.
void refusing_hook(void *) {
    const std::vector<uint8_t> before = state();
    char result[32];
    std::memset(result, unwritten, sizeof result);
    const TVX_BROWSE_COLUMN column{"c", 4, TVX_BROWSE_READ_ONLY};
    TVX_BROWSE_DESC desc{};
    desc.title = "";
    desc.rows = 2;
    desc.columns = 1;
    desc.column = &column;
    desc.row_count = 2;
    desc.row_text = any_row_text;
    desc.search_column = -1;
    desc.col = desc.row = TVX_POS_CENTER;
    const int16_t refused[] = {
        Tvx_open(0, ISTANT, 0, 0),
        Tvx_reopen(0, ISTANT),
        Tvx_close(ISTANT),
        Tvx_define(0, 3, 3, FRAME_SINGLE, 7, 7, 7, 3, 3, "x"),
        Tvx_delete(0),
        Tvx_move(0, 0, ISTANT),
        Tvx_move_rel(DIR_DOWN, 1, MODE_INSTANT),
        Tvx_scroll(0, DIR_DOWN, 1, MODE_INSTANT),
        Tvx_view(0, 0, 0),
        Tvx_size(0, SIZE_GROW, SIDE_ALL, 1, MODE_INSTANT),
        Tvx_speed(SLOW),
        Tvx_option("TEXT=UTF8"),
        Tvx_input_setup(46, 7, 7, EXIT_ALL),
        Tvx_input_mode(INPUT_SHOW),
        Tvx_input(IT_ALFANUM, 0, 0, 3, "", result),
        Tvx_input_sized(IT_ALFANUM, 0, 0, 3, "", result, 16),
        Tvx_select(0, 0, 2, 0, 2, two_elements, FRAME_SINGLE, 7, 7, 0x70, ISTANT),
        Tvx_dialog_setup(FRAME_SINGLE, 7, 7, 7, 7, 7, 7, ISTANT),
        Tvx_alert("t", "text", "OK", 0),
        Tvx_ask("t", "prompt", IT_ALFANUM, 4, "", result, 16),
        Tvx_scrollbar(0, 1),
        Tvx_scrollbar_mouse(0),
        Tvx_menu_init(2),
        Tvx_menu_show(0),
        Tvx_menu_hide(),
        Tvx_menu_run(0, 0),
        Tvx_menu_enable(0, 0, 0, 0),
        Tvx_menu_disabled_attr(0x13),
        Tvx_init(3, 2, 100),
        static_cast<int16_t>(Tvx_getch()),
        static_cast<int16_t>(Tvx_getch_wait(0)),
        static_cast<int16_t>(Tvx_getch_wait(-1)),
    };
    for (const int16_t r : refused)
        if (r != TVX_BUSY) fail_inside("a call from the idle hook was not refused with TVX_BUSY");
    if (Tvx_browse(&desc) != TVX_BUSY) fail_inside("the browser ran from the idle hook");
    if (Tvx_kbhit() != 0 || Tvx_ungetch('a') != -1) fail_inside("a key call from the idle hook was not refused");
    Tvx_end();
    tvx_headless_reset();
    if (busy_row_text_calls) fail_inside("a browser refused from the idle hook asked for rows");
    if (!std::all_of(std::begin(result), std::end(result), [](char c) { return c == unwritten; }))
        fail_inside("a field refused from the idle hook wrote its result");
    expect_same(before, state(), TVX_BUSY, "a call refused in the idle hook changed something");
}

// ---- the browser's rows ---------------------------------------------------------------------

constexpr int32_t large_row_count = 1000000;
constexpr int16_t browse_types[] = {TVX_BROWSE_READ_ONLY, IT_ALFANUM, IT_INTEGER, IT_DATE, IT_LOGICAL,
                                    IT_ALFABUPP,          IT_HOUR,    IT_FIXED2,  IT_CODE, 10, -2};
// Sorted as the search wants them, in either case.
constexpr const char *few_rows[] = {"Alfa", "bravo", "Charlie", "delta", "Eco", "eco2"};

// The program's rows: a few of given texts, or a million numbered ones,
// with the values accepted since.
struct browse_rows {
    std::vector<TVX_BROWSE_COLUMN> column;
    int32_t row_count = 0;
    bool large = false;
    std::map<std::pair<int32_t, int16_t>, std::string> edited;
    unsigned long calls = 0;

    std::size_t size_for(int16_t col) const {
        const auto width = static_cast<std::size_t>(column[static_cast<std::size_t>(col)].width);
        return tvx_screen.text_utf8 ? 4 * width + 1 : width + 1;
    }
    bool in_range(int32_t row, int16_t col) const {
        return row >= 0 && row < row_count && col >= 0 && static_cast<std::size_t>(col) < column.size();
    }
    std::string text(int32_t row, int16_t col) const {
        if (const auto e = edited.find({row, col}); e != edited.end()) return e->second;
        if (!large) return few_rows[static_cast<std::size_t>(row) % std::size(few_rows)];
        char number[16];
        std::snprintf(number, sizeof number, "%07d", static_cast<int>(row));
        return number;
    }
    // Now and then a callback tries the toolkit, which refuses it.
    void try_the_toolkit() {
        if (++calls % 61 != 1) return;
        if (Tvx_write(0, 0, 0, "x", 7) != TVX_BUSY || Tvx_getch() != TVX_BUSY || Tvx_close(ISTANT) != TVX_BUSY)
            fail_inside("a call from the browser's callback was not refused with TVX_BUSY");
    }
};

void browse_row_text(void *ctx, int32_t row, int16_t col, char *out, int16_t size) {
    auto &rows = *static_cast<browse_rows *>(ctx);
    if (!rows.in_range(row, col)) fail_inside("the browser asked for a cell outside its rows");
    if (!out || static_cast<std::size_t>(size) != rows.size_for(col))
        fail_inside("the browser gave row_text another size than its column's");
    rows.try_the_toolkit();
    std::string t = rows.text(row, col);
    // A million rows fill the whole buffer, as far as the size given says.
    if (rows.large) t.resize(static_cast<std::size_t>(size) - 1, '.');
    const std::size_t n = std::min(t.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(out, t.data(), n);
    out[n] = 0;
}

int browse_accept(void *ctx, int32_t row, int16_t col, const char *value) {
    auto &rows = *static_cast<browse_rows *>(ctx);
    if (!rows.in_range(row, col) || !value) fail_inside("the browser offered a cell outside its rows");
    if (rows.column[static_cast<std::size_t>(col)].type == TVX_BROWSE_READ_ONLY)
        fail_inside("the browser offered a value of a read-only column");
    if (std::strlen(value) >= rows.size_for(col)) fail_inside("the browser offered a value longer than a cell");
    rows.try_the_toolkit();
    if (*value == '9') return 0;  // refused: the field stays open
    rows.edited[{row, col}] = value;
    return 1;
}

// The labels of a button spec, as Tvx_alert counts them.
std::size_t labels(const char *buttons) {
    return static_cast<std::size_t>(std::count(buttons, buttons + std::strlen(buttons), '|')) + 1;
}

constexpr const char *button_specs[] = {"OK",
                                        "Si|No|Annulla",
                                        "",
                                        "|",
                                        "A|B|C|D|E|F|G|H",
                                        "A|B|C|D|E|F|G|H|I",
                                        "Wide button number one|Wide button number two|Wide button three|four",
                                        "\xC3\x84nderung|\xC3\xA9t\xC3\xA9",
                                        "\x8E|\x90",
                                        "Tab\there",
                                        "Yes||No"};

constexpr const char *option_items[] = {
    "TEXT=UTF8",     "TEXT=CP437",       "text=utf8",           "FIELD_LETTERS=PC",    "FIELD_LETTERS=ASCII",
    "SCROLLBAR=YES", "SCROLLBAR=NO",     "MOUSE=YES",           "MOUSE=NO",            "PAD_FIELD=YES",
    "TEXT=LATIN1",   "FIELD_LETTERS=",   "SCROLLBAR=MAYBE",     "TEXT=UTF8;MOUSE=YES", "DECIMAL_SEP=44",
    "TEXT",          "FIELD_LETTERS=pc", "SCROLLBAR=yes;TEXT=CP437"};

constexpr const char *script_words[] = {"Esc",   "Enter",  "Tab",      "Down", "Up",      "PgDn", "End",
                                        "Home",  "Alt+F",  "Shift+Tab", "F2",   "\"Nicol\xC3\xB2\"",
                                        "x",     "9",      "Backspace", "Ctrl+Left", "wait:200ms", "frames:3",
                                        "Alt+",  "\"open", "shot:x",   "\xC3\xB2", "\xE2\x82\xAC", "Space"};

constexpr uint16_t mouse_buttons[] = {TVX_MOUSE_LEFT,     TVX_MOUSE_LEFT | TVX_MOUSE_RELEASE,
                                      TVX_MOUSE_LEFT | TVX_MOUSE_MOTION, TVX_MOUSE_WHEEL_UP,
                                      TVX_MOUSE_WHEEL_DOWN, TVX_MOUSE_RIGHT, 0xFFFF};

// The idle hook's periods: refused, every step of a gradual effect, and
// once (no run of the fuzzer comes near a period this long).
constexpr int32_t idle_periods[] = {0, -5, 1, 10, 55, 500, INT32_MAX};
bool is_short_period(int32_t ms) { return ms > 0 && ms < INT32_MAX; }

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

int16_t top_window() { return static_cast<int16_t>(tvx_wm.top == TVX_NO_WINDOW ? -1 : tvx_wm.top); }

// From here on in a run, the device's clock tells (time queued, a drawing
// idle hook with a short period): the pauses of gradual effects move it, so
// the instant run may see other keys and other drawing.
bool clock_counts = false;

// A field's result among its documented ones, and its value within its buffer.
void check_field_result(int16_t r, const guarded &out, bool editing) {
    const bool left_by_key = (r >= 0 && r <= 40) || (r >= INPUT_CTRL_PGDN && r <= INPUT_UP);
    if (!left_by_key && r != TVX_BAD_ARG && r != TVX_NONE) fail_inside("a field answered outside its results");
    check_result_buffer(out, editing && left_by_key);
}

// Runs a dialogue of its own window, which leaves everything but the keys
// as it found it (unless the idle hook drew meanwhile).
template <class Dialogue>
int dialogue(Dialogue &&run) {
    const std::vector<uint8_t> before = state(false);
    const int draws = idle_draws;
    const int r = run();
    if (idle_draws == draws) expect_same(before, state(false), r, "a dialogue did not leave things as it found them");
    return r;
}

outcome browse(reader &in, const run_mode &m) {
    browse_rows rows;
    const uint8_t shape = in.byte();
    const auto columns = static_cast<int16_t>(in.byte() % (TVX_BROWSE_MAX_COLUMNS + 2));
    std::vector<std::string> headings;
    for (int16_t c = 0; c < columns; ++c) {
        const auto width = static_cast<int16_t>(in.byte() % 24);
        const int16_t type = browse_types[in.byte() % std::size(browse_types)];
        rows.column.push_back({nullptr, width, type});
        headings.push_back(in.rich_text());
    }
    for (std::size_t c = 0; c < rows.column.size(); ++c)
        if (c % 3 != 2) rows.column[c].title = headings[c].c_str();
    switch (shape % 4) {
        case 0: rows.row_count = 0; break;
        case 1: rows.row_count = 1 + in.byte() % 6; break;
        case 2: rows.row_count = large_row_count; break;
        default: rows.row_count = in.arg(); break;
    }
    rows.large = rows.row_count == large_row_count;
    constexpr int32_t initials[] = {0, 1, 3, large_row_count / 2, large_row_count - 1, large_row_count, -1};
    const std::string title = in.rich_text();
    TVX_BROWSE_DESC desc{};
    desc.title = shape & 0x10 ? nullptr : title.c_str();
    desc.col = in.arg();
    desc.row = in.arg();
    desc.rows = in.arg();
    desc.columns = columns;
    desc.column = rows.column.data();
    desc.row_count = rows.row_count;
    desc.initial = initials[in.byte() % std::size(initials)];
    desc.row_text = shape & 0x20 ? nullptr : browse_row_text;
    desc.accept = shape & 0x40 ? nullptr : browse_accept;
    desc.ctx = &rows;
    desc.search_column = static_cast<int16_t>(in.byte() % 4 - 1);
    desc.edit_key = shape & 0x80 ? TVX_KEY_F2 : 0;
    desc.frame = static_cast<int16_t>(in.byte() % 4);
    desc.frame_attr = in.arg();
    desc.text_attr = in.arg();
    desc.head_attr = in.arg();
    desc.hi_attr = in.arg();
    desc.cell_attr = in.arg();
    desc.effect = m.effect(static_cast<int16_t>(in.byte() % 9));
    const bool no_desc = shape % 64 == 63;
    const int r = dialogue([&] { return static_cast<int>(Tvx_browse(no_desc ? nullptr : &desc)); });
    if (r >= 0 ? r >= rows.row_count : r != TVX_NONE && r != TVX_BAD_ARG && r != TVX_NO_ROOM)
        fail_inside("a browser answered outside its rows and codes");
    return {r, r == TVX_BAD_ARG || r == TVX_NO_ROOM};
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
            // The result holds the field length + 1 bytes (no accepted
            // field is longer than a view is wide).
            const int16_t imposed = type == IT_DATE ? 8 : type == IT_HOUR ? 5 : type == IT_LOGICAL ? 1 : len;
            guarded out(std::clamp(imposed + 1, 0, 100));
            const bool editing = tvx_the_context.rooms.input.mode == INPUT_EDIT;
            const int16_t r = Tvx_input(type, x, y, len, initial.c_str(), out.data());
            check_field_result(r, out, editing);
            return refused_if_negative(r, drew::window, top_window());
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
        case 34: {
            const auto frame = static_cast<int16_t>(in.byte() % 4);
            const int16_t fa = in.arg(), ta = in.arg(), ba = in.arg(), ha = in.arg(), hot = in.arg(), fld = in.arg();
            const int16_t e = m.effect(static_cast<int16_t>(in.byte() % 9));
            return refused_if_negative(Tvx_dialog_setup(frame, fa, ta, ba, ha, hot, fld, e));
        }
        case 35: {
            const uint8_t nulls = in.byte(), which = in.byte();
            const std::string title = in.rich_text(), text = in.rich_text(), own = in.rich_text();
            const int16_t initial = in.arg();
            const char *buttons = which % 12 < std::size(button_specs) ? button_specs[which % 12] : own.c_str();
            if (nulls & 4) buttons = nullptr;
            const int r = dialogue([&] {
                return Tvx_alert(nulls & 1 ? nullptr : title.c_str(), nulls & 2 ? nullptr : text.c_str(), buttons,
                                 initial);
            });
            if (r >= 0 ? !buttons || static_cast<std::size_t>(r) >= std::min<std::size_t>(labels(buttons), 8)
                       : r != TVX_BAD_ARG && r != TVX_NONE)
                fail_inside("a message box answered outside its buttons and codes");
            return refused_if_negative(r);
        }
        case 36: {
            const uint8_t nulls = in.byte();
            const std::string title = in.rich_text(), prompt = in.rich_text(), init = in.rich_text();
            const int16_t type = in.arg(), len = in.arg(), size = std::min<int16_t>(in.arg(), 400);
            guarded out(size);
            const int r = dialogue([&] {
                return Tvx_ask(nulls & 1 ? nullptr : title.c_str(), nulls & 2 ? nullptr : prompt.c_str(), type, len,
                               nulls & 4 ? nullptr : init.c_str(), nulls & 8 ? nullptr : out.data(), size);
            });
            if (r != TVX_OK && r != INPUT_ESC && r != TVX_BAD_ARG && r != TVX_NONE)
                fail_inside("an input box answered outside its results");
            check_result_buffer(out, r == TVX_OK);
            return refused_if_negative(r);
        }
        case 37: {
            const int16_t n = in.arg(), on = static_cast<int16_t>(in.byte() % 3);
            return refused_if_negative(Tvx_scrollbar(n, on), drew::window, n);
        }
        case 38: {
            const int16_t n = in.arg();
            const int16_t r = Tvx_scrollbar_mouse(n);
            if (r != TVX_OK && r != TVX_NONE && r != TVX_BAD_ARG && r != TVX_NOT_DEFINED && r != TVX_IS_OPEN)
                fail_inside("a scroll bar answered a mouse event outside its results");
            return refused_if_negative(r, drew::window, n);
        }
        case 39: return browse(in, m);
        case 40: {
            const int16_t type = in.arg(), x = in.arg(), y = in.arg(), len = in.arg();
            const std::string initial = in.rich_text();
            const int16_t size = std::min<int16_t>(in.arg(), 400);
            const bool no_result = in.byte() == 0;
            guarded out(size);
            const bool editing = tvx_the_context.rooms.input.mode == INPUT_EDIT;
            const int16_t r =
                Tvx_input_sized(type, x, y, len, initial.c_str(), no_result ? nullptr : out.data(), size);
            check_field_result(r, out, editing && !no_result);
            return refused_if_negative(r, drew::window, top_window());
        }
        case 41: {
            const uint8_t b = in.byte();
            const int32_t ms = b < 200 ? b * 10 : b < 250 ? 0 : -1;
            const int r = Tvx_getch_wait(ms);
            if ((r < 0 || r > 255) && r != TVX_NONE) fail_inside("a timed key wait answered no code");
            return {r, false};
        }
        case 42: {
            const uint8_t kind = in.byte() % 3;
            const int32_t ms = idle_periods[in.byte() % std::size(idle_periods)];
            void (*fn)(void *) = kind == 0 ? nullptr : kind == 1 ? drawing_hook : refusing_hook;
            const int16_t r = Tvx_idle(fn, nullptr, ms);
            if (r != (fn && ms <= 0 ? TVX_BAD_ARG : TVX_OK)) fail_inside("the idle hook was set otherwise");
            if (r == TVX_OK && fn == drawing_hook && is_short_period(ms)) clock_counts = true;
            return refused_if_negative(r);
        }
        case 43: Tvx_wake(); return {0, false};
        case 44: {
            const int16_t a = in.arg();
            const int16_t r = Tvx_menu_disabled_attr(a);
            if (r != (a >= -1 && a <= 255 ? TVX_OK : TVX_BAD_ARG))
                fail_inside("the disabled items' attribute was taken otherwise");
            return refused_if_negative(r);
        }
        case 45: {
            const char *item = option_items[in.byte() % std::size(option_items)];
            const int16_t r = Tvx_option(item);
            // An item refused after one applied leaves that one applied.
            return {r, r < 0 && !std::strchr(item, ';')};
        }
        case 46: {
            const bool none = in.byte() == 0;
            const std::string t = in.rich_text();
            tvx_headless_paste(none ? nullptr : t.c_str());
            return {0, false};
        }
        case 47: tvx_headless_wake(); return {0, false};
        case 48: {
            tvx_headless_pass_time(in.byte() * 9u);
            clock_counts = true;
            return {0, false};
        }
        case 49: {
            const bool none = in.byte() == 0;
            std::string script;
            for (int i = in.byte() % 8; i > 0 && !in.done(); --i) {
                const uint8_t b = in.byte();
                script += b < std::size(script_words) * 8 ? std::string(script_words[b % std::size(script_words)])
                                                          : in.rich_text();
                script += ' ';
            }
            const int r = tvx_headless_script(none ? nullptr : script.c_str());
            if (r != TVX_SCRIPT_OK && r != TVX_SCRIPT_BAD && r != TVX_SCRIPT_NO_ROOM)
                fail_inside("a key script answered outside its results");
            if (none && r != TVX_SCRIPT_BAD) fail_inside("a null key script was taken");
            return {r, r != TVX_SCRIPT_OK};
        }
        case 50: {
            const int16_t col = in.arg(), row = in.arg();
            tvx_headless_mouse(col, row, mouse_buttons[in.byte() % std::size(mouse_buttons)]);
            return {0, false};
        }
        default: return {0, false};
    }
}
constexpr int call_kinds = 51;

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
    bool may_differ;  // the clock or a stale save page may have told the two runs apart by now
};

void start_up(uint8_t a, uint8_t b) {
    tvx_headless_enable();
    tvx_headless_reset();
    tvx_headless_on_starve(feed_keys);
    menu_showing = -1;
    clock_counts = false;
    const uint16_t windows = static_cast<uint16_t>(1 + a % 10);
    const uint16_t max_open = static_cast<uint16_t>(1 + b % windows);
    constexpr uint16_t cells[] = {2000, 1920, 500, 120, 24};
    if (Tvx_init(windows, max_open, cells[b / 16 % std::size(cells)]) != TVX_OK) std::abort();
}

// TVX_FUZZ_TRACE set: each call's function and result go to stderr.
const bool tracing = std::getenv("TVX_FUZZ_TRACE") != nullptr;

std::vector<step> run(const uint8_t *data, std::size_t size, const run_mode &m) {
    reader in{data, size};
    start_up(in.byte(), in.byte());
    observer seen;
    std::vector<step> steps;
    bool saves_behind = false, runs_apart = false;
    while (!in.done() && steps.size() < most_calls) {
        const int op = in.byte() % call_kinds;
        const std::vector<uint8_t> before = state();
        const std::vector<uint16_t> cells_before = screen();
        starves = 0;
        call_at = steps.size();
        op_at = op;
        const int draws = idle_draws;
        outcome o = call(op, in, m);
        const bool hook_drew = idle_draws != draws;
        if (hook_drew) o.what = drew::screen;
        if (tracing) std::fprintf(stderr, "api: call %zu, function %d: %d\n", steps.size(), op, o.result);
        if (o.refused) expect_same(before, state(), o.result, "a refused call changed something");
        if (op == 19 && !hook_drew && screen() != cells_before)
            fail("a selection list did not give back the screen", steps.size(), op);
        if (!m.instant) seen.after(op, o, cells_before, steps.size());
        // What a window passes over on its way is put back from the screen
        // saved when it opened: after drawing straight on the screen beside
        // an open window, a gradual move or resize puts back other cells
        // than an instant one.
        if (o.what == drew::screen && tvx_wm.open_count) saves_behind = true;
        if (tvx_wm.open_count == 0) saves_behind = false;
        if (saves_behind && (op == 8 || op == 9 || op == 12)) runs_apart = true;
        steps.push_back({o.result, screen(), cursor(), clock_counts || runs_apart});
    }
    return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 2) return 0;
    const std::vector<step> gradual = run(data, size, {false});
    const std::vector<step> instant = run(data, size, {true});
    for (std::size_t i = 0; i < gradual.size() && !gradual[i].may_differ; ++i) {
        if (gradual[i].result != instant[i].result)
            fail("a gradual call answered otherwise than the instant one", i, -1);
        if (gradual[i].cells != instant[i].cells) {
            const auto at = static_cast<std::size_t>(
                std::mismatch(gradual[i].cells.begin(), gradual[i].cells.end(), instant[i].cells.begin()).first -
                gradual[i].cells.begin());
            std::fprintf(stderr, "api: cell %zu,%zu is %04x gradual, %04x instant\n", at % 80, at / 80,
                         gradual[i].cells[at], instant[i].cells[at]);
            fail("a gradual call ended otherwise than the instant one", i, -1);
        }
        if (!(gradual[i].cur == instant[i].cur)) fail("a gradual call left the cursor otherwise", i, -1);
    }
    tvx_headless_reset();
    return 0;
}
