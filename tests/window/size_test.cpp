// Resizing on every side, growing and shrinking, at once and step by step:
// the geometry after the call, the picture after every step, and the
// refusals that change nothing.
#include <cstring>

#include "compose.h"
#include "headless_fixture.h"
#include "window/window.h"

namespace {

// The six fields a resize may change, held as int so that the expected sums are worked out without
// the narrowing to int8_t that the window record needs.
struct Geometry {
    int width, height, col, row, view_col, view_row;
};

// How each side code changes the geometry per cell of growth.
constexpr Geometry per_cell[] = {
    {0, 1, 0, -1, 0, -1},    // top
    {0, 1, 0, 0, 0, 0},      // bottom
    {1, 0, -1, 0, -1, 0},    // left
    {1, 0, 0, 0, 0, 0},      // right
    {2, 0, -1, 0, -1, 0},    // left and right
    {0, 2, 0, -1, 0, -1},    // top and bottom
    {2, 2, -1, -1, -1, -1},  // all four
};

Geometry geometry_of(const WINDOW_DESC &w) {
    return {w.width, w.height, w.col, w.row, w.view_col, w.view_row};
}

// The geometry after c cells on the given side, negative when shrinking. Growing a 20 wide window
// at column 30, viewed from column 10, by 3 on left and right gives width 26, column 27 and view
// column 7. Place and view origin move together, so text that stays visible keeps its place on the
// screen.
Geometry grown(Geometry g, int side, int c) {
    const Geometry &d = per_cell[side];
    return {g.width + c * d.width, g.height + c * d.height,     g.col + c * d.col,
            g.row + c * d.row,     g.view_col + c * d.view_col, g.view_row + c * d.view_row};
}

// Works on a copy, so the live slot is untouched. Frame, colours and the other fields pass through
// unchanged.
WINDOW_DESC with(WINDOW_DESC w, const Geometry &g) {
    auto narrow = [](int v) { return static_cast<int8_t>(v); };
    w.width = narrow(g.width), w.height = narrow(g.height), w.col = narrow(g.col), w.row = narrow(g.row);
    w.view_col = narrow(g.view_col), w.view_row = narrow(g.view_row);
    return w;
}

void expect_geometry(const WINDOW_DESC &w, const Geometry &g, const std::string &what) {
    EXPECT_EQ(w.width, g.width) << what;
    EXPECT_EQ(w.height, g.height) << what;
    EXPECT_EQ(w.col, g.col) << what;
    EXPECT_EQ(w.row, g.row) << what;
    EXPECT_EQ(w.view_col, g.view_col) << what;
    EXPECT_EQ(w.view_row, g.view_row) << what;
}

// These are the sides whose per_cell entry changes the row. Keep the two in step: expect_step
// grants its leeway for the title by this answer.
bool moves_top_edge(int side) { return side == SIDE_TOP || side == SIDE_TOP_BOTTOM || side == SIDE_ALL; }

struct Sizing : Started {
    std::vector<unsigned short> background;

    // The view origin is set before the open, so that the first drawing already shows it, and the
    // background is saved before the window covers part of it.
    void open_window(int w, int h, int frame, int vw, int vh, int vc, int vr, int16_t col, int16_t row) {
        define_filled(0, w, h, frame, vw, vh, "Titolo");
        tvx_wm.slots[0].view_col = static_cast<int8_t>(vc);
        tvx_wm.slots[0].view_row = static_cast<int8_t>(vr);
        paint_background();
        background = screen_cells();
        ASSERT_EQ(Tvx_open(0, ISTANT, col, row), TVX_OK);
    }

