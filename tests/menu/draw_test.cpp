// Drawing the bar and the submenu windows: titles, lines and boxes, frames
// and junctions, item rows, marks, highlight, descriptions, scrolling, and
// the screen given back.
#include <cstring>
#include <string>
#include <vector>

#include "tour_menu.h"
#include "window/window.h"

namespace {

// A screen with a different cell everywhere, so that a restore can be told
// from a blank.
void fill_pattern() {
    // Characters run from 33 to 122, never a blank, and the high byte from 0x10 to 0x70, never the
    // 7 of a cleared screen: cell (0,0) is 0x1021, and 0x0720 cannot occur.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            tvx_headless_set_cell(
                c, r, static_cast<unsigned short>(((r * 80 + c) % 90 + 33) | ((r % 7 + 1) << 12)));
}

// Both row numbers are included, hence the end at to + 1: rows 3 to 24 give 22 * 80 = 1760 cells.
std::vector<unsigned short> rows_of(const std::vector<unsigned short> &s, int from, int to) {
    return {s.begin() + from * 80, s.begin() + (to + 1) * 80};
}

// ==== the bar ==============================================================================================

using MenuBar = TourMenu;

TEST_F(MenuBar, TourBarWithItsLine) {
    show();
    // The first title stands at column 2, each next one two columns after the end of the one
    // before: 2 + 8 + 2 = 12, 12 + 6 + 2 = 20, and so on to 33.
    const std::pair<int, const char *> titles[] = {
        {2, "Generali"}, {12, "Window"}, {20, "Input"}, {27, "Menu"}, {33, "Varie"}};
    for (auto [col, title] : titles) EXPECT_EQ(text_at(col, 0, static_cast<int>(std::strlen(title))), title);
    EXPECT_EQ(text_at(0, 0, 2), "  ");
    for (int c = 0; c < 80; ++c) {
        ASSERT_EQ(attr_at(c, 0), tour::bar) << c;
        ASSERT_EQ(ch_at(c, 1), 196) << c;
        ASSERT_EQ(attr_at(c, 1), tour::line) << c;
    }
    EXPECT_EQ(row_text(2), std::string(80, ' '));
    EXPECT_EQ(attr_at(0, 2), 7);
}

TEST_F(MenuBar, HideGivesTheScreenBack) {
    fill_pattern();
    const auto before = screen_cells();
    show();
    // Without this check a show that drew nothing would pass the comparison after the hide.
    EXPECT_NE(screen_cells(), before);
    EXPECT_EQ(Tvx_menu_hide(), TVX_OK);
    EXPECT_EQ(screen_cells(), before);
    EXPECT_EQ(menus.active, menu_none);
    EXPECT_EQ(Tvx_menu_hide(), TVX_NOT_DEFINED);
}

TEST_F(MenuBar, RefusalsDrawNothing) {
    EXPECT_EQ(Tvx_menu_hide(), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_menu_show(1), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_menu_show(-1), TVX_BAD_ARG);
    EXPECT_EQ(screen_cells(), std::vector<unsigned short>(2000, 0x0720));
    show();
    const auto shown = screen_cells();
    EXPECT_EQ(Tvx_menu_show(0), TVX_BAD_ARG);
    EXPECT_EQ(screen_cells(), shown);
}

// Before Tvx_menu_init even number 0 is not defined. After it, with room for two menus, number 1
// is in range but has no definition, while number 2 is out of range and so a bad argument.
TEST_F(Started, ShowRefusesWithoutModuleOrDefinition) {
    EXPECT_EQ(Tvx_menu_show(0), TVX_NOT_DEFINED);
    ASSERT_EQ(Tvx_menu_init(2), TVX_OK);
    ASSERT_EQ(tour::define(0), TVX_OK);
    EXPECT_EQ(Tvx_menu_show(1), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_menu_show(2), TVX_BAD_ARG);
    EXPECT_EQ(screen_cells(), std::vector<unsigned short>(2000, 0x0720));
    EXPECT_EQ(menus.active, menu_none);
}

