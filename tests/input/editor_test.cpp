// The field editor driven by queued keys: exit-key sets, placing characters,
// the editing keys, the test on leaving, placement in a window and the
// refusals.
#include <cstring>
#include <string>
#include <vector>

#include "headless_fixture.h"

namespace {

// ---- keys -----------------------------------------------------------------------------------
// A script is a list of codes: a plain key is its code, an extended key its
// scan code with the prefix it arrives with (0 or 224) marked above bit 8.

using Script = std::vector<int>;
// Both marks lie above the low byte, so a plain code from 0 to 255 carries neither and queue gets
// the scan code back with 0xFF.
constexpr int P0 = 0x100, P224 = 0x200;

constexpr int ENTER = 13, ESC = 27, BACKSPACE = 8, TAB = 9;
constexpr int SHIFT_TAB = P0 | 15, HOME = P224 | 71, UP = P224 | 72, PGUP = P224 | 73, LEFT = P224 | 75,
              RIGHT = P224 | 77, END = P224 | 79, DOWN = P224 | 80, PGDN = P224 | 81, INS = P224 | 82,
              DEL = P224 | 83, CTRL_LEFT = P224 | 115, CTRL_RIGHT = P224 | 116, CTRL_END = P224 | 117,
              CTRL_PGDN = P224 | 118, CTRL_HOME = P224 | 119, CTRL_PGUP = P224 | 132;
// n runs from 1 to 10 in these four. F(1) is scan code 59 and ALT_F(10) 113; the last three ranges
// adjoin, so SHIFT_F(11) would give 94, which is CTRL_F(1).
constexpr int F(int n) { return P0 | (58 + n); }
constexpr int SHIFT_F(int n) { return P0 | (83 + n); }
constexpr int CTRL_F(int n) { return P0 | (93 + n); }
constexpr int ALT_F(int n) { return P0 | (103 + n); }

Script typed(const char *text) {
    Script s;
    // The cast matters above 127 where char is signed: a negative value would have the bits of P0
    // and P224 set, and queue would send prefixes.
    for (const char *c = text; *c; ++c) s.push_back(static_cast<unsigned char>(*c));
    return s;
}

// Joins two scripts; a is a copy, so neither operand changes. Script is only a name for
// std::vector<int>, so the operator is found by plain lookup in this namespace, not through its
// arguments.
Script operator+(Script a, const Script &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An extended key becomes two codes in the queue: END, 0x200 | 79, goes in as 224 and 79, while
// ENTER goes in as 13 alone.
void queue(const Script &s) {
    for (int k : s) {
        if (k & P0) tvx_headless_key(0);
        if (k & P224) tvx_headless_key(224);
        tvx_headless_key(k & 0xFF);
    }
}

// ---- what the field looked like when its keys ran out ------------------------------------------
// The editor puts the cursor on its place before every read, so the cursor
// seen when the queue runs dry is the editor's cursor position.

struct Pause {
    // Stays false when a key leaves the field before the queue runs dry, which is how tests tell a
    // key that worked from one that was ignored.
    bool taken = false;
    std::vector<unsigned short> screen;
    int col = -1, row = -1, visible = -1, first_line = -1;
    // A running total, not this field's own count; where earlier fields may have beeped, a test
    // subtracts the count taken before.
    unsigned long tones = 0;
};

Pause g_pause;
Script g_then;  // queued when the keys run out

// Runs when a read finds the queue empty. It takes the picture first and then queues g_then, so
// the picture shows the field before the closing keys act.
void on_starve() {
    g_pause.taken = true;
    g_pause.screen = screen_cells();
    tvx_headless_cursor(&g_pause.col, &g_pause.row, &g_pause.visible, &g_pause.first_line, nullptr);
    g_pause.tones = tvx_headless_tone_count();
    // g_then is emptied before its keys are queued, so they are typed once. Left in place, a field
    // that keeps refusing Enter would be fed again at each dry read and never end.
    const Script then = g_then;
    g_then.clear();
    queue(then);
}

std::string paused_text(int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(cell_of(g_pause.screen, col + i, row) & 0xFF);
    return s;
}

// ---- the window the fields live in -------------------------------------------------------------
// Window 0: 30 x 5, framed, its corner at (10, 5), so virtual (x, y) shows at
// screen (11 + x, 6 + y). Fields go to virtual (2, 1): screen (13, 7).

constexpr int field_col = 13, field_row = 7;
constexpr int16_t field_x = 2, field_y = 1;
constexpr uint8_t edit_attr = 0x70, show_attr = 0x1E;
// A fill that is not a blank lets the tests tell a typed blank from an empty cell, as in A Z___.
constexpr char fill = '_';

struct Left {
    int16_t result;
    std::string stored;
};

class Field : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_define(0, 30, 5, FRAME_SINGLE, 7, 7, 7, 30, 5, "fields"), TVX_OK);
        ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
        ASSERT_EQ(Tvx_input_setup(fill, edit_attr, show_attr, EXIT_ENTER), TVX_OK);
        ASSERT_EQ(Tvx_option("BEEP_ON_ERROR=YES"), TVX_OK);
        tvx_headless_on_starve(on_starve);
        // These two are globals and outlive a test, so the fixture clears them before each one.
        g_pause = {};
        g_then.clear();
    }

    // Runs a field at (2, 1) with keys; when they run out without leaving
    // it, the state is taken and then is typed.
    static Left run(int16_t type, int16_t len, const char *initial, const Script &keys,
                    const Script &then = {ENTER}) {
        g_pause = {};
        g_then = then;
        queue(keys);
        char buffer[82];
        // The # filling shows in stored when the editor writes nothing or leaves out the null; the
        // null at index 81 keeps the string bounded.
        std::memset(buffer, '#', sizeof buffer);
        buffer[81] = '\0';
        const int16_t result = Tvx_input(type, field_x, field_y, len, initial, buffer);
        // Keys left over mean that the field was left earlier than the script meant.
        EXPECT_EQ(tvx_headless_keys_left(), 0);
        return {result, buffer};
    }
};

