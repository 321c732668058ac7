// Writing, filling and clearing: the buffer, the view, covered windows and
// their save pages, the text position codes.
#include <cstring>

#include "headless_fixture.h"
#include "window/window.h"

namespace {

using Writing = Started;

// Reads a cell of the virtual area. Rows are vwidth cells apart, not width: at vwidth 20, (17, 9)
// is cell 197. Nothing is checked, so n, x and y must be in range.
uint16_t buffer_cell(int n, int x, int y) {
    const WINDOW_DESC &w = tvx_wm.slots[n];
    return w.buffer[y * w.vwidth + x];
}

TEST_F(Writing, RunsWrapIntoTheNextVirtualRowAndStopAtTheBuffer) {
    // The fixture has started the toolkit already, and a second Tvx_init would answer TVX_ALREADY;
    // the reset makes room for one with small buffers.
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(2, 1, 100), TVX_OK);
    // The virtual area takes 20 x 4 = 80 of the 100 cells, which leaves 20 spare cells between its
    // end and the end of the buffer.
    ASSERT_EQ(Tvx_define(0, 5, 4, FRAME_NONE, 7, 0x07, 7, 20, 4, ""), TVX_OK);
    ASSERT_EQ(Tvx_fill(0, 15, 0, 'x', 0x1E, 30), TVX_OK);
    for (int i = 0; i < 80; ++i) {
        // The run starts at 15 and has 30 cells, so it covers 15 to 44: the last five cells of row
        // 0, all of row 1 and the first five of row 2.
        const bool inside = i >= 15 && i < 45;
        ASSERT_EQ(tvx_wm.slots[0].buffer[i], inside ? 0x1E78 : 0x0720) << i;
    }
    // Row 4 begins at cell 4 * 20 = 80. Of the 500 cells asked for, 20 fit, up to cell 99; the
    // rest is dropped and the result is still TVX_OK.
    ASSERT_EQ(Tvx_fill(0, 0, 4, 'y', 0x1E, 500), TVX_OK) << "beyond the virtual area, into the buffer";
    EXPECT_EQ(tvx_wm.slots[0].buffer[99], 0x1E79);
    // Slot 1's buffer follows directly in the pool, so a run that went one cell too far would show
    // up here.
    EXPECT_EQ(tvx_wm.slots[1].buffer[0], 0) << "the next slot's buffer is untouched";
    // The place works out as 25 * 20 + 80 = 580, well past cell 99, yet column 80 and row 25 are
    // within the accepted range, so this is no error.
    ASSERT_EQ(Tvx_write(0, 80, 25, "zz", 0x1E), TVX_OK) << "a place beyond the buffer stores nothing";
    EXPECT_EQ(tvx_wm.slots[1].buffer[0], 0);
}

TEST_F(Writing, EmptyRunsControlCharactersAndRefusals) {
    ASSERT_EQ(Tvx_define(0, 10, 3, FRAME_SINGLE, 7, 0x07, 7, 10, 3, ""), TVX_OK);
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 0), TVX_OK);
    const auto screen = screen_cells();
    EXPECT_EQ(Tvx_write(0, 0, 0, "", 0x1E), TVX_OK);
    EXPECT_EQ(Tvx_fill(0, 0, 0, 'q', 0x1E, 0), TVX_OK);
    EXPECT_EQ(screen_cells(), screen);

    EXPECT_EQ(Tvx_write(0, 0, 0, "a\nb", 0x1E), TVX_OK);
    // The window is framed and opened at (0, 0), so its text cell (0, 0) is screen cell (1, 1) and
    // the second character stands at column 2.
    EXPECT_EQ(ch_at(2, 1), 10) << "a line feed is a glyph, not a new row";
    EXPECT_EQ(ch_at(3, 1), 'b');

    // The same limits as for placing a window: numbers up to column 80 and row 25 pass, whatever
    // the size of the window.
    const int16_t bad_cols[] = {81, 99, 106, -1};
    const int16_t bad_rows[] = {26, 99, 106, -1};
    for (int16_t c : bad_cols) EXPECT_EQ(Tvx_write(0, c, 0, "x", 7), TVX_BAD_ARG) << c;
    for (int16_t r : bad_rows) EXPECT_EQ(Tvx_fill(0, 0, r, 'x', 7, 1), TVX_BAD_ARG) << r;
    EXPECT_EQ(Tvx_write(4, 0, 0, "x", 7), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_write(1, 0, 0, "x", 7), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_clear(1, 7), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_clear(-1, 7), TVX_BAD_ARG);
    EXPECT_EQ(buffer_cell(0, 4, 0), 0x0720);
}

