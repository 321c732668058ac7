// tvxloop run headless: its start-up, one cycle step by step, six cycles
// slowing down, and a key that ends the run after the cycle in progress.
// The loop never reads a key: a read would find the queue empty and abort.
#include <algorithm>
#include <string>

#include "loop.h"
#include "person.h"
#include "window/window.h"

namespace {

const std::string sample = "Prova di scrittura  ";

// The text cells of a window, read from its buffer.
std::string buffer_text(int n, int x, int y, int len) {
    const WINDOW_DESC &w = tvx_wm.slots[n];
    std::string out;
    for (int i = 0; i < len; ++i) out += static_cast<char>(w.buffer[y * w.vwidth + x + i] & 0xFF);
    return out;
}
int buffer_attr(int n, int x, int y) {
    const WINDOW_DESC &w = tvx_wm.slots[n];
    return w.buffer[y * w.vwidth + x] >> 8;
}

// The only place where text stands in attr, or (-1, -1).
Place find_text(const Screen &s, const std::string &text, int attr) {
    Place found{-1, -1};
    for (int row = 0; row < 25; ++row) {
        const std::string line = text_of(s, 0, row, 80);
        for (auto col = line.find(text); col != std::string::npos; col = line.find(text, col + 1))
            if (shows(s, static_cast<int>(col), row, text, attr)) {
                if (found.col >= 0) return {-1, -1};
                found = {static_cast<int>(col), row};
            }
    }
    return found;
}

// The places a window showed, film frame after film frame: not-found frames
// left out, repeats of one place counted once.
template <typename Locate>
std::vector<Place> track(const std::vector<Screen> &frames, Locate locate) {
    std::vector<Place> out;
    for (const Screen &f : frames) {
        const Place p = locate(f);
        if (p.col >= 0 && (out.empty() || !(out.back() == p))) out.push_back(p);
    }
    return out;
}

bool in_order(const std::vector<Place> &wanted, const std::vector<Place> &seen) {
    auto at = seen.begin();
    for (const Place &p : wanted) {
        at = std::find(at, seen.end(), p);
        if (at == seen.end()) return false;
        ++at;
    }
    return true;
}

void add_steps(std::vector<Place> &path, int dcol, int drow, int count) {
    for (int i = 0; i < count; ++i) path.push_back({path.back().col + dcol, path.back().row + drow});
}

// While window 0 stands shrunk to 10 x 10 at (5, 5): the only view whose
// buffer cells fill its text area, or (-1, -1). The two fields on rows 8 and
// 12 tell apart the views along a diagonal, which the rotated rows make alike.
Place shrunk_view(const Screen &f) {
    if (!(the_cell(f, 201, 66) == Place{5, 5})) return {-1, -1};
    const WINDOW_DESC &w = tvx_wm.slots[0];
    auto shows_view = [&](int vc, int vr) {
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                if (f[(6 + i) * 80 + 6 + j] != w.buffer[(vr + i) * w.vwidth + vc + j]) return false;
        return true;
    };
    Place found{-1, -1};
    for (int vr = 0; vr <= 10; ++vr)
        for (int vc = 0; vc <= 10; ++vc)
            if (shows_view(vc, vr)) {
                if (found.col >= 0) return {-1, -1};
                found = {vc, vr};
            }
    return found;
}

class Loop : public Headless {
protected:
    std::string printed;
    void start() {
        testing::internal::CaptureStdout();
        ASSERT_EQ(loop_start(), 0);
        printed = testing::internal::GetCapturedStdout();
    }
    // Runs the whole program; its standard output is kept out of the log.
    int run_main() {
        testing::internal::CaptureStdout();
        const int status = loop_main();
        printed = testing::internal::GetCapturedStdout();
        return status;
    }
    // The effect pauses of one cycle, counted in a run of its own.
    unsigned long pauses_per_cycle() {
        tvx_headless_reset();
        start();
        const unsigned long before = tvx_headless_pause_count();
        loop_cycle(1);
        const unsigned long pauses = tvx_headless_pause_count() - before;
        tvx_headless_reset();
        return pauses;
    }
};

TEST_F(Loop, StartsOnTheBackgroundWithToneLinesBannerAndThreeWindows) {
    start();
    EXPECT_EQ(printed, "Questo testo e' sul video di sfondo\ngestito dal DOS: " + sample + "\n\n");
    unsigned freq = 0, dur = 0;
    tvx_headless_last_tone(&freq, &dur);
    EXPECT_EQ(tvx_headless_tone_count(), 1u);
    EXPECT_EQ(freq, 1200u);
    EXPECT_EQ(dur, 120u);
    EXPECT_NE(row_text(13).find(" version 1.31"), std::string::npos) << row_text(13);
    EXPECT_EQ(row_text(15).rfind("last update: ", 0), 0u) << row_text(15);
    EXPECT_EQ(tvx_wm.open_count, 0);

    struct window {
        int width, height, frame_attr, text_attr;
        uint16_t flags;
        const char *title;
    };
    const window windows[] = {
        {20, 20, 66, 23, FL_DEFINED | FL_FRAMED | FL_DOUBLE | FL_TITLE, "Esempio"},
        {50, 5, 33, 113, FL_DEFINED | FL_FRAMED, ""},
        {22, 3, 66, 113, FL_DEFINED, ""},
    };
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const WINDOW_DESC &d = tvx_wm.slots[n];
        EXPECT_EQ(d.width, windows[n].width);
        EXPECT_EQ(d.height, windows[n].height);
        EXPECT_EQ(d.vwidth, windows[n].width);
        EXPECT_EQ(d.vheight, windows[n].height);
        EXPECT_EQ(d.frame_attr, windows[n].frame_attr);
        EXPECT_EQ(d.flags, windows[n].flags);
        EXPECT_STREQ(d.title, windows[n].title);
        EXPECT_EQ(buffer_attr(n, 0, windows[n].height - 1), windows[n].text_attr);
    }
    const char *panel[] = {" Tavolux:  Tavolux System ", "             Versione  1.31                  "};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(buffer_text(1, 2, i + 1, static_cast<int>(std::string(panel[i]).size())), panel[i]);
        EXPECT_EQ(buffer_attr(1, 2, i + 1), 156);
    }
    EXPECT_NE(buffer_text(1, 2, 3, 45), std::string(45, ' ')) << "the notice line";
    EXPECT_EQ(buffer_attr(1, 2, 3), 156);
    const char *note[] = {"Un tasto qualunque per", "terminare alla fine", "del ciclo"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buffer_text(2, 0, i, static_cast<int>(std::string(note[i]).size())), note[i]);
        EXPECT_EQ(buffer_attr(2, 0, i), 113);
    }
}

