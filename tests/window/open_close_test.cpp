// Opening and closing: the stack and the save pages, the refusals, and every
// effect step by step.
#include <cstring>

#include "headless_fixture.h"
#include "window/window.h"

namespace {

using Stack = Started;

// Defines a window whose virtual area is just its visible one, for tests in which the view does
// not matter.
void define_plain(int n, int w, int h, int frame, const char *title = "") {
    define_filled(n, w, h, frame, w, h, title);
}

TEST_F(Stack, OpeningSavesTheScreenAndPushesTheStack) {
    define_plain(1, 10, 3, FRAME_SINGLE, "uno");
    paint_background();
    const auto before = screen_cells();
    ASSERT_EQ(Tvx_open(1, ISTANT, 5, 4), TVX_OK);
    // A save page is the whole screen, 2000 cells of two bytes. The first opening uses the first
    // page.
    EXPECT_EQ(0, std::memcmp(tvx_wm.save_pages, before.data(), 4000));
    EXPECT_EQ(tvx_wm.open_count, 1);
    // The stack holds the window that was on top before an opening, not the one opened. The first
    // entry is therefore TVX_NO_WINDOW, and the newest window is found in tvx_wm.top.
    EXPECT_EQ(tvx_wm.open_stack[0], TVX_NO_WINDOW);
    EXPECT_EQ(tvx_wm.top, 1);
    EXPECT_EQ(tvx_wm.slots[1].flags & (FL_OPEN | FL_TOP), FL_OPEN | FL_TOP);
    EXPECT_EQ(Tvx_position(1), 4 * 256 + 5);
    EXPECT_EQ(tvx_headless_pause_count(), 0u);

    define_plain(2, 4, 2, FRAME_DOUBLE);
    const auto with_first = screen_cells();
    // Window 2 lies partly over window 1, so the page saved now has to contain window 1 as well as
    // the background.
    ASSERT_EQ(Tvx_open(2, FADEDOWN, 8, 5), TVX_OK);
    EXPECT_EQ(0, std::memcmp(tvx_wm.save_pages + 2000, with_first.data(), 4000));
    EXPECT_EQ(tvx_wm.open_stack[1], 1);
    // The lower window stays open but hands FL_TOP to the new one.
    EXPECT_EQ(tvx_wm.slots[1].flags & (FL_OPEN | FL_TOP), FL_OPEN);
    // An open window that is not topmost cannot be made current. The same call succeeds once
    // window 2 is closed.
    EXPECT_EQ(tvx_set_current(1), TVX_IS_OPEN);

    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), with_first);
    EXPECT_EQ(tvx_wm.top, 1);
    // Closing makes the window beneath current again, without a call from the user.
    EXPECT_EQ(tvx_wm.current, &tvx_wm.slots[1]);
    EXPECT_EQ(tvx_set_current(1), TVX_OK) << "the lower window is topmost again";
    // The effect of closing need not be the one the window was opened with.
    ASSERT_EQ(Tvx_close(FADEUP), TVX_OK);
    EXPECT_EQ(screen_cells(), before);
    EXPECT_EQ(tvx_wm.top, TVX_NO_WINDOW);
    EXPECT_EQ(tvx_wm.open_count, 0);
    EXPECT_EQ(Tvx_close(ISTANT), TVX_NONE);
    EXPECT_EQ(Tvx_position(1), 4 * 256 + 5) << "the place stays stored";
    EXPECT_EQ(Tvx_reopen(1, ISTANT), TVX_OK);
    EXPECT_EQ(tvx_wm.slots[1].col, 5);
    EXPECT_EQ(tvx_wm.slots[1].row, 4);
}

