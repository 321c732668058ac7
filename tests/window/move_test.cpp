// Moving the topmost window: places and position codes, the order of gradual
// steps, the strips put back, and the refusals that leave everything as it was.
#include <cstring>

#include "compose.h"
#include "headless_fixture.h"
#include "window/window.h"

namespace {

// Compares the real screen with a picture composed from the window's description over the
// background, so a strip that is not put back after a move shows as a difference.
struct Moving : Started {
    std::vector<unsigned short> background;

    // Window 0: framed, 38 x 9, titled, opened at (col, row) over a painted screen.
    void open_38x9(int col, int row, int frame = FRAME_SINGLE) {
        // The background is taken after painting and before opening, so it holds the screen
        // without the window.
        define_filled(0, 38, 9, frame, 38, 9, "Mobile");
        paint_background();
        background = screen_cells();
        ASSERT_EQ(Tvx_open(0, ISTANT, static_cast<int16_t>(col), static_cast<int16_t>(row)), TVX_OK);
    }

    // The picture of window 0 placed at (col, row) over the background.
    std::vector<unsigned short> at(int col, int row) const {
        // The place is changed in a copy of the description, so that asking for a picture leaves
        // the live window where it is.
        WINDOW_DESC w = tvx_wm.slots[0];
        w.col = static_cast<int8_t>(col);
        w.row = static_cast<int8_t>(row);
        return compose_over(background, w);
    }
};

TEST_F(Moving, PositionCodesPlaceTheWindowFromItsOwnSizes) {
    open_38x9(5, 5);
    // With its frame the window is 40 x 11, so the far corner places it at column 80 - 40 = 40 and
    // row 25 - 11 = 14.
    ASSERT_EQ(Tvx_move(POS_END_VIEW, POS_END_VIEW, ISTANT), TVX_OK);
    EXPECT_EQ(tvx_wm.slots[0].col, 40);
    EXPECT_EQ(tvx_wm.slots[0].row, 14);
    EXPECT_EQ(screen_cells(), at(40, 14));
    ASSERT_EQ(Tvx_move(POS_BEGIN_VIEW, POS_BEGIN_VIEW, ISTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), at(0, 0));
    ASSERT_EQ(Tvx_move(POS_CENTER, 3, ISTANT), TVX_OK);
    // Half the text width and one frame column are taken from the middle of the screen, which
    // gives 20.
    EXPECT_EQ(tvx_wm.slots[0].col, 40 - (19 + 1));
    EXPECT_EQ(tvx_wm.slots[0].row, 3);
    EXPECT_EQ(screen_cells(), at(20, 3)) << "only the window's place changes the screen";
    EXPECT_EQ(tvx_headless_pause_count(), 0u);
}

TEST_F(Moving, GradualMovesGoColumnsOrRowsFirstOneCellAPause) {
    open_38x9(0, 0);
    PauseFilm film;
    film.start();
    ASSERT_EQ(Tvx_move(POS_END_VIEW, POS_BEGIN_VIEW, FADEHORIZ), TVX_OK);
    ASSERT_EQ(film.frames.size(), 40u);
    // A frame is taken at the pause after its step, so frame 0 already shows the window one cell
    // further on.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(film.frames[i], at(i + 1, 0)) << "step " << i;

    // The film goes on collecting, so the frames of the first move have to go before the second is
    // counted.
    film.frames.clear();
    // FADEVERT does the rows first: 14 steps down in column 40, then 20 to the left along row 14.
    // FADEHORIZ takes the columns first.
    ASSERT_EQ(Tvx_move(POS_CENTER_VIEW, POS_END_VIEW, FADEVERT), TVX_OK);
    ASSERT_EQ(film.frames.size(), 14u + 20u) << "dr + dc steps";
    for (int i = 0; i < 14; ++i) ASSERT_EQ(film.frames[i], at(40, i + 1)) << "down step " << i;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(film.frames[14 + i], at(39 - i, 14)) << "left step " << i;
    EXPECT_EQ(tvx_wm.slots[0].col, 20);
    EXPECT_EQ(tvx_wm.slots[0].row, 14);
}

TEST_F(Moving, RelativeMovesMakeOnePassPerCell) {
    open_38x9(10, 5);
    PauseFilm film;
    film.start();
    struct Case {
        int16_t dir, dist;
        int dc, dr;
    };
    // The cases run on from one another: column 10 goes to 17 and back to 0, row 5 goes to 9 and
    // back to 0. The longest moves end exactly on the screen's edge.
    const Case cases[] = {
        {DIR_RIGHT, 7, 1, 0}, {DIR_DOWN, 4, 0, 1}, {DIR_LEFT, 17, -1, 0}, {DIR_UP, 9, 0, -1}};
    int col = 10, row = 5;
    for (const auto &c : cases) {
        film.frames.clear();
        ASSERT_EQ(Tvx_move_rel(c.dir, c.dist, MODE_GRADUAL), TVX_OK) << c.dir;
        ASSERT_EQ(film.frames.size(), static_cast<std::size_t>(c.dist)) << c.dir;
        for (int i = 0; i < c.dist; ++i)
            ASSERT_EQ(film.frames[i], at(col + (i + 1) * c.dc, row + (i + 1) * c.dr))
                << c.dir << " pass " << i;
        col += c.dist * c.dc;
        row += c.dist * c.dr;
    }
    ASSERT_EQ(Tvx_move_rel(DIR_RIGHT, 12, MODE_INSTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), at(12, 0));
    // The count is still that of the last gradual case, 9 steps up.
    EXPECT_EQ(film.frames.size(), 9u) << "an instant move does not pause";
}

TEST_F(Moving, MovingInPlace) {
    open_38x9(4, 4);
    // The cell lies inside the window, which covers columns 4 to 43 and rows 4 to 14. Only the
    // screen is changed, so a redraw from the window's buffer would bring the right cell back.
    tvx_headless_set_cell(10, 8, 'Z');  // a cell of the window spoilt behind its back
    auto spoilt = screen_cells();
    ASSERT_EQ(Tvx_move(4, 4, FADEVERT), TVX_OK);
    ASSERT_EQ(Tvx_move_rel(DIR_UP, 0, MODE_GRADUAL), TVX_OK);
    EXPECT_EQ(screen_cells(), spoilt) << "a gradual move to the same place draws nothing";
    EXPECT_EQ(tvx_headless_pause_count(), 0u);
    ASSERT_EQ(Tvx_move(4, 4, ISTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), at(4, 4)) << "an instant one draws the window again in place";
}

TEST_F(Moving, RefusalsLeaveTheWindowWhereItWas) {
    EXPECT_EQ(Tvx_move(0, 0, ISTANT), TVX_NONE);
    EXPECT_EQ(Tvx_move_rel(DIR_UP, 1, MODE_INSTANT), TVX_NONE);
    // All three arguments are bad as well, and still the lack of an open window decides the
    // answer.
    EXPECT_EQ(Tvx_move(999, 999, 99), TVX_NONE) << "no window comes before any argument";

    // With its frame this window is 22 x 22. Opened at (3, 0) it has only three free rows below
    // it. Window 2 is narrow to look at but 100 columns wide in its virtual area.
    define_filled(1, 20, 20, FRAME_SINGLE, 20, 20);
    define_filled(2, 10, 3, FRAME_SINGLE, 100, 3);
    paint_background();
    background = screen_cells();
    ASSERT_EQ(Tvx_open(1, ISTANT, 3, 0), TVX_OK);
    const auto opened = screen_cells();
    struct Refusal {
        int16_t a, b, mode;
        bool relative;
    };
    // clang-format off
    const Refusal refusals[] = {
        {DIR_DOWN, 4, MODE_INSTANT, true},   // bottom edge would be row 25
        {DIR_LEFT, 5, MODE_GRADUAL, true},   // column 3 - 5
        {DIR_RIGHT, 58, MODE_INSTANT, true}, // 3 + 58 + 22 > 80
        {4, 1, MODE_INSTANT, true},          // no such direction
        {DIR_DOWN, 1, 2, true},              // no such mode
        {81, 0, ISTANT, false},   {0, 26, ISTANT, false},  {106, 0, ISTANT, false},
        {-1, 0, ISTANT, false},   {59, 0, ISTANT, false},  {0, 4, ISTANT, false},
        {0, 0, FADEUP, false},    {0, 0, 8, false},        {0, 0, -1, false},
    };
    // clang-format on
    for (const auto &r : refusals) {
        // Both kinds of move share one table: a and b are direction and distance for a relative
        // move, column and row otherwise. The effect FADEUP is refused here because a move takes
        // fewer effects than an opening.
        const int16_t got = r.relative ? Tvx_move_rel(r.a, r.b, r.mode) : Tvx_move(r.a, r.b, r.mode);
        EXPECT_EQ(got, TVX_BAD_ARG) << r.a << " " << r.b << " " << r.mode << " " << r.relative;
        EXPECT_EQ(screen_cells(), opened);
        EXPECT_EQ(tvx_wm.slots[1].col, 3);
        EXPECT_EQ(tvx_wm.slots[1].row, 0);
    }
    ASSERT_EQ(Tvx_move_rel(DIR_DOWN, 3, MODE_GRADUAL), TVX_OK) << "the bottom edge may reach row 24";
    EXPECT_EQ(tvx_wm.slots[1].row, 3);

    ASSERT_EQ(Tvx_open(2, ISTANT, 0, 0), TVX_OK);
    // POS_CENTER and POS_END reckon with the 100 virtual columns and find no place on an 80 column
    // screen. The code ending in VIEW uses the 10 visible ones.
    EXPECT_EQ(Tvx_move(POS_CENTER, 0, ISTANT), TVX_BAD_ARG) << "a virtual width above the screen's";
    EXPECT_EQ(Tvx_move(POS_END, 0, ISTANT), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_move(POS_END_VIEW, 0, ISTANT), TVX_OK);
}

TEST_F(Moving, WindowBeneathIsDrawnInItsOwnGlyphsAndReopensWhereItWent) {
    open_38x9(0, 0, FRAME_SINGLE);
    define_filled(1, 10, 3, FRAME_DOUBLE, 10, 3, "Su");
    ASSERT_EQ(Tvx_open(1, ISTANT, 50, 10), TVX_OK);
    // Opening window 1 loaded the double glyphs. The move of window 0 that follows must load the
    // single set again, or its frame would come out in the wrong style.
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    ASSERT_EQ(Tvx_move(30, 12, FADEHORIZ), TVX_OK);
    EXPECT_EQ(screen_cells(), at(30, 12));
    EXPECT_EQ(ch_at(30, 12), 218);
    EXPECT_EQ(ch_at(31, 12), 196);
    // Closing puts back the screen saved when the window was opened, so this shows that moving
    // left that copy as it was.
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), background) << "the screen beneath is intact after the moves";
    // Reopening takes no place: the window returns to the one stored by the move, not to the one
    // it was first opened at.
    ASSERT_EQ(Tvx_reopen(0, ISTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), at(30, 12));
}

}  // namespace
