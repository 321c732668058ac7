// Standard output as a text console on the shadow screen: each byte at the
// cursor in the attribute found there, the control bytes a console knows,
// wrapping and scrolling.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "screen/terminal/terminal.h"

namespace {

using Console = Headless;

// The background's attribute on a row (paint_background).
unsigned char row_attr(int row) { return static_cast<unsigned char>(0x02 + row % 5); }

void write(const std::string &bytes) {
    tvx_console_write({reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()});
}

struct placed {
    int col, row;
    unsigned char ch;
};

struct console_case {
    const char *name;
    int col, row;  // the cursor before
    std::vector<std::string> writes;
    std::vector<placed> cells;
    int end_col, end_row;
};

TEST_F(Console, BytesLandAtTheCursorAsOnAConsole) {
    // clang-format off
    const console_case cases[] = {
        {"text", 10, 5, {"abc"}, {{10, 5, 'a'}, {11, 5, 'b'}, {12, 5, 'c'}}, 13, 5},
        {"newline", 10, 5, {"a\nb"}, {{10, 5, 'a'}, {0, 6, 'b'}}, 1, 6},
        {"carriage return", 10, 5, {"ab\rc"}, {{10, 5, 'a'}, {11, 5, 'b'}, {0, 5, 'c'}}, 1, 5},
        {"tabs", 3, 5, {"\tx\ty"}, {{8, 5, 'x'}, {16, 5, 'y'}}, 17, 5},
        {"tab near the end stays on the row", 77, 5, {"\t"}, {}, 79, 5},
        {"backspace", 10, 5, {"ab\bc"}, {{10, 5, 'a'}, {11, 5, 'c'}}, 12, 5},
        {"backspace at column 0", 0, 5, {"\bq"}, {{0, 5, 'q'}}, 1, 5},
        {"wrap after column 79", 78, 5, {"abc"}, {{78, 5, 'a'}, {79, 5, 'b'}, {0, 6, 'c'}}, 1, 6},
        {"column 79 filled: the cursor shows there until more comes", 78, 5, {"ab", "c"},
         {{79, 5, 'b'}, {0, 6, 'c'}}, 1, 6},
        {"backspace from past the end", 78, 5, {"ab\bz"}, {{78, 5, 'z'}, {79, 5, 'b'}}, 79, 5},
        {"code page 437 bytes", 0, 0, {"\x82\xc9\xff"}, {{0, 0, 0x82}, {1, 0, 0xC9}, {2, 0, 0xFF}}, 3, 0},
        {"other control bytes are ignored", 10, 5, {"a\x07\x01\x1b" "b"}, {{10, 5, 'a'}, {11, 5, 'b'}}, 12, 5},
    };
    // clang-format on
    for (const console_case &c : cases) {
        tvx_headless_reset();
        paint_background();
        Tvx_cursor_pos(static_cast<int16_t>(c.col), static_cast<int16_t>(c.row));
        for (const std::string &w : c.writes) write(w);
        for (const placed &p : c.cells) {
            EXPECT_EQ(ch_at(p.col, p.row), p.ch) << c.name << " at (" << p.col << ", " << p.row << ")";
            EXPECT_EQ(attr_at(p.col, p.row), row_attr(p.row)) << c.name << ": the attribute stays";
        }
        int col, row;
        tvx_headless_cursor(&col, &row, nullptr, nullptr, nullptr);
        EXPECT_EQ(col, c.end_col) << c.name;
        EXPECT_EQ(row, c.end_row) << c.name;
    }
}

TEST_F(Console, TheBottomRowScrollsTheScreenUp) {
    paint_background();
    const std::vector<unsigned short> before = screen_cells();
    Tvx_cursor_pos(0, 24);
    write("x\ny");
    for (int r = 0; r < 23; ++r)
        for (int c = 0; c < 80; ++c)
            ASSERT_EQ(tvx_headless_cell(c, r), cell_of(before, c, r + 1)) << "(" << c << ", " << r << ")";
    EXPECT_EQ(ch_at(0, 23), 'x');
    EXPECT_EQ(ch_at(0, 24), 'y');
    EXPECT_EQ(attr_at(0, 24), row_attr(24)) << "the new row is blank in the cursor's attribute";
    EXPECT_EQ(text_at(1, 24, 79), std::string(79, ' '));

    // The very last cell, then one more character, scrolls too.
    Tvx_cursor_pos(79, 24);
    write("ab");
    EXPECT_EQ(ch_at(79, 23), 'a');
    EXPECT_EQ(ch_at(0, 24), 'b');
}

// The wrap the console holds back is part of what a reset forgets: after it,
// a character at column 79 is written there, not on the next row.
TEST_F(Console, AResetForgetsAHeldBackWrap) {
    Tvx_cursor_pos(78, 5);
    write("ab");
    tvx_headless_reset();
    Tvx_cursor_pos(79, 5);
    write("c");
    EXPECT_EQ(ch_at(79, 5), 'c');
    EXPECT_EQ(ch_at(0, 6), ' ');
}

}  // namespace
