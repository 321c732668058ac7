// A long seeded run of opens, writes, closes, moves, scrolls, views and
// resizes on windows of random sizes, frames and places, checked after every call against a picture composed
// independently: the background with every open window drawn whole over it,
// bottom to top.
#include <cstring>
#include <random>

#include "compose.h"
#include "headless_fixture.h"
#include "window/window.h"

namespace {

// One slot more than the windows that can be open at once, so whenever another open is allowed
// there is a closed slot to choose.
constexpr int slots = 6, pages = 5;

// Holds only what cannot be read back from the windows themselves; sizes, places and texts come
// from the live slots whenever a picture is composed. The order in open must follow each open and
// close, or windows would be drawn over each other wrongly.
struct Model {
    std::vector<unsigned short> background;
    std::vector<int> open;                                     // bottom to top
    std::vector<bool> stale_title = std::vector<bool>(slots);  // top edge left as it was
};

// The screen the open windows should make, and which of its cells are known:
// a window whose top edge was left as it was (a gradual resize of its left or
// right side) may show anything between its top corners.
struct Picture {
    std::vector<unsigned short> cells;
    std::vector<bool> known;
};

Picture compose(const Model &m) {
    Picture p{m.background, std::vector<bool>(2000, true)};
    for (int n : m.open) {
        const WINDOW_DESC &w = tvx_wm.slots[n];
        compose_window(p.cells, w);
        // A window covers whatever lies beneath it, so cells left uncertain by a lower window
        // become known again here. This must come before the window's own title cells are marked
        // unknown.
        for (int y = w.row; y < w.row + tvx_outer_height(w); ++y)
            for (int x = w.col; x < w.col + tvx_outer_width(w); ++x) p.known[y * 80 + x] = true;
        if (m.stale_title[n])
            for (int x = w.col + 1; x <= w.col + w.width; ++x) p.known[w.row * 80 + x] = false;
    }
    return p;
}

// Whether the screen shows the picture in every known cell; names the first
// cell that differs.
::testing::AssertionResult shows(const Picture &p) {
    const auto s = screen_cells();
    for (int i = 0; i < 2000; ++i)
        if (p.known[i] && s[i] != p.cells[i])
            return ::testing::AssertionFailure()
                   << "cell (" << i % 80 << ", " << i / 80 << ") is " << s[i] << ", not " << p.cells[i];
    return ::testing::AssertionSuccess();
}

// The generator starts from a fixed seed and every test gets a new fixture, so a failing step
// comes back on the next run of the same build. Adding, removing or reordering a pick changes
// everything drawn after it.
class RandomStack : public Headless {
protected:
    std::mt19937 rng{20261222};
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Redefines closed slot n with a random size, frame, view and text.
    void redefine(int n) {
        // The answer is not looked at, because on the first round the slot has nothing to delete.
        Tvx_delete(static_cast<int16_t>(n));
        const int frame = pick(0, 2), f = frame == FRAME_NONE ? 0 : 1;
        // A frame takes one cell on each side, so the limits of 78 x 23 framed and 80 x 25
        // unframed keep the whole window within the screen.
        const int w = pick(1, 80 - 2 * f), h = pick(1, 25 - 2 * f);
        const int vw = std::min(127, w + pick(0, 6)), vh = h + pick(0, 3);
        // Sizes that are each allowed can still make too large an area, as 84 x 25 = 2100 cells
        // does, so everything is drawn again.
        if (vw * vh > 2000) return redefine(n);
        static const char *titles[] = {"", "T", "Titolo", "Una finestra dal titolo lungo"};
        ASSERT_EQ(Tvx_define(static_cast<int16_t>(n), static_cast<int16_t>(w), static_cast<int16_t>(h),
                             static_cast<int16_t>(frame), pick(1, 255), pick(1, 255), pick(1, 255),
                             static_cast<int16_t>(vw), static_cast<int16_t>(vh), titles[pick(0, 3)]),
                  TVX_OK);
        // The text goes straight into the buffer, character in the low byte and attribute in the
        // high byte, so the later checks do not depend on Tvx_write for their starting contents.
        for (int i = 0; i < vw * vh; ++i)
            tvx_wm.slots[n].buffer[i] = static_cast<uint16_t>(pick(33, 126) | pick(1, 255) << 8);
        // The range from 0 to vw - w is exactly the legal one: the view then ends within the area.
        tvx_wm.slots[n].view_col = static_cast<int8_t>(pick(0, vw - w));
        tvx_wm.slots[n].view_row = static_cast<int8_t>(pick(0, vh - h));
    }

