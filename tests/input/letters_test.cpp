// Fields with the letters of code page 437 (TEXT=UTF8 or FIELD_LETTERS=PC):
// what each type takes above 127 and what upper-casing makes of it; values
// handed back in UTF-8 within the caller's buffer.
#include <cstring>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "input/input.h"
#include "screen/text.h"

namespace {

// à è é ä ñ ç æ ü ö å ß É ÿ, then £ ─ α ƒ and 255 (shown as a blank).
const std::vector<int> probes = {0x85, 0x8A, 0x82, 0x84, 0xA4, 0x87, 0x91, 0x81, 0x94,
                                 0x86, 0xE1, 0x90, 0x98, 0x9C, 0xC4, 0xE0, 0x9F, 0xFF};
constexpr int no = -1;
// What the upper-casing types make of the letters among the probes: ä Ä, é É,
// ñ Ñ, ç Ç, æ Æ, ü Ü, ö Ö, å Å; à, è, ß, ÿ have no capital in code page 437.
const std::vector<int> letters_upper = {0x85, 0x8A, 0x90, 0x8E, 0xA5, 0x80, 0x92, 0x9A, 0x99,
                                        0x8F, 0xE1, 0x90, 0x98, no,   no,   no,   no,   no};
const std::vector<int> all_upper = {0x85, 0x8A, 0x90, 0x8E, 0xA5, 0x80, 0x92, 0x9A, 0x99,
                                    0x8F, 0xE1, 0x90, 0x98, 0x9C, 0xC4, 0xE0, 0x9F, no};
const std::vector<int> letters_as_typed = {0x85, 0x8A, 0x82, 0x84, 0xA4, 0x87, 0x91, 0x81, 0x94,
                                           0x86, 0xE1, 0x90, 0x98, no,   no,   no,   no,   no};
const std::vector<int> all_as_typed = {0x85, 0x8A, 0x82, 0x84, 0xA4, 0x87, 0x91, 0x81, 0x94,
                                       0x86, 0xE1, 0x90, 0x98, 0x9C, 0xC4, 0xE0, 0x9F, no};
const std::vector<int> none(probes.size(), no);

std::vector<int> accepted(int16_t type) {
    std::vector<int> out;
    for (int code : probes) out.push_back(tvx_accept_char(type, code));
    return out;
}

struct type_case {
    int16_t type;
    const std::vector<int> &with_letters;
};
const type_case type_cases[] = {
    {IT_ALFANUM, all_as_typed},
    {IT_ALFAB, letters_as_typed},
    {IT_ALFABUPP, letters_upper},
    {IT_ALFANUPP, all_upper},
    {IT_LOGICAL, all_upper},
    {IT_INTEGER, none},
    {IT_DATE, none},
    {IT_REAL, none},
    {IT_HOUR, none},
    {IT_HEX, none},
    {IT_FIXED1, none},
    {IT_FIXED2, none},
    {IT_FIXED3, none},
    {IT_CODE, none},
};

TEST_F(Started, EachTypeAndTheLettersAbove127) {
    for (const char *option : {"TEXT=CP437", "FIELD_LETTERS=PC", "TEXT=UTF8;FIELD_LETTERS=ASCII"}) {
        ASSERT_EQ(Tvx_option(option), TVX_OK);
        const bool on = std::strcmp(option, "TEXT=CP437") != 0;
        for (const type_case &c : type_cases)
            EXPECT_EQ(accepted(c.type), on ? c.with_letters : none) << option << ", type " << c.type;
        // ASCII is taken as before.
        EXPECT_EQ(tvx_accept_char(IT_ALFABUPP, 'a'), 'A') << option;
        EXPECT_EQ(tvx_accept_char(IT_REAL, ','), -1) << option;
    }
}

// The letters and capitals over the whole code page, against a list made by
// hand: A..Z, a..z, Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü, á í ó
// ú ñ Ñ, ß.
TEST(Cp437Letters, EveryCode) {
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xA0\xA1\xA2\xA3\xA4\xA5\xE1";
    for (int c = 0x80; c <= 0x9A; ++c) letters += static_cast<char>(c);
    const struct {
        int lower, upper;
    } capitals[] = {{0x84, 0x8E}, {0x82, 0x90}, {0xA4, 0xA5}, {0x87, 0x80},
                    {0x91, 0x92}, {0x81, 0x9A}, {0x94, 0x99}, {0x86, 0x8F}};
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        EXPECT_EQ(tvx_cell_is_letter(c), letters.find(static_cast<char>(c)) != std::string::npos) << code;
        int upper = code >= 'a' && code <= 'z' ? code - 32 : code;
        for (const auto &p : capitals)
            if (p.lower == code) upper = p.upper;
        EXPECT_EQ(tvx_cell_upper(c), upper) << code;
    }
}

// ---- values in UTF-8 ------------------------------------------------------------------

struct field_case {
    const char *what;
    const char *options;
    int16_t type, len;
    int16_t size;  // 0: Tvx_input
    const char *initial;
    std::string keys;
    const char *result;
    unsigned long beeps;
};