// Here the codes place a run of text, so the result depends on the length of the text as well as
// on the window.
struct PlaceCase {
    int16_t col, row;
    const char *text;
    int x, y;  // where the run starts in the virtual area
};

TEST_F(Writing, PositionCodesInsideTheWindow) {
    ASSERT_EQ(Tvx_define(0, 6, 6, FRAME_SINGLE, 7, 0x07, 7, 20, 10, ""), TVX_OK);
    // The view is moved by hand to (4, 3), so that the codes for the view and those for the
    // virtual area give different places.
    tvx_wm.slots[0].view_col = 4;
    tvx_wm.slots[0].view_row = 3;
    const PlaceCase cases[] = {
        {POS_CENTER, POS_CENTER, "abcd", 8, 4},          // (20 - 4) / 2, (10 - 1) / 2
        {POS_CENTER_VIEW, POS_CENTER_VIEW, "ab", 6, 5},  // 4 + (6 - 2) / 2, 3 + (6 - 1) / 2
        {POS_CENTER_VIEW, 0, "abcdefghij", 4, 0},        // longer than the view: at view_col
        {POS_BEGIN, POS_BEGIN, "a", 0, 0},
        {POS_BEGIN_VIEW, POS_BEGIN_VIEW, "a", 4, 3},
        {POS_END, POS_END, "abc", 17, 9},
        {POS_END, 1, "kkkkkkkkkkkkkkkkkkkkkkkkk", 0, 1},  // longer than the virtual width
        {POS_END_VIEW, POS_END_VIEW, "abc", 7, 8},        // 4 + 6 - 3, 3 + 6 - 1
    };
    for (const auto &c : cases) {
        // Each round starts from blanks; an earlier run could otherwise stand to the left of the
        // new one and fail the neighbour check below.
        Tvx_clear(0, 0x07);
        ASSERT_EQ(Tvx_write(0, c.col, c.row, c.text, 0x1E), TVX_OK) << c.col << "," << c.row;
        // The cast keeps a character above 127 from being sign-extended into the attribute byte.
        EXPECT_EQ(buffer_cell(0, c.x, c.y), 0x1E00 | static_cast<unsigned char>(c.text[0]))
            << c.col << "," << c.row;
        // A blank to the left proves that the run starts here and not earlier. At x = 0 the cell
        // before belongs to the previous row, or lies outside the buffer.
        if (c.x > 0) {
            EXPECT_EQ(buffer_cell(0, c.x - 1, c.y), 0x0720) << c.col << "," << c.row;
        }
    }
}

TEST_F(Writing, CenteredRowsOfSixRows) {
    ASSERT_EQ(Tvx_define(0, 4, 6, FRAME_NONE, 7, 0x07, 7, 4, 6, ""), TVX_OK);
    ASSERT_EQ(Tvx_write(0, 0, POS_CENTER, "m", 0x1E), TVX_OK);
    // A text is one row high, so the middle is (6 - 1) / 2 = 2; halving the 6 rows alone would
    // give 3.
    EXPECT_EQ(buffer_cell(0, 0, 2), 0x1E6D);
    ASSERT_EQ(Tvx_define(1, 4, 6, FRAME_NONE, 7, 0x07, 7, 4, 12, ""), TVX_OK);
    tvx_wm.slots[1].view_row = 3;
    ASSERT_EQ(Tvx_write(1, 0, POS_CENTER_VIEW, "m", 0x1E), TVX_OK);
    // Counted from the top of the view: 3 + (6 - 1) / 2 = 5.
    EXPECT_EQ(buffer_cell(1, 0, 5), 0x1E6D);
}