    // A move, a scroll, a view or a resize with random arguments, some of them
    // refused; a refused call must change nothing. Answers whether the call
    // was taken.
    bool geometry_step(Model &m) {
        const int top = m.open.empty() ? TVX_NO_WINDOW : m.open.back();
        const int n = pick(0, slots - 1);
        // Moves act on the top window and the other calls on window n, so both records are kept;
        // they may be the same one.
        const WINDOW_DESC top_before = top == TVX_NO_WINDOW ? WINDOW_DESC{} : tvx_wm.slots[top];
        const WINDOW_DESC n_before = tvx_wm.slots[n];
        const auto screen_before = screen_cells();
        // Six times in ten an ordinary place, three times a code from 100 to 105, and once
        // anything from -2 to 110, which may be neither.
        auto place = [&](int limit) {
            const int kind = pick(0, 9);
            return static_cast<int16_t>(kind < 6   ? pick(0, limit)
                                        : kind < 9 ? pick(100, 105)
                                                   : pick(-2, 110));
        };
        // Nine times in ten one of the two modes, otherwise a number from 2 to 5 that is neither.
        const int16_t gradual =
            pick(0, 9) ? static_cast<int16_t>(pick(0, 1)) : static_cast<int16_t>(pick(2, 5));
        int16_t got = TVX_OK;
        bool redrawn_whole = false, left_title = false;
        int subject = n;
        switch (pick(0, 4)) {
            case 0: {
                const int16_t modes[] = {ISTANT, FADEHORIZ, FADEVERT, FADEUP};
                const int16_t mode = modes[pick(0, 9) ? pick(0, 2) : 3];
                got = Tvx_move(place(80), place(25), mode);
                subject = top;
                // A faded move that ends where it began draws nothing, so an old title may still
                // be there; an instant move redraws even then. The top window is looked at only if
                // there is one.
                redrawn_whole =
                    mode == ISTANT || (top != TVX_NO_WINDOW && (tvx_wm.slots[top].col != top_before.col ||
                                                                tvx_wm.slots[top].row != top_before.row));
                break;
            }
            case 1: {
                const int16_t distance = static_cast<int16_t>(pick(0, 12));
                got = Tvx_move_rel(static_cast<int16_t>(pick(0, 4)), distance, gradual);
                subject = top;
                // A gradual move by 0 has no steps and so does not renew the top edge.
                redrawn_whole = gradual == MODE_INSTANT || distance != 0;
                break;
            }
            case 2:
                // Neither flag is set for a scroll or a view: they change the text inside the
                // window and leave the top edge as it was, stale or not.
                got = Tvx_scroll(static_cast<int16_t>(n), static_cast<int16_t>(pick(0, 4)),
                                 static_cast<int16_t>(pick(0, 4)), gradual);
                break;
            case 3: got = Tvx_view(static_cast<int16_t>(n), place(8), place(8)); break;
            default: {
                const int16_t side = static_cast<int16_t>(pick(0, 7));
                got = Tvx_size(static_cast<int16_t>(n), static_cast<int16_t>(pick(0, 9) ? pick(0, 1) : 2),
                               side, static_cast<int16_t>(pick(0, 4)), gradual);
                // A gradual resize renews the top edge only when that edge itself moves. Any other
                // gradual resize leaves the title where it was, which makes those cells uncertain.
                redrawn_whole = gradual == MODE_INSTANT || side == SIDE_TOP || side == SIDE_TOP_BOTTOM ||
                                side == SIDE_ALL;
                left_title = !redrawn_whole;
            }
        }
        if (got != TVX_OK) {
            EXPECT_EQ(screen_cells(), screen_before);
            if (top != TVX_NO_WINDOW) {
                EXPECT_EQ(0, std::memcmp(&tvx_wm.slots[top], &top_before, sizeof top_before));
            }
            EXPECT_EQ(0, std::memcmp(&tvx_wm.slots[n], &n_before, sizeof n_before));
            return false;
        }
        // A closed window has no picture to go stale, and a flag left over from earlier is cleared
        // when it is opened again.
        if (subject != TVX_NO_WINDOW && (tvx_wm.slots[subject].flags & FL_OPEN)) {
            if (redrawn_whole) m.stale_title[subject] = false;
            if (left_title) m.stale_title[subject] = true;
        }
        return true;
    }

