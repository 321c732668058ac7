// The selection list with the mouse: a click on an element chooses it, the
// wheel moves the highlight and scrolls as Up and Down, a click outside the
// window is Esc; through Tvx_select and Tvx_ext_sel alike.
#include <functional>

#include "headless_fixture.h"
#include "mouse_events.h"

namespace {

const char *const list[10] = {"uno", "due",   "tre",  "quattro", "cinque",
                              "sei", "sette", "otto", "nove",    "dieci"};
const char *element_of(int16_t i, void *) { return i < 10 ? list[i] : nullptr; }

// Five rows of ten at (10, 13), framed: text cells from (11, 14), as wide as
// "quattro".
constexpr int text_col = 11, first_row = 14, width = 7, hi_attr = 0x79;

int16_t run(bool ext, int16_t initial, int16_t frame = FRAME_SINGLE) {
    if (!ext) return Tvx_select(10, 13, 5, initial, 10, list, frame, 0x14, 0x1F, hi_attr, ISTANT);
    return Tvx_ext_sel(10, 13, 5, initial, element_of, nullptr, frame, 0x14, 0x1F, hi_attr, ISTANT);
}

class SelectMouse : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_option("MOUSE=YES;BEEP_ON_ERROR=YES"), TVX_OK);
    }
};

struct MouseCase {
    const char *what;
    int16_t initial;
    std::function<void()> events;
    int16_t result;
    unsigned long beeps;
};

TEST_F(SelectMouse, ClicksAndWheelGiveTheResultsOfTheKeys) {
    // clang-format off
    const MouseCase cases[] = {
        {"a click on the third row", 0, [] { press_at(text_col + 3, first_row + 2); }, 2, 0},
        {"the row's blank end is the element's", 0, [] { press_at(text_col + width - 1, first_row + 4); }, 4, 0},
        {"wheel down five times scrolls one row, as Down",
         0, [] { for (int i = 0; i < 5; ++i) wheel_down(); press_at(text_col, first_row); }, 1, 0},
        {"the wheel alone moves the highlight", 0, [] { wheel_down(); wheel_down(); tvx_headless_key(13); }, 2, 0},
        {"wheel up at the first beeps, as Up", 0, [] { wheel_up(); tvx_headless_key(13); }, 0, 1},
        {"wheel down at the last beeps", 9, [] { wheel_down(); tvx_headless_key(13); }, 9, 1},
        {"outside the window: Esc", 3, [] { wheel_down(); press_at(5, 5); }, 3, 0},
        {"off the screen: Esc", 3, [] { press_at(-1, -1); }, 3, 0},
        {"the frame, releases, moves, other buttons do nothing",
         4,
         [] {
             click(10, first_row + 1);
             click(text_col + width, first_row);
             tvx_headless_mouse(text_col, first_row, TVX_MOUSE_LEFT | TVX_MOUSE_RELEASE);
             tvx_headless_mouse(text_col, first_row, TVX_MOUSE_LEFT | TVX_MOUSE_MOTION);
             click(text_col, first_row, TVX_MOUSE_RIGHT);
             tvx_headless_key(13);
         },
         4, 0},
        {"scrolled to the end: rows show 5 to 9", 7, [] { press_at(text_col, first_row); }, 5, 0},
    };
    // clang-format on
    paint_background();
    const auto before = screen_cells();
    for (bool ext : {false, true})
        for (const MouseCase &c : cases) {
            const unsigned long tones = tvx_headless_tone_count();
            c.events();
            EXPECT_EQ(run(ext, c.initial), c.result) << ext << ": " << c.what;
            EXPECT_EQ(tvx_headless_keys_left(), 0) << ext << ": " << c.what;
            EXPECT_EQ(tvx_headless_tone_count() - tones, c.beeps) << ext << ": " << c.what;
            EXPECT_EQ(screen_cells(), before) << ext << ": " << c.what << ": the screen given back";
            EXPECT_EQ(Tvx_first_free(), 0) << ext << ": " << c.what << ": the slot released";
        }
}

// Without a frame the window is its text cells alone: the cell left of them
// is outside.
TEST_F(SelectMouse, FramelessWindow) {
    press_at(10, 13);
    EXPECT_EQ(run(false, 0, FRAME_NONE), 0);
    press_at(9, 13);
    EXPECT_EQ(run(false, 2, FRAME_NONE), 2) << "Esc";
    press_at(10 + 3, 13 + 4);
    EXPECT_EQ(run(false, 0, FRAME_NONE), 4);
}

// While the option is off nothing is queued, as a terminal sends nothing.
TEST_F(SelectMouse, NothingWhileTheOptionIsOff) {
    ASSERT_EQ(Tvx_option("MOUSE=NO"), TVX_OK);
    press_at(text_col, first_row + 2);
    EXPECT_EQ(tvx_headless_keys_left(), 0);
    ASSERT_EQ(Tvx_option("mouse=yes"), TVX_OK);
    press_at(text_col, first_row + 2);
    EXPECT_EQ(tvx_headless_keys_left(), 2);
    EXPECT_EQ(run(false, 0), 2);
}

}  // namespace