class Utf8Fields : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_define(0, 40, 3, FRAME_SINGLE, 7, 7, 7, 40, 3, ""), TVX_OK);
        ASSERT_EQ(Tvx_open(0, ISTANT, 0, 0), TVX_OK);
    }
};

TEST_F(Utf8Fields, ValuesComeBackInUtf8WithinTheBuffer) {
    const std::string home = {'\xE0', 'G'};  // 224 71
    const field_case cases[] = {
        {"Tvx_input: a further letter past len bytes beeps", "TEXT=UTF8", IT_ALFANUM, 6, 0, "", "M\x81ller\r",
         "Mülle", 1},
        {"a sized buffer holds len letters", "TEXT=UTF8", IT_ALFANUM, 6, 13, "", "\x8E\x99\x9A\xE1\x82\x8A\r",
         "ÄÖÜßéè", 0},
        {"upper-casing in UTF-8", "TEXT=UTF8", IT_ALFABUPP, 5, 16, "", "\x84\x82\xA4\x8A\r", "ÄÉÑè", 0},
        {"an initial value is cut to what fits", "TEXT=UTF8", IT_ALFANUM, 4, 0, "àààà", "\r", "àà", 0},
        {"the same initial value in a sized buffer", "TEXT=UTF8", IT_ALFANUM, 4, 9, "àààà", "\r", "àààà", 0},
        {"overwriting with a wider letter that does not fit", "TEXT=UTF8", IT_ALFANUM, 3, 0, "abc",
         home + "\x82\r", "abc", 1},
        {"the same with room", "TEXT=UTF8", IT_ALFANUM, 3, 5, "abc", home + "\x82\r",
         "\xC3\xA9"
         "bc",
         0},
        {"blank filling stops where the buffer does", "TEXT=UTF8;PAD_FIELD=YES", IT_ALFANUM, 6, 9, "",
         "\x82\x82\x82\r", "ééé  ", 0},
        {"an initial value read as UTF-8", "TEXT=UTF8", IT_ALFANUPP, 8, 0, "Peña", "\r", "Peña", 0},
        {"code page 437 letters stay bytes", "FIELD_LETTERS=PC", IT_ALFABUPP, 3, 0, "", "\x84\x82\r",
         "\x8E\x90", 0},
        {"without the option they are refused", "TEXT=CP437", IT_ALFANUM, 6, 0, "", "a\x82z\r", "az", 1},
    };
    for (const field_case &c : cases) {
        ASSERT_EQ(Tvx_option("BEEP_ON_ERROR=YES;TEXT=CP437;FIELD_LETTERS=ASCII;PAD_FIELD=NO"), TVX_OK);
        ASSERT_EQ(Tvx_option(c.options), TVX_OK) << c.what;
        char result[64];
        std::memset(result, '#', sizeof result);
        const int size = c.size ? c.size : c.len + 1;
        tvx_headless_keys(c.keys.c_str());
        const unsigned long tones = tvx_headless_tone_count();
        const int16_t r = c.size ? Tvx_input_sized(c.type, 1, 1, c.len, c.initial, result, c.size)
                                 : Tvx_input(c.type, 1, 1, c.len, c.initial, result);
        EXPECT_EQ(r, 0) << c.what;
        EXPECT_STREQ(result, c.result) << c.what;
        EXPECT_LE(std::strlen(result), static_cast<std::size_t>(size - 1)) << c.what;
        for (int i = size; i < static_cast<int>(sizeof result); ++i)
            ASSERT_EQ(result[i], '#') << c.what << ": byte " << i << " is past the buffer";
        EXPECT_EQ(tvx_headless_tone_count() - tones, c.beeps) << c.what;
    }
}

// A size below the field length + 1 (an imposed length counts) is refused
// before anything is drawn; the result stays as it was.
TEST_F(Utf8Fields, BadSizesAreRefused) {
    const struct {
        int16_t type, len, size, expected;
    } cases[] = {{IT_ALFANUM, 6, 6, TVX_BAD_ARG},
                 {IT_ALFANUM, 6, 0, TVX_BAD_ARG},
                 {IT_ALFANUM, 6, -1, TVX_BAD_ARG},
                 {IT_DATE, 2, 8, TVX_BAD_ARG},
                 {IT_DATE, 2, 9, 0},
                 {IT_ALFANUM, 6, 7, 0}};
    ASSERT_EQ(Tvx_option("TEXT=UTF8"), TVX_OK);
    for (const auto &c : cases) {
        const auto before = screen_cells();
        char result[16] = "untouched";
        if (c.expected == 0) tvx_headless_keys("\r");
        EXPECT_EQ(Tvx_input_sized(c.type, 1, 1, c.len, "", result, c.size), c.expected) << c.size;
        if (c.expected != 0) {
            EXPECT_STREQ(result, "untouched");
            EXPECT_EQ(screen_cells(), before);
        }
    }
}

}  // namespace