TEST_F(MenuBar, ShowEnablesEveryItem) {
    show();
    // A last argument of 0 disables the item. The flags last for one showing only: the next show
    // clears them, so items have to be disabled again after it.
    ASSERT_EQ(Tvx_menu_enable(0, 1, 2, 0), TVX_OK);
    ASSERT_EQ(Tvx_menu_enable(0, 4, 6, 0), TVX_OK);
    ASSERT_EQ(Tvx_menu_hide(), TVX_OK);
    show();
    EXPECT_EQ(menus.table[0].disabled[1][2], 0);
    EXPECT_EQ(menus.table[0].disabled[4][6], 0);
}

// A menu of the tour's titles with a style and glyph switches of the test's.
class StyledMenu : public Started {
protected:
    void define_and_show(int width, int style, int line_double, int frame_double, int corner) {
        ASSERT_EQ(Tvx_menu_init(1), TVX_OK);
        ASSERT_EQ(
            Tvx_menu_define(0, static_cast<int16_t>(width), 5, tour::slots, 7, 0x30, 0x5E, 0x70, 0x0F, 0x13,
                            0x14, tour::items, static_cast<int16_t>(style), static_cast<int16_t>(line_double),
                            static_cast<int16_t>(frame_double), static_cast<int16_t>(corner)),
            TVX_OK);
        ASSERT_EQ(Tvx_menu_show(0), TVX_OK);
    }
};

TEST_F(StyledMenu, BoxedBarOfForty) {
    fill_pattern();
    const auto before = screen_cells();
    define_and_show(40, MENU_BOXED, 1, 0, 1);
    // The box goes round the bar: a width of 40 fills columns 1 to 40 of row 1, with the sides at
    // columns 0 and 41 and the edges on rows 0 and 2.
    EXPECT_EQ(ch_at(0, 0), 201);
    EXPECT_EQ(ch_at(41, 0), 187);
    EXPECT_EQ(ch_at(0, 2), 200);
    EXPECT_EQ(ch_at(41, 2), 188);
    for (int c = 1; c <= 40; ++c) {
        ASSERT_EQ(ch_at(c, 0), 205);
        ASSERT_EQ(ch_at(c, 2), 205);
        ASSERT_EQ(attr_at(c, 1), 0x30);
    }
    EXPECT_EQ(ch_at(0, 1), 186);
    EXPECT_EQ(ch_at(41, 1), 186);
    EXPECT_EQ(attr_at(41, 1), 0x13);
    EXPECT_EQ(ch_at(1, 1), 177) << "the corner mark in the bar's first cell";
    EXPECT_EQ(text_at(3, 1, 8), "Generali");
    EXPECT_EQ(text_at(13, 1, 6), "Window");
    EXPECT_EQ(tvx_headless_cell(42, 0), before[42]) << "nothing right of the box";
    EXPECT_EQ(rows_of(screen_cells(), 3, 24), rows_of(before, 3, 24));

    // The box's lower edge serves as the submenu's top edge, with junctions where the sides meet
    // it. Four items fill rows 3 to 6, and the bottom edge falls on row 7.
    menu_open_submenu(0);
    EXPECT_EQ(menus.geo.top, 3);
    EXPECT_EQ(menus.geo.left, 2);
    EXPECT_EQ(text_at(3, 3, 4), "Help");
    EXPECT_EQ(ch_at(1, 2), 209) << "double bar line meeting a single frame";
    EXPECT_EQ(ch_at(17, 2), 209);
    EXPECT_EQ(ch_at(1, 3), 179);
    EXPECT_EQ(ch_at(1, 7), 192);
    EXPECT_EQ(ch_at(17, 7), 217);
    menu_close_submenu(0);
    EXPECT_EQ(Tvx_menu_hide(), TVX_OK);
    EXPECT_EQ(screen_cells(), before);
}