    /*
    ** The screen after a step must be the window drawn whole at the step's
    ** geometry, except that when the top edge did not move, the cells between
    ** its corners keep either what the first picture had there (the title
    ** stays where it was) or a horizontal frame glyph.
    */
    void expect_step(const std::vector<unsigned short> &frame, const std::vector<unsigned short> &first,
                     const Geometry &g, int side, const std::string &what) const {
        // By the time the pictures are checked the slot holds the final geometry, so the six
        // values of this step are put over it; the rest of the record serves every step.
        const WINDOW_DESC w = with(tvx_wm.slots[0], g);
        const auto want = compose_over(background, w);
        const bool framed = w.flags & FL_FRAMED;
        // A screen cell holds the character in its low byte and the attribute in its high byte, so
        // a glyph in another colour does not pass.
        const unsigned short horizontal =
            static_cast<unsigned short>(((w.flags & FL_DOUBLE) ? 205 : 196) | w.frame_attr << 8);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x) {
                const auto got = cell_of(frame, x, y);
                // Only the cells strictly between the top corners get the leeway. The corners
                // themselves must stand exactly where this step's width puts them.
                const bool title_row =
                    framed && !moves_top_edge(side) && y == g.row && x > g.col && x <= g.col + g.width;
                if (title_row && (got == cell_of(first, x, y) || got == horizontal)) continue;
                ASSERT_EQ(got, cell_of(want, x, y)) << what << " at (" << x << ", " << y << ")";
            }
    }

    // Resizes window 0 and checks every step's picture and the final geometry.
    void check_resize(int side, int shrink, int amount, int mode, const std::string &what) {
        // Both the geometry and the picture are taken before the call: every expected step is
        // counted from this start, and a title left behind is compared with this picture, not with
        // the one from when the window was opened.
        const Geometry start = geometry_of(tvx_wm.slots[0]);
        const int c = shrink == SIZE_SHRINK ? -amount : amount;
        const auto first = screen_cells();
        PauseFilm film;
        film.start();
        ASSERT_EQ(Tvx_size(0, static_cast<int16_t>(shrink), static_cast<int16_t>(side),
                           static_cast<int16_t>(amount), static_cast<int16_t>(mode)),
                  TVX_OK)
            << what;
        expect_geometry(tvx_wm.slots[0], grown(start, side, c), what);
        if (mode == MODE_INSTANT) {
            EXPECT_TRUE(film.frames.empty()) << what;
            EXPECT_EQ(screen_cells(), compose_over(background, tvx_wm.slots[0])) << what;
            return;
        }
        ASSERT_EQ(film.frames.size(), static_cast<std::size_t>(amount)) << what;
        // Picture i is taken when i + 1 cells are done, so a shrink by 3 is checked at -1, -2 and
        // -3 cells from the start.
        for (int i = 0; i < amount; ++i)
            expect_step(film.frames[i], first, grown(start, side, (i + 1) * (c > 0 ? 1 : -1)), side,
                        what + " step " + std::to_string(i));
    }
};

TEST_F(Sizing, EverySideGrowingAndShrinkingAtOnceAndByStep) {
    const char *side_names[] = {"top", "bottom", "left", "right", "left+right", "top+bottom", "all"};
    const int frames[] = {FRAME_SINGLE, FRAME_DOUBLE, FRAME_NONE};
    for (int frame : frames)
        for (int side = SIDE_TOP; side <= SIDE_ALL; ++side)
            for (int shrink : {SIZE_GROW, SIZE_SHRINK})
                for (int mode : {MODE_INSTANT, MODE_GRADUAL}) {
                    // The labels take SIZE_GROW and MODE_INSTANT as the zero codes, and the side
                    // names must stand in the order of the side codes.
                    const std::string what = std::string(side_names[side]) + (shrink ? " shrink" : " grow") +
                                             (mode ? " gradual" : " instant") + " frame " +
                                             std::to_string(frame);
                    // Window 0 is defined and opened anew in each round, so each one starts from a
                    // fresh screen and window table.
                    tvx_headless_reset();
                    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
                    // 20 x 8 of a 40 x 16 area, viewed from (10, 4): room to grow on every side.
                    open_window(20, 8, frame, 40, 16, 10, 4, 30, 8);
                    // Growing by 3 on all sides is the widest case: 26 x 14 viewed from (7, 1)
                    // ends at column 33 of 40 and row 15 of 16, and with its frame it still fits
                    // the screen.
                    check_resize(side, shrink, 3, mode, what);
                    // A fatal assertion inside a helper leaves only that helper, so the loops have
                    // to be stopped here.
                    if (HasFatalFailure()) return;
                }
}