// Whether the message line holds a message or a window's cells, which a
// small terminal shows from column 0 or in line with the rows above.
TEST_F(Stack, TheMessageLineHoldsAMessageUntilAWindowLiesOnIt) {
    define_plain(0, 10, 3, FRAME_SINGLE);  // 12 x 5 with its frame
    define_plain(1, 10, 3, FRAME_SINGLE);
    // Written before any window is open, so it belongs to the screen saved by the first opening
    // and can come back when that window closes.
    ASSERT_EQ(Tvx_message("ciao", 0x4F), TVX_OK);
    EXPECT_TRUE(tvx_message_shown());
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 19), TVX_OK);  // rows 19 to 23: above the line
    EXPECT_TRUE(tvx_message_shown());
    // The window is 5 rows high, so from row 20 it reaches row 24, the message line.
    ASSERT_EQ(Tvx_move(0, 20, ISTANT), TVX_OK);  // its bottom edge on row 24
    EXPECT_FALSE(tvx_message_shown()) << "the window's frame lies there";
    ASSERT_EQ(Tvx_message("sopra", 0x4F), TVX_OK);
    EXPECT_TRUE(tvx_message_shown()) << "a message written over the window";
    ASSERT_EQ(Tvx_open(1, ISTANT, 40, 20), TVX_OK);
    EXPECT_FALSE(tvx_message_shown()) << "another window over that message";
    // The answer goes back to what it was before window 1 opened: window 0 on the line, with the
    // second message over it.
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_TRUE(tvx_message_shown()) << "closing it puts the message back";
    // The move draws window 0 again at its new place, still with its bottom edge on row 24, and so
    // over the message.
    ASSERT_EQ(Tvx_move(2, 20, ISTANT), TVX_OK);
    EXPECT_FALSE(tvx_message_shown()) << "the moved window drawn again over it";
    // With window 0 gone the line is the one saved at its opening, which held the first message.
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_TRUE(tvx_message_shown()) << "no window on it: the line from before";
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 20), TVX_OK);
    // One row less ends the window on row 23 and uncovers the line, where the first message is
    // still shown.
    ASSERT_EQ(Tvx_size(0, SIZE_SHRINK, SIDE_BOTTOM, 1, MODE_INSTANT), TVX_OK);
    EXPECT_TRUE(tvx_message_shown()) << "shrunk off the line";
    ASSERT_EQ(Tvx_size(0, SIZE_GROW, SIDE_BOTTOM, 1, MODE_INSTANT), TVX_OK);
    ASSERT_EQ(Tvx_message("sopra", 0x4F), TVX_OK);
    // The message was written over the window's edge. Clearing it gives the line back to the
    // window and does not uncover the older message beneath.
    Tvx_clear_message();
    EXPECT_FALSE(tvx_message_shown()) << "cleared over the window: its line, no message";
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
}

TEST_F(Stack, ThreeWindowsInStackOrder) {
    define_plain(0, 20, 5, FRAME_SINGLE, "zero");
    define_plain(2, 30, 8, FRAME_DOUBLE, "due");
    define_plain(3, 12, 12, FRAME_NONE);
    paint_background();
    std::vector<std::vector<unsigned short>> before;
    // Opened out of number order, so that the stack cannot be mistaken for a list sorted by window
    // number.
    const int order[] = {2, 0, 3};
    const int places[][2] = {{3, 2}, {10, 6}, {30, 10}};
    for (int i = 0; i < 3; ++i) {
        // Taken just before each opening, which makes it both the expected save page and the
        // expected screen after the matching close.
        before.push_back(screen_cells());
        ASSERT_EQ(Tvx_open(static_cast<int16_t>(order[i]), FADEVERT, static_cast<int16_t>(places[i][0]),
                           static_cast<int16_t>(places[i][1])),
                  TVX_OK);
    }
    // Each entry names the window below: nothing under 2, 2 under 0, and 0 under 3, which is on
    // top.
    EXPECT_EQ(tvx_wm.open_stack[0], TVX_NO_WINDOW);
    EXPECT_EQ(tvx_wm.open_stack[1], 2);
    EXPECT_EQ(tvx_wm.open_stack[2], 0);
    EXPECT_EQ(tvx_wm.top, 3);
    EXPECT_EQ(tvx_wm.open_count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(tvx_wm.save_pages + i * 2000, before[i].data(), 4000)) << i;

    // Defining still works with all three pages in use. Only opening needs a page.
    define_plain(1, 5, 5, FRAME_SINGLE);
    EXPECT_EQ(Tvx_open(1, ISTANT, 0, 0), TVX_NO_ROOM) << "every page is in use";
    // The number, effect and place are all bad too, which shows that the room is checked first.
    EXPECT_EQ(Tvx_open(99, 1, 500, 500), TVX_NO_ROOM) << "before anything else is looked at";
    // Closes from the top down, since Tvx_close takes no window number and closes the topmost.
    for (int i = 2; i >= 0; --i) {
        ASSERT_EQ(Tvx_close(FADEHORIZ), TVX_OK);
        EXPECT_EQ(screen_cells(), before[i]) << "after closing window " << order[i];
    }
    EXPECT_EQ(Tvx_close(FADEHORIZ), TVX_NONE);
}

