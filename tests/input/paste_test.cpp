// A paste is text, never keys: a field types its printable characters and
// drops the control characters, and nothing in it ends the field; the list
// and the menus drop it whole; a program reading keys itself sees where it
// begins and ends.
#include <cstring>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "small_menu.h"

namespace {

// Window 0, framed at (10, 5); the fields go to its virtual (0, 1).
class Paste : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_define(0, 30, 3, FRAME_SINGLE, 7, 7, 7, 30, 3, "paste"), TVX_OK);
        ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
        ASSERT_EQ(Tvx_option("BEEP_ON_ERROR=YES"), TVX_OK);
    }
};

struct FieldCase {
    const char *what;
    int16_t type, len;
    int16_t exit_keys;
    const char *typed_before;
    const char *pasted;
    const char *stored;
    unsigned long beeps;  // a paste beeps once for all its refused characters
};

TEST_F(Paste, AFieldTypesThePrintableCharactersAndNothingInThePasteEndsIt) {
    const FieldCase cases[] = {
        {"line breaks, a tab, an Esc sequence", IT_ALFANUM, 10, EXIT_ENTER, "", "a\rb\tc\x1b[Ad", "abc[Ad", 0},
        {"an Esc where Esc ends the field", IT_ALFANUM, 10, EXIT_ALL, "", "x\x1by\r\n", "xy", 0},
        {"after typed characters", IT_ALFANUM, 10, EXIT_ENTER, "12", "34", "1234", 0},
        {"the type's rules: refused ones beep once", IT_INTEGER, 6, EXIT_ENTER, "", "12a3\n4b", "1234", 1},
        {"the type's rules: upper case", IT_ALFABUPP, 10, EXIT_ENTER, "", "ab c\r", "AB C", 0},
        {"a template's separators", IT_DATE, 8, EXIT_ENTER, "", "120589", "12/05/89", 0},
        {"longer than the field: as typed", IT_ALFANUM, 3, EXIT_ENTER, "", "abcdef", "abf", 0},
        {"characters above 126 are refused", IT_ALFANUM, 10, EXIT_ENTER, "", "a\x82z", "az", 1},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Tvx_input_setup(' ', 0x70, 0x1E, c.exit_keys), TVX_OK);
        const unsigned long tones = tvx_headless_tone_count();
        tvx_headless_keys(c.typed_before);
        tvx_headless_paste(c.pasted);
        tvx_headless_keys("\r");
        char out[16];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(Tvx_input(c.type, 0, 1, c.len, "", out), 0);
        EXPECT_STREQ(out, c.stored);
        EXPECT_EQ(tvx_headless_keys_left(), 0) << "the field ended before the Enter typed after the paste";
        EXPECT_EQ(tvx_headless_tone_count() - tones, c.beeps);
    }
}

// The list and the menus act on keys only: a paste that would choose
// something as keys is dropped, and the Esc typed after it cancels.
const char *const list[] = {"alpha", "beta", "gamma"};
TEST_F(Paste, TheListAndTheMenusDropAPasteWhole) {
    tvx_headless_paste("g\r");
    tvx_headless_keys("\x1b");
    EXPECT_EQ(Tvx_select(40, 10, 3, 1, 3, list, FRAME_SINGLE, 7, 7, 0x70, ISTANT), 1) << "Esc: the first index";

    show_small_menu();
    tvx_headless_paste("\x1b");  // at the bar an Esc would end the call
    tvx_headless_key(TVX_KEY_PREFIX);
    tvx_headless_key(TVX_KEY_ALT_F);
    tvx_headless_paste("q\r");  // in the submenu: Quit, chosen
    tvx_headless_keys("\x1b");
    EXPECT_EQ(Tvx_menu_run(0, 0), 0);
    EXPECT_EQ(tvx_headless_keys_left(), 0);
}

TEST_F(Paste, AProgramReadingKeysSeesThePastesBounds) {
    tvx_headless_paste("a\r");
    const int expected[] = {TVX_KEY_PREFIX, TVX_KEY_PASTE_START, 'a', '\r', TVX_KEY_PREFIX, TVX_KEY_PASTE_END};
    for (const int code : expected) EXPECT_EQ(Tvx_getch(), code);

    // A paste whose start the program read (a prompt waiting for any key)
    // is still dropped by the dialogue that reads the rest of it.
    tvx_headless_paste("b\r");
    ASSERT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
    ASSERT_EQ(Tvx_getch(), TVX_KEY_PASTE_START);
    tvx_headless_keys("\x1b");
    EXPECT_EQ(Tvx_select(40, 10, 3, 0, 3, list, FRAME_SINGLE, 7, 7, 0x70, ISTANT), 0);
}

}  // namespace