// ---- exit keys ----------------------------------------------------------------------------------

TEST_F(Field, ExitKeySets) {
    // A mark for the table only: an ignored key is expected to end in 0, from the Enter typed
    // after it.
    constexpr int ignored = 99;
    struct ExitCase {
        int16_t set;
        int key;
        int result;  // ignored: the key did nothing, Enter left the field
    };
    // clang-format off
    const ExitCase cases[] = {
        {EXIT_ENTER, ENTER, 0},           {EXIT_ENTER, UP, ignored},
        {EXIT_ENTER, ESC, ignored},       {EXIT_ENTER, F(1), ignored},
        {EXIT_ENTER, ALT_F(10), ignored}, {EXIT_ENTER, PGDN, ignored},
        {EXIT_FUNCTION, F(1), 1},         {EXIT_FUNCTION, F(10), 10},
        {EXIT_FUNCTION, SHIFT_F(1), 11},  {EXIT_FUNCTION, SHIFT_F(10), 20},
        {EXIT_FUNCTION, CTRL_F(1), 21},   {EXIT_FUNCTION, ALT_F(10), 40},
        {EXIT_FUNCTION, ESC, ignored},    {EXIT_FUNCTION, UP, ignored},
        {EXIT_ALL, UP, INPUT_UP},         {EXIT_ALL, DOWN, INPUT_DOWN},
        {EXIT_ALL, PGUP, INPUT_PGUP},     {EXIT_ALL, PGDN, INPUT_PGDN},
        {EXIT_ALL, ESC, INPUT_ESC},       {EXIT_ALL, CTRL_PGUP, INPUT_CTRL_PGUP},
        {EXIT_ALL, CTRL_PGDN, INPUT_CTRL_PGDN}, {EXIT_ALL, F(5), 5},
        {EXIT_ALL, CTRL_F(10), 30},       {EXIT_ALL, ALT_F(1), 31},
        {EXIT_MOVE, UP, INPUT_UP},        {EXIT_MOVE, DOWN, INPUT_DOWN},
        {EXIT_MOVE, ESC, INPUT_ESC},      {EXIT_MOVE, F(1), ignored},
        {EXIT_MOVE, SHIFT_F(1), ignored}, {EXIT_MOVE, ENTER, 0},
        {EXIT_MOVE, P0 | 72, INPUT_UP},   // Up arriving with the prefix 0
    };
    // clang-format on
    for (const ExitCase &c : cases) {
        ASSERT_EQ(Tvx_input_setup(fill, edit_attr, show_attr, c.set), TVX_OK);
        const Left left = run(IT_ALFANUM, 5, "abc", {c.key});
        // Function keys count on by tens: F1 to F10 give 1 to 10, with Shift 11 to 20, with Ctrl
        // 21 to 30, with Alt 31 to 40, so ALT_F(10) is 40.
        EXPECT_EQ(left.result, c.result == ignored ? 0 : c.result) << c.set << " key " << c.key;
        // Enter and an ignored key both end in 0; the pause tells them apart, as the queue runs
        // dry only after a key that did nothing.
        EXPECT_EQ(g_pause.taken, c.result == ignored) << c.set << " key " << c.key;
        EXPECT_EQ(left.stored, "abc") << "Esc stores like Enter: " << c.set << " key " << c.key;
        EXPECT_EQ(tvx_headless_tone_count(), 0u) << "keys outside the set are silent";
    }
}

// ---- placing characters -------------------------------------------------------------------------

struct PlaceCase {
    // len is 0 for IT_DATE and IT_HOUR, whose templates fix the width at 8 and 5 cells.
    int16_t type, len;
    const char *initial;
    Script keys;
    const char *field;  // the cells of the field when the keys ran out
    int cursor;         // the cursor then
};

// Runs each case to the point where its keys ran out and looks at the field.
void expect_fields(const std::vector<PlaceCase> &cases) {
    for (const PlaceCase &c : cases) {
        g_pause = {};
        g_then = {ENTER};
        queue(c.keys);
        char buffer[82];
        const int16_t result = Tvx_input(c.type, field_x, field_y, c.len, c.initial, buffer);
        const std::string what = std::string("type ") + std::to_string(c.type) + " \"" + c.initial + "\"";
        ASSERT_TRUE(g_pause.taken) << what;
        // The length of c.field sets how many cells are compared, so a case spells out the fill
        // and blanks to the end of the field.
        EXPECT_EQ(paused_text(field_col, field_row, static_cast<int>(std::strlen(c.field))), c.field) << what;
        EXPECT_EQ(g_pause.col - field_col, c.cursor) << what;
        EXPECT_EQ(g_pause.row, field_row) << what;
        // The tone count is a total, so this helper suits only tests in which nothing has beeped
        // before.
        EXPECT_EQ(g_pause.tones, 0u) << what;
        if (result != 0) ADD_FAILURE() << what << ": the value should pass its test, got " << result;
    }
}