// One call of Tvx_open and the code it must return.
struct OpenRefusal {
    const char *what;
    int16_t n, effect, col, row;
    int16_t result;
};

TEST_F(Stack, RefusalsChangeNothing) {
    // Starts over from a known state, with windows 0, 1 and 3 defined and number 2 left undefined
    // for its own case.
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    ASSERT_EQ(Tvx_define(0, 68, 14, FRAME_SINGLE, 65, 94, 28, 68, 14, "Spiegazioni"), TVX_OK);
    ASSERT_EQ(Tvx_define(1, 10, 3, FRAME_SINGLE, 7, 7, 7, 10, 3, ""), TVX_OK);
    // Visible width 5 in a virtual width of 120: it can be placed by what it shows, but not by its
    // whole area. The 600 cells fit the slot.
    ASSERT_EQ(Tvx_define(3, 5, 5, FRAME_NONE, 7, 7, 7, 120, 5, ""), TVX_OK);
    // One window is open throughout, so that a refused opening could do harm: it must leave this
    // one on top and the count at 1.
    ASSERT_EQ(Tvx_open(1, ISTANT, 0, 0), TVX_OK);
    // Painted after the opening, so window 1 is hidden under the pattern and even an unwanted
    // redraw of it would change the screen.
    paint_background();
    const auto screen = screen_cells();
    const OpenRefusal cases[] = {
        {"number out of range", 4, ISTANT, 0, 0, TVX_BAD_ARG},
        {"negative number", -1, ISTANT, 0, 0, TVX_BAD_ARG},
        {"open already", 1, ISTANT, 0, 0, TVX_IS_OPEN},
        {"not defined", 2, ISTANT, 0, 0, TVX_NOT_DEFINED},
        {"column 11 + 70 = 81", 0, ISTANT, 11, 4, TVX_BAD_ARG},
        {"row 10 + 16 = 26", 0, ISTANT, 5, 10, TVX_BAD_ARG},
        {"literal row 25", 0, ISTANT, 5, 25, TVX_BAD_ARG},
        {"literal column 80", 0, ISTANT, 80, 4, TVX_BAD_ARG},
        {"column 81", 0, ISTANT, 81, 4, TVX_BAD_ARG},
        {"column 106", 0, ISTANT, 106, 4, TVX_BAD_ARG},
        {"row 99", 0, ISTANT, 5, 99, TVX_BAD_ARG},
        {"negative column", 0, ISTANT, -1, 4, TVX_BAD_ARG},
        {"centre of a wide virtual area", 3, ISTANT, POS_CENTER, 0, TVX_BAD_ARG},
        {"effect 1", 0, 1, 5, 4, TVX_BAD_ARG},
        {"effect 8", 0, 8, 5, 4, TVX_BAD_ARG},
        {"effect -1", 0, -1, 5, 4, TVX_BAD_ARG},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Tvx_open(c.n, c.effect, c.col, c.row), c.result) << c.what;
        EXPECT_EQ(screen_cells(), screen) << c.what;
        EXPECT_EQ(tvx_wm.open_count, 1) << c.what;
        EXPECT_EQ(tvx_wm.top, 1) << c.what;
        EXPECT_EQ(tvx_wm.slots[1].flags & (FL_OPEN | FL_TOP), FL_OPEN | FL_TOP) << c.what;
        EXPECT_EQ(tvx_wm.slots[0].flags & FL_OPEN, 0) << c.what;
        EXPECT_EQ(tvx_headless_pause_count(), 0u) << c.what;
    }
    // Closing refuses unknown effects before it touches the screen or the stack. These include 1,
    // which opening refuses too.
    for (int16_t bad : {1, 8, 100}) {
        EXPECT_EQ(Tvx_close(bad), TVX_BAD_ARG);
        EXPECT_EQ(screen_cells(), screen);
        EXPECT_EQ(tvx_wm.open_count, 1);
        EXPECT_EQ(tvx_wm.slots[1].flags & (FL_OPEN | FL_TOP), FL_OPEN | FL_TOP);
    }
    EXPECT_EQ(Tvx_reopen(4, ISTANT), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_open(3, ISTANT, POS_CENTER_VIEW, 0), TVX_OK) << "placed by its visible width";
    // Half of the visible 5 columns, rounded down, is taken from the middle: 40 - 2 = 38, with no
    // frame to add.
    EXPECT_EQ(tvx_wm.slots[3].col, 38);
}

