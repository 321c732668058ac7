// A long seeded run of opens, writes and closes on windows of random sizes,
// frames and places, checked after every call against a picture composed
// independently: the background with every open window drawn whole over it,
// bottom to top.
#include <cstring>
#include <random>

#include "headless_fixture.h"
#include "compose.h"
#include "window/window.h"

namespace {

constexpr int slots = 6, pages = 5;

struct Model {
    std::vector<unsigned short> background;
    std::vector<int> open;  // bottom to top
};

std::vector<unsigned short> compose(const Model &m) {
    auto s = m.background;
    for (int n : m.open) compose_window(s, tvx_windows[n]);
    return s;
}

class RandomStack : public Headless {
protected:
    std::mt19937 rng{20261222};
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Redefines closed slot n with a random size, frame, view and text.
    void redefine(int n) {
        Tvx_delete(static_cast<int16_t>(n));
        const int frame = pick(0, 2), f = frame == FRAME_NONE ? 0 : 1;
        const int w = pick(1, 80 - 2 * f), h = pick(1, 25 - 2 * f);
        const int vw = std::min(127, w + pick(0, 6)), vh = h + pick(0, 3);
        if (vw * vh > 2000) return redefine(n);
        static const char *titles[] = {"", "T", "Titolo", "Una finestra dal titolo lungo"};
        ASSERT_EQ(Tvx_define(static_cast<int16_t>(n), static_cast<int16_t>(w), static_cast<int16_t>(h),
                             static_cast<int16_t>(frame), pick(1, 255), pick(1, 255), pick(1, 255),
                             static_cast<int16_t>(vw), static_cast<int16_t>(vh), titles[pick(0, 3)]),
                  TVX_OK);
        for (int i = 0; i < vw * vh; ++i)
            tvx_windows[n].buffer[i] = static_cast<uint16_t>(pick(33, 126) | pick(1, 255) << 8);
        tvx_windows[n].view_col = static_cast<int8_t>(pick(0, vw - w));
        tvx_windows[n].view_row = static_cast<int8_t>(pick(0, vh - h));
    }

    void run(int steps, bool covered_writes) {
        ASSERT_EQ(Tvx_init(slots, pages, 2000), TVX_OK);
        ASSERT_EQ(Tvx_speed(NOSYNC), TVX_OK);
        for (int n = 0; n < slots; ++n) redefine(n);
        paint_background();
        Model m{screen_cells(), {}};
        std::vector<std::vector<unsigned short>> before;  // screen before each open window
        const int16_t effects[] = {ISTANT, FADEUP, FADEDOWN, FADELEFT, FADERIGHT, FADEHORIZ, FADEVERT};
        int closes = 0;
        for (int step = 0; step < steps; ++step) {
            const int what = pick(0, 9);
            const int16_t effect = effects[pick(0, 6)];
            if (what < 3 && static_cast<int>(m.open.size()) < pages) {
                std::vector<int> closed;
                for (int n = 0; n < slots; ++n)
                    if (!(tvx_windows[n].flags & FL_OPEN)) closed.push_back(n);
                const int n = closed[pick(0, static_cast<int>(closed.size()) - 1)];
                if (pick(0, 2) == 0) redefine(n);
                const WINDOW_DESC &w = tvx_windows[n];
                const int c = pick(0, 80 - tvx_outer_width(w)), r = pick(0, 25 - tvx_outer_height(w));
                before.push_back(screen_cells());
                ASSERT_EQ(Tvx_open(static_cast<int16_t>(n), effect, static_cast<int16_t>(c),
                                   static_cast<int16_t>(r)),
                          TVX_OK)
                    << "step " << step;
                m.open.push_back(n);
            } else if (what < 6 && !m.open.empty()) {
                ASSERT_EQ(Tvx_close(effect), TVX_OK) << "step " << step;
                m.open.pop_back();
                ++closes;
                if (!covered_writes) {
                    ASSERT_EQ(screen_cells(), before.back())
                        << "step " << step << ": the screen from before the window opened";
                }
                before.pop_back();
            } else {
                int n = pick(0, slots - 1);
                if (!covered_writes && (tvx_windows[n].flags & FL_OPEN) && !(tvx_windows[n].flags & FL_TOP))
                    continue;
                const WINDOW_DESC &w = tvx_windows[n];
                std::string text(static_cast<std::size_t>(pick(0, 40)), 'x');
                for (char &ch : text) ch = static_cast<char>(pick(33, 126));
                const int16_t col = pick(0, 4) == 0 ? static_cast<int16_t>(pick(100, 105))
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
            ASSERT_EQ(screen_cells(), compose(m)) << "step " << step;
        }
        EXPECT_GT(closes, steps / 10);
    }
};

TEST_F(RandomStack, EveryCloseGivesTheScreenBack) { run(4000, false); }

TEST_F(RandomStack, WritesIntoCoveredWindowsShowWhenUncovered) { run(4000, true); }

}  // namespace
