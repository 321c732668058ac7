// tvxloop in a real terminal: its start-up on the background screen and a key
// that ends it after the cycle in progress. The headless tests follow its
// cycles slowing down; the speeds' ratio in real time is a test of the
// screen's.
#include <sys/wait.h>

#include <chrono>

#include "demo_driver.h"
#include "preload.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t) {
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

class LoopTerminal : public DemoDriver {
protected:
    // The cycle's length is not asked here, only that the key ends the run
    // when the cycle does: the loop runs on a quick clock.
    void SetUp() override { ASSERT_TRUE(term.start(TVXLOOP_PATH, {}, preloading(TVX_QUICK_CLOCK))); }

    // The panel of the cycle, opened at (10, 3) with 50 x 5 inside: its right
    // corners are never covered by the other two windows, so they show from
    // the end of its opening to the start of its closing.
    bool panel_shown() const { return glyph_at(term, 61, 3, U'┐') && glyph_at(term, 61, 9, U'┘'); }

    bool background_intact() const {
        return text_at(term, 0, 0, 36) == "Questo testo e' sul video di sfondo " &&
               text_at(term, 0, 1, 37) == "gestito dal DOS: Prova di scrittura  " &&
               term.row_text(13).find(" version 1.31") != std::string::npos &&
               text_at(term, 0, 14, 20) != std::string(20, ' ') &&
               text_at(term, 0, 15, 13) == "last update: " &&
               shows(term, 0, 24, " Dimostrativo in esecuzione", 0x9C);
    }
};

TEST_F(LoopTerminal, StartsOnTheBackgroundAndAKeyEndsItAfterTheFirstCycle) {
    ASSERT_TRUE(term.wait_until([&] { return panel_shown() && background_intact(); }, 10000))
        << "the two printed lines on rows 0 and 1, the banner on rows 13 to 15, the message and "
           "the first cycle's panel";
    const auto pressed = clock_type::now();
    press_char('x');

    ASSERT_TRUE(term.wait_until([&] { return !panel_shown(); }, 20000)) << "the cycle never ended";
    const double cycle_end = seconds_since(pressed);
    EXPECT_TRUE(background_intact()) << "the cycle ends with the background as it was";

    const auto status = term.wait_exit(5000);
    ASSERT_TRUE(status.has_value()) << "a second cycle began";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_LT(seconds_since(pressed) - cycle_end, 2.0) << "it ends as soon as the cycle does";
    EXPECT_FALSE(term.alt_screen());
    EXPECT_TRUE(term.cursor_visible());
}

}  // namespace
