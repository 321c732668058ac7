// One text through every way into the toolkit, read as the TEXT option says:
// with UTF8 each character one cell, with CP437 (the start) each byte one,
// and every length, width and centring counted in cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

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
