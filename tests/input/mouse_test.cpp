// The field editor with the mouse: a press of the left button on the field
// puts the cursor there, no further than the value goes and past a
// template's separator; anywhere else, and any other event, nothing.
#include <string>

#include "headless_fixture.h"
#include "mouse_events.h"

namespace {

// A window of 30 x 5 at (10, 5), framed: virtual (2, 1) is screen (13, 7).
constexpr int field_col = 13, field_row = 7;

class InputMouse : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_option("MOUSE=YES"), TVX_OK);
        ASSERT_EQ(Tvx_define(0, 30, 5, FRAME_SINGLE, 7, 7, 7, 30, 5, "fields"), TVX_OK);
        ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
    }
};

struct MouseCase {
    const char *what;
    int16_t type, len;
    const char *initial;
    int col, row, buttons;  // Home, the event, then 'X' (a '9' in a date) and Enter
    const char *result;
};

TEST_F(InputMouse, APressPlacesTheCursor) {
    const MouseCase cases[] = {
        {"on the third cell", IT_ALFANUM, 10, "abcdef", field_col + 2, field_row, TVX_MOUSE_LEFT, "abXdef"},
        {"past the value: at its end", IT_ALFANUM, 10, "abcdef", field_col + 8, field_row, TVX_MOUSE_LEFT,
         "abcdefX"},
        {"a full field: the last cell", IT_ALFANUM, 4, "abcd", field_col + 3, field_row, TVX_MOUSE_LEFT,
         "abcX"},
        {"the cell after the field: ignored", IT_ALFANUM, 4, "abcd", field_col + 4, field_row, TVX_MOUSE_LEFT,
         "Xbcd"},
        {"the cell before: ignored", IT_ALFANUM, 10, "abc", field_col - 1, field_row, TVX_MOUSE_LEFT, "Xbc"},
        {"another row: ignored", IT_ALFANUM, 10, "abc", field_col + 2, field_row + 1, TVX_MOUSE_LEFT, "Xbc"},
        {"off the screen: ignored", IT_ALFANUM, 10, "abc", -1, -1, TVX_MOUSE_LEFT, "Xbc"},
        {"a release does nothing", IT_ALFANUM, 10, "abc", field_col + 2, field_row,
         TVX_MOUSE_LEFT | TVX_MOUSE_RELEASE, "Xbc"},
        {"a move does nothing", IT_ALFANUM, 10, "abc", field_col + 2, field_row,
         TVX_MOUSE_LEFT | TVX_MOUSE_MOTION, "Xbc"},
        {"the right button does nothing", IT_ALFANUM, 10, "abc", field_col + 2, field_row, TVX_MOUSE_RIGHT,
         "Xbc"},
        {"the wheel does nothing", IT_ALFANUM, 10, "abc", field_col + 2, field_row, TVX_MOUSE_WHEEL_DOWN,
         "Xbc"},
        {"a date's separator: the cell after it", IT_DATE, 8, "12/05/89", field_col + 5, field_row,
         TVX_MOUSE_LEFT, "12/05/99"},
    };
    for (const MouseCase &c : cases) {
        tvx_headless_key(TVX_KEY_PREFIX_GREY);
        tvx_headless_key(TVX_KEY_HOME);
        tvx_headless_mouse(c.col, c.row, c.buttons);
        tvx_headless_key(c.type == IT_DATE ? '9' : 'X');
        tvx_headless_key(13);
        char result[16] = {};
        EXPECT_EQ(Tvx_input(c.type, 2, 1, c.len, c.initial, result), 0) << c.what;
        EXPECT_STREQ(result, c.result) << c.what;
        EXPECT_EQ(tvx_headless_keys_left(), 0) << c.what;
    }
}

// The editing keys work on from where the click put the cursor.
TEST_F(InputMouse, KeysGoOnFromTheClick) {
    click(field_col + 1, field_row);
    tvx_headless_key(0xE0);
    tvx_headless_key(TVX_KEY_DEL);
    tvx_headless_key(13);
    char result[16] = {};
    EXPECT_EQ(Tvx_input(IT_ALFANUM, 2, 1, 10, "abcd", result), 0);
    EXPECT_STREQ(result, "acd");
}

}  // namespace