TEST_F(Field, OverwriteAndInsertInAFullField) {
    // A full field keeps the cursor on its last cell. In abc with d inserted at 0 the c falls off,
    // giving dab; in five cells, ab with c, d, e, f typed ends as abcdf, since f lands on e.
    // IT_CODE starts as 0012 with the cursor at 0, so an inserted 9 gives 9001.
    expect_fields({
        {IT_ALFANUM, 3, "abc", {HOME, 'd'}, "dbc", 1},
        {IT_ALFANUM, 3, "abc", {HOME, INS, 'd'}, "dab", 1},
        {IT_ALFANUM, 3, "abc", {HOME, RIGHT, 'd'}, "adc", 2},
        {IT_ALFANUM, 3, "abc", {HOME, RIGHT, INS, 'd'}, "adb", 2},
        {IT_ALFANUM, 3, "abc", {'d'}, "abd", 2},
        {IT_ALFANUM, 3, "abc", {INS, 'd'}, "abd", 2},
        {IT_ALFANUM, 3, "abc", {INS, 'd', 'e'}, "abe", 2},
        {IT_ALFANUM, 5, "ab", {'c', 'd', 'e', 'f'}, "abcdf", 4},
        {IT_ALFANUM, 5, "ab", {HOME, INS, 'x', 'y'}, "xyab_", 2},
        {IT_ALFANUM, 5, "ab", {HOME, 'x'}, "xb___", 1},
        {IT_ALFANUM, 1, "x", {}, "x", 0},
        {IT_ALFABUPP, 6, "", {'a', ' ', 'z'}, "A Z___", 3},
        {IT_CODE, 4, "12", {INS, '9'}, "9001", 1},
        {IT_LOGICAL, 1, "", {'s', 'n'}, "N", 0},
    });
}

TEST_F(Field, EachFieldStartsInOverwriteWithTheUnderline) {
    expect_fields({{IT_ALFANUM, 5, "abc", {INS}, "abc__", 3}});  // left in insert mode
    EXPECT_EQ(g_pause.first_line, 0) << "Ins gives the full block";
    EXPECT_EQ(g_pause.visible, 1);

    // Had insert mode lasted from the field before, x would give xabc_ and not xbc__.
    expect_fields({{IT_ALFANUM, 5, "abc", {HOME, 'x'}, "xbc__", 1}});
    EXPECT_EQ(g_pause.first_line, 11) << "a new field: underline, overwrite";
    expect_fields({{IT_ALFANUM, 5, "abc", {INS, INS, HOME, 'x'}, "xbc__", 1}});
    EXPECT_EQ(g_pause.first_line, 11) << "Ins again: back to the underline";
}

TEST_F(Field, TemplatesTypedDigitByDigit) {
    // The cursor stops only on digit cells: in a date 0, 1, 3, 4, 6 and 7. After 1205 it is on 6;
    // Home and two Rights lead over the slash to 3, and Left goes back to 1. Backspace only moves
    // here, from 7 by 6 to 4, and Del and Ins change nothing.
    expect_fields({
        {IT_DATE, 0, "", typed("120589"), "12/05/89", 7},
        {IT_DATE, 0, "", typed("1205"), "12/05/  ", 6},
        {IT_DATE, 0, "", typed("1205") + Script{HOME, RIGHT, RIGHT}, "12/05/  ", 3},
        {IT_DATE, 0, "", typed("1205") + Script{HOME, RIGHT, RIGHT, LEFT}, "12/05/  ", 1},
        {IT_DATE, 0, "12/05/89", {BACKSPACE, BACKSPACE}, "12/05/89", 4},
        {IT_DATE, 0, "12/05/89", {HOME, DEL, CTRL_END, CTRL_HOME, INS, '0'}, "02/05/89", 1},
        {IT_DATE, 0, "12/05/89", {END}, "12/05/89", 7},
        {IT_HOUR, 0, "", typed("2345"), "23:45", 4},
        {IT_HOUR, 0, "", typed("9 5"), "9 :5 ", 4},
        {IT_HOUR, 0, "09:05", {LEFT, LEFT, LEFT}, "09:05", 0},
        {IT_CODE, 6, "42", {END, DEL, CTRL_END, BACKSPACE}, "000042", 4},
        {IT_LOGICAL, 1, "S", {BACKSPACE, DEL, INS, TAB}, "S", 0},
    });
}

TEST_F(Field, MovingTheCursor) {
    // Tab goes to the next multiple of 8 or to the end of the text, whichever comes first: 0, 8,
    // then 12 for twelve letters. Ctrl+Right from 0 in ab cd goes to the c at 3 and then, with no
    // word ahead, to the last letter at 4; Ctrl+Left from the end goes to 3, then 0. IT_INTEGER
    // ignores Tab, Shift+Tab and Ctrl+Left. Blanks at the end of an initial value become fill.
    expect_fields({
        {IT_ALFANUM, 3, "abc", {RIGHT}, "abc", 2},
        {IT_ALFANUM, 10, "abcdefghij", {HOME, END}, "abcdefghij", 9},
        {IT_ALFANUM, 10, "abcdefghij", {TAB}, "abcdefghij", 9},
        {IT_ALFANUM, 10, "abc", {HOME, RIGHT, RIGHT, RIGHT, RIGHT}, "abc_______", 3},
        {IT_ALFANUM, 10, "abc", {LEFT, LEFT, LEFT, LEFT}, "abc_______", 0},
        {IT_ALFANUM, 20, "abcdefghijkl", {HOME, TAB}, "abcdefghijkl________", 8},
        {IT_ALFANUM, 20, "abcdefghijkl", {HOME, TAB, TAB}, "abcdefghijkl________", 12},
        {IT_ALFANUM, 20, "abcdefghijkl", {SHIFT_TAB}, "abcdefghijkl________", 8},
        {IT_ALFANUM, 20, "abcdefghijkl", {SHIFT_TAB, SHIFT_TAB}, "abcdefghijkl________", 0},
        {IT_ALFANUM, 20, "abcdefghijkl", {HOME, RIGHT, SHIFT_TAB}, "abcdefghijkl________", 0},
        {IT_INTEGER, 6, "123", {HOME, TAB}, "123___", 0},
        {IT_INTEGER, 6, "123", {SHIFT_TAB, CTRL_LEFT}, "123___", 3},
        // words
        {IT_ALFANUM, 8, "", {CTRL_RIGHT}, "________", 0},
        {IT_ALFANUM, 8, "ab cd", {HOME, CTRL_RIGHT}, "ab cd___", 3},
        {IT_ALFANUM, 8, "ab cd", {HOME, CTRL_RIGHT, CTRL_RIGHT}, "ab cd___", 4},
        {IT_ALFANUM, 8, "ab cd", {CTRL_LEFT}, "ab cd___", 3},
        {IT_ALFANUM, 8, "ab cd", {CTRL_LEFT, CTRL_LEFT}, "ab cd___", 0},
        {IT_ALFANUM, 10, "abc  defg", {LEFT, LEFT, CTRL_LEFT}, "abc  defg_", 5},
        {IT_ALFANUM, 10, "abc  defg", {HOME, RIGHT, RIGHT, RIGHT, RIGHT, CTRL_LEFT}, "abc  defg_", 0},
        {IT_ALFANUM, 10, "  abc", {HOME, RIGHT, RIGHT, CTRL_LEFT}, "  abc_____", 0},
        {IT_ALFANUM, 10, "ab   ", {HOME, CTRL_RIGHT}, "ab________", 1},
    });
}