TEST_F(Loop, OneCycleRunsItsStepsAndLeavesTheBackgroundIntact) {
    start();
    const Screen background = screen_cells();
    PauseFilm film;
    film.start();
    loop_cycle(1);

    const Screen after = screen_cells();
    EXPECT_EQ(region(after, 0, 0, 80, 24), region(background, 0, 0, 80, 24));
    EXPECT_TRUE(shows(after, 0, 24, " Dimostrativo in esecuzione", 156));
    for (unsigned ms : film.ms) EXPECT_EQ(ms, 13u) << "the first cycle runs at VERYFAST";
    EXPECT_EQ(tvx_wm.open_count, 0);
    const WINDOW_DESC &w0 = tvx_wm.slots[0];
    EXPECT_EQ(Place(w0.col, w0.row), Place(0, 0));
    EXPECT_EQ(Place(w0.width, w0.height), Place(20, 20));
    EXPECT_EQ(Place(w0.view_col, w0.view_row), Place(0, 0));

    // The panel opens at (10, 3); the note window goes up, left, down and
    // right along a rectangle back to (30, 11), one cell a step.
    EXPECT_TRUE(std::any_of(film.frames.begin(), film.frames.end(), [](const Screen &f) {
        return the_cell(f, 218, 33) == Place{10, 3} && the_cell(f, 217, 33) == Place{61, 9};
    }));
    std::vector<Place> note{{30, 11}};
    add_steps(note, 0, -1, 8);
    add_steps(note, -1, 0, 20);
    add_steps(note, 0, 1, 8);
    add_steps(note, 1, 0, 20);
    EXPECT_EQ(track(film.frames, [](const Screen &f) { return find_text(f, "Un tasto qualunque per", 113); }),
              note);

    // Window 0's corner: shrunk on the left and the top and on all sides,
    // moved to (20, 3) and back, then right and down by relative moves.
    const std::vector<Place> corner_stops{{0, 0},  {5, 0}, {0, 0},  {0, 5}, {0, 0}, {5, 5}, {0, 0},
                                          {20, 3}, {0, 0}, {20, 0}, {0, 0}, {0, 3}, {0, 0}};
    EXPECT_TRUE(
        in_order(corner_stops, track(film.frames, [](const Screen &f) { return the_cell(f, 201, 66); })));

    // Shrunk to 10 x 10, its view goes round a square one cell a step:
    // up to (5, 0), right to (10, 0), down to (10, 5), left back to (5, 5).
    std::vector<Place> view{{5, 5}};
    add_steps(view, 0, -1, 5);
    add_steps(view, 1, 0, 5);
    add_steps(view, 0, 1, 5);
    add_steps(view, -1, 0, 5);
    EXPECT_EQ(track(film.frames, shrunk_view), view);

    // Its text: the sample rotated right k times on row k, and the two
    // fields shown over rows 8 and 12.
    EXPECT_EQ(buffer_text(0, 0, 0, 20), sample);
    EXPECT_EQ(buffer_text(0, 0, 1, 20), " Prova di scrittura ");
    EXPECT_EQ(buffer_text(0, 0, 3, 20), "a  Prova di scrittur");
    for (int k = 0; k < 20; ++k) {
        std::string rotated = sample.substr(20 - k) + sample.substr(0, 20 - k);
        int attr = 23;
        if (k == 8 || k == 12) {
            rotated.replace(5, 10, k == 8 ? "Input     " : "Secondo   ");
            EXPECT_EQ(buffer_attr(0, 5, k), 241);
            EXPECT_EQ(buffer_attr(0, 14, k), 241);
            attr = buffer_attr(0, 4, k);
        }
        EXPECT_EQ(buffer_text(0, 0, k, 20), rotated) << "row " << k;
        EXPECT_EQ(attr, 23) << "row " << k;
    }
}

