// The workloads, each a short program on the public API run headless. A frame
// is taken wherever the terminal device would present: at every effect pause
// (the pause hook), at every key read (the starve hook, which then hands over
// the next scripted key), and where a workload says so after a call that
// presents nothing itself. A frame equal to the one before is not kept: it
// costs every renderer nothing.
#include "workloads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <string_view>

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}

namespace {

// One key in the two-code convention.
struct key {
    uint8_t count;
    uint8_t codes[2];
};
constexpr key plain(uint8_t code) { return {1, {code, 0}}; }
constexpr key grey(uint8_t scan) { return {2, {224, scan}}; }
constexpr key alt(uint8_t scan) { return {2, {0, scan}}; }
constexpr key up = grey(72), down = grey(80), left = grey(75), right = grey(77);
constexpr key enter = plain(13), esc = plain(27), backspace = plain(8);

struct recorder {
    bool on = false;
    std::vector<frame> frames;
    std::vector<key> script;
    std::size_t next = 0;
};
recorder rec;

bool same(const frame &a, const frame &b) {
    return a.cells == b.cells && a.cursor.col == b.cursor.col && a.cursor.row == b.cursor.row &&
           a.cursor.visible == b.cursor.visible && a.cursor.first_line == b.cursor.first_line &&
           a.cursor.last_line == b.cursor.last_line;
}

// A frame of the picture as it stands, where the terminal device presents.
void snapshot() {
    if (!rec.on) return;
    frame f;
    std::ranges::copy(tvx_shadow(), f.cells.begin());
    f.cursor = tvx_cursor();
    if (rec.frames.empty() || !same(rec.frames.back(), f)) rec.frames.push_back(f);
}

void on_pause(unsigned, void *) { snapshot(); }

// A key read: the picture is presented, then the person types the next key.
void on_starve() {
    snapshot();
    if (rec.next >= rec.script.size()) return;  // the headless device aborts
    const key &k = rec.script[rec.next++];
    for (int i = 0; i < k.count; ++i) tvx_headless_key(k.codes[i]);
}

void type(std::string_view text) {
    for (char c : text) rec.script.push_back(plain(static_cast<uint8_t>(c)));
}
void press(key k, int times = 1) { rec.script.insert(rec.script.end(), static_cast<std::size_t>(times), k); }

// The frames from here on belong to the workload; the first is its start.
void begin() {
    rec.on = true;
    snapshot();
}

// Every step of a workload must do its work, or the figures mean nothing.
void must(int result, const char *what) {
    if (result >= 0) return;
    std::fprintf(stderr, "tvx_bench: %s answered %d\n", what, result);
    std::exit(1);
}
#define MUST(call) must((call), #call)

// ---- the pictures ------------------------------------------------------------------

constexpr int16_t desk = 7;  // the frameless window that fills the screen

const char *const lorem[] = {
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor ",
    "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis     ",
    "nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat.  ",
    "Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu",
    "fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in ",
};

// A screen full of text in a few colours, as a program's main view.
void desktop() {
    MUST(Tvx_define(desk, 80, 25, FRAME_NONE, 0x17, 0x17, 0x17, 80, 25, ""));
    for (int16_t row = 0; row < 25; ++row) {
        const int16_t attr = row % 6 == 0 ? 0x1E : row % 6 == 3 ? 0x1B : 0x17;
        MUST(Tvx_write(desk, 0, row, lorem[row % 5], attr));
    }
    MUST(Tvx_open(desk, ISTANT, 0, 0));
}

void define_windows() {
    MUST(Tvx_define(0, 60, 14, FRAME_DOUBLE, 0x1F, 0x1E, 0x4F, 78, 25, "Uno"));
    MUST(Tvx_define(1, 30, 8, FRAME_SINGLE, 0x3F, 0x30, 0x3E, 40, 10, "Due"));
    MUST(Tvx_define(2, 20, 5, FRAME_DOUBLE, 0x4E, 0x4F, 0x1E, 20, 5, "Tre"));
    for (int16_t row = 0; row < 25; ++row)
        MUST(Tvx_write(0, 0, row,
                       "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.",
                       0x1E));
    for (int16_t row = 0; row < 10; ++row)
        MUST(Tvx_write(1, 0, row, "\xB0\xB1\xB2\xDB quick brown fox \xC9\xCD\xBB", 0x30));
    MUST(Tvx_write(2, 0, 2, "  \x10 pausa \x11", 0x4F));
}

// ---- the workloads ---------------------------------------------------------------------

void full_repaint() {
    desktop();
    define_windows();
    MUST(Tvx_open(0, ISTANT, 2, 2));
    MUST(Tvx_open(1, ISTANT, 40, 9));
    MUST(Tvx_open(2, ISTANT, 10, 17));
    MUST(Tvx_message(" F1 Aiuto  F2 Salva  F10 Esci", 0x70));
    begin();
}

void window_over_text() {
    desktop();
    define_windows();
    begin();
    MUST(Tvx_open(1, ISTANT, 5, 3));
    snapshot();
    MUST(Tvx_move_rel(DIR_RIGHT, 20, MODE_GRADUAL));
    MUST(Tvx_move_rel(DIR_DOWN, 8, MODE_GRADUAL));
    MUST(Tvx_move(2, 2, ISTANT));
    snapshot();
    MUST(Tvx_open(2, ISTANT, 40, 12));
    snapshot();
    MUST(Tvx_move_rel(DIR_LEFT, 12, MODE_GRADUAL));
    MUST(Tvx_close(ISTANT));
    snapshot();
    MUST(Tvx_close(ISTANT));
    snapshot();
}

// Four titles of six items each: the item table holds the title, then the
// items, per submenu.
const char *const menu_items[] = {
    "File", "New",      "Open...",    "Save",    "Save as...", "Print",       "Exit",
    "Edit", "Undo",     "Cut",        "Copy",    "Paste",      "Find...",     "Replace...",
    "View", "Toolbar",  "Status bar", "Zoom in", "Zoom out",   "Full screen", "Split",
    "Help", "Contents", "Index",      "Keys",    "Tutorial",   "Updates",     "About",
};
const char *const list[] = {
    "Ancona",  "Bari",    "Bologna", "Brescia", "Cagliari", "Catania", "Como",    "Cremona",
    "Ferrara", "Firenze", "Genova",  "Lecce",   "Livorno",  "Messina", "Milano",  "Modena",
    "Napoli",  "Padova",  "Palermo", "Parma",   "Perugia",  "Pisa",    "Ravenna", "Roma",
    "Salerno", "Siena",   "Torino",  "Trento",  "Trieste",  "Venezia",
};

void menu_and_list() {
    desktop();
    MUST(Tvx_menu_init(1));
    MUST(Tvx_menu_define(0, 80, 4, 6, 6, 0x70, 0x0F, 0x70, 0x1F, 0x70, 0x70, menu_items, MENU_LINE, 0, 1, 0));
    MUST(Tvx_menu_show(0));
    begin();
    press(alt(33));  // Alt+F
    press(down, 5);
    press(right);
    press(down, 3);
    press(right);
    press(down, 2);
    press(left);
    press(up);
    press(esc);
    MUST(Tvx_menu_run(0, 0));
    press(down, 20);
    press(up, 5);
    press(enter);
    MUST(Tvx_select(30, 5, 12, 0, 30, list, FRAME_SINGLE, 0x3F, 0x30, 0x1F, ISTANT));
}

void typing_into_fields() {
    desktop();
    MUST(Tvx_define(3, 60, 8, FRAME_DOUBLE, 0x1F, 0x1F, 0x1E, 60, 8, "Anagrafica"));
    MUST(Tvx_write(3, 1, 1, "Nome:", 0x1F));
    MUST(Tvx_write(3, 1, 3, "Indirizzo:", 0x1F));
    MUST(Tvx_write(3, 1, 5, "Codice:", 0x1F));
    MUST(Tvx_open(3, ISTANT, POS_CENTER, POS_CENTER));
    begin();
    char result[61];
    type("Mario Rossi");
    press(enter);
    MUST(Tvx_input(IT_ALFANUM, 13, 1, 40, "", result));
    type("via Garibaldi 12, Bolgo");
    press(backspace, 2);
    type("ogna");
    press(enter);
    MUST(Tvx_input(IT_ALFANUM, 13, 3, 44, "", result));
    type("40121");
    press(enter);
    MUST(Tvx_input(IT_INTEGER, 13, 5, 8, "", result));
}

void framed_window_scrolled() {
    desktop();
    MUST(Tvx_define(4, 50, 12, FRAME_DOUBLE, 0x1F, 0x17, 0x1E, 80, 25, "Registro"));
    char line[81];
    for (int16_t row = 0; row < 25; ++row) {
        std::snprintf(line, sizeof line, "%03d %-76.76s", row * 10, lorem[row % 5] + row % 4);
        MUST(Tvx_write(4, 0, row, line, row % 5 == 0 ? 0x1A : 0x17));
    }
    MUST(Tvx_open(4, ISTANT, POS_CENTER_VIEW, POS_CENTER_VIEW));
    begin();
    MUST(Tvx_scroll(4, DIR_DOWN, 13, MODE_GRADUAL));
    MUST(Tvx_scroll(4, DIR_RIGHT, 30, MODE_GRADUAL));
    MUST(Tvx_scroll(4, DIR_UP, 13, MODE_GRADUAL));
    MUST(Tvx_scroll(4, DIR_LEFT, 30, MODE_GRADUAL));
}

// A document of lines of different lengths, some of them headings.
std::string document_line(int n) {
    char line[81];
    if (n % 12 == 0) {
        std::snprintf(line, sizeof line, "%d. SECTION %d", n / 12 + 1, n / 12 + 1);
    } else {
        const char *text = lorem[n % 5];
        const int length = 30 + (n * 37) % 50;
        std::snprintf(line, sizeof line, "%.*s", length, text + n % 3);
    }
    return line;
}

// text padded with blanks to the screen's width.
std::array<char, 81> full_row(const char *text) {
    std::array<char, 81> row;
    std::snprintf(row.data(), row.size(), "%-80.80s", text);
    return row;
}

// A pager on the whole screen: the program writes the 24 lines from the top
// one down (or up) each frame, with a status line below.
void pager() {
    desktop();
    constexpr int lines = 120, shown = 24;
    auto show_from = [](int top) {
        for (int16_t row = 0; row < shown; ++row) {
            const std::string text = document_line(top + row);
            const int16_t attr = (top + row) % 12 == 0 ? 0x0E : 0x07;
            MUST(Tvx_write(desk, 0, row, full_row(text.c_str()).data(), attr));
        }
        char status[81];
        std::snprintf(status, sizeof status, " manual.txt   line %d of %d", top + 1, lines);
        MUST(Tvx_write(desk, 0, 24, full_row(status).data(), 0x70));
    };
    show_from(0);
    begin();
    for (int top = 1; top <= 60; ++top) {
        show_from(top);
        snapshot();
    }
    for (int top = 59; top >= 40; --top) {
        show_from(top);
        snapshot();
    }
}

// Every attribute on the screen at once, the pattern moving each frame.
void all_colours() {
    desktop();
    auto paint = [](int k) {
        for (int16_t row = 0; row < 25; ++row)
            for (int16_t col = 0; col < 80; ++col) {
                const int i = row * 80 + col;
                MUST(Tvx_fill(desk, col, row, static_cast<int16_t>('A' + (i + k) % 26),
                              static_cast<int16_t>((i + k * 7) & 0xFF), 1));
            }
    };
    paint(0);
    begin();
    for (int k = 1; k <= 12; ++k) {
        paint(k);
        snapshot();
    }
}

// Every effect, gradual moves, scrolls and resizes, then everything closed.
void every_effect() {
    define_windows();
    begin();
    for (int16_t effect : {FADEUP, FADEDOWN, FADELEFT, FADERIGHT, FADEHORIZ, FADEVERT}) {
        MUST(Tvx_view(1, 0, 0));
        MUST(Tvx_open(0, effect, POS_CENTER_VIEW, POS_CENTER_VIEW));
        MUST(Tvx_open(1, effect, 5, 3));
        MUST(Tvx_open(2, effect, 50, 15));
        MUST(Tvx_move(10, 2, FADEHORIZ));
        MUST(Tvx_move_rel(DIR_DOWN, 4, MODE_GRADUAL));
        MUST(Tvx_close(effect));
        MUST(Tvx_scroll(1, DIR_DOWN, 2, MODE_GRADUAL));
        MUST(Tvx_scroll(1, DIR_RIGHT, 4, MODE_GRADUAL));
        MUST(Tvx_size(1, SIZE_GROW, SIDE_LEFT_RIGHT, 2, MODE_GRADUAL));
        MUST(Tvx_size(1, SIZE_SHRINK, SIDE_LEFT_RIGHT, 2, MODE_GRADUAL));
        MUST(Tvx_close(effect));
        MUST(Tvx_scroll(0, DIR_DOWN, 11, MODE_GRADUAL));
        MUST(Tvx_scroll(0, DIR_UP, 11, MODE_GRADUAL));
        MUST(Tvx_close(effect));
    }
}

// n distinct cells a frame, at random places, each given a character and an
// attribute it did not have. Seeded: every run records the same frames.
template <int n>
void scattered() {
    desktop();
    begin();
    std::mt19937 random(20240 + n);
    std::array<int, tvx_screen_cells> places;
    std::iota(places.begin(), places.end(), 0);
    for (int f = 0; f < 20; ++f) {
        for (int i = 0; i < n; ++i) {
            const int j = i + static_cast<int>(random() % static_cast<unsigned>(tvx_screen_cells - i));
            std::swap(places[static_cast<std::size_t>(i)], places[static_cast<std::size_t>(j)]);
            const int place = places[static_cast<std::size_t>(i)];
            const auto col = static_cast<int16_t>(place % 80), row = static_cast<int16_t>(place / 80);
            const unsigned old = tvx_headless_cell(col, row);
            unsigned cell;
            do cell = 1 + random() % 0xFFFE;
            while ((cell & 0xFF) == 0 || (cell & 0xFF) == 0xFF || cell == old);
            MUST(Tvx_fill(desk, col, row, static_cast<int16_t>(cell & 0xFF), static_cast<int16_t>(cell >> 8),
                          1));
        }
        snapshot();
    }
}

struct recipe {
    const char *name;
    bool first_counted;
    void (*steps)();
};

constexpr recipe recipes[] = {
    {"full repaint", true, full_repaint},
    {"window over text", false, window_over_text},
    {"menu and list", false, menu_and_list},
    {"typing into fields", false, typing_into_fields},
    {"framed window scrolled", false, framed_window_scrolled},
    {"80-column pager", false, pager},
    {"all colours", false, all_colours},
    {"every effect", false, every_effect},
    {"1 cell / frame", false, scattered<1>},
    {"10 cells / frame", false, scattered<10>},
    {"100 cells / frame", false, scattered<100>},
    {"1000 cells / frame", false, scattered<1000>},
    {"2000 cells / frame", false, scattered<2000>},
};

workload record(const recipe &r) {
    tvx_headless_reset();
    rec = recorder{};
    MUST(Tvx_init(8, 6, 2000));
    MUST(Tvx_speed(FAST));
    tvx_headless_on_pause(&on_pause, nullptr);
    tvx_headless_on_starve(&on_starve);
    r.steps();
    snapshot();
    if (rec.next != rec.script.size() || tvx_headless_keys_left() != 0) {
        std::fprintf(stderr, "tvx_bench: %s left keys unread\n", r.name);
        std::exit(1);
    }
    workload w{r.name, r.first_counted, std::move(rec.frames)};
    tvx_headless_reset();
    return w;
}

}  // namespace

std::vector<workload> record_workloads() {
    std::vector<workload> all;
    for (const recipe &r : recipes) all.push_back(record(r));
    return all;
}