TEST_F(Field, DeletingKeys) {
    // Ctrl+Home deletes what lies before the cursor and Ctrl+End what lies from it on. Backspace
    // deletes the character before the cursor, so in the full field abc, where the cursor sits on
    // c, it takes b and leaves ac_; in eight cells abcdef has the cursor after f, and f goes.
    expect_fields({
        {IT_ALFANUM, 8, "abcdefgh", {HOME, RIGHT, RIGHT, CTRL_HOME}, "cdefgh__", 0},
        {IT_ALFANUM, 8, "abcdefgh", {HOME, CTRL_HOME}, "abcdefgh", 0},
        {IT_ALFANUM, 8, "abcdefgh", {HOME, RIGHT, RIGHT, CTRL_END}, "ab______", 2},
        {IT_ALFANUM, 8, "abcdef", {CTRL_HOME}, "________", 0},
        {IT_ALFANUM, 8, "abcdef", {HOME, DEL}, "bcdef___", 0},
        {IT_ALFANUM, 8, "abcdef", {DEL}, "abcdef__", 6},
        {IT_ALFANUM, 8, "abcdef", {BACKSPACE}, "abcde___", 5},
        {IT_ALFANUM, 8, "abcdef", {HOME, RIGHT, BACKSPACE}, "bcdef___", 0},
        {IT_ALFANUM, 8, "abcdef", {HOME, BACKSPACE}, "abcdef__", 0},
        {IT_ALFANUM, 3, "abc", {BACKSPACE}, "ac_", 1},
        {IT_INTEGER, 6, "12345", {HOME, DEL, END, BACKSPACE}, "234___", 3},
        {IT_FIXED2, 8, "12.5", {HOME, RIGHT, CTRL_END}, "1_______", 1},
    });
}

// ---- characters that are refused ------------------------------------------------------------------

TEST_F(Field, RefusedCharactersBeepAndChangeNothing) {
    struct RefusedCase {
        int16_t type, len;
        const char *initial;
        int key;
        // 1 for a character the type does not take, 0 for a key that the editor passes over in
        // silence.
        unsigned long beeps;
    };
    // clang-format off
    const RefusedCase cases[] = {
        {IT_INTEGER, 6, "12", 'a', 1},   {IT_INTEGER, 6, "12", '-', 1},
        {IT_ALFANUM, 6, "ab", 1, 1},     {IT_ALFANUM, 6, "ab", 31, 1},
        {IT_ALFANUM, 6, "ab", 127, 1},   {IT_ALFANUM, 6, "ab", 130, 1},
        {IT_ALFANUPP, 6, "ab", 255, 1},  {IT_DATE, 0, "", '/', 1},
        {IT_ALFAB, 6, "ab", '1', 1},     {IT_HEX, 4, "", 'g', 1},
        {IT_ALFANUM, 6, "ab", P0 | 200, 0},  // an extended key no table knows
        {IT_ALFANUM, 6, "ab", P224 | 30, 0},
        {IT_INTEGER, 6, "12", TAB, 0},   // listed for other types: silent
    };
    // clang-format on
    for (const RefusedCase &c : cases) {
        const std::string what = std::to_string(c.type) + " key " + std::to_string(c.key);
        char buffer[82];
        // The field as it starts, then the same field after the key.
        g_pause = {};
        g_then = {ENTER};
        // The first run types nothing and gives the picture to compare with; the second differs
        // only by the key, so any change between the two comes from it.
        ASSERT_EQ(Tvx_input(c.type, field_x, field_y, c.len, c.initial, buffer), 0) << what;
        const Pause before = g_pause;
        g_pause = {};
        g_then = {ENTER};
        queue({c.key});
        ASSERT_EQ(Tvx_input(c.type, field_x, field_y, c.len, c.initial, buffer), 0) << what;
        EXPECT_EQ(g_pause.tones - before.tones, c.beeps) << what;
        EXPECT_EQ(g_pause.screen, before.screen) << what << ": nothing drawn";
        EXPECT_EQ(g_pause.col, before.col) << what;
    }
}

// ---- the test on leaving ---------------------------------------------------------------------------