TEST_F(Stack, PositionCodesPlaceTheWindow) {
    define_plain(0, 68, 14, FRAME_SINGLE);
    define_plain(1, 10, 3, FRAME_SINGLE);
    ASSERT_EQ(Tvx_open(0, ISTANT, POS_CENTER, POS_CENTER), TVX_OK);
    // With its frame the window is 70 x 16, which leaves 10 columns and 9 rows. Halved and rounded
    // down they give column 5 and row 4.
    EXPECT_EQ(Tvx_position(0), 4 * 256 + 5);
    ASSERT_EQ(Tvx_open(1, ISTANT, POS_BEGIN, POS_END), TVX_OK);
    // The window is 5 rows high with its frame, so the end position is row 25 - 5 = 20.
    EXPECT_EQ(Tvx_position(1), 20 * 256 + 0);
    EXPECT_EQ(ch_at(0, 24), 192) << "the bottom edge on row 24";
}

// ---- effects, step by step ----------------------------------------------------------------

struct EffectCase {
    // One effect, used for both opening and closing, with the window to try it on and the pauses
    // expected on either way.
    int16_t effect;
    int frame, w, h;
    unsigned open_pauses, close_pauses;
};

// Opens window 0 over the background with the effect and closes it again with
// the same effect, filming both; checks the pause counts, that nothing outside
// the window's rectangle ever changes, that the opened picture equals the one
// drawn at once, and that closing gives the background back.
void check_effect(const EffectCase &c) {
    const std::string what = "effect " + std::to_string(c.effect) +
                             (c.frame == FRAME_NONE ? " frameless " : " framed ") + std::to_string(c.w) +
                             "x" + std::to_string(c.h);
    // Starts anew for each case, because window 0 is defined again with other sizes.
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(2, 2, 2000), TVX_OK);
    // The virtual area is 3 columns and 2 rows larger than the visible one. With the view moved
    // off its corner below, an effect that ignored the view or took the visible width as the row
    // length would show wrong cells.
    ASSERT_EQ(
        Tvx_define(0, static_cast<int16_t>(c.w), static_cast<int16_t>(c.h), static_cast<int16_t>(c.frame),
                   0x1F, 0x1E, 0x4E, static_cast<int16_t>(c.w + 3), static_cast<int16_t>(c.h + 2), "Ti"),
        TVX_OK);
    fill_window_text(0, c.w + 3, c.h + 2, 0x1E);
    tvx_wm.slots[0].view_col = 2;
    tvx_wm.slots[0].view_row = 1;
    paint_background();
    const auto background = screen_cells();
    const int col = 7, row = 3;
    // The frame's thickness: the window covers its text size plus 2 * f in both directions.
    const int f = c.frame == FRAME_NONE ? 0 : 1;
    auto outside = [&](int x, int y) {
        return x < col || x >= col + c.w + 2 * f || y < row || y >= row + c.h + 2 * f;
    };

    ASSERT_EQ(Tvx_open(0, ISTANT, col, row), TVX_OK);
    // The reference picture comes from opening at once. The effects must end on the same cells,
    // whatever they show on the way.
    const auto whole = screen_cells();
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    ASSERT_EQ(screen_cells(), background);

    PauseFilm opening;
    opening.start();
    ASSERT_EQ(Tvx_open(0, c.effect, col, row), TVX_OK);
    EXPECT_EQ(opening.frames.size(), c.open_pauses) << what;
    EXPECT_EQ(screen_cells(), whole) << what;
    PauseFilm closing;
    // From here on the pauses are recorded in the second film, so the two counts stay apart.
    closing.start();
    ASSERT_EQ(Tvx_close(c.effect), TVX_OK);
    EXPECT_EQ(closing.frames.size(), c.close_pauses) << what;
    EXPECT_EQ(screen_cells(), background) << what;

    // Looks at the intermediate steps as well as the end, because a stray cell drawn by one step
    // may be put back by a later one.
    for (const auto *film : {&opening, &closing}) {
        for (const auto &frame : film->frames) {
            for (int y = 0; y < 25; ++y) {
                for (int x = 0; x < 80; ++x) {
                    if (!outside(x, y)) continue;
                    ASSERT_EQ(cell_of(frame, x, y), cell_of(background, x, y))
                        << what << ": drew outside at (" << x << ", " << y << ")";
                }
            }
        }
    }
    // The last opening step shows the whole window but for a title that
    // column-wise effects add after it.
    if (opening.frames.empty() || !f) return;
    for (int x = col; x < col + c.w + 2; ++x)
        for (int y = row + 1; y < row + c.h + 2; ++y)
            ASSERT_EQ(cell_of(opening.frames.back(), x, y), cell_of(whole, x, y)) << what;
}

