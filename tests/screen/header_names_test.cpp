// The public header's two spellings: every short name is its TVX_ twin and has
// the documented value; in C++ reverse is a function that lives beside
// std::reverse.
#include <algorithm>
#include <string>
#include <type_traits>

#include "headless_fixture.h"

#ifdef reverse
#error "reverse must be a function in C++, not a macro"
#endif

namespace {

// NAME is TVX_NAME, and both are VALUE.
#define SAME(NAME, VALUE) static_assert(NAME == TVX_##NAME && TVX_##NAME == (VALUE), #NAME);
// clang-format off
SAME(POS_CENTER, 100) SAME(POS_CENTER_VIEW, 101) SAME(POS_BEGIN, 102) SAME(POS_BEGIN_VIEW, 103)
SAME(POS_END, 104) SAME(POS_END_VIEW, 105)
SAME(FRAME_SINGLE, 0) SAME(FRAME_DOUBLE, 1) SAME(FRAME_NONE, 2)
SAME(FL_DOUBLE, 0x01) SAME(FL_DEFINED, 0x02) SAME(FL_OPEN, 0x04) SAME(FL_TOP, 0x08)
SAME(FL_TITLE, 0x10) SAME(FL_FRAMED, 0x20)
SAME(ISTANT, 0) SAME(FADEUP, 2) SAME(FADEDOWN, 3) SAME(FADELEFT, 4) SAME(FADERIGHT, 5)
SAME(FADEHORIZ, 6) SAME(FADEVERT, 7)
SAME(VERYFAST, 0) SAME(FAST, 1) SAME(SLOW, 2) SAME(NOSYNC, 9)
SAME(DIR_UP, 0) SAME(DIR_DOWN, 1) SAME(DIR_LEFT, 2) SAME(DIR_RIGHT, 3)
SAME(MODE_INSTANT, 0) SAME(MODE_GRADUAL, 1)
SAME(SIZE_GROW, 0) SAME(SIZE_SHRINK, 1)
SAME(SIDE_TOP, 0) SAME(SIDE_BOTTOM, 1) SAME(SIDE_LEFT, 2) SAME(SIDE_RIGHT, 3)
SAME(SIDE_LEFT_RIGHT, 4) SAME(SIDE_TOP_BOTTOM, 5) SAME(SIDE_ALL, 6)
SAME(IT_ALFANUM, 0) SAME(IT_ALFAB, 1) SAME(IT_ALFABUPP, 2) SAME(IT_INTEGER, 3) SAME(IT_DATE, 4)
SAME(IT_LOGICAL, 5) SAME(IT_ALFANUPP, 6) SAME(IT_REAL, 7) SAME(IT_HOUR, 8) SAME(IT_HEX, 9)
SAME(IT_FIXED1, 11) SAME(IT_FIXED2, 12) SAME(IT_FIXED3, 13) SAME(IT_CODE, 19)
SAME(EXIT_ENTER, 0) SAME(EXIT_FUNCTION, 1) SAME(EXIT_ALL, 2) SAME(EXIT_MOVE, 3)
SAME(INPUT_UP, -10) SAME(INPUT_DOWN, -11) SAME(INPUT_PGUP, -12) SAME(INPUT_PGDN, -13)
SAME(INPUT_ESC, -14) SAME(INPUT_CTRL_PGUP, -15) SAME(INPUT_CTRL_PGDN, -16)
SAME(INPUT_EDIT, 0) SAME(INPUT_SHOW, 1)
SAME(MENU_MAX_TITLES, 26) SAME(MENU_MAX_ITEMS, 23) SAME(MENU_MAX_ROWS, 20)
SAME(MENU_PLAIN, 0) SAME(MENU_LINE, 1) SAME(MENU_BOXED, 2)
SAME(MENU_DEFINED, 0x01) SAME(MENU_LINE_DOUBLE, 0x02) SAME(MENU_FRAME_DOUBLE, 0x04)
SAME(MENU_CORNER_MARK, 0x08)
// clang-format on
#undef SAME

// The colours by name have no short twin: BLACK, WHITE and BLINK stay the
// program's. Their values are the PC's, each named once.
#if defined(BLACK) || defined(WHITE) || defined(YELLOW) || defined(BLINK) || defined(ATTR)
#error "the colour names have only their TVX_ spelling"
#endif
constexpr int colours[] = {TVX_BLACK,     TVX_BLUE,       TVX_GREEN,      TVX_CYAN,
                           TVX_RED,       TVX_MAGENTA,    TVX_BROWN,      TVX_LIGHTGRAY,
                           TVX_DARKGRAY,  TVX_LIGHTBLUE,  TVX_LIGHTGREEN, TVX_LIGHTCYAN,
                           TVX_LIGHTRED,  TVX_LIGHTMAGENTA, TVX_YELLOW,   TVX_WHITE};
constexpr bool colours_in_pc_order() {
    for (int i = 0; i < 16; ++i)
        if (colours[i] != i) return false;
    return true;
}
static_assert(colours_in_pc_order());
static_assert(TVX_BLINK == 0x80);
static_assert(TVX_ATTR(TVX_YELLOW, TVX_BLUE) == 0x1E && TVX_ATTR(TVX_LIGHTGRAY, TVX_BLACK) == 7);

// TVX_ATTR with TVX_BLINK spells every attribute TVX_ATTRIB does; a bright
// background is its dark twin and never blinks.
constexpr bool attr_spells_attrib() {
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 16; ++bg)
            for (int bli = 0; bli < 2; ++bli) {
                const int a = TVX_ATTR(fg, bg) | (bli ? TVX_BLINK : 0);
                if (a != TVX_ATTRIB(fg & 7, fg >> 3, bg & 7, bli)) return false;
            }
    return true;
}
static_assert(attr_spells_attrib());