TEST_F(Field, AFailedTestKeepsTheUserInTheField) {
    struct BeepCase {
        const char *option;
        unsigned long beeps;
    };
    for (const BeepCase &c : {BeepCase{"BEEP_ON_ERROR=YES", 1}, BeepCase{"BEEP_ON_ERROR=NO", 0}}) {
        const char *beep = c.option;
        ASSERT_EQ(Tvx_option(beep), TVX_OK);
        // Up must be in the exit set, or it would be ignored and the date never tested.
        ASSERT_EQ(Tvx_input_setup(fill, edit_attr, show_attr, EXIT_MOVE), TVX_OK);
        const unsigned long tones = tvx_headless_tone_count();
        // Up on 31/04/89 from position 4: refused; then 30 is typed and Up leaves.
        const Left left = run(IT_DATE, 0, "31/04/89", {LEFT, LEFT, UP}, {HOME, '3', '0', UP});
        ASSERT_TRUE(g_pause.taken) << beep;
        EXPECT_EQ(g_pause.tones - tones, c.beeps) << beep;
        EXPECT_EQ(g_pause.col - field_col, 4) << "the cursor stays: " << beep;
        EXPECT_EQ(paused_text(field_col, field_row, 8), "31/04/89") << beep;
        EXPECT_EQ(left.result, INPUT_UP) << beep;
        EXPECT_EQ(left.stored, "30/04/89") << beep;
    }
}

TEST_F(Field, AFailedDateStaysAsTyped) {
    // "1 /13/89" fails; were its groups completed it would hold "01/13/89" and
    // the 2 typed on position 1 would give 02.
    const Left left =
        run(IT_DATE, 0, "", typed("1 13") + Script{ENTER}, Script{HOME, RIGHT, '2', '0', '1', ENTER});
    ASSERT_TRUE(g_pause.taken);
    EXPECT_EQ(paused_text(field_col, field_row, 8), "1 /13/  ");
    EXPECT_EQ(g_pause.tones, 1u);
    EXPECT_EQ(left.result, 0);
    // From position 1 the keys 2, 0 and 1 give 12/01/, which passes with its year still blank;
    // only then are the digits 00 put in.
    EXPECT_EQ(left.stored, "12/01/00") << "the blank year group is completed once valid";
}

TEST_F(Field, TheValueLeftAndStored) {
    // Leaving completes a value: 5 1 89 becomes 05/01/89, 2400 becomes 00:00, 1.2345 is cut to
    // 1.23 and .5 gets its zero. An untouched empty date may be left blank.
    struct LeaveCase {
        int16_t type, len;
        const char *initial;
        Script keys;
        // Differs from stored where a value is aligned or padded: 3.5 in IT_FIXED2 shows as 3.50
        // after four blanks but is stored as 3.50 alone, and abc shows with blanks after it.
        const char *window;  // the field's cells in the window afterwards
        const char *stored;
    };
    // clang-format off
    const LeaveCase cases[] = {
        {IT_DATE, 0, "", typed("5 1 89"), "05/01/89", "05/01/89"},
        {IT_DATE, 0, "", {}, "  /  /  ", "  /  /  "},
        {IT_DATE, 0, "", typed("290288"), "29/02/88", "29/02/88"},
        {IT_HOUR, 0, "", typed("2400"), "00:00", "00:00"},
        {IT_HOUR, 0, "", typed("9 5 "), "09:05", "09:05"},
        {IT_FIXED2, 8, "", typed("3.5"), "    3.50", "3.50"},
        {IT_FIXED2, 8, "", typed("1.2345"), "    1.23", "1.23"},
        {IT_FIXED2, 8, "", typed(".5"), "    0.50", "0.50"},
        {IT_FIXED2, 8, "0.00", {}, "    0.00", "0.00"},
        {IT_REAL, 8, "", typed("-0"), "       0", "0"},
        {IT_REAL, 8, "", typed("007"), "       7", "7"},
        {IT_INTEGER, 6, "0", {}, "     0", "0"},
        {IT_INTEGER, 6, "", typed("0042"), "    42", "42"},
        {IT_HEX, 4, "", typed("ff"), "  FF", "FF"},
        {IT_CODE, 6, "42", {}, "000042", "000042"},
        {IT_CODE, 6, "42", typed("7"), "700042", "700042"},
        {IT_ALFANUM, 10, "abc", {}, "abc       ", "abc"},
        {IT_ALFANUPP, 5, "", typed("x1"), "X1   ", "X1"},
        {IT_LOGICAL, 1, "s", typed("n"), "N", "N"},
    };
    // clang-format on
    for (const LeaveCase &c : cases) {
        const std::string what = std::to_string(c.type) + " \"" + c.initial + "\"";
        // Enter is part of the keys, so the queue does not run dry and no pause is taken.
        const Left left = run(c.type, c.len, c.initial, c.keys + Script{ENTER});
        EXPECT_EQ(left.result, 0) << what;
        EXPECT_EQ(left.stored, c.stored) << what;
        const int n = static_cast<int>(std::strlen(c.window));
        EXPECT_EQ(text_at(field_col, field_row, n), c.window) << what;
        for (int i = 0; i < n; ++i) EXPECT_EQ(attr_at(field_col + i, field_row), show_attr) << what;
    }
    EXPECT_EQ(tvx_headless_tone_count(), 0u);
}

TEST_F(Field, ALogicalFieldMustBeAnswered) {
    // The initial s is not turned into a capital and fails on Enter, one tone. The typed x becomes
    // X and fails on the next Enter, a second tone; the typed s becomes S and passes.
    const Left left = run(IT_LOGICAL, 1, "s", {ENTER}, {'x', ENTER, 's', ENTER});
    ASSERT_TRUE(g_pause.taken);
    EXPECT_EQ(g_pause.tones, 1u) << "lower-case s is no answer";
    EXPECT_EQ(tvx_headless_tone_count(), 2u) << "nor is X";
    EXPECT_EQ(left.stored, "S");
}