// A plain test without the fixture, since the checks reset and start the toolkit themselves. It
// therefore has to select headless first.
TEST(Effects, PauseCountsAndPictures) {
    tvx_headless_enable();
    // Row effects count by height and column effects by width. A framed window of size n pauses n
    // + 1 times opening and n times closing, a frameless one n times both ways. FADEHORIZ and
    // FADEVERT work on both halves at once: n / 2 + 1 opening and n / 2 closing, rounded down, so
    // width 5 gives 3 and 2, and width 1 gives 1 and 0.
    const EffectCase cases[] = {
        {ISTANT, FRAME_SINGLE, 10, 3, 0, 0},      {ISTANT, FRAME_NONE, 5, 2, 0, 0},
        {FADEUP, FRAME_SINGLE, 10, 3, 4, 3},      {FADEUP, FRAME_DOUBLE, 9, 4, 5, 4},
        {FADEUP, FRAME_NONE, 10, 3, 3, 3},        {FADEUP, FRAME_NONE, 4, 4, 4, 4},
        {FADEDOWN, FRAME_SINGLE, 14, 14, 15, 14}, {FADEDOWN, FRAME_SINGLE, 7, 1, 2, 1},
        {FADEDOWN, FRAME_NONE, 6, 5, 5, 5},       {FADELEFT, FRAME_SINGLE, 10, 3, 11, 10},
        {FADELEFT, FRAME_SINGLE, 1, 3, 2, 1},     {FADELEFT, FRAME_NONE, 7, 3, 7, 7},
        {FADERIGHT, FRAME_DOUBLE, 9, 2, 10, 9},   {FADERIGHT, FRAME_NONE, 8, 2, 8, 8},
        {FADEHORIZ, FRAME_SINGLE, 4, 3, 3, 2},    {FADEHORIZ, FRAME_SINGLE, 5, 3, 3, 2},
        {FADEHORIZ, FRAME_SINGLE, 1, 3, 1, 0},    {FADEHORIZ, FRAME_NONE, 5, 3, 3, 2},
        {FADEHORIZ, FRAME_NONE, 6, 3, 4, 3},      {FADEVERT, FRAME_SINGLE, 10, 4, 3, 2},
        {FADEVERT, FRAME_SINGLE, 10, 5, 3, 2},    {FADEVERT, FRAME_NONE, 10, 6, 4, 3},
        {FADEVERT, FRAME_NONE, 10, 5, 3, 2},      {FADEVERT, FRAME_DOUBLE, 3, 1, 1, 0},
    };
    for (const auto &c : cases) check_effect(c);
    tvx_headless_reset();
}