TEST_F(StyledMenu, PlainBarHasNoLineAndNoFrame) {
    fill_pattern();
    const auto before = screen_cells();
    define_and_show(80, MENU_PLAIN, 0, 0, 0);
    EXPECT_EQ(rows_of(screen_cells(), 1, 24), rows_of(before, 1, 24));
    menu_open_submenu(1);
    // With no line to skip, the items start on row 1. Columns 10 and 22 and row 8, where a frame
    // would stand, must keep the pattern.
    EXPECT_EQ(menus.geo.top, 1);
    EXPECT_EQ(text_at(12, 1, 4), "Note");
    EXPECT_EQ(ch_at(11, 1), 7);
    EXPECT_EQ(tvx_headless_cell(10, 1), before[80 + 10]) << "no side";
    EXPECT_EQ(tvx_headless_cell(22, 1), before[80 + 22]) << "no side";
    EXPECT_EQ(tvx_headless_cell(11, 8), before[8 * 80 + 11]) << "no bottom edge";
    EXPECT_EQ(text_at(12, 7, 7), "siZeing");
    menu_close_submenu(1);
    EXPECT_EQ(rows_of(screen_cells(), 1, 24), rows_of(before, 1, 24));
}

TEST_F(StyledMenu, JunctionGlyphs) {
    struct Case {
        int line_double, frame_double, junction;
    };
    // The two middle cases catch swapped flags: a single line over a double frame is 210, a double
    // line over a single frame 209.
    for (const Case &c : {Case{0, 0, 194}, Case{0, 1, 210}, Case{1, 0, 209}, Case{1, 1, 203}}) {
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        define_and_show(80, MENU_LINE, c.line_double, c.frame_double, 0);
        menu_open_submenu(1);
        EXPECT_EQ(ch_at(10, 1), c.junction);
        EXPECT_EQ(ch_at(22, 1), c.junction);
        // A junction is part of the line and has its attribute; the frame's begins on the row
        // below.
        EXPECT_EQ(attr_at(22, 1), 0x13);
        EXPECT_EQ(ch_at(10, 2), c.frame_double ? 186 : 179);
        EXPECT_EQ(attr_at(10, 2), 0x14);
        EXPECT_EQ(ch_at(11, 1), c.line_double ? 205 : 196) << "line between the junctions";
    }
}

// ==== the tour's Window submenu =========================================================================

using TourSubmenu = TourMenu;

TEST_F(TourSubmenu, WindowSubmenuGeometryAndDrawing) {
    show();
    Tvx_message("prompt", 0x17);
    menu_open_submenu(1);
    // The window starts one column left of its title at 12. Inside are the mark, the widest text
    // and a blank, 9 + 2 = 11 cells, so the sides stand at 10 and 22. Seven items fill rows 2 to
    // 8, with the bottom edge on row 9.
    EXPECT_EQ(menus.geo.left, 11);
    EXPECT_EQ(menus.geo.top, 2);
    EXPECT_EQ(menus.geo.widest, 9);
    EXPECT_EQ(menus.geo.visible, 7);
    for (int c : {10, 22}) {
        EXPECT_EQ(ch_at(c, 1), 210);
        EXPECT_EQ(attr_at(c, 1), tour::line);
        for (int r = 2; r <= 8; ++r) {
            ASSERT_EQ(ch_at(c, r), 186);
            ASSERT_EQ(attr_at(c, r), tour::frame);
        }
    }
    EXPECT_EQ(ch_at(10, 9), 200);
    EXPECT_EQ(ch_at(22, 9), 188);
    for (int c = 11; c <= 21; ++c) ASSERT_EQ(ch_at(c, 9), 205);
    EXPECT_EQ(attr_at(9, 2), 7);
    EXPECT_EQ(attr_at(23, 2), 7);
    EXPECT_EQ(attr_at(11, 10), 7);

    // The open title: one blank each side, columns 11 to 18.
    for (int c = 11; c <= 18; ++c) EXPECT_EQ(attr_at(c, 0), tour::bar_high) << c;
    EXPECT_EQ(attr_at(10, 0), tour::bar);
    EXPECT_EQ(attr_at(19, 0), tour::bar);
    EXPECT_EQ(text_at(11, 0, 8), " Window ");

    // Item rows: the mark, the text, blanks to widest + 2.
    const char *names[] = {"Note", "Apertura", "Chiusura", "Movimento", "Scrolling", "Viewing", "siZeing"};
    for (int r = 0; r < 7; ++r) {
        const int attr = r == 0 ? tour::item_high : tour::item;
        EXPECT_EQ(ch_at(11, 2 + r), 7);
        std::string shown = names[r];
        // Each text is filled up to 10 cells, six blanks after Note and one after Movimento, so
        // the highlight spans the whole row.
        shown.resize(10, ' ');
        EXPECT_EQ(text_at(12, 2 + r, 10), shown);
        for (int c = 11; c <= 21; ++c) ASSERT_EQ(attr_at(c, 2 + r), attr) << c << "," << r;
    }
    EXPECT_EQ(row_text(24).substr(0, 40), "Informazioni sulla gestione delle Window");
    EXPECT_EQ(attr_at(0, 24), tour::desc);
    // high_item counts from the submenu's first item, high_row from the window's first row; they
    // part once the window scrolls.
    EXPECT_EQ(menus.table[0].high_item, 0);
    EXPECT_EQ(menus.geo.high_row, 0);
}

