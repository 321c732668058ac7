// Menu set-up and definition, descriptions, enabling items, selection
// letters, the scan-code letters and Tvx_pad.
#include <string>
#include <vector>

#include "tour_menu.h"

namespace {

using MenuInit = Headless;

// Drives the menu module through its public calls on the headless device, then reads the shared
// global menus to see what was stored. The calls build on one another: Tvx_init starts the
// toolkit, Tvx_menu_init allocates the slots, a definition fills one slot, and descriptions and
// enabling then change that slot. After refused calls the tests look at the state as well as the
// result, so a half-done change would show. The letter and padding tests at the end use no
// fixture, because those functions work without a started toolkit.
TEST_F(MenuInit, NeedsAStartedToolkitAndHappensOnce) {
    EXPECT_EQ(Tvx_menu_init(1), TVX_NOT_DEFINED);
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    EXPECT_EQ(Tvx_menu_init(2), TVX_OK);
    EXPECT_EQ(menus.slot_count, 2);
    EXPECT_EQ(menus.active, menu_none);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(menus.table[i].options & MENU_DEFINED, 0);
    EXPECT_EQ(Tvx_menu_init(2), TVX_ALREADY);
    // Zero is an acceptable count on an unset module, so this answer shows that an existing set-up
    // is reported before the count is judged.
    EXPECT_EQ(Tvx_menu_init(0), TVX_ALREADY);
}

TEST_F(MenuInit, CountZeroLeavesTheModuleUnset) {
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    EXPECT_EQ(Tvx_menu_init(0), TVX_OK);
    EXPECT_EQ(tour::define(), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_menu_show(0), TVX_NOT_DEFINED);
    // The zero-slot call did not count as a set-up, so this one succeeds where a second real
    // set-up would get TVX_ALREADY.
    EXPECT_EQ(Tvx_menu_init(1), TVX_OK);
    EXPECT_EQ(tour::define(), TVX_OK);
}

TEST_F(MenuInit, CountsBeyondAByteAreRefused) {
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    // Cut to a low byte these would look valid: 256 becomes 0, -1 becomes 255 and 300 becomes 44.
    // The check therefore has to see the full 16-bit value.
    for (int16_t count : {256, -1, 300}) EXPECT_EQ(Tvx_menu_init(count), TVX_BAD_ARG) << count;
    EXPECT_EQ(menus.slot_count, 0);
    EXPECT_EQ(Tvx_menu_init(255), TVX_OK);
    EXPECT_EQ(menus.slot_count, 255);
}

TEST_F(MenuInit, RefusedMemoryLeavesItUnsetAndRepeatable) {
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    // Armed after Tvx_init so that the refusal falls on the menu table's own memory. The second
    // set-up succeeds without any disarming, so the refusal is spent by the first.
    tvx_headless_fail_alloc(1);
    EXPECT_EQ(Tvx_menu_init(1), TVX_NO_ROOM);
    EXPECT_EQ(menus.slot_count, 0);
    EXPECT_EQ(menus.table, nullptr);
    EXPECT_EQ(Tvx_menu_init(1), TVX_OK);
    EXPECT_EQ(tour::define(), TVX_OK);
}

TEST_F(MenuInit, ResetPutsTheModuleBack) {
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    ASSERT_EQ(Tvx_menu_init(1), TVX_OK);
    ASSERT_EQ(tour::define(), TVX_OK);
    ASSERT_EQ(Tvx_menu_show(0), TVX_OK);
    tvx_headless_reset();
    EXPECT_EQ(menus.slot_count, 0);
    EXPECT_EQ(menus.active, menu_none);
    EXPECT_EQ(menus.table, nullptr);
    EXPECT_EQ(menus.titled_count, 0);
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    EXPECT_EQ(Tvx_menu_init(1), TVX_OK);
    // The slot exists again but its definition from before the reset is gone, so showing it is
    // refused.
    EXPECT_EQ(Tvx_menu_show(0), TVX_NOT_DEFINED);
}

// ==== definition ==================================================================================

// A table of one submenu: title "T" and n items of len characters each.
struct OneSubmenu {
    std::string text;
    std::vector<const char *> entries;
    // The entries are pointers into text, all n of them to the same string, so text must be
    // declared, and thus built, before the vector is filled. A copied object would still point
    // into the original's text.
    OneSubmenu(int n, int len) : text(static_cast<std::size_t>(len), 'x') {
        entries.push_back("T");
        for (int i = 0; i < n; ++i) entries.push_back(text.c_str());
    }
};

// The arguments that vary from case to case, in the order the braces list them, with the expected
// result. The label is what a failure prints.
struct DefineCase {
    const char *what;
    int16_t menu, width, titles, items, rows, style, line_double, frame_double, corner;
    const char *const *table;
    int16_t result;
};

// Forty slots let the big table below give each case that names a valid slot a slot of its own. A
// reused slot that was already defined would answer TVX_ALREADY and hide the check under test.
class MenuDefine : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_menu_init(40), TVX_OK);
    }
    // The six attributes are fixed at 1 to 6, since no case here depends on them.
    static int16_t define(const DefineCase &c) {
        return Tvx_menu_define(c.menu, c.width, c.titles, c.items, c.rows, 1, 2, 3, 4, 5, 6, c.table, c.style,
                               c.line_double, c.frame_double, c.corner);
    }
};