// Which columns (or rows) of a window's area show the window's final cells.
struct Film : Started {
    // Keeps the two end states of an effect, the empty background and the finished window, so that
    // a step can be described by which of them its cells match.
    PauseFilm film;
    std::vector<unsigned short> background, whole;
    // Leaves window 0 defined but closed, with the film running. The tests open it again at (10,
    // 5), the place for which the reference was taken.
    void prepare(int w, int h, int frame, const char *title = "") {
        define_filled(0, w, h, frame, w, h, title);
        paint_background();
        background = screen_cells();
        ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
        whole = screen_cells();
        ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
        film.start();
    }
    // n cells from (x, y) of a frame, one step of (dx, dy) apart, each as 'w'
    // (the window's final cell), 'b' (background) or '?' (something else).
    std::string trace(const std::vector<unsigned short> &frame, int x, int y, int n, int dx, int dy) const {
        std::string s;
        for (int i = 0; i < n; ++i, x += dx, y += dy) {
            const auto cell = cell_of(frame, x, y);
            // The final cell is tried first, so a cell equal in both pictures would read as 'w'.
            // The window's text and the background are made to differ for this reason. A '?' is
            // typically a moving edge not yet at its final place.
            s += cell == cell_of(whole, x, y) ? 'w' : cell == cell_of(background, x, y) ? 'b' : '?';
        }
        return s;
    }
    std::string line(const std::vector<unsigned short> &frame, int x0, int y, int n) const {
        return trace(frame, x0, y, n, 1, 0);
    }
    std::string column(const std::vector<unsigned short> &frame, int x, int y0, int n) const {
        return trace(frame, x, y0, n, 0, 1);
    }
};

// The framed window covers columns 10 to 21 and rows 5 to 9.
TEST_F(Film, FramedFadeUpOpens) {
    prepare(10, 3, FRAME_SINGLE, "Ti");
    ASSERT_EQ(Tvx_open(0, FADEUP, 10, 5), TVX_OK);
    ASSERT_EQ(film.frames.size(), 4u);
    const auto &first = film.frames[0];
    for (int y = 5; y <= 7; ++y) EXPECT_EQ(line(first, 10, y, 12), "bbbbbbbbbbbb") << y;
    // The first step shows a closed frame without text: the top edge on row 8, directly above the
    // bottom edge in its final place.
    EXPECT_EQ(cell_of(first, 10, 8) & 0xFF, 218);
    EXPECT_EQ(cell_of(first, 21, 8) & 0xFF, 191);
    // "Ti" with its blanks and delimiters takes 6 of the 10 columns, so the left delimiter stands
    // 2 columns after the corner's neighbour, at 10 + 1 + 2 = 13.
    EXPECT_EQ(cell_of(first, 13, 8) & 0xFF, 17) << "the top edge carries the title";
    EXPECT_EQ(line(first, 10, 9, 12), "wwwwwwwwwwww") << "bottom edge";
    const auto &second = film.frames[1];
    // The top edge has gone up to row 7 and the row it left takes its text. The text does not
    // slide: it appears where it will stay.
    EXPECT_EQ(line(second, 10, 8, 12), "wwwwwwwwwwww") << "last text row in place";
    EXPECT_EQ(cell_of(second, 10, 7) & 0xFF, 218);
    for (int y = 5; y <= 9; ++y) EXPECT_EQ(line(film.frames[3], 10, y, 12), "wwwwwwwwwwww") << y;
}

