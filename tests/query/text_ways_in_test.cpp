// One text through every way into the toolkit, read as the TEXT option says:
// with UTF8 each character one cell, with CP437 (the start) each byte one,
// and every length, width and centring counted in cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>

#include "dialog/dialog.h"
#include "headless_fixture.h"
#include "menu/menu.h"
#include "window/window.h"

namespace {

// ö ß, a letter code page 437 lacks (ł), a sign it lacks (€) and an e with a
// combining acute: 9 cells in UTF-8, 14 bytes.
const std::string text = "Größe ł€e\u0301";
const std::string utf8_cells =
    "Gr\x94\xE1"
    "e l?\x82";

std::string cells_at(int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(ch_at(col + i, row));
    return s;
}

void start(const char *encoding) {
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    ASSERT_EQ(Tvx_option(encoding), TVX_OK);
}

// Reads the screen at the first key the toolkit waits for, then gives Enter.
struct AtFirstKey {
    static inline std::function<void()> look;
    explicit AtFirstKey(std::function<void()> f) {
        look = std::move(f);
        tvx_headless_on_starve([] {
            look();
            tvx_headless_key(13);
        });
    }
};

void open_plain_window(int width) {
    ASSERT_EQ(Tvx_define(0, static_cast<int16_t>(width), 3, FRAME_NONE, 7, 7, 7, static_cast<int16_t>(width),
                         3, ""),
              TVX_OK);
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 5), TVX_OK);
}

// Each way in puts the text on the screen and gives back the n cells found
// where a text of n cells belongs.
struct way_in {
    const char *name;
    std::string (*put)(int n);
};

const char *const list[] = {text.c_str()};
const char *one_element(int16_t i, void *) { return i == 0 ? list[0] : nullptr; }

// The list's element in a window just as wide: the column after it keeps
// the background.
std::string list_row(int n, bool ext) {
    paint_background();
    const unsigned short after = tvx_headless_cell(n, 5);
    std::string seen;
    AtFirstKey at([&] {
        seen = cells_at(0, 5, n);
        EXPECT_EQ(tvx_headless_cell(n, 5), after) << "the window is " << n << " cells wide";
    });
    const int16_t r = ext ? Tvx_ext_sel(0, 5, 1, 0, one_element, nullptr, FRAME_NONE, 7, 7, 0x70, ISTANT)
                          : Tvx_select(0, 5, 1, 0, 1, list, FRAME_NONE, 7, 7, 0x70, ISTANT);
    EXPECT_EQ(r, 0);
    return seen;
}

// A menu whose one title, one item and one description are the text.
void show_text_menu() {
    static const char *table[2], *descriptions[1];
    table[0] = table[1] = descriptions[0] = text.c_str();
    ASSERT_EQ(Tvx_menu_init(1), TVX_OK);
    ASSERT_EQ(Tvx_menu_define(0, 40, 1, 1, 1, 7, 7, 7, 7, 7, 7, table, MENU_PLAIN, 0, 0, 0), TVX_OK);
    ASSERT_EQ(Tvx_menu_descriptions(0, 7, descriptions), TVX_OK);
    ASSERT_EQ(Tvx_menu_show(0), TVX_OK);
    menu_open_submenu(0);
}