// Six cycles of the same pauses: two at 13 ms, two at 55 ms, two at 110 ms.
TEST_F(Loop, WithoutAKeySixCyclesRunSlowingDown) {
    const unsigned long per_cycle = pauses_per_cycle();
    ASSERT_GT(per_cycle, 0u);
    std::vector<unsigned> pauses;
    tvx_headless_on_pause(
        [](unsigned ms, void *ctx) { static_cast<std::vector<unsigned> *>(ctx)->push_back(ms); }, &pauses);
    EXPECT_EQ(run_main(), 0);

    ASSERT_EQ(pauses.size(), 6 * per_cycle);
    const unsigned speeds[] = {13, 55, 110};
    for (std::size_t i = 0; i < pauses.size(); ++i)
        if (pauses[i] != speeds[i / (2 * per_cycle)]) {
            ADD_FAILURE() << "pause " << i << " of cycle " << i / per_cycle + 1 << " lasts " << pauses[i]
                          << " ms";
            break;
        }
    EXPECT_EQ(tvx_headless_tone_count(), 2u);
    EXPECT_TRUE(blank_rows(screen_cells(), 0, 24));
}

// The panel's time on the screen, as a person watching the loop sees it:
// from the step that shows both its right corners to the first that does not,
// counted in the milliseconds of the pauses between. Two cycles at VERYFAST,
// then one at FAST, which a key pressed while its panel shows makes the last;
// the panel stays four times as long.
struct PanelWatch {
    std::vector<unsigned long> shown_ms;  // one entry per time the panel came up
    bool showing = false;
    static constexpr std::size_t last = 3;  // the key comes as the panel comes up this time

    static bool panel_shown() { return ch_at(61, 3) == 0xBF && ch_at(61, 9) == 0xD9; }  // ┐ and ┘
    static void step(unsigned ms, void *ctx) {
        auto &w = *static_cast<PanelWatch *>(ctx);
        const bool now = panel_shown();
        if (now && !w.showing) {
            w.shown_ms.push_back(0);
            if (w.shown_ms.size() == last) tvx_headless_key('x');
        }
        w.showing = now;
        if (now) w.shown_ms.back() += ms;
    }
};

TEST_F(Loop, TwoCyclesAtVeryFastThenOneAtFastWhichAKeyEnds) {
    const unsigned long per_cycle = pauses_per_cycle();
    PanelWatch watch;
    tvx_headless_on_pause(&PanelWatch::step, &watch);
    EXPECT_EQ(run_main(), 0);

    ASSERT_EQ(watch.shown_ms.size(), PanelWatch::last)
        << "the panel comes up once a cycle, and no fourth cycle begins";
    EXPECT_EQ(tvx_headless_pause_count(), 3 * per_cycle);
    EXPECT_EQ(tvx_headless_keys_left(), 1);
    const auto &shown = watch.shown_ms;
    ASSERT_GT(shown[0], 0u);
    EXPECT_NEAR(static_cast<double>(shown[1]) / shown[0], 1.0, 0.3) << shown[0] << " ms, then " << shown[1];
    const double slower = static_cast<double>(shown[2]) / shown[0];
    EXPECT_GT(slower, 3.0) << "FAST pauses 55 ms a step, VERYFAST 13 ms";
    EXPECT_LT(slower, 5.5);
}

// A key ends the run after the cycle in progress, and stays unread.
TEST_F(Loop, AKeyEndsTheRunAfterTheCycleInProgress) {
    const unsigned long per_cycle = pauses_per_cycle();
    struct case_ {
        unsigned long pause;  // the key comes after this pause (0: before the start)
        unsigned long cycles;
    };
    const case_ cases[] = {
        {0, 1}, {1, 1}, {per_cycle, 1}, {2 * per_cycle + per_cycle / 2, 3}, {6 * per_cycle, 6},
    };
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.pause);
        tvx_headless_reset();
        static unsigned long key_at;
        key_at = c.pause;
        if (c.pause == 0) tvx_headless_key('k');
        tvx_headless_on_pause(
            [](unsigned, void *) {
                if (tvx_headless_pause_count() == key_at) tvx_headless_key('k');
            },
            nullptr);
        EXPECT_EQ(run_main(), 0);
        EXPECT_EQ(tvx_headless_pause_count(), c.cycles * per_cycle);
        EXPECT_EQ(tvx_headless_keys_left(), 1) << "the key is left unread";
        EXPECT_EQ(tvx_headless_tone_count(), 2u);
    }
}

}  // namespace