TEST_F(Film, FramelessFadeHorizOpensFromTheMiddleColumn) {
    prepare(5, 3, FRAME_NONE);
    ASSERT_EQ(Tvx_open(0, FADEHORIZ, 10, 5), TVX_OK);
    ASSERT_EQ(film.frames.size(), 3u);
    // An odd width has a single middle column, 12 here, and each further step adds one column on
    // both sides.
    const char *want[] = {"bbwbb", "bwwwb", "wwwww"};
    for (int i = 0; i < 3; ++i)
        for (int y = 5; y <= 7; ++y) EXPECT_EQ(line(film.frames[i], 10, y, 5), want[i]) << i;
}

TEST_F(Film, FramedFadeHorizOfEvenWidthStartsWithTwoSides) {
    prepare(4, 2, FRAME_SINGLE);
    ASSERT_EQ(Tvx_open(0, FADEHORIZ, 10, 5), TVX_OK);
    ASSERT_EQ(film.frames.size(), 3u);
    const auto &first = film.frames[0];
    // The window covers columns 10 to 15 and has no single middle column. The left and right sides
    // begin next to each other on 12 and 13 with no text between them, and neither is at its final
    // place yet.
    EXPECT_EQ(line(first, 10, 6, 6), "bb??bb");
    EXPECT_EQ(cell_of(first, 12, 5) & 0xFF, 218);
    EXPECT_EQ(cell_of(first, 13, 5) & 0xFF, 191);
    EXPECT_EQ(cell_of(first, 12, 6) & 0xFF, 179);
    EXPECT_EQ(cell_of(first, 13, 8) & 0xFF, 217);
    // The sides have moved one column outwards, and the two columns they left show their final
    // text.
    EXPECT_EQ(line(film.frames[1], 10, 6, 6), "b?ww?b");
}

TEST_F(Film, FramedFadeRightOpensColumnByColumn) {
    prepare(3, 1, FRAME_SINGLE);
    ASSERT_EQ(Tvx_open(0, FADERIGHT, 10, 5), TVX_OK);
    ASSERT_EQ(film.frames.size(), 4u);
    // The left side is in place from the start. The right side is the '?' that moves on one column
    // a step and uncovers the text behind it, until it reaches column 14 and becomes final.
    EXPECT_EQ(line(film.frames[0], 10, 6, 5), "w?bbb") << "left side and a right side beside it";
    EXPECT_EQ(line(film.frames[1], 10, 6, 5), "ww?bb");
    EXPECT_EQ(line(film.frames[2], 10, 6, 5), "www?b");
    EXPECT_EQ(line(film.frames[3], 10, 6, 5), "wwwww");
}

TEST_F(Film, FramedFadeUpCloses) {
    prepare(10, 3, FRAME_SINGLE, "Ti");
    ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
    ASSERT_EQ(Tvx_close(FADEUP), TVX_OK);
    ASSERT_EQ(film.frames.size(), 3u);
    const auto &first = film.frames[0];
    // Closing runs the other way: the top edge comes down one row a step, and the row it leaves
    // gets the background back.
    EXPECT_EQ(line(first, 10, 5, 12), "bbbbbbbbbbbb");
    EXPECT_EQ(cell_of(first, 10, 6) & 0xFF, 218);
    EXPECT_EQ(cell_of(first, 13, 6) & 0xFF, 17) << "the title travels with the top edge";
    EXPECT_EQ(line(first, 10, 7, 12), "wwwwwwwwwwww");
    EXPECT_EQ(line(film.frames[2], 10, 7, 12), "bbbbbbbbbbbb");
    // Three text rows make three steps, after which only the two edges are left, on rows 8 and 9.
    EXPECT_EQ(cell_of(film.frames[2], 10, 8) & 0xFF, 218) << "last step: top edge on row r + 3";
    EXPECT_EQ(line(film.frames[2], 10, 9, 12), "wwwwwwwwwwww") << "on the bottom edge";
    // The remaining two edges go after the last pause, so no frame of the film shows the empty
    // screen.
    EXPECT_EQ(screen_cells(), background);
}