TEST_F(TourSubmenu, ClosingGivesBackWhatLayBeneath) {
    fill_pattern();
    show();
    const auto before = screen_cells();
    // Each submenu is moved in before it is closed, so that cells redrawn for the highlight are
    // checked too. Row 24 is compared apart, because closing blanks it instead of giving the
    // pattern back.
    for (int k = 0; k < 5; ++k) {
        menu_open_submenu(k);
        menu_next_item();
        menu_close_submenu(k);
        EXPECT_EQ(rows_of(screen_cells(), 0, 23), rows_of(before, 0, 23)) << k;
        EXPECT_EQ(row_text(24), std::string(80, ' ')) << "message line blanked";
        EXPECT_EQ(attr_at(40, 24), tour::desc);
        EXPECT_EQ(menus.table[0].high_item, menu_none);
    }
}

TEST_F(TourSubmenu, DescriptionsFollowTheHighlight) {
    show();
    menu_open_submenu(4);
    menu_next_item();
    EXPECT_EQ(row_text(24).substr(0, 27), "Funzioni di interrogazione ");
    menu_goto_item(6);
    EXPECT_EQ(row_text(24).substr(0, 16), "Attributi Video ");
    menu_close_submenu(4);

    // Without a table the message line is left alone.
    ASSERT_EQ(Tvx_menu_descriptions(0, 0x17, nullptr), TVX_OK);
    // Attribute 0x21 differs from the 0x17 given with the null table, so even a line merely
    // blanked or repainted would show.
    Tvx_message("prompt", 0x21);
    const auto message = rows_of(screen_cells(), 24, 24);
    menu_open_submenu(1);
    menu_next_item();
    menu_close_submenu(1);
    EXPECT_EQ(rows_of(screen_cells(), 24, 24), message);
}

TEST_F(TourSubmenu, DescriptionTooLongLeavesTheLine) {
    const std::string long_text(81, 'L');
    const char *descs[5 * 7] = {};
    for (auto &d : descs) d = "";
    descs[0] = descs[1] = long_text.c_str();
    ASSERT_EQ(Tvx_menu_descriptions(0, 0x17, descs), TVX_OK);
    show();
    Tvx_message("prompt", 0x21);
    menu_open_submenu(0);
    EXPECT_EQ(row_text(24), std::string(80, ' ')) << "opening blanks the line first";
    EXPECT_EQ(attr_at(0, 24), 0x17);
    // A new message tells two steps apart: opening blanks the line, while moving to an item whose
    // description does not fit neither draws nor blanks.
    Tvx_message("kept", 0x21);
    menu_next_item();
    EXPECT_EQ(text_at(0, 24, 5), "kept ");
    EXPECT_EQ(attr_at(0, 24), 0x21);
}

// ==== a long submenu ================================================================================

