// The option string: keys, values, the 80-character limit and items applied
// one by one.
#include <string>

#include "headless_fixture.h"
#include "window/window.h"

namespace {

// Feeds option strings to Tvx_option and compares the resulting settings, gathered into one value,
// with the expected set. The settings live in the globals tvx_screen and tvx_options and carry
// over from call to call, so the table-driven tests reset and restart the toolkit before every
// row. Items are applied from left to right until one is refused, which is why the settings are
// compared after refusals too. Later tests cover the length limit, the effect on a drawn title and
// calls made before start-up.
struct Options {
    // The braces in options_now and in the tables fill these by position, so a new or moved field
    // must be matched there.
    int beep, pad, sep, enable, left, right;
    bool operator==(const Options &) const = default;
};

// The separator passes through uint8_t because a plain char may be signed, and a value above 127
// would then compare as negative.
Options options_now() {
    return {tvx_screen.beep_on_error, tvx_options.pad_field,  static_cast<uint8_t>(tvx_options.decimal_sep),
            tvx_options.enable_char,  tvx_options.left_title, tvx_options.right_title};
}

// Lets a failed comparison print the settings by name.
std::ostream &operator<<(std::ostream &os, const Options &o) {
    return os << "{beep " << o.beep << ", pad " << o.pad << ", sep " << o.sep << ", enable " << o.enable
              << ", left " << o.left << ", right " << o.right << "}";
}

// What a freshly started toolkit holds; the first test asserts this before relying on it.
constexpr Options defaults{0, 0, '.', 7, 17, 16};

// The expected set is complete, so a row also proves that the settings it does not name stayed
// put.
struct OptionCase {
    std::string text;
    int16_t result;
    Options after;  // from the defaults
};

using OptionString = Started;

// Keys ignore case but must match exactly, with no blanks around them, and empty items are
// skipped. A yes/no value is judged by how it begins, so "Yesterday" is yes and "nope" is no. When
// a key repeats, the last value holds.
TEST_F(OptionString, ItemsAndTheirValues) {
    ASSERT_EQ(options_now(), defaults);
    // Numbers keep their low 8 bits: 300 - 256 = 44 is the comma, -212 + 256 = 44, and 65579 -
    // 65536 = 43. Zero is refused, but not at the same width for every key: DECIMAL_SEP=256 and
    // ENABLE_CHAR=512 fail, while the title characters accept 256 and 512 as 0 and
    // RIGHT_TITLE=65536 fails.
    const OptionCase cases[] = {
        {"BEEP_ON_ERROR=YES", TVX_OK, {1, 0, '.', 7, 17, 16}},
        {"beep_on_error=yes", TVX_OK, {1, 0, '.', 7, 17, 16}},
        {"BEEP_ON_ERROR=YES;BEEP_ON_ERROR=NO;", TVX_OK, defaults},
        {"PAD_FIELD=YES;DECIMAL_SEP=44;ENABLE_CHAR=251", TVX_OK, {0, 1, ',', 251, 17, 16}},
        {"Decimal_Sep=59;;Right_Title=62;", TVX_OK, {0, 0, ';', 7, 17, 62}},
        {";;", TVX_OK, defaults},
        {";PAD_FIELD=Yesterday", TVX_OK, {0, 1, '.', 7, 17, 16}},
        {"PAD_FIELD=YES;PAD_FIELD=nope", TVX_OK, defaults},
        // numbers as the C library reads them, low 8 bits
        {"DECIMAL_SEP=300", TVX_OK, {0, 0, ',', 7, 17, 16}},
        {"LEFT_TITLE= \t42", TVX_OK, {0, 0, '.', 7, 42, 16}},
        {"LEFT_TITLE=42abc", TVX_OK, {0, 0, '.', 7, 42, 16}},
        {"LEFT_TITLE=+7", TVX_OK, {0, 0, '.', 7, 7, 16}},
        {"LEFT_TITLE=-212", TVX_OK, {0, 0, '.', 7, 44, 16}},
        {"RIGHT_TITLE=65579", TVX_OK, {0, 0, '.', 7, 17, 43}},
        {"LEFT_TITLE=256;RIGHT_TITLE=512", TVX_OK, {0, 0, '.', 7, 0, 0}},
        // refusals; the items before the refused one stay
        {"", TVX_BAD_ARG, defaults},
        {"BEEP_ON_ERROR=YES;COLOUR=3", TVX_BAD_ARG, {1, 0, '.', 7, 17, 16}},
        {"BEEP_ON_ERROR=YES;PAD_FIELD=MAYBE;ENABLE_CHAR=1", TVX_BAD_ARG, {1, 0, '.', 7, 17, 16}},
        {"PAD_FIELD = YES", TVX_BAD_ARG, defaults},
        {"PAD_FIELD=YES ", TVX_OK, {0, 1, '.', 7, 17, 16}},
        {"PAD_FIELD:YES", TVX_BAD_ARG, defaults},
        {"PAD_FIELD", TVX_BAD_ARG, defaults},
        {"PAD_FIELD=", TVX_BAD_ARG, defaults},
        {"PAD_FIELDS=YES", TVX_BAD_ARG, defaults},
        {" PAD_FIELD=YES", TVX_BAD_ARG, defaults},
        {"DECIMAL_SEP=,", TVX_BAD_ARG, defaults},
        {"DECIMAL_SEP=0", TVX_BAD_ARG, defaults},
        {"DECIMAL_SEP=256", TVX_BAD_ARG, defaults},
        {"ENABLE_CHAR=512", TVX_BAD_ARG, defaults},
        {"RIGHT_TITLE=65536", TVX_BAD_ARG, defaults},
        {"LEFT_TITLE=-", TVX_BAD_ARG, defaults},
    };
    for (const auto &c : cases) {
        // Without the reset a setting from one row would leak into the next. It also stops the
        // toolkit, hence the new Tvx_init before the option call.
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        EXPECT_EQ(Tvx_option(c.text.c_str()), c.result) << '"' << c.text << '"';
        EXPECT_EQ(options_now(), c.after) << '"' << c.text << '"';
    }
}

// Where a terminal larger than the screen shows it: 0 centred, 1 in the
// top-left corner. A word it does not know is refused like any bad item.
TEST_F(OptionString, ScreenPlaceCentreOrCorner) {
    // The place is the one expected after the call, whether it succeeded or not.
    struct place_case {
        const char *text;
        int16_t result;
        int place;
    };
    // CORNER followed by TOP still ends at 1, because the first item was applied before the second
    // was refused. Neither the stored number nor YES is accepted in place of the words.
    const place_case cases[] = {
        {"SCREEN_PLACE=CORNER", TVX_OK, 1},
        {"screen_place=corner", TVX_OK, 1},
        {"Screen_Place=Center", TVX_OK, 0},
        {"SCREEN_PLACE=CORNER;SCREEN_PLACE=CENTER", TVX_OK, 0},
        {"BEEP_ON_ERROR=YES;SCREEN_PLACE=CORNER", TVX_OK, 1},
        {"SCREEN_PLACE=MIDDLE", TVX_BAD_ARG, 0},
        {"SCREEN_PLACE=CORNER;SCREEN_PLACE=TOP", TVX_BAD_ARG, 1},
        {"SCREEN_PLACE=", TVX_BAD_ARG, 0},
        {"SCREEN_PLACE=1", TVX_BAD_ARG, 0},
        {"SCREEN_PLACE=YES", TVX_BAD_ARG, 0},
    };
    for (const place_case &c : cases) {
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        ASSERT_EQ(tvx_screen.screen_place, 0);
        EXPECT_EQ(Tvx_option(c.text), c.result) << '"' << c.text << '"';
        EXPECT_EQ(tvx_screen.screen_place, c.place) << '"' << c.text << '"';
    }
}

TEST_F(OptionString, OnlyTheFirstEightyCharactersAreRead) {
    // "PAD_FIELD=YES" has 13 characters, so 67 semicolons make exactly 80 and a 68th pushes out
    // the S. "LEFT_TITLE=" has 11: after 68 semicolons one digit still fits, after 69 none does.
    // With 80 semicolons the item is never seen and the call succeeds.
    const OptionCase cases[] = {
        {std::string(67, ';') + "PAD_FIELD=YES", TVX_OK, {0, 1, '.', 7, 17, 16}},   // 80 exactly
        {std::string(68, ';') + "PAD_FIELD=YES", TVX_BAD_ARG, defaults},            // "PAD_FIELD=YE"
        {std::string(68, ';') + "LEFT_TITLE=1234", TVX_OK, {0, 0, '.', 7, 1, 16}},  // "LEFT_TITLE=1"
        {std::string(69, ';') + "LEFT_TITLE=1234", TVX_BAD_ARG, defaults},          // "LEFT_TITLE="
        {std::string(80, ';') + "PAD_FIELD=YES", TVX_OK, defaults},
    };
    for (const auto &c : cases) {
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        EXPECT_EQ(Tvx_option(c.text.c_str()), c.result) << c.text.size() << " characters";
        EXPECT_EQ(options_now(), c.after) << c.text.size() << " characters";
    }
}

TEST_F(OptionString, ANewTitleCharacterShowsOnTheNextTitle) {
    ASSERT_EQ(Tvx_option("LEFT_TITLE=91;RIGHT_TITLE=93"), TVX_OK);
    ASSERT_EQ(Tvx_define(0, 10, 1, FRAME_SINGLE, 7, 7, 7, 10, 1, "ab"), TVX_OK);
    // The window is never opened; it is made current, given its frame glyphs and redrawn by hand.
    tvx_set_current(0);
    tvx_set_glyphs(FRAME_SINGLE);
    tvx_redraw();
    // Codes 91 and 93 are the square brackets. The 10 inner cells hold "[ ab ]" with two line
    // glyphs on either side, and the corners make 12.
    EXPECT_EQ(text_at(0, 0, 12), "\xDA\xC4\xC4[ ab ]\xC4\xC4\xBF");
}

using NotStarted = Headless;

// Even a well-formed string is refused before start-up and must leave the setting alone; a null
// one is refused after it as well.
TEST_F(NotStarted, OptionsAreRefusedBeforeStartUp) {
    EXPECT_EQ(Tvx_option("BEEP_ON_ERROR=YES"), TVX_BAD_ARG);
    EXPECT_EQ(tvx_screen.beep_on_error, 0);
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    EXPECT_EQ(Tvx_option(nullptr), TVX_BAD_ARG);
}

}  // namespace