TEST_F(Film, FramelessFadeVertClosesByPairs) {
    prepare(4, 6, FRAME_NONE);
    ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
    ASSERT_EQ(Tvx_close(FADEVERT), TVX_OK);
    ASSERT_EQ(film.frames.size(), 3u);
    // Six rows go in three pairs from the outside inwards, so the last frame is already all
    // background.
    const char *want[] = {"bwwwwb", "bbwwbb", "bbbbbb"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(column(film.frames[i], 11, 5, 6), want[i]) << i;
}

TEST_F(Film, FramelessOddFadeVertRestoresTheMiddleRowWithoutPause) {
    prepare(4, 5, FRAME_NONE);
    ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
    ASSERT_EQ(Tvx_close(FADEVERT), TVX_OK);
    ASSERT_EQ(film.frames.size(), 2u);
    EXPECT_EQ(column(film.frames[0], 12, 5, 5), "bwwwb");
    // Five rows make two pairs. The middle row still stands in the last frame and is put back
    // after it without a pause of its own.
    EXPECT_EQ(column(film.frames[1], 12, 5, 5), "bbwbb");
    EXPECT_EQ(screen_cells(), background);
}

TEST_F(Film, NarrowFramedFadeHorizClosesAtOnce) {
    prepare(1, 3, FRAME_SINGLE);
    ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
    ASSERT_EQ(Tvx_close(FADEHORIZ), TVX_OK);
    // Half of width 1 is 0 steps, so the window goes in one piece and the film stays empty.
    EXPECT_TRUE(film.frames.empty());
    EXPECT_EQ(screen_cells(), background);
}

TEST_F(Stack, FadeUpShowsTheViewOfAWideVirtualArea) {
    ASSERT_EQ(Tvx_define(0, 6, 3, FRAME_SINGLE, 0x1F, 0x1E, 0x4E, 20, 5, ""), TVX_OK);
    fill_window_text(0, 20, 5, 0x1E);
    // The view is a 6 x 3 piece from the middle of a 20 x 5 area, so the visible cells are neither
    // at the start of the buffer nor next to each other from row to row.
    tvx_wm.slots[0].view_col = 9;
    tvx_wm.slots[0].view_row = 2;
    ASSERT_EQ(Tvx_open(0, ISTANT, 2, 2), TVX_OK);
    const auto whole = screen_cells();
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    ASSERT_EQ(Tvx_open(0, FADEUP, 2, 2), TVX_OK);
    EXPECT_EQ(screen_cells(), whole);
    uint16_t want[6];
    // Despite its name, want receives what the screen shows: the first text row, one cell inside
    // the frame at (2, 2). It is compared with the buffer at 2 * 20 + 9 = 49, the view's first
    // cell.
    tvx_read_cells(3, 3, want, 6);
    EXPECT_EQ(0, std::memcmp(want, tvx_wm.slots[0].buffer + 2 * 20 + 9, sizeof want));
}

TEST_F(Stack, SpeedSetsTheLengthOfAnOpening) {
    define_plain(0, 20, 14, FRAME_SINGLE);
    ASSERT_EQ(Tvx_open(0, FADEDOWN, 0, 0), TVX_OK);
    // A framed window of 14 rows makes 14 + 1 steps. No speed is set here, so the 55 ms a step,
    // 825 in all, are those of a toolkit just started.
    EXPECT_EQ(tvx_headless_pause_count(), 15u);
    EXPECT_EQ(tvx_headless_paused_ms(), 15u * 55u);
}

}  // namespace
