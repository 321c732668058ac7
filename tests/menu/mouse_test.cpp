// The menu dialogue with the mouse, on the tour's menu: a title opens its
// submenu, an item is chosen as by moving there and RETURN, a click outside
// is ESC, the wheel moves the highlight; with the results of the keys.
#include <functional>

#include "mouse_events.h"
#include "tour_menu.h"

namespace {

// Row 0 of the tour's bar: "  Generali  Window  Input  Menu  Varie".
constexpr int generali_col = 5, window_col = 14, input_col = 21, row_bar = 0;
// The Window submenu's items start on row 2 at column 12.
constexpr int item_col = 14, first_item_row = 2;

class MenuMouse : public TourMenu {
protected:
    void SetUp() override {
        TourMenu::SetUp();
        ASSERT_EQ(Tvx_option("MOUSE=YES;BEEP_ON_ERROR=YES"), TVX_OK);
        show();
        // Once open and closed, the message line is in the descriptions'
        // attribute, as after every choice.
        press({0, 17, k_esc});
        ASSERT_EQ(Tvx_menu_run(0, 1), 0);
    }
};

std::function<void()> on_starve_check;

struct MouseCase {
    const char *what;
    std::function<void()> events;
    int16_t result;
    unsigned long beeps = 0;
};

TEST_F(MenuMouse, ClicksAndWheelGiveTheResultsOfTheKeys) {
    // clang-format off
    const MouseCase cases[] = {
        {"a title opens its submenu, as ALT+W", [] { click(window_col, row_bar); press({k_return}); }, 512},
        {"the blank before a title is the title's",
         [] { click(window_col - 3, row_bar); press({k_return}); }, 512},
        {"an item is chosen", [] { click(window_col, row_bar); press_at(item_col, first_item_row + 2); }, 514},
        {"the last item", [] { click(window_col, row_bar); press_at(item_col + 4, first_item_row + 6); }, 518},
        {"another title goes there, as Left and Right",
         [] { click(window_col, row_bar); click(input_col, row_bar); press({k_return}); }, 768},
        {"the open title again keeps it open",
         [] { click(window_col, row_bar); click(window_col, row_bar); press({k_return}); }, 512},
        {"outside the bar and the submenu: ESC",
         [] { click(window_col, row_bar); press_at(60, 20); }, 0},
        {"off the screen: ESC", [] { click(window_col, row_bar); press_at(-1, -1); }, 0},
        {"the submenu's frame and the bar's empty end do nothing",
         [] { click(window_col, row_bar); click(10, 4); click(75, row_bar); press({k_return}); }, 512},
        {"the bar's line under the titles does nothing",
         [] { click(window_col, row_bar); click(40, 1); press({k_return}); }, 512},
        {"wheel down twice", [] { click(window_col, row_bar); wheel_down(); wheel_down(); press({k_return}); }, 514},
        {"wheel up from the first: the last, as Up",
         [] { click(window_col, row_bar); wheel_up(); press({k_return}); }, 518},
        {"right and middle buttons, moves do nothing",
         [] {
             click(window_col, row_bar);
             click(item_col, first_item_row + 3, TVX_MOUSE_RIGHT);
             click(item_col, first_item_row + 3, TVX_MOUSE_MIDDLE);
             tvx_headless_mouse(item_col, first_item_row + 3, TVX_MOUSE_LEFT | TVX_MOUSE_MOTION);
             press({k_return});
         },
         512},
        {"at the bar: clicks beside the titles and the wheel are ignored",
         [] { click(60, 20); click(75, row_bar); wheel_down(); click(generali_col, row_bar); press({k_return}); },
         256},
        {"keys and clicks in order",
         [] { press({0, 17}); down(); press_at(item_col, first_item_row + 5); }, 517},
    };
    // clang-format on
    for (const MouseCase &c : cases) {
        const auto before = screen_cells();
        const unsigned long tones = tvx_headless_tone_count();
        c.events();
        EXPECT_EQ(Tvx_menu_run(0, 1), c.result) << c.what;
        EXPECT_EQ(tvx_headless_keys_left(), 0) << c.what;
        while (tvx_headless_keys_left()) Tvx_getch();
        EXPECT_EQ(tvx_headless_tone_count() - tones, c.beeps) << c.what;
        EXPECT_EQ(screen_cells(), before) << c.what << ": the bar alone, as it was";
        EXPECT_EQ(menus.table[0].open_submenu, menu_none) << c.what;
    }
}

TEST_F(MenuMouse, ADisabledItemBeepsAsReturnOnItDoes) {
    ASSERT_EQ(Tvx_menu_enable(0, 1, 2, 0), TVX_OK);
    click(window_col, row_bar);
    press_at(item_col, first_item_row + 2);
    on_starve_check = [] {
        EXPECT_EQ(menus.table[0].open_submenu, 1) << "still open";
        EXPECT_EQ(menus.table[0].high_item, 2) << "highlighted where clicked";
        EXPECT_EQ(attr_at(item_col, first_item_row + 2), tour::item_high);
        EXPECT_EQ(tvx_headless_tone_count(), 1u);
        press({k_esc});
    };
    tvx_headless_on_starve([] { on_starve_check(); });
    EXPECT_EQ(Tvx_menu_run(0, 1), 0);
}

// A program that reads the event at the bar itself hands it on as the
// initial key; the event read last is still the one Tvx_mouse tells.
TEST_F(MenuMouse, AnEventReadByTheProgramIsTheInitialKey) {
    click(input_col, row_bar);
    ASSERT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
    ASSERT_EQ(Tvx_getch(), TVX_KEY_MOUSE);
    press({k_return});
    EXPECT_EQ(Tvx_menu_run(TVX_KEY_MOUSE, 1), 768);
    EXPECT_EQ(tvx_headless_keys_left(), 0) << "the release read, and ignored, in the submenu";
}

}  // namespace