static_assert(std::is_same_v<WINDOW_DESC, TVX_WINDOW_DESC>);
static_assert(std::is_same_v<MENU_DESC, TVX_MENU_DESC>);

// The menu's function-key results that share their values with result codes,
// and TVX_BUSY below every menu result and apart from the field results.
static_assert(TVX_MENU_F1 == TVX_BAD_ARG && TVX_MENU_F2 == TVX_NOT_DEFINED);
static_assert(TVX_BUSY < TVX_MENU_ALT_F10 && TVX_BUSY != TVX_MENU_F7);
static_assert(TVX_BUSY < TVX_INPUT_CTRL_PGDN);

// The extended codes no key gives: the mouse's, a paste's bounds and the
// wake-up, each a scan code of its own above every key's (Alt+Tab, 165).
constexpr int made_codes[] = {TVX_KEY_MOUSE, TVX_KEY_PASTE_START, TVX_KEY_PASTE_END, TVX_KEY_WAKE};
static_assert(TVX_KEY_MOUSE == 200 && TVX_KEY_PASTE_START == 206 && TVX_KEY_PASTE_END == 207 &&
              TVX_KEY_WAKE == 205);
constexpr bool made_codes_apart() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if ((i != j && made_codes[i] == made_codes[j]) || made_codes[i] <= TVX_KEY_ALT_TAB ||
                made_codes[i] > 255 || made_codes[i] == TVX_KEY_PREFIX_GREY)
                return false;
    return true;
}
static_assert(made_codes_apart());

// attrib and TVX_ATTRIB agree on every argument, and reach each attribute once.
constexpr bool attrib_is_its_twin() {
    bool seen[256] = {};
    for (int fore = 0; fore < 8; ++fore)
        for (int hil = 0; hil < 2; ++hil)
            for (int back = 0; back < 8; ++back)
                for (int bli = 0; bli < 2; ++bli) {
                    const int a = attrib(fore, hil, back, bli);
                    if (a != TVX_ATTRIB(fore, hil, back, bli) || a < 0 || a > 255 || seen[a]) return false;
                    seen[a] = true;
                }
    return true;
}
static_assert(attrib_is_its_twin());

// reverse and TVX_REVERSE agree on every attribute, and reversing twice gives
// the attribute back.
constexpr bool reverse_is_its_twin() {
    for (int a = 0; a < 256; ++a)
        if (reverse(a) != TVX_REVERSE(a) || reverse(reverse(a)) != a) return false;
    return true;
}
static_assert(reverse_is_its_twin());
static_assert(reverse(attrib(1, 1, 6, 1)) == attrib(6, 1, 1, 1));

// A program that pulls in std by a using-directive calls both reverses by the
// same name: the standard algorithm on a range, the toolkit's on an attribute.
TEST(HeaderNames, ReverseBesideStdReverse) {
    using namespace std;
    string word = "tavolux";
    reverse(word.begin(), word.end());
    EXPECT_EQ(word, "xulovat");
    EXPECT_EQ(reverse(0x17), 0x71);
    EXPECT_EQ(reverse(0x9C), 0xC9) << "blink and intensity stay";
}

}  // namespace