TEST_F(MenuDefine, ChecksEveryArgumentAndStoresOnlyOnSuccess) {
    const char *const *t = tour::items;
    // Windows of 20 rows under one title: framed, (widest + 4) x 22 cells;
    // plain, (widest + 2) x 20 cells; 1760 fit, more do not.
    static const OneSubmenu fits_framed(20, 76), too_wide_framed(20, 77);
    static const OneSubmenu fits_plain(20, 86), too_wide_plain(20, 87);
    // clang-format off
    const DefineCase cases[] = {
        {"tour menu", 0, 80, 5, tour::slots, 7, 1, 0, 1, 0, t, TVX_OK},
        {"menu past the slots", 40, 80, 5, tour::slots, 7, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"negative menu", -1, 80, 5, tour::slots, 7, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"width 4", 1, 4, 1, tour::slots, 7, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"width 81", 2, 81, 5, tour::slots, 7, 0, 0, 1, 0, t, TVX_BAD_ARG},
        {"boxed 78", 3, 78, 5, tour::slots, 7, 2, 0, 1, 0, t, TVX_OK},
        {"boxed 79", 4, 79, 5, tour::slots, 7, 2, 0, 1, 0, t, TVX_BAD_ARG},
        {"boxed 80", 5, 80, 5, tour::slots, 7, 2, 0, 1, 0, t, TVX_BAD_ARG},
        {"rows 21", 6, 80, 1, 23, 21, 1, 0, 0, 0, t, TVX_BAD_ARG},
        {"rows 7 over items 5", 7, 80, 5, 5, 7, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"no titles", 8, 80, 0, 7, 7, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"no items", 9, 80, 5, 0, 1, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"no rows", 10, 80, 5, tour::slots, 0, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"27 titles", 11, 80, 27, 7, 7, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"24 item slots", 12, 80, 1, 24, 7, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"style 3", 13, 80, 5, tour::slots, 7, 3, 0, 1, 0, t, TVX_BAD_ARG},
        {"line switch 2", 14, 80, 5, tour::slots, 7, 1, 2, 1, 0, t, TVX_BAD_ARG},
        {"frame switch -1", 15, 80, 5, tour::slots, 7, 1, 0, -1, 0, t, TVX_BAD_ARG},
        {"corner mark 2", 16, 80, 5, tour::slots, 7, 1, 0, 1, 2, t, TVX_BAD_ARG},
        {"corner mark 0x101: low byte 1", 17, 80, 5, tour::slots, 7, 1, 0, 1, 0x101, t, TVX_OK},
        {"titles in 38 cells", 18, 38, 5, tour::slots, 7, 1, 0, 1, 0, t, TVX_OK},
        {"titles in 37 cells", 19, 37, 5, tour::slots, 7, 1, 0, 1, 0, t, TVX_BAD_ARG},
        {"null table", 20, 80, 5, tour::slots, 7, 1, 0, 1, 0, nullptr, TVX_BAD_ARG},
        {"framed window of 1760 cells", 21, 80, 1, 20, 20, 1, 0, 0, 0, fits_framed.entries.data(),
         TVX_OK},
        {"framed window of 1782 cells", 22, 80, 1, 20, 20, 1, 0, 0, 0,
         too_wide_framed.entries.data(), TVX_BAD_ARG},
        {"plain window of 1760 cells", 23, 80, 1, 20, 20, 0, 0, 0, 0, fits_plain.entries.data(),
         TVX_OK},
        {"plain window of 1780 cells", 24, 80, 1, 20, 20, 0, 0, 0, 0,
         too_wide_plain.entries.data(), TVX_BAD_ARG},
        {"tour menu with 7 rows of 8 slots", 25, 80, 5, tour::slots, 7, 0, 1, 1, 1, t, TVX_OK},
    };
    // clang-format on
    for (const DefineCase &c : cases) {
        EXPECT_EQ(define(c), c.result) << c.what;
        if (c.menu >= 0 && c.menu < 40) {
            EXPECT_EQ(menus.table[c.menu].options & MENU_DEFINED, c.result == TVX_OK ? 1 : 0) << c.what;
        }
    }
    const auto cells = screen_cells();
    EXPECT_EQ(cells, std::vector<unsigned short>(2000, 0x0720)) << "definition draws nothing";
}