const way_in ways_in[] = {
    {"window title, centred on the top edge",
     [](int n) {
         constexpr int width = 20;
         EXPECT_EQ(Tvx_define(0, width, 3, FRAME_SINGLE, 7, 7, 7, width, 3, text.c_str()), TVX_OK);
         EXPECT_EQ(Tvx_open(0, ISTANT, 0, 0), TVX_OK);
         // The block (a title character and a blank each side) centred in the
         // interior: it begins (width - n - 2) / 2 columns in.
         const int block = (width - n - 2) / 2;
         EXPECT_EQ(ch_at(block, 0), 17) << "the title character before it";
         EXPECT_EQ(ch_at(block + n + 3, 0), 16) << "and after it";
         return cells_at(block + 2, 0, n);
     }},
    {"Tvx_write, centred in the window",
     [](int n) {
         open_plain_window(30);
         EXPECT_EQ(Tvx_write(0, POS_CENTER, 1, text.c_str(), 0x1E), TVX_OK);
         const int at = (30 - n) / 2;
         EXPECT_EQ(ch_at(at + n, 6), ' ') << "nothing written after it";
         return cells_at(at, 6, n);
     }},
    {"Tvx_message",
     [](int n) {
         EXPECT_EQ(Tvx_message(text.c_str(), 0x1E), TVX_OK);
         EXPECT_EQ(attr_at(n, 24), 0x1E);
         EXPECT_EQ(ch_at(n, 24), ' ');
         return cells_at(0, 24, n);
     }},
    {"menu title on the bar",
     [](int n) {
         show_text_menu();
         EXPECT_EQ(menu_hot_letter(text.c_str()), 'G');
         return cells_at(2, 0, n);
     }},
    {"menu item, its window as wide as it",
     [](int n) {
         show_text_menu();
         EXPECT_EQ(menus.geo.widest, n);
         return cells_at(menus.geo.left + 1, menus.geo.top, n);
     }},
    {"menu description",
     [](int n) {
         show_text_menu();
         EXPECT_EQ(ch_at(n, 24), ' ');
         return cells_at(0, 24, n);
     }},
    {"Tvx_select element", [](int n) { return list_row(n, false); }},
    {"Tvx_ext_sel element", [](int n) { return list_row(n, true); }},
    {"field initial value, and the value handed back",
     [](int n) {
         open_plain_window(30);
         char result[32];
         std::string seen;
         AtFirstKey at([&] { seen = cells_at(0, 5, n); });
         EXPECT_EQ(Tvx_input(IT_ALFANUM, 0, 0, static_cast<int16_t>(n + 3), text.c_str(), result), 0);
         // In UTF-8 the value's own 12 bytes fit a field of 12; the stand-in
         // and the base letter are what the field held.
         EXPECT_STREQ(result, tvx_screen.text_utf8 ? "Größe l?é" : text.c_str());
         return seen;
     }},
};

TEST_F(Headless, TheSameTextThroughEveryWayIn) {
    const struct {
        const char *option;
        std::string cells;
    } encodings[] = {{"TEXT=UTF8", utf8_cells}, {"TEXT=CP437", text}};
    for (const auto &e : encodings)
        for (const way_in &w : ways_in) {
            start(e.option);
            EXPECT_EQ(w.put(static_cast<int>(e.cells.size())), e.cells) << e.option << ": " << w.name;
        }
}

// Limits in characters are limits in cells.
TEST_F(Headless, LimitsCountCells) {
    start("TEXT=UTF8");
    std::string e_acute;
    for (int i = 0; i < 81; ++i) e_acute += "é";
    ASSERT_EQ(Tvx_define(0, 10, 3, FRAME_SINGLE, 7, 7, 7, 10, 3, e_acute.c_str()), TVX_OK);
    EXPECT_EQ(std::string(tvx_wm.slots[0].title), std::string(74, '\x82')) << "a title of 74 characters";

    EXPECT_EQ(Tvx_message(e_acute.c_str(), 7), TVX_BAD_ARG) << "81 characters";
    EXPECT_EQ(Tvx_message(e_acute.substr(2).c_str(), 7), TVX_OK) << "80 characters, 160 bytes";
    EXPECT_EQ(cells_at(0, 24, 80), std::string(80, '\x82'));

    EXPECT_STREQ(Tvx_pad("Città", 8), "Città   ") << "padded to 8 characters";
    EXPECT_STREQ(Tvx_pad("Città", 3), "Città");
    const std::string long_pad = Tvx_pad(e_acute.c_str(), 79);
    EXPECT_EQ(long_pad, e_acute.substr(0, 2 * 39)) << "cut before a character that does not fit 79 bytes";

    // Five titles of 2 cells (4 bytes) need 5 * (2 + 2) = 20 cells of the bar.
    static const char *table[10];
    for (int k = 0; k < 5; ++k) {
        table[2 * k] = "àè";
        table[2 * k + 1] = "x";
    }
    ASSERT_EQ(Tvx_menu_init(2), TVX_OK);
    EXPECT_EQ(Tvx_menu_define(0, 19, 5, 1, 1, 7, 7, 7, 7, 7, 7, table, MENU_PLAIN, 0, 0, 0), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_menu_define(0, 20, 5, 1, 1, 7, 7, 7, 7, 7, 7, table, MENU_PLAIN, 0, 0, 0), TVX_OK);
}

}  // namespace