TEST_F(Field, CommaShownPointStored) {
    // 44 is the character code of the comma. The separator changes what is typed and shown, while
    // the initial text and the result keep the point; PAD_FIELD gives the stored value the full
    // width of the field.
    ASSERT_EQ(Tvx_option("DECIMAL_SEP=44;PAD_FIELD=YES"), TVX_OK);
    const Left left = run(IT_FIXED2, 8, "1.5", {'.'}, {ENTER});
    ASSERT_TRUE(g_pause.taken);
    EXPECT_EQ(paused_text(field_col, field_row, 8), "1,5_____");
    EXPECT_EQ(g_pause.tones, 1u) << "the key . is refused";
    EXPECT_EQ(text_at(field_col, field_row, 8), "    1,50");
    EXPECT_EQ(left.stored, "    1.50");

    EXPECT_EQ(run(IT_REAL, 6, "", typed("-2,25") + Script{ENTER}).stored, " -2.25");
    // Text is padded on the right, numbers on the left.
    EXPECT_EQ(run(IT_ALFANUM, 6, "a", {ENTER}).stored, "a     ");
}

TEST_F(Field, InitialAndResultMayBeOneBuffer) {
    char buffer[9] = "12/05/89";
    queue({HOME, '0', '1', ENTER});
    // The initial value must be read in full before the result is written, as both are the same
    // array here. Home is needed because a complete date starts with the cursor on its last digit.
    ASSERT_EQ(Tvx_input(IT_DATE, field_x, field_y, 0, buffer, buffer), 0);
    EXPECT_STREQ(buffer, "01/05/89");
}

// ---- the cursor and the drawing ----------------------------------------------------------------------

TEST_F(Field, DrawnInTheEditAttributeThenWrittenIntoTheWindow) {
    // A pattern under the window; the window's text is blanks of 7.
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    // The pattern is painted while the window is closed, so that it lies under the window and not
    // in it.
    paint_background();
    ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
    const Left left = run(IT_ALFANUM, 6, "ab", {'c'}, {ENTER});
    ASSERT_TRUE(g_pause.taken);
    EXPECT_EQ(paused_text(field_col, field_row, 6), "abc___");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cell_of(g_pause.screen, field_col + i, field_row) >> 8, edit_attr) << i;
    EXPECT_EQ(g_pause.visible, 1);
    EXPECT_EQ(g_pause.first_line, 11) << "underline";
    // 0x0720 is a blank in attribute 7, the window's own text; the edit attribute here would mean
    // that the field drew too far.
    EXPECT_EQ(cell_of(g_pause.screen, field_col + 6, field_row), 0x0720) << "nothing past the field";

    EXPECT_EQ(left.stored, "abc");
    // visible and first start with values that are not expected, so they must be written for the
    // checks to pass.
    int col = 0, row = 0, visible = 1, first = 0;
    tvx_headless_cursor(&col, &row, &visible, &first, nullptr);
    EXPECT_EQ(visible, 0) << "hidden after leaving";
    EXPECT_EQ(first, 11) << "with the underline shape";
    // The final value is part of the window: it comes back when the window
    // is closed and opened again.
    Tvx_close(ISTANT);
    ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
    EXPECT_EQ(text_at(field_col, field_row, 6), "abc   ");
    EXPECT_EQ(attr_at(field_col, field_row), show_attr);
}

TEST_F(Field, ShowModeOnlyShows) {
    ASSERT_EQ(Tvx_input_mode(INPUT_SHOW), TVX_OK);
    ASSERT_EQ(Tvx_option("DECIMAL_SEP=44"), TVX_OK);
    struct ShowCase {
        int16_t type, len;
        const char *initial, *window;
    };
    // clang-format off
    const ShowCase cases[] = {
        {IT_INTEGER, 6, "", "     0"},    {IT_FIXED2, 8, "0", "    0,00"},
        {IT_FIXED2, 8, "1.5", "     1,5"}, {IT_CODE, 5, "7", "00007"},
        {IT_DATE, 0, "", "  /  /  "},     {IT_ALFANUM, 6, "ab", "ab    "},
    };
    // clang-format on
    int col = 0, row = 0, visible = 0;
    Tvx_cursor_pos(3, 3);
    // Values are completed only in part here: an empty integer shows 0 and a zero gets its
    // decimals, but 1.5 shows as 1,5 and not 1,50.
    for (const ShowCase &c : cases) {
        tvx_headless_key('z');  // not read
        char buffer[10] = "untouched";
        EXPECT_EQ(Tvx_input(c.type, field_x, field_y, c.len, c.initial, buffer), TVX_OK) << c.initial;
        EXPECT_STREQ(buffer, "untouched");
        EXPECT_EQ(tvx_headless_keys_left(), 1);
        EXPECT_EQ(Tvx_getch(), 'z');
        const int n = static_cast<int>(std::strlen(c.window));
        EXPECT_EQ(text_at(field_col, field_row, n), c.window) << c.initial;
        EXPECT_EQ(attr_at(field_col + n - 1, field_row), show_attr) << c.initial;
    }
    tvx_headless_cursor(&col, &row, &visible, nullptr, nullptr);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(Tvx_input(IT_ALFANUM, field_x, field_y, 3, "a", nullptr), TVX_OK) << "no result needed";
}

// ---- placement ---------------------------------------------------------------------------------------