TEST_F(MenuDefine, ChecksComeInTheirOrder) {
    const DefineCase tour_menu{"", 0, 80, 5, tour::slots, 7, 1, 0, 1, 0, tour::items, TVX_OK};
    ASSERT_EQ(define(tour_menu), TVX_OK);
    DefineCase again = tour_menu;
    again.width = 4;  // a defined slot is reported before its bad sizes
    EXPECT_EQ(define(again), TVX_ALREADY);

    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    DefineCase unset = tour_menu;
    unset.menu = 99;  // the module not set up comes before the number
    EXPECT_EQ(define(unset), TVX_NOT_DEFINED);
}

TEST_F(MenuDefine, StoresTheRecord) {
    menus.table[0].disabled[1][2] = 1;
    ASSERT_EQ(
        Tvx_menu_define(0, 40, 5, 7, 6, 0x30, 0x5E, 0x70, 0x0F, 0x13, 0x14, tour::items_7.data(), 2, 1, 0, 1),
        TVX_OK);
    const MENU_DESC &m = menus.table[0];
    EXPECT_EQ(m.width, 40);
    EXPECT_EQ(m.titles, 5);
    EXPECT_EQ(m.items, 7);
    EXPECT_EQ(m.rows, 6);
    EXPECT_EQ(m.bar_attr, 0x30);
    EXPECT_EQ(m.bar_high_attr, 0x5E);
    EXPECT_EQ(m.item_attr, 0x70);
    EXPECT_EQ(m.item_high_attr, 0x0F);
    EXPECT_EQ(m.line_attr, 0x13);
    EXPECT_EQ(m.frame_attr, 0x14);
    EXPECT_EQ(m.style, MENU_BOXED);
    EXPECT_EQ(m.table, tour::items_7.data());
    for (int k = 0; k < 5; ++k)
        EXPECT_STREQ(menu_title(m, k), tour::items[k * (tour::slots + 1)])
            << "title " << k << " at its place";
    EXPECT_STREQ(menu_item(m, 4, 6), "Attributi");
    EXPECT_EQ(m.descriptions, nullptr);
    EXPECT_EQ(m.open_submenu, menu_none);
    EXPECT_EQ(m.high_item, menu_none);
    EXPECT_EQ(m.options, MENU_DEFINED | MENU_LINE_DOUBLE | MENU_CORNER_MARK);
    EXPECT_EQ(m.disabled[1][2], 1) << "definition leaves the disabled flags to show";
}

TEST_F(MenuDefine, DescriptionsAttachAndDetach) {
    // Slot 0 is allocated but undefined, hence TVX_NOT_DEFINED; 40 and -1 lie outside the 40 slots
    // and are bad arguments.
    EXPECT_EQ(Tvx_menu_descriptions(0, 0x17, tour::descriptions), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_menu_descriptions(40, 0x17, tour::descriptions), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_menu_descriptions(-1, 0x17, tour::descriptions), TVX_BAD_ARG);
    ASSERT_EQ(tour::define(), TVX_OK);
    // The attribute keeps its low byte: 0x117 is stored as 0x17.
    EXPECT_EQ(Tvx_menu_descriptions(0, 0x117, tour::descriptions), TVX_OK);
    EXPECT_EQ(menus.table[0].descriptions, tour::descriptions);
    EXPECT_EQ(menus.table[0].desc_attr, 0x17);
    // A null table is a valid argument here; it detaches the descriptions.
    EXPECT_EQ(Tvx_menu_descriptions(0, 0x20, nullptr), TVX_OK);
    EXPECT_EQ(menus.table[0].descriptions, nullptr);

    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    EXPECT_EQ(Tvx_menu_descriptions(0, 0x17, tour::descriptions), TVX_NOT_DEFINED);
}

