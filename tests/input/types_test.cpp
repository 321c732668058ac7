// The rules of the input types: the table, preparing a starting value,
// taking typed characters, the test on leaving, normalising and storing.
#include <cstring>
#include <string>

#include "headless_fixture.h"
#include "input/input.h"

namespace {

using TypeRules = Started;

// Shared by the lookup test and by the loop that feeds characters above 127 to each type; a type
// missing here would escape both checks.
constexpr int16_t every_type[] = {IT_ALFANUM, IT_ALFAB,    IT_ALFABUPP, IT_INTEGER, IT_DATE,
                                  IT_LOGICAL, IT_ALFANUPP, IT_REAL,     IT_HOUR,    IT_HEX,
                                  IT_FIXED1,  IT_FIXED2,   IT_FIXED3,   IT_CODE};

// The null check is an ASSERT because the next line reads through the pointer; a failed lookup
// ends the test there.
TEST_F(TypeRules, FourteenCodesAreTypes) {
    for (int16_t t : every_type) {
        const tvx_type_rule *rule = tvx_find_type(t);
        ASSERT_NE(rule, nullptr) << t;
        EXPECT_EQ(rule->code, t);
    }
    // Codes below, between and above the valid ones must give null. Code 10 comes back in the
    // tables below as the type that preparing and typing refuse.
    for (int16_t t : {-1, 10, 14, 15, 16, 17, 18, 20, 255}) EXPECT_EQ(tvx_find_type(t), nullptr) << t;

    struct LengthCase {
        int16_t type;
        int asked, length, shortest;
    };
    // Date, hour and logical fields have a fixed width, so the length asked for is ignored: 3
    // becomes 8, 20 becomes 5, 0 becomes 1. The other types here keep what was asked. A
    // fixed-point field needs at least one digit, the separator and its decimals: 1 + 1 + 2 = 4
    // for IT_FIXED2.
    for (const LengthCase &c :
         {LengthCase{IT_DATE, 3, 8, 1}, LengthCase{IT_HOUR, 20, 5, 1}, LengthCase{IT_LOGICAL, 0, 1, 1},
          LengthCase{IT_ALFANUM, 12, 12, 1}, LengthCase{IT_CODE, 6, 6, 1}, LengthCase{IT_FIXED1, 9, 9, 3},
          LengthCase{IT_FIXED2, 9, 9, 4}, LengthCase{IT_FIXED3, 9, 9, 5}}) {
        // Can be dereferenced without a check: these codes are all in every_type, and the ASSERT
        // in the first loop ends the test if one of them has no rule.
        const tvx_type_rule &rule = *tvx_find_type(c.type);
        EXPECT_EQ(tvx_field_length(rule, c.asked), c.length) << c.type;
        EXPECT_EQ(tvx_shortest_field(rule), c.shortest) << c.type;
    }
}

// ---- preparing --------------------------------------------------------------------------

struct PrepareCase {
    int16_t type;
    int len;
    const char *initial;
    // Whether the value is about to be edited or only displayed. It matters for zeros: an integer
    // "0" starts as "" when editing but stays "0" when showing.
    bool editing;
    const char *value;  // null: refused
    // Counted from 0. It normally stands just after the last character, or on the last cell when
    // the field is full: "abc" gives 3 in a field of 10, but 2 in a field of 3.
    int cursor;
};

// An ASSERT that fails in here leaves only this helper, so the caller's loop still goes on to the
// remaining rows.
void expect_prepared(const PrepareCase &c) {
    const auto p = tvx_prepare_value(c.type, c.initial, c.len, c.editing);
    // A null starting value is one of the cases, and appending a null pointer to a std::string is
    // undefined, hence the substitute text.
    const std::string what = std::to_string(c.type) + " len " + std::to_string(c.len) + " \"" +
                             (c.initial ? c.initial : "(null)") + "\"" +
                             (c.editing ? " editing" : " showing");
    // A refusal is an empty optional. Returning here means that the cursor given in a refused row
    // is never compared.
    if (!c.value) {
        EXPECT_FALSE(p.has_value()) << what;
        return;
    }
    ASSERT_TRUE(p.has_value()) << what;
    EXPECT_EQ(tvx_chars(p->value), c.value) << what;
    // The text must also end with a NUL right after its n characters, so that it can be read as a
    // C string.
    EXPECT_EQ(p->value.text[p->value.n], '\0') << what;
    EXPECT_EQ(p->cursor, c.cursor) << what;
}

TEST_F(TypeRules, PreparingTheStartingValue) {
    // When a shown fixed-point value is completed, the cursor keeps to the text as given: "0"
    // becomes "0.00" with the cursor at 1, and "-0" becomes "0.000" with it at 2. Emptying a zero
    // for editing depends on the type: "0.00" is emptied in IT_FIXED2, while "0.0" in IT_REAL and
    // "000" in IT_INTEGER stay.
    const PrepareCase cases[] = {
        // text: cut to len, trailing blanks go, leading ones stay
        {IT_ALFANUM, 10, "abc   ", true, "abc", 3},
        {IT_ALFANUM, 3, "abcdef", true, "abc", 2},
        {IT_ALFANUM, 10, "  ab  ", true, "  ab", 4},
        {IT_ALFANUM, 1, "x", true, "x", 0},
        {IT_ALFANUM, 5, "", true, "", 0},
        {IT_ALFANUM, 5, "ab   cdef", true, "ab", 2},  // cut first, then trimmed
        // numbers: blanks on both sides go; a zero starts empty when edited
        {IT_INTEGER, 6, "  42  ", true, "42", 2},
        {IT_INTEGER, 6, "0", true, "", 0},
        {IT_INTEGER, 6, "   0", true, "", 0},
        {IT_INTEGER, 6, "000", true, "000", 3},
        {IT_INTEGER, 6, "0", false, "0", 1},
        {IT_INTEGER, 6, "", false, "0", 0},
        {IT_INTEGER, 2, "123", false, "12", 1},
        {IT_HEX, 4, "", false, "0", 0},
        {IT_HEX, 4, "0", true, "", 0},
        {IT_REAL, 6, "0.0", true, "0.0", 3},
        {IT_REAL, 6, "0.0", false, "0.0", 3},
        {IT_REAL, 6, "", false, "0", 0},
        {IT_FIXED2, 8, "1.5", true, "1.5", 3},
        {IT_FIXED2, 8, "0.00", true, "", 0},
        {IT_FIXED2, 8, "0", true, "", 0},
        {IT_FIXED2, 8, "0.05", true, "0.05", 4},
        {IT_FIXED2, 8, "0.00", false, "0.00", 4},
        {IT_FIXED2, 8, "0", false, "0.00", 1},
        {IT_FIXED2, 8, "", false, "0.00", 0},
        {IT_FIXED1, 3, "", false, "0.0", 0},
        {IT_FIXED3, 6, "-0", false, "0.000", 2},
        // IT_CODE: zeros on the left, the cursor always at 0
        {IT_CODE, 6, "42", true, "000042", 0},
        {IT_CODE, 6, "123", false, "000123", 0},
        {IT_CODE, 6, "", true, "000000", 0},
        {IT_CODE, 4, "123456", true, "1234", 0},
        // templates keep their blanks; a blank value is the empty form
        {IT_DATE, 8, "", true, "  /  /  ", 0},
        {IT_DATE, 8, "   ", true, "  /  /  ", 0},
        {IT_DATE, 8, "        ", true, "  /  /  ", 0},
        {IT_DATE, 8, "12/05/89", true, "12/05/89", 7},
        {IT_DATE, 8, "12/05/89 and more", true, "12/05/89", 7},
        {IT_DATE, 8, " 5/01/89", true, " 5/01/89", 0},
        {IT_DATE, 8, "12-05-89", true, nullptr, 0},
        {IT_DATE, 8, "1/5/89", true, nullptr, 0},
        {IT_DATE, 8, "12/05/8", true, nullptr, 0},
        {IT_HOUR, 5, "", true, "  :  ", 0},
        {IT_HOUR, 5, "09:05", true, "09:05", 4},
        {IT_HOUR, 5, " 9:05", false, " 9:05", 0},
        {IT_HOUR, 5, "0905", true, nullptr, 0},
        {IT_HOUR, 5, "09.05", true, nullptr, 0},
        // logical: S, N or a blank in either case
        {IT_LOGICAL, 1, "s", true, "s", 0},
        {IT_LOGICAL, 1, "N", true, "N", 0},
        {IT_LOGICAL, 1, "", true, " ", 0},
        {IT_LOGICAL, 1, "Si", true, "S", 0},
        {IT_LOGICAL, 1, "x", true, nullptr, 0},
        {IT_LOGICAL, 1, "Y", false, nullptr, 0},
        // refusals of the operation itself
        {IT_ALFANUM, 5, nullptr, true, nullptr, 0},
        {10, 5, "a", true, nullptr, 0},
        {IT_ALFANUM, 0, "a", true, nullptr, 0},
        {IT_ALFANUM, 81, "a", true, nullptr, 0},
    };
    for (const auto &c : cases) expect_prepared(c);
}

// ---- typed characters -------------------------------------------------------------------------

TEST_F(TypeRules, TypedCharacters) {
    struct AcceptCase {
        int16_t type;
        // The result is the character to put in the field, which may differ from the one typed:
        // 'a' comes back as 'A' for IT_ALFABUPP.
        int ch, result;  // -1: refused
    };
    // A template's own separators can't be typed, and signs are taken by IT_REAL but not by the
    // integer or fixed-point types. A logical field takes 'x' and '?' at this stage; a wrong
    // answer is stopped only by the test on leaving.
    const AcceptCase cases[] = {
        {IT_ALFANUM, 'a', 'a'},  {IT_ALFANUM, ' ', ' '},  {IT_ALFANUM, '~', '~'},  {IT_ALFANUM, 31, -1},
        {IT_ALFANUM, 127, -1},   {IT_ALFANUM, 0, -1},     {IT_ALFAB, 'q', 'q'},    {IT_ALFAB, ' ', ' '},
        {IT_ALFAB, '1', -1},     {IT_ALFAB, '-', -1},     {IT_ALFABUPP, 'a', 'A'}, {IT_ALFABUPP, 'Z', 'Z'},
        {IT_ALFANUPP, 'z', 'Z'}, {IT_ALFANUPP, '1', '1'}, {IT_ALFANUPP, '{', '{'}, {IT_INTEGER, '5', '5'},
        {IT_INTEGER, 'a', -1},   {IT_INTEGER, ' ', -1},   {IT_INTEGER, '-', -1},   {IT_INTEGER, '.', -1},
        {IT_DATE, '1', '1'},     {IT_DATE, ' ', ' '},     {IT_DATE, '/', -1},      {IT_HOUR, ':', -1},
        {IT_HOUR, '9', '9'},     {IT_LOGICAL, 's', 'S'},  {IT_LOGICAL, 'x', 'X'},  {IT_LOGICAL, '?', '?'},
        {IT_REAL, '+', '+'},     {IT_REAL, '-', '-'},     {IT_REAL, '.', '.'},     {IT_REAL, ',', -1},
        {IT_REAL, 'e', -1},      {IT_HEX, 'f', 'F'},      {IT_HEX, 'C', 'C'},      {IT_HEX, 'g', -1},
        {IT_FIXED1, '.', '.'},   {IT_FIXED2, '-', -1},    {IT_FIXED3, '+', -1},    {IT_CODE, '0', '0'},
        {IT_CODE, 'a', -1},      {IT_CODE, ' ', -1},      {10, 'a', -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tvx_accept_char(c.type, c.ch), c.result) << c.type << " '" << char(c.ch) << "'";
    // The codes are passed as int, so they stay positive even where char is signed.
    for (int16_t t : every_type)
        for (int ch : {128, 130, 200, 224, 255}) EXPECT_EQ(tvx_accept_char(t, ch), -1) << t << " " << ch;
}

// ---- leaving a field ----------------------------------------------------------------------

struct LeaveCase {
    int16_t type;
    // The width can change the outcome: a real ".5" gains its leading zero in a field of 8 but not
    // in a field of 2.
    int len;
    const char *field;   // the value in the field, shown form
    const char *shown;   // after leaving; null: the test fails
    const char *stored;  // in the caller's buffer
};

// Runs the test on leaving, the finishing and the storing as the editor does.
void expect_left(const LeaveCase &c) {
    // The field text is appended without a null check, so each row must give one, even where the
    // other two strings are null.
    const std::string what =
        std::to_string(c.type) + " len " + std::to_string(c.len) + " \"" + c.field + "\"";
    tvx_value v;
    tvx_set_value(v, c.field);
    // The check comes first and decides whether the rest runs: finishing and storing are exercised
    // only on values that passed.
    const bool valid = tvx_check_value(c.type, v, c.len);
    if (!c.shown) {
        EXPECT_FALSE(valid) << what;
        EXPECT_EQ(tvx_chars(v), c.field) << what << ": a failed value stays as typed";
        return;
    }
    ASSERT_TRUE(valid) << what;
    // Rewrites v in place, for example "5" to "5.00" in IT_FIXED2; the store below then works from
    // that finished form.
    tvx_finish_value(c.type, v, c.len);
    EXPECT_EQ(tvx_chars(v), c.shown) << what;
    char buffer[tvx_longest_field + 1];
    // Filled with 'x' so that a store which writes nothing, or leaves out the terminator, shows up
    // in the comparison. The empty text value depends on this, as a zeroed buffer would match it
    // anyway.
    std::memset(buffer, 'x', sizeof buffer);
    tvx_store_value(c.type, v, c.len, buffer);
    EXPECT_STREQ(buffer, c.stored) << what;
}

TEST_F(TypeRules, DatesOnLeaving) {
    // Year 00 is a common year although 0 divides by four, so 29/02/00 fails while 29/02/04
    // passes. A blank beside a digit counts as a leading zero: "5 /1 /89" becomes "05/01/89". One
    // part left wholly blank fails, but a date with all its parts blank passes and keeps its form.
    const LeaveCase cases[] = {
        {IT_DATE, 8, "29/02/88", "29/02/88", "29/02/88"}, {IT_DATE, 8, "29/02/89", nullptr, nullptr},
        {IT_DATE, 8, "29/02/00", nullptr, nullptr},       {IT_DATE, 8, "28/02/00", "28/02/00", "28/02/00"},
        {IT_DATE, 8, "29/02/04", "29/02/04", "29/02/04"}, {IT_DATE, 8, "30/02/88", nullptr, nullptr},
        {IT_DATE, 8, "31/04/89", nullptr, nullptr},       {IT_DATE, 8, "30/04/89", "30/04/89", "30/04/89"},
        {IT_DATE, 8, "31/12/99", "31/12/99", "31/12/99"}, {IT_DATE, 8, "32/01/89", nullptr, nullptr},
        {IT_DATE, 8, "00/01/89", nullptr, nullptr},       {IT_DATE, 8, "01/13/89", nullptr, nullptr},
        {IT_DATE, 8, "01/00/89", nullptr, nullptr},       {IT_DATE, 8, "5 /1 /89", "05/01/89", "05/01/89"},
        {IT_DATE, 8, " 5/ 1/ 9", "05/01/09", "05/01/09"}, {IT_DATE, 8, "1 /  /89", nullptr, nullptr},
        {IT_DATE, 8, "  /  /  ", "  /  /  ", "  /  /  "}, {IT_DATE, 8, "ab/cd/ef", nullptr, nullptr},
    };
    for (const auto &c : cases) expect_left(c);
}

TEST_F(TypeRules, HoursOnLeaving) {
    // Hour 24 wraps to 00 and keeps its minutes, so "24:30" becomes "00:30"; 25 is refused. Unlike
    // the month of a date, a blank hour counts as zero when minutes are given.
    const LeaveCase cases[] = {
        {IT_HOUR, 5, "24:00", "00:00", "00:00"}, {IT_HOUR, 5, "24:30", "00:30", "00:30"},
        {IT_HOUR, 5, "23:59", "23:59", "23:59"}, {IT_HOUR, 5, "23:60", nullptr, nullptr},
        {IT_HOUR, 5, "25:00", nullptr, nullptr}, {IT_HOUR, 5, "9 :5 ", "09:05", "09:05"},
        {IT_HOUR, 5, "  :  ", "  :  ", "  :  "}, {IT_HOUR, 5, "  :07", "00:07", "00:07"},
    };
    for (const auto &c : cases) expect_left(c);
}

TEST_F(TypeRules, LogicalMustBeAnswered) {
    // A blank fails here, unlike an empty date or hour, though preparing accepts it as a starting
    // value. Only capitals pass; typed letters have already been raised to capitals by
    // tvx_accept_char.
    const LeaveCase cases[] = {
        {IT_LOGICAL, 1, "S", "S", "S"},         {IT_LOGICAL, 1, "N", "N", "N"},
        {IT_LOGICAL, 1, "s", nullptr, nullptr}, {IT_LOGICAL, 1, " ", nullptr, nullptr},
        {IT_LOGICAL, 1, "X", nullptr, nullptr},
    };
    for (const auto &c : cases) expect_left(c);
}

// Completing the decimals must still fit the width. In IT_FIXED2 with 8 cells, 3 go to the
// separator and decimals, leaving 5 digits: "12345" becomes "12345.00", while "123456" would need
// 9 cells and fails. Likewise "12" in a three-cell IT_FIXED1 would need 4.
TEST_F(TypeRules, NumbersOnLeaving) {
    // In IT_REAL, leading zeros go only from unsigned values: "007" becomes "7" but "-05" stays. A
    // signed zero becomes plain "0". The integer 65536 guards against a 16-bit conversion, in
    // which it would turn into 0.
    const LeaveCase cases[] = {
        // fixed point: cut without rounding, decimals completed
        {IT_FIXED2, 8, "1.2345", "1.23", "1.23"},
        {IT_FIXED2, 8, "1.999", "1.99", "1.99"},
        {IT_FIXED2, 8, "5", "5.00", "5.00"},
        {IT_FIXED2, 8, ".5", "0.50", "0.50"},
        {IT_FIXED2, 8, "12345", "12345.00", "12345.00"},
        {IT_FIXED2, 8, "123456", nullptr, nullptr},
        {IT_FIXED2, 8, "1.2.3", nullptr, nullptr},
        {IT_FIXED2, 8, "", "0.00", "0.00"},
        {IT_FIXED2, 8, "0", "0.00", "0.00"},
        {IT_FIXED2, 8, "007.5", "7.50", "7.50"},
        {IT_FIXED2, 8, "3.5", "3.50", "3.50"},
        {IT_FIXED1, 3, "5", "5.0", "5.0"},
        {IT_FIXED1, 3, "12", nullptr, nullptr},
        {IT_FIXED3, 5, ".1234", "0.123", "0.123"},
        {IT_FIXED3, 5, ".0001", "0.000", "0.000"},
        // real
        {IT_REAL, 8, "-", nullptr, nullptr},
        {IT_REAL, 8, "+", nullptr, nullptr},
        {IT_REAL, 8, ".", nullptr, nullptr},
        {IT_REAL, 8, "-.", nullptr, nullptr},
        {IT_REAL, 8, "+.", nullptr, nullptr},
        {IT_REAL, 8, "1.2.3", nullptr, nullptr},
        {IT_REAL, 8, "1-2", nullptr, nullptr},
        {IT_REAL, 8, "1.5+", nullptr, nullptr},
        {IT_REAL, 8, ".5", "0.5", "0.5"},
        {IT_REAL, 2, ".5", ".5", ".5"},  // no room for the "0"
        {IT_REAL, 8, "5.", "5", "5"},
        {IT_REAL, 8, "007", "7", "7"},
        {IT_REAL, 8, "-0", "0", "0"},
        {IT_REAL, 8, "-0.0", "0", "0"},
        {IT_REAL, 8, "-05", "-05", "-05"},
        {IT_REAL, 8, "+0.5", "+0.5", "+0.5"},
        {IT_REAL, 8, "0.50", "0.50", "0.50"},
        {IT_REAL, 8, "-.5", "-.5", "-.5"},
        {IT_REAL, 8, "", "0", "0"},
        // integer and hex
        {IT_INTEGER, 6, "000", "0", "0"},
        {IT_INTEGER, 6, "", "0", "0"},
        {IT_INTEGER, 6, "0042", "42", "42"},
        {IT_INTEGER, 6, "65536", "65536", "65536"},
        {IT_HEX, 4, "FF", "FF", "FF"},
        {IT_HEX, 4, "00FF", "FF", "FF"},
        {IT_HEX, 4, "000", "0", "0"},
        {IT_HEX, 4, "0A", "A", "A"},
        // others are stored as they are
        {IT_CODE, 6, "000042", "000042", "000042"},
        {IT_ALFANUM, 10, "  abc", "  abc", "  abc"},
        {IT_ALFANUM, 10, "", "", ""},
    };
    for (const auto &c : cases) expect_left(c);
}

TEST_F(TypeRules, BlankFilling) {
    // Padding changes only the stored string, never the shown one. Text is filled on the right and
    // numbers on the left: "42" in 6 cells is stored behind 4 blanks.
    ASSERT_EQ(Tvx_option("PAD_FIELD=YES"), TVX_OK);
    const LeaveCase cases[] = {
        {IT_ALFANUM, 10, "abc", "abc", "abc       "},
        {IT_ALFABUPP, 4, "", "", "    "},
        {IT_INTEGER, 6, "42", "42", "    42"},
        {IT_INTEGER, 6, "", "0", "     0"},
        {IT_FIXED2, 8, "3.5", "3.50", "    3.50"},
        {IT_REAL, 6, "-1.5", "-1.5", "  -1.5"},
        {IT_HEX, 3, "FFF", "FFF", "FFF"},
        {IT_DATE, 8, "12/05/89", "12/05/89", "12/05/89"},
        {IT_HOUR, 5, "  :  ", "  :  ", "  :  "},
        {IT_CODE, 6, "000042", "000042", "000042"},
        {IT_LOGICAL, 1, "S", "S", "S"},
    };
    for (const auto &c : cases) expect_left(c);

    // With the blank as decimal separator the padding stays blank.
    ASSERT_EQ(Tvx_option("DECIMAL_SEP=32"), TVX_OK);
    // Only the blank between the digits may become a point. If the padding went in before the
    // separators were converted, its three blanks would turn into points as well.
    expect_left({IT_REAL, 6, "1 5", "1 5", "   1.5"});
    // The completed decimals use the current separator, so "2" is shown as "2 0"; the stored form
    // has the point and three blanks to reach 6 cells.
    expect_left({IT_FIXED1, 6, "2", "2 0", "   2.0"});
}

TEST_F(TypeRules, CommaShownWhilePointIsStored) {
    ASSERT_EQ(Tvx_option("DECIMAL_SEP=44"), TVX_OK);
    // The separator replaces the point for typing rather than adding to it: with code 44, the
    // comma, in force, a typed point is refused.
    EXPECT_EQ(tvx_accept_char(IT_FIXED2, '.'), -1);
    EXPECT_EQ(tvx_accept_char(IT_FIXED2, ','), ',');
    EXPECT_EQ(tvx_accept_char(IT_REAL, '.'), -1);

    // Starting values arrive in stored form, with a point, and are turned into shown form while
    // being prepared.
    expect_prepared({IT_FIXED2, 8, "1.5", true, "1,5", 3});
    expect_prepared({IT_FIXED2, 8, "", false, "0,00", 0});
    expect_prepared({IT_REAL, 8, "-2.25", false, "-2,25", 5});
    // The field column is in shown form, so the checks count commas here: "1,2,3" fails for its
    // second separator just as "1.2.3" does with the point.
    const LeaveCase cases[] = {
        {IT_FIXED2, 8, "1,5", "1,50", "1.50"},
        {IT_FIXED2, 8, ",5", "0,50", "0.50"},
        {IT_FIXED2, 8, "1,2,3", nullptr, nullptr},
        {IT_FIXED2, 8, "", "0,00", "0.00"},
        {IT_FIXED1, 4, "0", "0,0", "0.0"},
        {IT_REAL, 8, "1,5", "1,5", "1.5"},
        {IT_REAL, 8, "5,", "5", "5"},
        {IT_REAL, 8, ",", nullptr, nullptr},
    };
    for (const auto &c : cases) expect_left(c);
}

// ---- the small tests and conversions ---------------------------------------------------------

TEST_F(TypeRules, ZeroAndBlank) {
    // The test looks at the characters, not at a numeric value: signs, separators and zeros may be
    // present, and an empty string counts as zero. Hence "0A" is not zero, though a decimal
    // conversion would stop at the A and give 0.
    for (const char *s : {"0.00", "-0", "000", "", "+.0", "0,0"}) EXPECT_TRUE(tvx_is_zero(s)) << s;
    for (const char *s : {"0A", "65536", "0.05", "a", "-1"}) EXPECT_FALSE(tvx_is_zero(s)) << s;
    for (const char *s : {"", " ", "     "}) EXPECT_TRUE(tvx_is_blank(s)) << '"' << s << '"';
    // An empty date form is not blank, because its slashes count as characters.
    for (const char *s : {" a", "0", "  /  /  "}) EXPECT_FALSE(tvx_is_blank(s)) << s;
}

TEST_F(TypeRules, SeparatorConversions) {
    struct ConversionCase {
        char sep;
        const char *stored, *shown;
    };
    // None of these separators is a comma, so the comma in "1,234.5" passes through both
    // directions untouched and the round trip gives back the stored text.
    for (const ConversionCase &c :
         {ConversionCase{'.', "1,234.5", "1,234.5"}, ConversionCase{';', "1,234.5", "1,234;5"},
          ConversionCase{'\'', "-0.5", "-0'5"}}) {
        tvx_options.decimal_sep = c.sep;
        std::string s = c.stored;
        tvx_to_shown(s);
        EXPECT_EQ(s, c.shown) << c.sep;
        tvx_to_stored(s);
        EXPECT_EQ(s, c.stored) << c.sep;
    }
    // With the separators both ",", "." and "," are shown alike and stored as "."
    tvx_options.decimal_sep = ',';
    // Here the round trip loses information: once shown, the original comma can't be told from the
    // converted point, so both come back as points.
    std::string s = "1,2.5";
    tvx_to_shown(s);
    EXPECT_EQ(s, "1,2,5");
    tvx_to_stored(s);
    EXPECT_EQ(s, "1.2.5");
}

TEST_F(TypeRules, SeparatorZeroNeverCutsAValue) {
    // A separator of 0 must not be written into the text, where a C string would end at it; both
    // conversions leave the value as it is.
    tvx_options.decimal_sep = 0;
    tvx_options.group_sep = 0;
    std::string s = "1,234.5";
    tvx_to_shown(s);
    // Comparing the whole std::string also catches a NUL put in the middle, which a comparison of
    // C strings would take for the end.
    EXPECT_EQ(s, "1,234.5");
    tvx_to_stored(s);
    EXPECT_EQ(s, "1,234.5");
}

}  // namespace