    void run(int steps, bool covered_writes, bool geometry = false) {
        ASSERT_EQ(Tvx_init(slots, pages, 2000), TVX_OK);
        ASSERT_EQ(Tvx_speed(NOSYNC), TVX_OK);
        for (int n = 0; n < slots; ++n) redefine(n);
        paint_background();
        Model m{screen_cells(), {}};
        // Runs parallel to m.open: one screen is pushed just before each open and popped at the
        // matching close.
        std::vector<std::vector<unsigned short>> before;  // screen before each open window
        const int16_t effects[] = {ISTANT, FADEUP, FADEDOWN, FADELEFT, FADERIGHT, FADEHORIZ, FADEVERT};
        int closes = 0, reshaped = 0;
        for (int step = 0; step < steps; ++step) {
            // Numbers below 3 open, 3 to 5 close, 6 to 9 write and 10 to 13 reshape. An open with
            // the stack full falls through to a close, and a close with nothing open falls through
            // to a write.
            const int what = pick(0, geometry ? 13 : 9);
            const int16_t effect = effects[pick(0, 6)];
            if (what < 3 && static_cast<int>(m.open.size()) < pages) {
                std::vector<int> closed;
                for (int n = 0; n < slots; ++n)
                    if (!(tvx_wm.slots[n].flags & FL_OPEN)) closed.push_back(n);
                const int n = closed[pick(0, static_cast<int>(closed.size()) - 1)];
                if (pick(0, 2) == 0) redefine(n);
                const WINDOW_DESC &w = tvx_wm.slots[n];
                // Counting the frame in the range keeps every chosen place acceptable, so an open
                // must succeed.
                const int c = pick(0, 80 - tvx_outer_width(w)), r = pick(0, 25 - tvx_outer_height(w));
                before.push_back(screen_cells());
                ASSERT_EQ(Tvx_open(static_cast<int16_t>(n), effect, static_cast<int16_t>(c),
                                   static_cast<int16_t>(r)),
                          TVX_OK)
                    << "step " << step;
                m.open.push_back(n);
                m.stale_title[n] = false;
            } else if (what < 6 && !m.open.empty()) {
                ASSERT_EQ(Tvx_close(effect), TVX_OK) << "step " << step;
                m.open.pop_back();
                ++closes;
                // The saved screen is still right only if nothing beneath the window changed while
                // it was open. Writes into covered windows break that, and then only the composed
                // picture is checked.
                if (!covered_writes) {
                    ASSERT_EQ(screen_cells(), before.back())
                        << "step " << step << ": the screen from before the window opened";
                }
                before.pop_back();
            } else if (what >= 10) {
                reshaped += geometry_step(m);
                // The helper's checks are not fatal, so the run has to be stopped here at the
                // first step that goes wrong.
                ASSERT_FALSE(HasFailure()) << "step " << step << ": a refused call changed something";
            } else {
                int n = pick(0, slots - 1);
                // Without covered writes a covered window is passed over, but a closed one may
                // still be written to: its text shows only once it is opened.
                if (!covered_writes && (tvx_wm.slots[n].flags & FL_OPEN) && !(tvx_wm.slots[n].flags & FL_TOP))
                    continue;
                const WINDOW_DESC &w = tvx_wm.slots[n];
                std::string text(static_cast<std::size_t>(pick(0, 40)), 'x');
                for (char &ch : text) ch = static_cast<char>(pick(33, 126));
                const int16_t col = pick(0, 4) == 0
                                        ? static_cast<int16_t>(pick(100, 105))
                                        : static_cast<int16_t>(pick(0, std::min(80, w.vwidth - 1)));
                const int16_t row = static_cast<int16_t>(pick(0, std::min(25, w.vheight - 1)));
                if (pick(0, 1)) {
                    ASSERT_EQ(Tvx_write(static_cast<int16_t>(n), col, row, text.c_str(), pick(1, 255)),
                              TVX_OK);
                } else {
                    ASSERT_EQ(Tvx_fill(static_cast<int16_t>(n), col, row, pick(33, 126), pick(1, 255),
                                       static_cast<uint16_t>(text.size())),
                              TVX_OK);
                }
            }
            // Whatever effect was used, the call must end in the same picture as drawing each open
            // window whole.
            ASSERT_TRUE(shows(compose(m))) << "step " << step;
        }
        // Guards against a run that passes by doing little: 4000 steps must bring more than 400
        // closes, and with reshaping more than 200 accepted calls.
        EXPECT_GT(closes, steps / 10);
        if (geometry) {
            EXPECT_GT(reshaped, steps / 20) << "enough calls were taken to mean something";
        }
    }
};

// Each close is also compared with the screen saved before its open, which is why covered windows
// are left alone.
TEST_F(RandomStack, EveryCloseGivesTheScreenBack) { run(4000, false); }

TEST_F(RandomStack, WritesIntoCoveredWindowsShowWhenUncovered) { run(4000, true); }

// Covered windows are not written to here, and since only the top open window may be reshaped, the
// comparison at each close still holds.
TEST_F(RandomStack, MovesScrollsViewsAndResizesKeepThePicture) { run(4000, false, true); }

}  // namespace