TEST_F(Sizing, ShrinkingOnTheRightUncoversOneColumnAStepAndGrowingGivesItBack) {
    open_window(68, 14, FRAME_SINGLE, 68, 14, 0, 0, POS_CENTER, POS_CENTER);
    // The frame makes the window 70 x 16, so centring gives (80 - 70) / 2 = 5 and (25 - 16) / 2 =
    // 4.
    ASSERT_EQ(tvx_wm.slots[0].col, 5);
    ASSERT_EQ(tvx_wm.slots[0].row, 4);
    const auto opened = screen_cells();
    check_resize(SIDE_RIGHT, SIZE_SHRINK, 30, MODE_GRADUAL, "shrink right");
    EXPECT_EQ(tvx_wm.slots[0].width, 38);
    check_resize(SIDE_RIGHT, SIZE_GROW, 30, MODE_GRADUAL, "grow right");
    const auto back = screen_cells();
    // The comparison starts below the top edge in row 4, where a resize on the right may leave
    // other cells than a fresh drawing would.
    for (int y = 5; y < 25; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(cell_of(back, x, y), cell_of(opened, x, y)) << x << " " << y;
    // Centred over 68 columns the title starts at 6 + (68 - 6) / 2 = 37. At the narrowest width,
    // 38, the right corner is at column 44, just clear of the title's last cell at 42, so the
    // title survives the shrinking.
    EXPECT_EQ(text_at(37, 4, 6), "Titolo") << "the title stayed where it was";
    // Both sides give up 20 columns, so the width falls by 40, from 68 to 28.
    check_resize(SIDE_LEFT_RIGHT, SIZE_SHRINK, 20, MODE_GRADUAL, "shrink left and right");
    EXPECT_EQ(tvx_wm.slots[0].width, 28);
}

TEST_F(Sizing, ShrinkingOnTheLeftKeepsTheTextWhereItStands) {
    open_window(68, 14, FRAME_SINGLE, 68, 14, 0, 0, POS_CENTER, POS_CENTER);
    const auto opened = screen_cells();
    ASSERT_EQ(Tvx_size(0, SIZE_SHRINK, SIDE_LEFT, 30, MODE_INSTANT), TVX_OK);
    expect_geometry(tvx_wm.slots[0], {38, 14, 35, 4, 30, 0}, "shrink left");
    // Screen column 36 showed text column 30 before the call, with the text starting at column 6.
    // Now the text starts at column 36 with view column 30, so the same cell shows the same text.
    for (int y = 5; y < 19; ++y)
        for (int x = 36; x < 74; ++x)
            ASSERT_EQ(tvx_headless_cell(x, y), cell_of(opened, x, y)) << x << " " << y;
}

TEST_F(Sizing, AllSidesInAndOut) {
    open_window(20, 20, FRAME_SINGLE, 20, 20, 0, 0, 0, 0);
    const auto opened = screen_cells();
    check_resize(SIDE_ALL, SIZE_SHRINK, 5, MODE_GRADUAL, "shrink all");
    expect_geometry(tvx_wm.slots[0], {10, 10, 5, 5, 5, 5}, "shrunk");
    check_resize(SIDE_ALL, SIZE_GROW, 5, MODE_GRADUAL, "grow all");
    expect_geometry(tvx_wm.slots[0], {20, 20, 0, 0, 0, 0}, "grown back");
    // The whole screen can be compared here, title row included, because this side code moves the
    // top edge at every step.
    EXPECT_EQ(screen_cells(), opened);
}

TEST_F(Sizing, RefusalsChangeNothing) {
    EXPECT_EQ(Tvx_size(4, SIZE_GROW, SIDE_TOP, 1, MODE_INSTANT), TVX_BAD_ARG);
    // Slot 1 is within the table but holds no window yet, which gives a different answer from a
    // number outside it.
    EXPECT_EQ(Tvx_size(1, SIZE_GROW, SIDE_TOP, 1, MODE_INSTANT), TVX_NOT_DEFINED);
    // 20 x 8 of a 30 x 10 area viewed from (0, 2), at (10, 5): the top edge
    // may grow by 2 at most, the left edge not at all.
    open_window(20, 8, FRAME_SINGLE, 30, 10, 0, 2, 10, 5);
    const auto opened = screen_cells();
    const WINDOW_DESC record = tvx_wm.slots[0];
    struct Refusal {
        int16_t shrink, side, amount, mode;
        const char *why;
    };
    // The limits come from the view: top by 3 would put its origin at row -1, right by 11 would
    // need column 31 of 30, and the bottom already ends at 2 + 8 = 10, the last row. Shrinking top
    // and bottom by 4 takes 8 rows and would leave none.
    const Refusal refusals[] = {
        {SIZE_GROW, SIDE_TOP, 3, MODE_INSTANT, "above the view's origin"},
        {SIZE_GROW, SIDE_LEFT, 1, MODE_INSTANT, "left of the view's origin"},
        {SIZE_GROW, SIDE_RIGHT, 11, MODE_GRADUAL, "beyond the virtual area"},
        {SIZE_GROW, SIDE_BOTTOM, 3, MODE_GRADUAL, "beyond the virtual area below"},
        {SIZE_GROW, SIDE_ALL, 1, MODE_INSTANT, "left of the view's origin"},
        {SIZE_SHRINK, SIDE_RIGHT, 20, MODE_INSTANT, "no column left"},
        {SIZE_SHRINK, SIDE_TOP_BOTTOM, 4, MODE_GRADUAL, "no row left"},
        {SIZE_SHRINK, SIDE_LEFT, 21, MODE_INSTANT, "more than the width"},
        {SIZE_GROW, SIDE_TOP, 0, MODE_INSTANT, "an amount of 0"},
        {SIZE_SHRINK, SIDE_TOP, -2, MODE_INSTANT, "a negative amount"},
        {2, SIDE_TOP, 1, MODE_INSTANT, "no such grow/shrink code"},
        {SIZE_SHRINK, 7, 1, MODE_INSTANT, "no such side"},
        {SIZE_SHRINK, -1, 1, MODE_INSTANT, "no such side"},
        {SIZE_SHRINK, SIDE_RIGHT, 1, 2, "no such mode on an open window"},
    };
    for (const auto &r : refusals) {
        EXPECT_EQ(Tvx_size(0, r.shrink, r.side, r.amount, r.mode), TVX_BAD_ARG) << r.why;
        // Comparing the whole record also catches a change in a field that the geometry checks do
        // not look at.
        EXPECT_EQ(0, std::memcmp(&tvx_wm.slots[0], &record, sizeof record)) << r.why;
        EXPECT_EQ(screen_cells(), opened) << r.why;
    }
    EXPECT_EQ(tvx_headless_pause_count(), 0u);
    // The view origin goes from row 2 to exactly 0, the most the top edge can grow.
    EXPECT_EQ(Tvx_size(0, SIZE_GROW, SIDE_TOP, 2, MODE_INSTANT), TVX_OK) << "up to the view's origin";

    define_filled(1, 4, 2, FRAME_SINGLE, 4, 2);
    ASSERT_EQ(Tvx_open(1, ISTANT, 0, 0), TVX_OK);
    // Window 1 now lies on top, so window 0 is refused although this same shrink would otherwise
    // fit.
    EXPECT_EQ(Tvx_size(0, SIZE_SHRINK, SIDE_RIGHT, 1, MODE_INSTANT), TVX_IS_OPEN);
    EXPECT_EQ(Tvx_size(1, SIZE_GROW, SIDE_RIGHT, 1, MODE_INSTANT), TVX_BAD_ARG)
        << "a visible area already as large as the virtual one";
}

TEST_F(Sizing, ClosedWindowOnlyStoresItsGeometry) {
    define_filled(0, 20, 8, FRAME_SINGLE, 30, 10, "Chiusa");
    paint_background();
    background = screen_cells();
    // With the window closed only the numbers change: 20 + 5 = 25 columns here and 8 - 3 = 5 rows
    // below, which the later open must then draw.
    ASSERT_EQ(Tvx_size(0, SIZE_GROW, SIDE_RIGHT, 5, 9), TVX_OK)
        << "the mode of a closed window is not looked at";
    ASSERT_EQ(Tvx_size(0, SIZE_SHRINK, SIDE_BOTTOM, 3, MODE_GRADUAL), TVX_OK);
    EXPECT_EQ(screen_cells(), background);
    EXPECT_EQ(tvx_headless_pause_count(), 0u);
    ASSERT_EQ(Tvx_open(0, ISTANT, 2, 2), TVX_OK);
    EXPECT_EQ(tvx_wm.slots[0].width, 25);
    EXPECT_EQ(tvx_wm.slots[0].height, 5);
    EXPECT_EQ(screen_cells(), compose_over(background, tvx_wm.slots[0]));
}

}  // namespace