TEST_F(Field, AFieldInAWindowWhoseViewIsMoved) {
    // Window 1: 20 x 3 of a 40 x 6 area, frameless at (40, 15), view from (10, 1).
    ASSERT_EQ(Tvx_define(1, 20, 3, FRAME_NONE, 7, 7, 7, 40, 6, ""), TVX_OK);
    ASSERT_EQ(Tvx_view(1, 10, 1), TVX_OK);
    ASSERT_EQ(Tvx_open(1, ISTANT, 40, 15), TVX_OK);
    g_then = typed("ok") + Script{ENTER};
    char buffer[8];
    ASSERT_EQ(Tvx_input(IT_ALFANUM, 12, POS_CENTER, 4, "", buffer), 0);
    ASSERT_TRUE(g_pause.taken);
    EXPECT_EQ(g_pause.col, 40 + 2) << "virtual column 12 shows at col + 2";
    EXPECT_EQ(g_pause.row, 15 + 1) << "POS_CENTER of 6 rows is row 2, shown on the second";
    EXPECT_EQ(text_at(42, 16, 4), "ok  ");

    const auto before = screen_cells();
    // The view holds columns 10 to 29 and the field takes 4: at 5 and 9 it starts too far left,
    // and at 27 it would reach column 30. A field partly in view is refused whole.
    for (int16_t x : {5, 9, 27, POS_END}) {  // POS_END of the area: column 36, out of view
        EXPECT_EQ(Tvx_input(IT_ALFANUM, x, 2, 4, "", buffer), TVX_BAD_ARG) << x;
    }
    EXPECT_EQ(Tvx_input(IT_ALFANUM, POS_END_VIEW, POS_BEGIN_VIEW, 4, "", nullptr), TVX_BAD_ARG)
        << "in view, but no result buffer to edit into";
    EXPECT_EQ(screen_cells(), before);
    // Showing stores nothing, so the same placement without a buffer is now accepted.
    ASSERT_EQ(Tvx_input_mode(INPUT_SHOW), TVX_OK);
    EXPECT_EQ(Tvx_input(IT_INTEGER, POS_END_VIEW, POS_BEGIN_VIEW, 4, "42", nullptr), TVX_OK);
    EXPECT_EQ(text_at(40 + 16, 15, 4), "  42") << "the view's last four columns of its first row";
}

TEST_F(Field, AFieldBeyondVirtualColumnEighty) {
    // Window 1: 20 x 2 of a 100 x 2 area, frameless at (0, 20), view from column 70.
    ASSERT_EQ(Tvx_define(1, 20, 2, FRAME_NONE, 7, 7, 7, 100, 2, ""), TVX_OK);
    ASSERT_EQ(Tvx_view(1, 70, 0), TVX_OK);
    ASSERT_EQ(Tvx_open(1, ISTANT, 0, 20), TVX_OK);
    for (int c = 0; c < 20; ++c) {  // so that only what the fields write shows as blanks
        tvx_headless_set_cell(c, 20, 0x0700 | 'x');
        tvx_headless_set_cell(c, 21, 0x0700 | 'x');
    }
    queue(typed("abc") + Script{ENTER});
    char buffer[12];
    // The field covers virtual columns 78 to 87, on both sides of 80; with the view starting at 70
    // it shows at screen column 8.
    ASSERT_EQ(Tvx_input(IT_ALFANUM, 78, 0, 10, "", buffer), 0);
    EXPECT_EQ(text_at(8, 20, 10), "abc       ") << "the blanks past virtual column 80 too";
    queue(typed("7") + Script{ENTER});
    ASSERT_EQ(Tvx_input(IT_INTEGER, POS_END_VIEW, 1, 6, "", buffer), 0);
    EXPECT_EQ(text_at(14, 21, 6), "     7") << "virtual columns 84..89";
}

// ---- refusals ------------------------------------------------------------------------------------------

TEST_F(Field, RefusalsDrawNothing) {
    // In the 30 x 5 area, six cells from column 25 end at 30, one too far, as does a date of 8
    // from 23; row 5 is past the last row, 4. IT_FIXED2 cannot do with 3 cells, as 0.00 takes 4.
    // Initial dates and hours must already have their template's form, which 12-05-89 and 0905 do
    // not.
    struct RefusedCase {
        int16_t type, x, y, len;
        const char *initial;
        bool result_buffer;
    };
    // clang-format off
    const RefusedCase cases[] = {
        {10, 2, 1, 5, "", true},          {14, 2, 1, 5, "", true},
        {18, 2, 1, 5, "", true},          {-1, 2, 1, 5, "", true},
        {IT_ALFANUM, 2, 1, 0, "", true},  {IT_ALFANUM, 2, 1, -4, "", true},
        {IT_ALFANUM, 81, 1, 3, "", true}, {IT_ALFANUM, 99, 1, 3, "", true},
        {IT_ALFANUM, 106, 1, 3, "", true}, {IT_ALFANUM, -1, 1, 3, "", true},
        {IT_ALFANUM, 2, 26, 3, "", true}, {IT_ALFANUM, 2, 5, 3, "", true},
        {IT_ALFANUM, 2, 107, 3, "", true}, {IT_ALFANUM, 25, 1, 6, "", true},
        {IT_ALFANUM, 0, 0, 31, "", true}, {IT_DATE, 23, 1, 0, "", true},
        {IT_FIXED1, 2, 1, 2, "", true},   {IT_FIXED2, 2, 1, 3, "", true},
        {IT_FIXED3, 2, 1, 4, "", true},   {IT_DATE, 2, 1, 0, "12-05-89", true},
        {IT_DATE, 2, 1, 0, "1/5/89", true}, {IT_HOUR, 2, 1, 0, "0905", true},
        {IT_LOGICAL, 2, 1, 0, "x", true}, {IT_ALFANUM, 2, 1, 5, nullptr, true},
        {IT_ALFANUM, 2, 1, 5, "", false},
    };
    // clang-format on
    tvx_headless_key('k');
    Tvx_cursor_pos(1, 1);
    const auto before = screen_cells();
    for (const RefusedCase &c : cases) {
        char buffer[40] = "untouched";
        EXPECT_EQ(Tvx_input(c.type, c.x, c.y, c.len, c.initial, c.result_buffer ? buffer : nullptr),
                  TVX_BAD_ARG)
            << c.type << " at " << c.x << "," << c.y << " len " << c.len;
        EXPECT_STREQ(buffer, "untouched");
    }
    EXPECT_EQ(screen_cells(), before);
    EXPECT_EQ(tvx_headless_keys_left(), 1) << "no key read";
    int col = 0, visible = 1;
    tvx_headless_cursor(&col, nullptr, &visible, nullptr, nullptr);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(visible, 0);

    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    char buffer[8] = "same";
    EXPECT_EQ(Tvx_input(IT_ALFANUM, 0, 0, 3, "", buffer), TVX_NONE);
    // Type 10 was refused with TVX_BAD_ARG above; with no window open the answer changes, which
    // shows the order of the tests.
    EXPECT_EQ(Tvx_input(10, 0, 0, 3, "", buffer), TVX_NONE) << "no window is tested first";
    EXPECT_STREQ(buffer, "same");
    EXPECT_EQ(tvx_headless_keys_left(), 1);
}