// Ten items "Item0" .. "Item9" (selection letters A..J) in a window of 4 rows.
class LongSubmenu : public Started {
protected:
    // Owns the texts that table points into. It must be complete before a c_str() is taken, since
    // growth may move the strings and leave the pointers dangling; hence two loops in SetUp.
    std::vector<std::string> names;
    std::vector<const char *> table;
    void SetUp() override {
        Started::SetUp();
        table.push_back("Lunghi");
        for (int i = 0; i < 10; ++i)
            names.push_back(std::string(1, static_cast<char>('A' + i)) + "item" + std::to_string(i));
        for (const auto &n : names) table.push_back(n.c_str());
        show_menu(table.data(), 80, 1, 10, 4, MENU_LINE);
        menu_open_submenu(0);
    }
    // The items the window shows, top to bottom.
    static std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (int r = 2; r <= 5; ++r) out.push_back(text_at(2, r, 6));
        return out;
    }
    // Reads the highlight from the drawn attribute, not from the menu's state, and gives a row
    // from 0 to 3 within the window, or -1 for none.
    static int highlighted_row() {
        int found = -1;
        for (int r = 2; r <= 5; ++r)
            if (attr_at(2, r) == 0x0F) {
                EXPECT_EQ(found, -1) << "one highlighted row";
                found = r - 2;
            }
        return found;
    }
    // Checks the drawn rows and the stored state together. first is the item on the top row, at
    // most 6 here, and item must equal first + row.
    void expect_window(int first, int row, int item) {
        std::vector<std::string> want;
        for (int i = first; i < first + 4; ++i) want.push_back(names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(shown(), want);
        EXPECT_EQ(highlighted_row(), row);
        EXPECT_EQ(menus.geo.high_row, row);
        EXPECT_EQ(menus.table[0].high_item, item);
    }
};

// Down moves the highlight to row 3, then holds it there and scrolls one item per step: the fourth
// step shows items 1 to 4. Past item 9 window and highlight both return to 0.
TEST_F(LongSubmenu, DownScrollsAndWraps) {
    expect_window(0, 0, 0);
    for (int i = 0; i < 3; ++i) menu_next_item();
    expect_window(0, 3, 3);
    menu_next_item();
    expect_window(1, 3, 4);
    for (int i = 0; i < 5; ++i) menu_next_item();
    expect_window(6, 3, 9);
    menu_next_item();
    expect_window(0, 0, 0);
    EXPECT_EQ(ch_at(0, 6), 192) << "the bottom edge stays below row 5";
}

// Up from the first item goes to the last row shown, item 3, not to item 9. Elsewhere it climbs to
// row 0 and then scrolls by one.
TEST_F(LongSubmenu, UpScrollsBackAndJumpsToTheLastVisibleRow) {
    menu_prev_item();
    expect_window(0, 3, 3);
    for (int i = 0; i < 5; ++i) menu_next_item();  // to item 8, window 5..8
    expect_window(5, 3, 8);
    for (int i = 0; i < 3; ++i) menu_prev_item();
    expect_window(5, 0, 5);
    menu_prev_item();
    expect_window(4, 0, 4);
}

// The results fit first = max(0, item - 3): item 7 lands on the last row of 4 to 7, and item 2
// brings back 0 to 3, not a window that starts at 2.
TEST_F(LongSubmenu, GotoPutsTheItemInView) {
    menu_goto_item(7);
    expect_window(4, 3, 7);
    menu_goto_item(2);
    expect_window(0, 2, 2);
    menu_goto_item(9);
    expect_window(6, 3, 9);
}

TEST_F(LongSubmenu, DisabledItemsShowNoMark) {
    ASSERT_EQ(Tvx_menu_enable(0, 0, 5, 0), TVX_OK);
    ASSERT_EQ(Tvx_menu_enable(0, 0, 1, 0), TVX_OK);
    EXPECT_EQ(ch_at(1, 3), 7) << "the open window shows the change only when redrawn";
    menu_next_item();  // item 1 highlighted: its row redrawn
    EXPECT_EQ(ch_at(1, 3), ' ');
    EXPECT_EQ(attr_at(1, 3), 0x0F);
    menu_goto_item(5);  // window 2..5: item 5 on the last row
    EXPECT_EQ(ch_at(1, 5), ' ');
    // With items 2 to 5 shown, screen row 4 holds item 4, which is enabled. After the scroll to 3
    // to 6 it holds item 5, without a mark, and row 5 holds item 6.
    EXPECT_EQ(ch_at(1, 4), 7);
    menu_next_item();  // scrolls: item 5 moves up a row
    EXPECT_EQ(ch_at(1, 4), ' ');
    EXPECT_EQ(ch_at(1, 5), 7);
    EXPECT_EQ(text_at(2, 4, 5), "Fitem");
}