namespace {

std::string file_text(const std::string &path) {
    std::string s;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// What went in as UTF-8 comes out of the snapshot and of each export as the
// same characters.
TEST_F(Headless, SnapshotsAndExportsGiveTheCharactersBack) {
    start("TEXT=UTF8");
    const std::string words = "Città è già più Ñandú";
    ASSERT_EQ(Tvx_message(words.c_str(), 0x1E), TVX_OK);
    EXPECT_NE(std::string(tvx_headless_snapshot()).find(words), std::string::npos) << "the snapshot";
    const std::string path = ::testing::TempDir() + "tvx_text_export";
    for (int format : {TVX_PICTURE_ANSI, TVX_PICTURE_SVG, TVX_PICTURE_HTML}) {
        ASSERT_EQ(tvx_headless_export(path.c_str(), format), TVX_SNAPSHOT_SAME);
        const std::string exported = file_text(path);
        for (const char *word : {"Città", "già", "più", "Ñandú"})
            EXPECT_NE(exported.find(word), std::string::npos) << "format " << format << ": " << word;
    }
    std::remove(path.c_str());
}

}  // namespace

// ==== the dialogues and the browser ======================================================================

namespace {

// A text given to a dialogue or the browser: the cells it shows, the value a
// field of as many cells hands back, and that value in a buffer of cells + 1
// bytes (cut after the last character that fits).
struct sample {
    const char *option;
    std::string text, cells, back, cut;
};
const sample samples[] = {
    {"TEXT=UTF8", "Città è già", "Citt\x85 \x8A gi\x85", "Città è già", "Città è g"},
    {"TEXT=UTF8", text, utf8_cells, "Größe l?é", "Größe l"},
    {"TEXT=UTF8", "über Öl", "\x81" "ber \x99l", "über Öl", "über"},  // the blank at the cut goes
    // A cut sequence before "(", and one at the end: a stand-in for each byte.
    {"TEXT=UTF8", "ab\xC3(\xE2\x82", "ab?(??", "ab?(??", "ab?(??"},
    {"TEXT=CP437", "Città è già", "Città è già", "Città è già", "Città è già"},
};

// At each key wait the next step looks at the screen and gives keys.
struct Steps {
    static inline std::vector<std::function<void()>> steps;
    static inline std::size_t next = 0;
    explicit Steps(std::vector<std::function<void()>> s) {
        steps = std::move(s);
        next = 0;
        tvx_headless_on_starve([] {
            if (next < steps.size()) steps[next++]();
            else tvx_headless_key(27);  // nothing more to do: leave
        });
    }
    ~Steps() { tvx_headless_on_starve(nullptr); }
};

// The outer rectangle of a dialogue: its double frame's top row.
struct box_place {
    int col = -1, row = -1, width = 0;
};
box_place find_dialogue() {
    box_place b;
    for (int r = 0; r < 25 && b.col < 0; ++r)
        for (int c = 0; c < 80 && b.col < 0; ++c)
            if (ch_at(c, r) == 201) b = {c, r, 0};
    if (b.col < 0) return b;
    int c = b.col + 1;
    while (c < 80 && ch_at(c, b.row) != 187) ++c;
    b.width = c - b.col + 1;
    return b;
}

// The n cells of a frame's top row where a title of cells stands, or the row
// when it is not there.
std::string title_in(int col, int row, int width, const std::string &cells) {
    const std::string top = cells_at(col, row, width);
    const std::size_t at = top.find(cells);
    return at == std::string::npos ? top : top.substr(at, cells.size());
}

// The browser at corner (2, 3): the heading on row 4 and the row on row 5
// from column 3; one column wide enough for a centred title.
constexpr int browse_col = 2, browse_row = 3;
struct one_row {
    const sample *s = nullptr;
    std::vector<std::string> offered;
    static void row_text(void *ctx, int32_t, int16_t, char *out, int16_t size) {
        std::snprintf(out, static_cast<std::size_t>(size), "%s", static_cast<one_row *>(ctx)->s->text.c_str());
    }
    static int accept(void *ctx, int32_t, int16_t, const char *value) {
        static_cast<one_row *>(ctx)->offered.push_back(value);
        return 1;
    }
};
// A browser at the corner above with a single frame, one row shown for each
// of count rows, no search, nothing edited.
TVX_BROWSE_DESC browser_of(std::span<const TVX_BROWSE_COLUMN> columns, int32_t count,
                           void (*row_text)(void *, int32_t, int16_t, char *, int16_t), void *ctx) {
    TVX_BROWSE_DESC d{};
    d.title = "";
    d.col = browse_col;
    d.row = browse_row;
    d.rows = static_cast<int16_t>(count);
    d.columns = static_cast<int16_t>(columns.size());
    d.column = columns.data();
    d.row_count = count;
    d.row_text = row_text;
    d.ctx = ctx;
    d.search_column = -1;
    d.frame = FRAME_SINGLE;
    d.frame_attr = d.text_attr = d.head_attr = d.hi_attr = d.cell_attr = 7;
    d.effect = ISTANT;
    return d;
}

// The sample as the browser's title, its column's title and its one cell.
int32_t browse_one(const sample &s, one_row &rows, bool editable) {
    rows.s = &s;
    const TVX_BROWSE_COLUMN column = {s.text.c_str(), static_cast<int16_t>(s.cells.size() + 6), IT_ALFANUM};
    TVX_BROWSE_DESC d = browser_of({&column, 1}, 1, one_row::row_text, &rows);
    d.title = s.text.c_str();
    d.accept = editable ? one_row::accept : nullptr;
    return Tvx_browse(&d);
}

// What look sees of the browser of one sample at its first key wait; Enter
// chooses the row.
std::string seen_in_browser(const sample &s, const std::function<std::string(int n)> &look) {
    std::string seen;
    Steps steps({[&] {
        seen = look(static_cast<int>(s.cells.size()));
        tvx_headless_key(13);
    }});
    one_row rows;
    EXPECT_EQ(browse_one(s, rows, false), 0);
    return seen;
}

// What look sees of the dialogue that call opens, at its first key wait;
// Enter answers it.
std::string seen_in_dialogue(const std::function<std::string(const box_place &)> &look,
                             const std::function<void()> &call) {
    std::string seen;
    Steps steps({[&] {
        seen = look(find_dialogue());
        tvx_headless_key(13);
    }});
    call();
    return seen;
}

struct dialogue_way {
    const char *name;
    std::string (*put)(const sample &s);
};

const dialogue_way dialogue_ways[] = {
    {"message box text, the box as wide as it and its margins",
     [](const sample &s) {
         const int n = static_cast<int>(s.cells.size());
         return seen_in_dialogue(
             [&](const box_place &b) {
                 EXPECT_EQ(b.width, n + 2 + 2);
                 return cells_at(b.col + 2, b.row + 2, n);
             },
             [&] { EXPECT_EQ(Tvx_alert("", s.text.c_str(), "OK", 0), 0); });
     }},
    {"message box title, the box as wide as it needs",
     [](const sample &s) {
         const int n = static_cast<int>(s.cells.size());
         return seen_in_dialogue(
             [&](const box_place &b) {
                 EXPECT_EQ(b.width, n + 4 + 2);
                 return title_in(b.col, b.row, b.width, s.cells);
             },
             [&] { EXPECT_EQ(Tvx_alert(s.text.c_str(), "x", "OK", 0), 0); });
     }},
    {"input box prompt",
     [](const sample &s) {
         const int n = static_cast<int>(s.cells.size());
         char result[8] = "unset";
         const std::string seen = seen_in_dialogue(
             [&](const box_place &b) { return cells_at(b.col + 2, b.row + 2, n); },
             [&] { EXPECT_EQ(Tvx_ask("", s.text.c_str(), IT_ALFANUM, 4, "", result, sizeof result), TVX_OK); });
         EXPECT_STREQ(result, "");
         return seen;
     }},
    {"input box field, its result, and its result in a buffer one byte a character",
     [](const sample &s) {
         const int n = static_cast<int>(s.cells.size());
         char result[64];
         const std::string seen = seen_in_dialogue(
             [&](const box_place &b) { return cells_at(b.col + 2, b.row + 3, n); },
             [&] {
                 EXPECT_EQ(Tvx_ask("", "x", IT_ALFANUM, static_cast<int16_t>(n), s.text.c_str(), result,
                                   sizeof result),
                           TVX_OK);
             });
         EXPECT_EQ(std::string(result), s.back);
         std::memset(result, '#', sizeof result);
         Steps again({[] { tvx_headless_key(13); }});
         EXPECT_EQ(Tvx_ask("", "x", IT_ALFANUM, static_cast<int16_t>(n), s.text.c_str(), result,
                           static_cast<int16_t>(n + 1)),
                   TVX_OK);
         EXPECT_EQ(std::string(result), s.cut) << "no byte past the buffer";
         EXPECT_EQ(result[n + 1], '#');
         return seen;
     }},
    {"browser title",
     [](const sample &s) {
         return seen_in_browser(s, [&](int n) { return title_in(browse_col, browse_row, n + 8, s.cells); });
     }},
    {"browser column title, blanks after it",
     [](const sample &s) {
         return seen_in_browser(s, [](int n) {
             EXPECT_EQ(cells_at(browse_col + 1 + n, browse_row + 1, 6), std::string(6, ' '));
             return cells_at(browse_col + 1, browse_row + 1, n);
         });
     }},
    {"browser cell, blanks after it",
     [](const sample &s) {
         return seen_in_browser(s, [](int n) {
             EXPECT_EQ(cells_at(browse_col + 1 + n, browse_row + 2, 6), std::string(6, ' '));
             return cells_at(browse_col + 1, browse_row + 2, n);
         });
     }},
    {"browser cell edited, and the value offered",
     [](const sample &s) {
         std::string seen;
         Steps steps({[] { tvx_headless_key(13); },
                      [&] {
                          seen = cells_at(browse_col + 1, browse_row + 2, static_cast<int>(s.cells.size()));
                          tvx_headless_key(13);
                      }});
         one_row rows;
         EXPECT_EQ(browse_one(s, rows, true), TVX_NONE);
         EXPECT_EQ(rows.offered, std::vector<std::string>{s.back});
         return seen;
     }},
};

TEST_F(Headless, DialoguesAndTheBrowserReadTextsAsTheOptionSays) {
    for (const sample &s : samples)
        for (const dialogue_way &w : dialogue_ways) {
            start(s.option);
            EXPECT_EQ(w.put(s), s.cells) << s.option << " \"" << s.text << "\": " << w.name;
        }
}

// A dialogue's text wraps at widths counted in cells; each line is a piece of
// the UTF-8 given, never cut inside a character or before its marks.
TEST_F(Headless, DialogueTextWrapsInCells) {
    struct Case {
        const char *text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"già più là", 7, {"già più", "là"}},
        {"àèìòùàèìòù", 4, {"àèìò", "ùàèì", "òù"}},         // a word longer than the line
        {"e\u0301e\u0301 e\u0301", 2, {"e\u0301e\u0301", "e\u0301"}},
        {"ab \u0301cd", 2, {"ab", "cd"}},                  // a blank with a mark is a blank
        {"più  \nè", 60, {"più", "è"}},                     // blanks before a line feed go
    };
    start("TEXT=UTF8");
    for (const Case &c : cases) {
        tvx_text_line out[4];
        const int n = tvx_wrap_text(c.text, c.width, out);
        ASSERT_EQ(n, static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < n; ++i) EXPECT_EQ(std::string(out[i].text), c.lines[i]) << c.text << " line " << i;
    }
}

// Buttons of UTF-8 labels: their cells, their hot letters (an accented
// capital code page 437 has counts as one), the keys that reach them, and
// the labels code page 437 text still refuses.
TEST_F(Headless, ButtonLabelsInCells) {
    struct Case {
        const char *option, *spec;
        const char *cells;  // the row of buttons; null: refused
        int hot_at;         // the first button's hot letter, a cell of its label
        int key;            // a key that chooses the first button
    };
    const Case cases[] = {
        {"TEXT=UTF8", "Sì|No", " S\x8D    No ", 0, 's'},
        {"TEXT=UTF8", "ècco|No", " \x8A" "cco    No ", 0, 0x8A},
        {"TEXT=UTF8", "l'Ölio|No", " l'\x99lio    No ", 2, 0x94},  // ö chooses Ö
        {"TEXT=UTF8", "été|No", " \x82t\x82    No ", 0, 0x90},     // É chooses é
        {"TEXT=UTF8", "\xC3|No", " ?    No ", 0, '?'},              // malformed: a stand-in
        {"TEXT=UTF8", "S\t|No", nullptr, 0, 0},
        {"TEXT=CP437", "S\x8D|No", nullptr, 0, 0},
        {"TEXT=CP437", "Sì|No", nullptr, 0, 0},
    };
    constexpr int button_attr = 0x30, hot_attr = 0x34;
    for (const Case &c : cases) {
        start(c.option);
        if (!c.cells) {
            EXPECT_EQ(Tvx_alert("", "x", c.spec, 0), TVX_BAD_ARG) << c.option << " " << c.spec;
            continue;
        }
        const int n = static_cast<int>(std::strlen(c.cells));
        std::string seen;
        int hot_cell = -1;
        Steps steps({[&] {
            const box_place b = find_dialogue();
            const int row = b.row + 4, first = b.col + 1 + (b.width - 2 - n) / 2;
            seen = cells_at(first, row, n);
            for (int i = 0; i < n && hot_cell < 0; ++i)
                if (attr_at(first + 1 + i, row) == hot_attr) hot_cell = i;
            EXPECT_EQ(attr_at(first, row), button_attr);
            tvx_headless_key(c.key);
        }});
        EXPECT_EQ(Tvx_alert("", "x", c.spec, 1), 0) << c.spec << ": its hot letter";
        EXPECT_EQ(seen, c.cells) << c.spec;
        EXPECT_EQ(hot_cell, c.hot_at) << c.spec;
    }
    // A label wider than the screen, counted in cells: the row cannot show
    // it, so the box is refused and nothing is drawn.
    start("TEXT=UTF8");
    std::string wide;
    for (int i = 0; i < 90; ++i) wide += "à";
    const uint16_t corner = tvx_headless_cell(0, 0);
    EXPECT_EQ(Tvx_alert("", "x", (wide + "Z|No").c_str(), 1), TVX_BAD_ARG);
    EXPECT_EQ(tvx_headless_cell(0, 0), corner);
    std::string fits;
    for (int i = 0; i < 60; ++i) fits += "à";
    tvx_headless_key('z');
    EXPECT_EQ(Tvx_alert("", "x", (fits + "Z|No").c_str(), 1), 0) << "a row of 60 accented cells fits";
}

// A column narrower than its text shows its first cells: a character is
// never split into stand-ins.
TEST_F(Headless, BrowserColumnsCutInCells) {
    struct Case {
        const char *option, *text;
        int width;
        const char *cells;
    };
    const Case cases[] = {
        {"TEXT=UTF8", "Città è già", 5, "Citt\x85"},
        {"TEXT=UTF8", "Città è già", 8, "Citt\x85 \x8A "},
        {"TEXT=UTF8", "e\u0301e\u0301e\u0301", 2, "\x82\x82"},
        {"TEXT=CP437", "Città è già", 5, "Citt\xC3"},
    };
    for (const Case &c : cases) {
        start(c.option);
        const sample s{c.option, c.text, "", "", ""};
        one_row rows;
        rows.s = &s;
        const TVX_BROWSE_COLUMN columns[2] = {{c.text, static_cast<int16_t>(c.width), IT_ALFANUM},
                                              {"", 1, TVX_BROWSE_READ_ONLY}};
        const TVX_BROWSE_DESC d = browser_of(columns, 1, one_row::row_text, &rows);
        std::string heading, cell;
        Steps steps({[&] {
            heading = cells_at(browse_col + 1, browse_row + 1, c.width + 1);
            cell = cells_at(browse_col + 1, browse_row + 2, c.width + 1);
            tvx_headless_key(13);
        }});
        EXPECT_EQ(Tvx_browse(&d), 0);
        const std::string separated = std::string(c.cells) + '\xB3';
        EXPECT_EQ(heading, separated) << c.option << " " << c.text << " in " << c.width;
        EXPECT_EQ(cell, separated) << c.option << " " << c.text << " in " << c.width;
    }
}

// The search compares what is typed, code page 437 codes, with the sorted
// column's cells, a letter and its capital alike.
TEST_F(Headless, BrowserSearchMatchesTypedCodesWithCells) {
    static const char *const names[] = {"Citta", "Cittb", "Città", "Émile", "éte"};
    struct Case {
        std::vector<int> keys;
        int32_t row;
    };
    const Case cases[] = {
        {{'c', 'i', 't', 't', 0x85}, 2},  // à
        {{0x82, 't'}, 4},                 // é finds é after É
        {{0x90, 'm'}, 3},                 // É finds É
        {{'c', 0x85}, 0},                 // no row answers à: dropped, C stays
    };
    for (const Case &c : cases) {
        start("TEXT=UTF8");
        const TVX_BROWSE_COLUMN column = {"Nome", 6, TVX_BROWSE_READ_ONLY};
        const auto name_of = [](void *, int32_t r, int16_t, char *out, int16_t size) {
            std::snprintf(out, static_cast<std::size_t>(size), "%s", names[r]);
        };
        TVX_BROWSE_DESC d = browser_of({&column, 1}, 5, name_of, nullptr);
        d.search_column = 0;
        for (int k : c.keys) tvx_headless_key(k);
        tvx_headless_key(13);
        EXPECT_EQ(Tvx_browse(&d), c.row) << "keys ending " << c.keys.back();
    }
}

}  // namespace