TEST_F(Field, SettingsRefuseBadValuesAndKeepTheirOwn) {
    // The fill and the attributes are good here and only the exit set is wrong, so this also shows
    // that a refused call takes none of them.
    EXPECT_EQ(Tvx_input_setup('.', 0x20, 0x30, 4), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_input_setup('.', 0x20, 0x30, -1), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_input_mode(2), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_input_mode(-1), TVX_BAD_ARG);
    // still the fixture's settings, edited
    expect_fields({{IT_ALFANUM, 4, "a", {}, "a___", 1}});
    EXPECT_EQ(cell_of(g_pause.screen, field_col, field_row) >> 8, edit_attr);
    EXPECT_EQ(attr_at(field_col, field_row), show_attr);

    // only the low bytes are kept
    ASSERT_EQ(Tvx_input_setup(0x100 | '*', 0x147, 0x231, EXIT_ENTER), TVX_OK);
    // The setup above passes 0x147 and 0x231, which must come out as 0x47 and 0x31; the fill 0x100
    // | '*' comes out as *.
    expect_fields({{IT_ALFANUM, 4, "a", {}, "a***", 1}});
    EXPECT_EQ(cell_of(g_pause.screen, field_col, field_row) >> 8, 0x47);
    EXPECT_EQ(attr_at(field_col, field_row), 0x31);
}

using NotStarted = Headless;

TEST_F(NotStarted, SettingsStartAsDocumented) {
    ASSERT_EQ(Tvx_init(2, 1, 200), TVX_OK);
    ASSERT_EQ(Tvx_define(0, 10, 1, FRAME_NONE, 7, 7, 7, 10, 1, ""), TVX_OK);
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 0), TVX_OK);
    g_then = {ENTER};
    tvx_headless_on_starve(on_starve);
    queue({UP, F(1)});  // EXIT_ENTER: both do nothing
    char buffer[8];
    ASSERT_EQ(Tvx_input(IT_ALFANUM, 0, 0, 4, "ab", buffer), 0);
    // A pause proves that both keys were passed over: had one of them left the field, the queue
    // would not have run dry.
    ASSERT_TRUE(g_pause.taken);
    EXPECT_EQ(cell_of(g_pause.screen, 0, 0), 0x7000 | 'a') << "edited in 112";
    EXPECT_EQ(cell_of(g_pause.screen, 3, 0), 0x7000 | ' ') << "filled with blanks";
    EXPECT_EQ(tvx_headless_cell(0, 0), 0x0700 | 'a') << "shown in 7";
}

TEST_F(NotStarted, SettingsMadeBeforeStartUpAreKept) {
    // Differs from the start values in all four settings, so each one lost in Tvx_init would show
    // below.
    ASSERT_EQ(Tvx_input_setup('*', 0x1F, 0x2E, EXIT_MOVE), TVX_OK);
    ASSERT_EQ(Tvx_input_mode(INPUT_SHOW), TVX_OK);
    ASSERT_EQ(Tvx_init(2, 1, 200), TVX_OK);
    ASSERT_EQ(Tvx_define(0, 10, 1, FRAME_NONE, 7, 7, 7, 10, 1, ""), TVX_OK);
    ASSERT_EQ(Tvx_open(0, ISTANT, 0, 0), TVX_OK);
    ASSERT_EQ(Tvx_input(IT_ALFANUM, 0, 0, 4, "ab", nullptr), TVX_OK) << "still only shown";
    EXPECT_EQ(tvx_headless_cell(0, 0), 0x2E00 | 'a');

    ASSERT_EQ(Tvx_input_mode(INPUT_EDIT), TVX_OK);
    g_pause = {};
    // Up is the closing key here: it leaves only if EXIT_MOVE survived start-up, and under
    // EXIT_ENTER it would be ignored.
    g_then = {UP};
    tvx_headless_on_starve(on_starve);
    char buffer[8];
    EXPECT_EQ(Tvx_input(IT_ALFANUM, 0, 0, 4, "ab", buffer), INPUT_UP) << "EXIT_MOVE kept";
    ASSERT_TRUE(g_pause.taken);
    EXPECT_EQ(cell_of(g_pause.screen, 3, 0), 0x1F00 | '*');
}

}  // namespace