// With an attribute for disabled items, their rows are drawn in it (the
// highlight still wins); without one, or after -1, in the item attribute.
TEST_F(LongSubmenu, DisabledItemsInTheirOwnAttribute) {
    const int item_attr = attr_at(3, 3);
    // Scrolling to the end and back draws every row of the window again.
    const auto redraw = [] {
        menu_goto_item(9);
        menu_goto_item(0);
    };
    ASSERT_EQ(Tvx_menu_enable(0, 0, 1, 0), TVX_OK);
    ASSERT_EQ(Tvx_menu_enable(0, 0, 2, 0), TVX_OK);
    EXPECT_EQ(Tvx_menu_disabled_attr(256), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_menu_disabled_attr(-2), TVX_BAD_ARG);
    EXPECT_EQ(menus.disabled_attr, -1) << "a refused attribute changes nothing";
    redraw();
    EXPECT_EQ(attr_at(3, 3), item_attr) << "no attribute set: disabled rows look as before";
    EXPECT_EQ(ch_at(1, 3), ' ');

    ASSERT_EQ(Tvx_menu_disabled_attr(TVX_ATTR(TVX_DARKGRAY, TVX_LIGHTGRAY)), TVX_OK);
    redraw();
    for (int c = 1; c < 9; ++c) {
        ASSERT_EQ(attr_at(c, 3), 0x78) << c;
        ASSERT_EQ(attr_at(c, 4), 0x78) << c;
        ASSERT_EQ(attr_at(c, 5), item_attr) << "an enabled item keeps its attribute";
    }
    EXPECT_EQ(ch_at(1, 3), ' ') << "still no enable mark";
    menu_next_item();  // item 1 highlighted: the highlight shows on a disabled row
    EXPECT_EQ(attr_at(3, 3), 0x0F);
    EXPECT_EQ(attr_at(3, 2), item_attr);
    menu_next_item();  // and it leaves the row dim again
    EXPECT_EQ(attr_at(3, 3), 0x78);

    ASSERT_EQ(Tvx_menu_disabled_attr(-1), TVX_OK);
    redraw();
    EXPECT_EQ(attr_at(3, 4), item_attr);
}

// ==== edges ===========================================================================================

// A submenu under the last title of a full bar, its items reaching past
// column 79.
TEST_F(Started, SubmenuAtTheRightEdgeIsCut) {
    const std::string first(64, 'a'), wide(20, 'w');
    // The titles need 66 + 14 = 80 cells: they fill the bar.
    const char *const table[] = {first.c_str(), "Uno", "", "Lastitle0123", "Wide", wide.c_str()};
    fill_pattern();
    const auto before = screen_cells();
    show_menu(table, 80, 2, 2, 2, 1);
    EXPECT_EQ(text_at(68, 0, 12), "Lastitle0123");
    const auto shown = screen_cells();

    // The item of 20 cells would put the right side at 67 + 20 + 2 = 89. Only 12 cells of text
    // fit, columns 68 to 79, and the bottom edge runs on to column 79 without a corner.
    menu_open_submenu(1);
    EXPECT_EQ(menus.geo.left, 67);
    EXPECT_EQ(text_at(67, 0, 13), " Lastitle0123");
    EXPECT_EQ(attr_at(79, 0), 0x5E);
    EXPECT_EQ(text_at(68, 2, 12), "Wide        ");
    EXPECT_EQ(text_at(68, 3, 12), wide.substr(0, 12));
    EXPECT_EQ(ch_at(66, 1), 194);
    EXPECT_EQ(ch_at(66, 3), 179);
    EXPECT_EQ(ch_at(66, 4), 192);
    EXPECT_EQ(ch_at(79, 4), 196);
    // Row 5 is included because an edge on row 4 that ran past column 79 would go on at the start
    // of row 5.
    for (int r = 1; r <= 5; ++r)
        for (int c = 0; c < 66; ++c)
            ASSERT_EQ(tvx_headless_cell(c, r), shown[r * 80 + c])
                << c << "," << r << ": nothing carried on to the next row";
    menu_close_submenu(1);
    EXPECT_EQ(screen_cells(), shown);
    ASSERT_EQ(Tvx_menu_hide(), TVX_OK);
    EXPECT_EQ(screen_cells(), before);
}

