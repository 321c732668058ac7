// Moving the view over the virtual text area: by cells, to places and codes,
// on open and closed windows, and the refusals.
#include "compose.h"
#include "headless_fixture.h"
#include "window/window.h"

namespace {

// The view origin of window 0 may run from 0 to 10 both ways, the 20 cells of the area less the 10
// of the view. Starting at (5, 5) therefore leaves five cells to scroll in every direction.
struct Viewing : Started {
    std::vector<unsigned short> background;

    // Window 0: a 10 x 10 view at (5, 5) of a 20 x 20 area, framed and titled.
    void define_view() {
        define_filled(0, 10, 10, FRAME_SINGLE, 20, 20, "Vista");
        tvx_wm.slots[0].view_col = 5;
        tvx_wm.slots[0].view_row = 5;
        paint_background();
        // Taken after the painting and before any open, so it holds no cell of the window;
        // expected pictures are composed over it.
        background = screen_cells();
    }
    void open_view() {
        define_view();
        ASSERT_EQ(Tvx_open(0, ISTANT, 30, 6), TVX_OK);
    }
    // Builds the screen expected with the view at (vc, vr). It changes a copy of the record, so
    // asking does not move the real view, while place, frame and text come from the live slot.
    // Call it after Tvx_open, which settles the window's place.
    std::vector<unsigned short> viewing(int vc, int vr) const {
        WINDOW_DESC w = tvx_wm.slots[0];
        w.view_col = static_cast<int8_t>(vc);
        w.view_row = static_cast<int8_t>(vr);
        return compose_over(background, w);
    }
    void expect_view(int vc, int vr) const {
        EXPECT_EQ(tvx_wm.slots[0].view_col, vc);
        EXPECT_EQ(tvx_wm.slots[0].view_row, vr);
    }
};

TEST_F(Viewing, GradualScrollsStepOneCellAPause) {
    open_view();
    PauseFilm film;
    film.start();
    ASSERT_EQ(Tvx_scroll(0, DIR_UP, 5, MODE_GRADUAL), TVX_OK);
    ASSERT_EQ(film.frames.size(), 5u);
    // Scrolling up lowers view_row, so from row 5 the five pictures show rows 4, 3, 2, 1 and 0:
    // each is taken after its step, not before it.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(film.frames[i], viewing(5, 4 - i)) << "step " << i;
    // The film keeps running, so the old pictures must go before the next scroll is counted.
    film.frames.clear();
    ASSERT_EQ(Tvx_scroll(0, DIR_RIGHT, 5, MODE_GRADUAL), TVX_OK);
    ASSERT_EQ(film.frames.size(), 5u);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(film.frames[i], viewing(6 + i, 0)) << "step " << i;
    expect_view(10, 0);

    const auto before = screen_cells();
    // The view now stands at (10, 0), the right and top limits at once: one more cell would give
    // column 11 or row -1.
    EXPECT_EQ(Tvx_scroll(0, DIR_RIGHT, 1, MODE_INSTANT), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_scroll(0, DIR_UP, 1, MODE_INSTANT), TVX_BAD_ARG);
    expect_view(10, 0);
    EXPECT_EQ(screen_cells(), before);
    ASSERT_EQ(Tvx_scroll(0, DIR_DOWN, 10, MODE_INSTANT), TVX_OK);
    ASSERT_EQ(Tvx_scroll(0, DIR_LEFT, 3, MODE_INSTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), viewing(7, 10));
    EXPECT_EQ(film.frames.size(), 5u) << "instant scrolls do not pause";
}

TEST_F(Viewing, ScrollByZero) {
    open_view();
    // The frame puts the first text cell at (31, 7), so (33, 9) lies inside the view and any
    // redraw of the text would wipe out the Z.
    tvx_headless_set_cell(33, 9, 'Z');  // spoil one text cell
    const auto spoilt = screen_cells();
    // A gradual scroll of no cells has no steps, so it neither draws nor pauses, while the instant
    // one below still draws once.
    ASSERT_EQ(Tvx_scroll(0, DIR_LEFT, 0, MODE_GRADUAL), TVX_OK);
    EXPECT_EQ(screen_cells(), spoilt);
    EXPECT_EQ(tvx_headless_pause_count(), 0u);
    ASSERT_EQ(Tvx_scroll(0, DIR_LEFT, 0, MODE_INSTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), viewing(5, 5)) << "the text area is redrawn unchanged";
}

TEST_F(Viewing, PlacesAndCodes) {
    open_view();
    struct Case {
        int16_t col, row;
        int vc, vr;
    };
    // clang-format off
    const Case cases[] = {
        {POS_CENTER, POS_CENTER, 5, 5}, {POS_END, POS_END, 10, 10}, {POS_BEGIN, POS_END, 0, 10},
        {3, 7, 3, 7},                   {10, POS_BEGIN, 10, 0},
    };
    // clang-format on
    for (const auto &c : cases) {
        // Centring gives (20 - 10) / 2 = 5 and the end gives 20 - 10 = 10. The last case must
        // leave the view at (10, 0), which the refusals below expect to find untouched.
        ASSERT_EQ(Tvx_view(0, c.col, c.row), TVX_OK) << c.col << " " << c.row;
        expect_view(c.vc, c.vr);
        EXPECT_EQ(screen_cells(), viewing(c.vc, c.vr)) << c.col << " " << c.row;
    }
    const auto before = screen_cells();
    const int16_t refused[][2] = {{POS_CENTER_VIEW, 0},
                                  {0, POS_BEGIN_VIEW},
                                  {POS_END_VIEW, 0},
                                  {81, 0},
                                  {0, 26},
                                  {11, 0},
                                  {0, 11},
                                  {-1, 0},
                                  {106, 0}};
    for (const auto &r : refused) {
        EXPECT_EQ(Tvx_view(0, r[0], r[1]), TVX_BAD_ARG) << r[0] << " " << r[1];
        expect_view(10, 0);
    }
    EXPECT_EQ(screen_cells(), before);

    // With equal sizes the centre is (6 - 6) / 2 = 0 across and (4 - 4) / 2 = 0 down.
    define_filled(1, 6, 4, FRAME_NONE, 6, 4);
    ASSERT_EQ(Tvx_view(1, POS_CENTER, POS_CENTER), TVX_OK);
    EXPECT_EQ(tvx_wm.slots[1].view_col, 0) << "an area no larger than the view";
    EXPECT_EQ(tvx_wm.slots[1].view_row, 0);
}

TEST_F(Viewing, ClosedWindowsOnlyStoreTheirView) {
    define_view();
    ASSERT_EQ(Tvx_scroll(0, DIR_DOWN, 3, 7), TVX_OK) << "the mode of a closed window is not looked at";
    ASSERT_EQ(Tvx_scroll(0, DIR_LEFT, 5, MODE_GRADUAL), TVX_OK);
    EXPECT_EQ(screen_cells(), background);
    EXPECT_EQ(tvx_headless_pause_count(), 0u);
    expect_view(0, 8);
    // The stored row 8 is replaced by the end row 10, and the later open must start from these
    // stored values.
    ASSERT_EQ(Tvx_view(0, 2, POS_END), TVX_OK);
    EXPECT_EQ(screen_cells(), background);
    ASSERT_EQ(Tvx_open(0, ISTANT, 30, 6), TVX_OK);
    EXPECT_EQ(screen_cells(), viewing(2, 10));
}

TEST_F(Viewing, Refusals) {
    EXPECT_EQ(Tvx_scroll(-1, DIR_UP, 1, MODE_INSTANT), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_scroll(4, DIR_UP, 1, MODE_INSTANT), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_scroll(1, DIR_UP, 1, MODE_INSTANT), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_view(1, 0, 0), TVX_NOT_DEFINED);
    open_view();
    const auto opened = screen_cells();
    EXPECT_EQ(Tvx_scroll(0, 4, 1, MODE_INSTANT), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_scroll(0, DIR_UP, 1, 2), TVX_BAD_ARG) << "an unknown mode on an open window";
    // From row 5, six cells down would end at row 11, past the limit of 10; the whole scroll is
    // refused with no step drawn.
    EXPECT_EQ(Tvx_scroll(0, DIR_DOWN, 6, MODE_GRADUAL), TVX_BAD_ARG) << "the view would leave the area";
    EXPECT_EQ(screen_cells(), opened);

    define_filled(1, 4, 2, FRAME_SINGLE, 8, 4);
    // Window 1 takes columns 0 to 5 and rows 0 to 3, clear of window 0 at (30, 6). The refusals
    // below thus come from the stacking order, not from any overlap on the screen.
    ASSERT_EQ(Tvx_open(1, ISTANT, 0, 0), TVX_OK);
    const auto covered = screen_cells();
    EXPECT_EQ(Tvx_scroll(0, DIR_UP, 1, MODE_INSTANT), TVX_IS_OPEN);
    EXPECT_EQ(Tvx_view(0, 0, 0), TVX_IS_OPEN);
    expect_view(5, 5);
    EXPECT_EQ(screen_cells(), covered);
    EXPECT_EQ(tvx_headless_pause_count(), 0u);
}

}  // namespace