TEST_F(Writing, ClosedTopmostAndOutsideTheView) {
    ASSERT_EQ(Tvx_define(0, 6, 2, FRAME_SINGLE, 7, 0x07, 7, 12, 4, ""), TVX_OK);
    const auto screen = screen_cells();
    ASSERT_EQ(Tvx_write(0, 0, 0, "closed", 0x1E), TVX_OK);
    EXPECT_EQ(screen_cells(), screen) << "a closed window only stores";
    ASSERT_EQ(Tvx_open(0, ISTANT, 3, 3), TVX_OK);
    // Opened at (3, 3), the frame takes that column and row, so the text begins at (4, 4).
    EXPECT_EQ(text_at(4, 4, 6), "closed") << "opening shows the stored text";

    ASSERT_EQ(Tvx_write(0, 2, 1, "topmost!", 0x2F), TVX_OK);
    // The run starts at column 2 of a view six wide, so four characters show; the other four go to
    // columns 6 to 9 of the buffer.
    EXPECT_EQ(text_at(4, 5, 6), "  topm") << "cut at the view";
    EXPECT_EQ(attr_at(6, 5), 0x2F);
    // Column 10 is the right side of the frame: 3 for the window, 1 for the left side, 6 for the
    // text.
    EXPECT_EQ(ch_at(10, 5), 179) << "the frame is not overwritten";

    const auto shown = screen_cells();
    ASSERT_EQ(Tvx_write(0, 0, 3, "below", 0x2F), TVX_OK);
    EXPECT_EQ(screen_cells(), shown) << "outside the view: stored, not shown";
    EXPECT_EQ(buffer_cell(0, 0, 3), 0x2F62);

    ASSERT_EQ(Tvx_clear(0, 0x4E), TVX_OK);
    for (int x = 4; x < 10; ++x) EXPECT_EQ(tvx_headless_cell(x, 4), 0x4E20) << x;
    // 48 is the whole virtual area, 12 x 4. Clearing is not limited to the 6 x 2 cells in view.
    for (int i = 0; i < 48; ++i) ASSERT_EQ(tvx_wm.slots[0].buffer[i], 0x4E20) << i;
}

TEST_F(Writing, CurrentWindowIsKept) {
    ASSERT_EQ(Tvx_define(0, 6, 2, FRAME_SINGLE, 7, 0x07, 7, 6, 2, ""), TVX_OK);
    ASSERT_EQ(Tvx_define(1, 6, 2, FRAME_SINGLE, 7, 0x07, 7, 6, 2, ""), TVX_OK);
    ASSERT_EQ(tvx_set_current(1), TVX_OK);
    ASSERT_EQ(Tvx_write(0, 0, 0, "x", 7), TVX_OK);
    ASSERT_EQ(Tvx_fill(0, 0, 0, 'x', 7, 3), TVX_OK);
    // Writing names its window by number and must leave the caller's current window as it was,
    // even though that is a different one.
    EXPECT_EQ(tvx_wm.current, &tvx_wm.slots[1]);
}