TEST_F(MenuDefine, EnableChecksAndWritesTheFlag) {
    EXPECT_EQ(Tvx_menu_enable(0, 0, 0, 0), TVX_NOT_DEFINED);
    // Seven item slots, one fewer than the tour has, over the tour's table
    // laid out for seven: item 7 lies past them.
    ASSERT_EQ(Tvx_menu_define(0, 80, 5, 7, 7, tour::bar, tour::bar_high, tour::item, tour::item_high,
                              tour::line, tour::frame, tour::items_7.data(), 1, 0, 1, 0),
              TVX_OK);
    struct Case {
        int16_t menu, submenu, item, enabled, result;
    };
    // clang-format off
    const Case cases[] = {
        {40, 0, 0, 0, TVX_BAD_ARG}, {0, 5, 0, 0, TVX_BAD_ARG}, {0, -1, 0, 0, TVX_BAD_ARG},
        {0, 0, 7, 0, TVX_BAD_ARG},  {0, 0, -1, 0, TVX_BAD_ARG}, {0, 0, 0, 2, TVX_BAD_ARG},
        {1, 0, 0, 0, TVX_NOT_DEFINED},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(Tvx_menu_enable(c.menu, c.submenu, c.item, c.enabled), c.result)
            << c.menu << " " << c.submenu << " " << c.item << " " << c.enabled;
    for (const auto &group : menus.table[0].disabled)
        for (uint8_t flag : group) ASSERT_EQ(flag, 0) << "refusals change no flag";

    EXPECT_EQ(Tvx_menu_enable(0, 4, 6, 0), TVX_OK);
    EXPECT_NE(menus.table[0].disabled[4][6], 0);
    EXPECT_EQ(Tvx_menu_enable(0, 4, 6, 1), TVX_OK);
    EXPECT_EQ(menus.table[0].disabled[4][6], 0);
}

// ==== letters and padding ===========================================================================

TEST(MenuLetters, ScanCodeLetters) {
    // The letter rows run from 16, 30 and 44, and '|' means no letter. The numbers just beyond the
    // rows, such as 15, 26, 39 and 51, and those far outside, -5 and 200, must all give it rather
    // than a neighbour's letter.
    const std::pair<int, char> cases[] = {{16, 'Q'}, {25, 'P'}, {26, '|'}, {29, '|'}, {30, 'A'},
                                          {38, 'L'}, {39, '|'}, {44, 'Z'}, {50, 'M'}, {15, '|'},
                                          {51, '|'}, {0, '|'},  {-5, '|'}, {200, '|'}};
    for (auto [scan, letter] : cases) EXPECT_EQ(menu_scan_letter(scan), letter) << scan;
}

// The first capital from A to Z wins, wherever it stands; without one, the first character is
// returned as it is, so "abilita" gives a small 'a'. Byte 0x8E is an accented capital in CP437 but
// does not count as one, so "d\x8eX" gives X. The literal before "bc" is split because b and c
// would otherwise be read as more hex digits.
TEST(MenuLetters, SelectionLetters) {
    // clang-format off
    const std::pair<const char *, char> cases[] = {
        {"siZeing", 'Z'}, {"Velocita'", 'V'}, {"abilita", 'a'}, {"1. voce", '1'},
        {"", '\0'},       {nullptr, '\0'},    {"\x8e" "bc", '\x8e'}, {"d\x8eX", 'X'},
    };
    // clang-format on
    for (auto [text, letter] : cases) EXPECT_EQ(menu_hot_letter(text), letter) << (text ? text : "(null)");
}

// The length is a minimum, so a shorter or negative one leaves the text whole. The result stops at
// 79 characters whatever the length: "abc" with 80 or 500 gets 76 spaces.
TEST(MenuPad, PadsAndCuts) {
    struct Case {
        const char *text;
        int16_t length;
        std::string result;
    };
    // Longer than the 79-character limit, to show that text is cut there even when no padding is
    // asked for.
    const std::string long_text(100, 'y');
    // clang-format off
    const Case cases[] = {
        {"abc", 6, "abc   "},
        {"abcdef", 3, "abcdef"},
        {"abc", 3, "abc"},
        {"", 2, "  "},
        {nullptr, 2, "  "},
        {"abc", -4, "abc"},
        {"abc", 80, "abc" + std::string(76, ' ')},
        {"abc", 500, "abc" + std::string(76, ' ')},
        {long_text.c_str(), 0, std::string(79, 'y')},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(Tvx_pad(c.text, c.length), c.result) << c.length;
    // The pointer is kept across the second call on purpose: a caller that needs both texts has to
    // copy the first one before padding again.
    char *first = Tvx_pad("one", 0);
    Tvx_pad("two", 0);
    EXPECT_STREQ(first, "two") << "one buffer, overwritten by the next call";
}

}  // namespace