TEST_F(Started, FullBoxedBarKeepsItsSide) {
    // 4 + 74 = 78 cells: the titles fill a boxed bar of 78.
    const std::string last(72, 'b');
    const char *const table[] = {"Aa", "Uno", last.c_str(), "Due"};
    show_menu(table, 78, 2, 1, 1, 2);
    const auto shown = screen_cells();
    // In the box the second title starts at 3 + 2 + 2 = 7 and its 72 letters end on column 78. The
    // blank highlighted after a title would fall on the side at column 79, so it is left out.
    menu_open_submenu(1);
    EXPECT_EQ(ch_at(79, 1), 179);
    EXPECT_EQ(attr_at(78, 1), 0x5E);
    menu_close_submenu(1);
    EXPECT_EQ(screen_cells(), shown);
}

// A null title needs no room when the definition is checked, yet moves the
// titles after it on by two columns: what would pass the bar is cut.
TEST_F(Started, TitlesAfterANullTitleStayOnTheBar) {
    const std::string last(34, 'c');  // 4 + 0 + 36 = 40 cells: accepted
    const char *const table[] = {"Aa", "Uno", nullptr, "", last.c_str(), "Tre"};
    fill_pattern();
    const auto before = screen_cells();
    show_menu(table, 40, 3, 1, 1, 1);
    // Aa stands at 2, the null title at 6 and the last one at 8. Its 34 letters would end on
    // column 41, so a bar of 40 shows 32 of them, columns 8 to 39.
    EXPECT_EQ(text_at(8, 0, 32), last.substr(0, 32));
    for (int c = 40; c < 80; ++c) ASSERT_EQ(tvx_headless_cell(c, 0), before[c]) << c;
    const auto shown = screen_cells();
    menu_open_submenu(2);
    EXPECT_EQ(attr_at(39, 0), 0x5E);
    EXPECT_EQ(tvx_headless_cell(40, 0), before[40]);
    menu_close_submenu(2);
    EXPECT_EQ(screen_cells(), shown);
    ASSERT_EQ(Tvx_menu_hide(), TVX_OK);
    EXPECT_EQ(screen_cells(), before);
}

TEST_F(Started, SubmenuWithoutItems) {
    const char *const table[] = {"Pieno", "Uno", "Vuoto", ""};
    show_menu(table, 80, 2, 1, 1, 1);
    const auto shown = screen_cells();
    menu_open_submenu(1);
    // With a widest text of 0 the sides stand at 8 - 1 = 7 and 8 + 0 + 2 = 10, and with no rows
    // the bottom edge moves up to row 2.
    EXPECT_EQ(menus.geo.item_count, 0);
    EXPECT_EQ(menus.table[0].high_item, menu_none);
    EXPECT_EQ(ch_at(7, 2), 192) << "only the bottom edge under the title";
    EXPECT_EQ(ch_at(8, 2), 196);
    EXPECT_EQ(ch_at(9, 2), 196);
    EXPECT_EQ(ch_at(10, 2), 217);
    EXPECT_EQ(ch_at(7, 1), 194);
    EXPECT_EQ(ch_at(10, 1), 194);
    menu_next_item();
    menu_prev_item();
    EXPECT_EQ(menus.table[0].high_item, menu_none);
    menu_close_submenu(1);
    EXPECT_EQ(screen_cells(), shown);
}

}  // namespace