// Window 0 at the bottom, 1 directly above it, 2 further up; then write into
// 0 at places that each of them covers, close them one by one and look.
TEST_F(Writing, CoveredWindowsShowTheirNewTextWhenUncovered) {
    ASSERT_EQ(Tvx_define(0, 30, 10, FRAME_SINGLE, 0x17, 0x17, 0x17, 30, 10, ""), TVX_OK);
    ASSERT_EQ(Tvx_define(1, 8, 3, FRAME_SINGLE, 0x2F, 0x2F, 0x2F, 8, 3, "one"), TVX_OK);
    ASSERT_EQ(Tvx_define(2, 6, 6, FRAME_NONE, 0x4F, 0x4F, 0x4F, 6, 6, ""), TVX_OK);
    paint_background();
    // Taken before anything is opened; once the last window is closed, the screen must match it
    // cell for cell.
    const auto background = screen_cells();
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 0), TVX_OK);   // text at columns 1..30, rows 1..10
    ASSERT_EQ(Tvx_open(1, ISTANT, 2, 2), TVX_OK);   // covers columns 2..11, rows 2..6
    ASSERT_EQ(Tvx_open(2, ISTANT, 20, 4), TVX_OK);  // covers columns 20..25, rows 4..9

    // Under window 1 (directly above): hidden now.
    ASSERT_EQ(Tvx_write(0, 3, 2, "AB", 0x1E), TVX_OK);  // screen (4, 3), (5, 3)
    // The characters must not appear on top of window 1, but they have to reach what closing it
    // puts back, or the old text would return.
    EXPECT_NE(ch_at(4, 3), 'A');
    // Under window 2 only (further up): hidden now, seen once 2 closes.
    ASSERT_EQ(Tvx_write(0, 20, 4, "CD", 0x1E), TVX_OK);  // screen (21, 5), (22, 5)
    EXPECT_NE(ch_at(21, 5), 'C');
    // Just right of and just below the frameless window 2: shown at once.
    ASSERT_EQ(Tvx_write(0, 25, 4, "E", 0x1E), TVX_OK);  // screen (26, 5)
    ASSERT_EQ(Tvx_write(0, 19, 9, "F", 0x1E), TVX_OK);  // screen (20, 10)
    // Window 2 has no frame, so it hides its 6 x 6 cells and no more. Counting two frame columns
    // and rows for it would keep both letters off the screen.
    EXPECT_EQ(ch_at(26, 5), 'E');
    EXPECT_EQ(ch_at(20, 10), 'F');
    // Under nothing: shown at once.
    ASSERT_EQ(Tvx_write(0, 14, 8, "G", 0x1E), TVX_OK);
    EXPECT_EQ(ch_at(15, 9), 'G');
    // Window 1 is covered too, by nothing at (3, 3) of the screen.
    ASSERT_EQ(Tvx_write(1, 0, 0, "H", 0x1E), TVX_OK);
    EXPECT_EQ(ch_at(3, 3), 'H');

    // Tvx_close takes no number: it closes the topmost window, so the order is 2, 1, 0. Three
    // different effects are used, and each must leave the right cells behind.
    ASSERT_EQ(Tvx_close(FADEVERT), TVX_OK);  // window 2
    EXPECT_EQ(ch_at(21, 5), 'C');
    EXPECT_EQ(ch_at(22, 5), 'D');
    // Window 1 is still open over this cell, so closing window 2 must not bring the letter out
    // early.
    EXPECT_NE(ch_at(4, 3), 'A');
    EXPECT_EQ(ch_at(3, 3), 'H');
    ASSERT_EQ(Tvx_close(FADELEFT), TVX_OK);  // window 1
    EXPECT_EQ(ch_at(4, 3), 'A');
    EXPECT_EQ(ch_at(5, 3), 'B');
    EXPECT_EQ(attr_at(5, 3), 0x1E);
    EXPECT_EQ(ch_at(26, 5), 'E');
    EXPECT_EQ(ch_at(15, 9), 'G');

    // The screen is exactly window 0 drawn whole over the background.
    const auto now = screen_cells();
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), background);
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 0), TVX_OK);
    // The first picture was pieced together from direct writes and restored cells, this one is
    // drawn afresh from the buffer. If they are equal, no write was lost on either path.
    EXPECT_EQ(screen_cells(), now);
}

// Text written where it shows is what a small terminal takes in: the screen
// layer hears the cells it reached, until the topmost window changes.
TEST_F(Writing, TheScreenLayerHearsWhereTextReachedTheScreen) {
    ASSERT_EQ(Tvx_define(0, 30, 10, FRAME_SINGLE, 0x17, 0x17, 0x17, 30, 10, ""), TVX_OK);
    ASSERT_EQ(Tvx_define(1, 8, 3, FRAME_SINGLE, 0x2F, 0x2F, 0x2F, 8, 3, "one"), TVX_OK);
    ASSERT_EQ(Tvx_write(0, 0, 0, "closed", 0x1E), TVX_OK);
    EXPECT_EQ(tvx_written().width, 0) << "a closed window shows nothing";
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 0), TVX_OK);  // text at columns 1..30, rows 1..10
    ASSERT_EQ(Tvx_open(1, ISTANT, 2, 2), TVX_OK);  // covers columns 2..11, rows 2..6
    // Asks for the area at each call, so one helper serves after every step below.
    const auto area_is = [](int col, int row, int width, int height) {
        const tvx_screen_area a = tvx_written();
        return a.col == col && a.row == row && a.width == width && a.height == height;
    };
    EXPECT_TRUE(area_is(0, 0, 0, 0)) << "opening forgets the text before";
    ASSERT_EQ(Tvx_write(0, 0, 2, "ABCDEFGHIJKLMN", 0x1E), TVX_OK);  // screen columns 1..14, row 3
    // Window 1 hides columns 2 to 11, so A shows at 1 and L, M, N at 12 to 14. The area is the box
    // around the cells that show, covered ones in between included.
    EXPECT_TRUE(area_is(1, 3, 14, 1)) << "its cells on either side of window 1";
    ASSERT_EQ(Tvx_write(0, 3, 2, "AB", 0x1E), TVX_OK);
    EXPECT_TRUE(area_is(1, 3, 14, 1)) << "wholly under window 1: unseen, nothing heard";
    ASSERT_EQ(Tvx_write(0, 0, 8, "      ", 0x1E), TVX_OK);
    ASSERT_EQ(Tvx_fill(0, 0, 8, '*', 0x1E, 6), TVX_OK);
    EXPECT_TRUE(area_is(1, 3, 14, 1)) << "blanks, and a run of one character, are no text to read";
    ASSERT_EQ(Tvx_write(0, 0, 8, "  hi  ", 0x1E), TVX_OK);
    // The text starts at screen column 1, row 9; two blanks put "hi" at columns 3 and 4. The new
    // area replaces the old one and is not joined to it.
    EXPECT_TRUE(area_is(3, 9, 2, 1)) << "the blanks around it left out";
    ASSERT_EQ(Tvx_write(0, 28, 0, "abcd", 0x1E), TVX_OK);  // (29, 1), (30, 1), (1, 2); (2, 2) is covered
    // Two letters end row 1 at columns 29 and 30, and c goes on at column 1 of row 2, so the box
    // around them is the full 30 columns by 2 rows.
    EXPECT_TRUE(area_is(1, 1, 30, 2)) << "a run going on at the next row";
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_TRUE(area_is(0, 0, 0, 0)) << "another topmost window";
    // Closing forgot the area, so a new one is needed to show that resizing a closed window leaves
    // it alone.
    ASSERT_EQ(Tvx_write(0, 0, 0, "x", 0x1E), TVX_OK);
    ASSERT_EQ(Tvx_size(1, SIZE_SHRINK, SIDE_RIGHT, 2, MODE_INSTANT), TVX_OK);
    EXPECT_TRUE(area_is(1, 1, 1, 1)) << "a closed window resized is on no screen";
    // Window 0 with its frame: 30 + 2 columns.
    EXPECT_EQ(tvx_focus().width, 32) << "the focus stays on the topmost window";
}

}  // namespace
