// The screen layer: runs, the message line, the cursor and key input.
#include "screen/screen.h"
#include "headless_fixture.h"

#include <cstring>
#include <string>

namespace {

using ScreenLayer = Headless;

// A run by its start and length, with the cells it must cover as indexes row * 80 + col. A start
// at (78, 3) is index 3 * 80 + 78 = 318, and five cells from there end at 322, which is column 2
// of row 4.
struct RunCase {
    int col, row, count;
    int first, last;  // cell indexes the run must cover, inclusive; -1: none
};

TEST_F(ScreenLayer, RunsFollowTheRowsAndStopAtTheEnd) {
    const RunCase cases[] = {
        {0, 0, 2000, 0, 1999},    // the whole screen
        {78, 3, 5, 318, 322},     // columns 78, 79 of row 3, then 0..2 of row 4
        {79, 24, 3, 1999, 1999},  // cut at the end of row 24
        {10, 10, 0, -1, -1},      // a count of 0 writes nothing
        {80, 3, 5, -1, -1},       // a start off the screen is refused, not carried on
        {200, 0, 10, -1, -1},    {0, 25, 3, -1, -1},
    };
    for (const auto &c : cases) {
        tvx_headless_reset();
        tvx_put_run(static_cast<uint16_t>(c.col), static_cast<uint16_t>(c.row), 'x', 0x1E,
                    static_cast<uint16_t>(c.count));
        for (int i = 0; i < 2000; ++i) {
            // The test for first >= 0 makes -1 mean an empty range; every cell is then expected to
            // be blank.
            const bool inside = c.first >= 0 && i >= c.first && i <= c.last;
            // A cell holds the attribute in its high byte and the character in its low one: 0x1E78
            // is 'x' (0x78) in 0x1E, and 0x0720 is the blank that a reset leaves. All 2000 cells
            // are compared, so a stray write outside the run fails too.
            ASSERT_EQ(tvx_headless_cell(i % 80, i / 80), inside ? 0x1E78 : 0x0720)
                << "run at (" << c.col << ", " << c.row << ") x" << c.count << ", cell " << i;
        }
    }
}

TEST_F(ScreenLayer, CellsReadAndWrittenInRuns) {
    const uint16_t cells[5] = {0x1141, 0x2242, 0x3343, 0x4444, 0x5545};
    tvx_put_cells(78, 3, cells, 5);
    EXPECT_EQ(tvx_headless_cell(78, 3), 0x1141);
    EXPECT_EQ(tvx_headless_cell(2, 4), 0x5545);
    uint16_t back[5] = {};
    tvx_read_cells(78, 3, back, 5);
    EXPECT_EQ(0, std::memcmp(back, cells, sizeof cells));

    // Filled with 1, a value the blank screen does not hold, so that entries the read leaves alone
    // can be told from those it fills.
    uint16_t tail[4] = {1, 1, 1, 1};
    tvx_read_cells(78, 24, tail, 4);  // only two cells exist from there
    EXPECT_EQ(tail[0], 0x0720);
    EXPECT_EQ(tail[1], 0x0720);
    EXPECT_EQ(tail[2], 1);
    tvx_read_cells(80, 0, tail, 4);  // no such place: the buffer stays as it was
    EXPECT_EQ(tail[2], 1);
    EXPECT_EQ(tail[3], 1);

    // Three characters fit in columns 77 to 79 and the other three go on in row 1. The blank after
    // "def" shows that the text stops at its end, and (2, 1) is the cell of the 'f'.
    tvx_put_text(77, 0, "abcdef", 0x4F);
    EXPECT_EQ(text_at(77, 0, 3), "abc");
    EXPECT_EQ(text_at(0, 1, 4), "def ");
    EXPECT_EQ(attr_at(2, 1), 0x4F);

    tvx_fill_screen(0x1E);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(tvx_headless_cell(i % 80, i / 80), 0x1E20);
    EXPECT_EQ(tvx_screen.msg_attr, 0) << "filling the screen remembers no message attribute";
}

TEST_F(ScreenLayer, MessageLine) {
    const std::string eighty(80, 'm');
    ASSERT_EQ(Tvx_init(1, 1, 1), TVX_OK);

    Tvx_clear_message();  // nothing remembered yet: nothing happens
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    // With msg_attr still 0, clearing must leave even a line full of text alone.
    tvx_put_run(0, 24, 'q', 0x30, 80);
    Tvx_clear_message();
    EXPECT_EQ(row_text(24), std::string(80, 'q'));
    Tvx_cls(7);
    // Tvx_cls remembers its attribute for the message line, so the 0 is put back by hand. The next
    // message then has to read the attribute from the line itself, where the clear has left 7.
    tvx_screen.msg_attr = 0;

    ASSERT_EQ(Tvx_message("ciao", 0x4F), TVX_OK);
    EXPECT_EQ(tvx_screen.msg_attr, 7) << "the first message remembers the line's attribute";
    EXPECT_EQ(row_text(24), "ciao" + std::string(76, ' '));
    for (int c = 0; c < 80; ++c) ASSERT_EQ(attr_at(c, 24), 0x4F);

    // 80 characters fill the row exactly and are accepted; one more is refused as a whole, not
    // cut.
    ASSERT_EQ(Tvx_message(eighty.c_str(), 0x1F), TVX_OK);
    EXPECT_EQ(row_text(24), eighty);
    EXPECT_EQ(attr_at(79, 24), 0x1F);
    const std::string eighty_one = eighty + "x";
    // The cast gives both list elements the type const char *, without which the list's type could
    // not be deduced.
    for (const char *refused : {eighty_one.c_str(), static_cast<const char *>(nullptr)}) {
        EXPECT_EQ(Tvx_message(refused, 0x2F), TVX_BAD_ARG) << (refused ? "81 characters" : "null");
        EXPECT_EQ(row_text(24), eighty);
        EXPECT_EQ(attr_at(0, 24), 0x1F);
        // After two messages the remembered attribute is still the 7 found under the first, not
        // the 0x4F of the message that the second one replaced.
        EXPECT_EQ(tvx_screen.msg_attr, 7);
    }

    // An empty message is a valid one: it paints the whole row with blanks in its own attribute.
    ASSERT_EQ(Tvx_message("", 0x2A), TVX_OK);
    for (int c = 0; c < 80; ++c) ASSERT_EQ(tvx_headless_cell(c, 24), 0x2A20);

    Tvx_clear_message();
    for (int c = 0; c < 80; ++c) ASSERT_EQ(tvx_headless_cell(c, 24), 0x0720);

    Tvx_cls(0x1E);
    ASSERT_EQ(Tvx_message("other", 0x4F), TVX_OK);
    Tvx_clear_message();
    // The line goes back to the 0x1E of the last Tvx_cls, not to the 7 remembered before it.
    for (int c = 0; c < 80; ++c) ASSERT_EQ(tvx_headless_cell(c, 24), 0x1E20);

    Tvx_cls(0);  // remembers nothing: the next message reads the line again
    // Only column 0 gets 0x5C, and that is the value remembered, so the attribute is taken from
    // the first cell of the line.
    tvx_put_run(0, 24, ' ', 0x5C, 1);
    ASSERT_EQ(Tvx_message("x", 0x1F), TVX_OK);
    EXPECT_EQ(tvx_screen.msg_attr, 0x5C);
}

// An adapter code and a shape request, with the first and last scan lines expected. Code 3 has a
// cell of 8 lines (0 to 7), while codes 0, 1 and 5 have 14 (0 to 13). A full of 7 works like 1: a
// value other than 0 asks for the full block.
struct ShapeCase {
    int adapter_code, full, first, last;
};

TEST_F(ScreenLayer, CursorShapesByAdapter) {
    const ShapeCase cases[] = {
        {5, 0, 11, 12}, {5, 1, 0, 13}, {0, 0, 11, 12}, {1, 7, 0, 13}, {3, 0, 6, 7}, {3, 1, 0, 7},
    };
    for (const auto &c : cases) {
        tvx_screen.adapter_code = static_cast<int16_t>(c.adapter_code);
        // Hidden first, so that the visible flag checked below proves that setting a shape also
        // shows the cursor.
        Tvx_cursor_off();
        ASSERT_EQ(Tvx_cursor_shape(static_cast<int16_t>(c.full)), 0);
        int visible, first, last;
        tvx_headless_cursor(nullptr, nullptr, &visible, &first, &last);
        EXPECT_EQ(visible, 1);
        EXPECT_EQ(first, c.first) << "adapter " << c.adapter_code << " full " << c.full;
        EXPECT_EQ(last, c.last) << "adapter " << c.adapter_code << " full " << c.full;
    }
}

TEST_F(ScreenLayer, CursorVisibilityKeepsTheShapeAndPlaceIsChecked) {
    ASSERT_EQ(Tvx_init(1, 1, 1), TVX_OK);
    int visible, first, last, col, row;
    tvx_headless_cursor(nullptr, nullptr, &visible, nullptr, nullptr);
    EXPECT_EQ(visible, 0) << "start-up hides the cursor";
    Tvx_cursor_shape(1);
    Tvx_cursor_off();
    EXPECT_EQ(Tvx_cursor_on(), 0);
    tvx_headless_cursor(nullptr, nullptr, &visible, &first, &last);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 13);

    // The last valid place is set before the refused ones, so the final check shows that none of
    // them moved the cursor.
    EXPECT_EQ(Tvx_cursor_pos(79, 24), 0);
    EXPECT_EQ(Tvx_cursor_pos(80, 3), TVX_SYS_BAD_COL);
    EXPECT_EQ(Tvx_cursor_pos(3, 25), TVX_SYS_BAD_ROW);
    EXPECT_EQ(Tvx_cursor_pos(-1, 0), TVX_SYS_BAD_COL);
    tvx_headless_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(col, 79);
    EXPECT_EQ(row, 24);
}

TEST_F(ScreenLayer, AdapterTypeThreeIsVga) {
    // Pairs of the type the device reports and the code tvx_adapter must return; 3 becomes 5 and
    // the others pass through.
    const int types[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {7, 7}};
    for (const auto &t : types) {
        tvx_headless_set_adapter(t[0]);
        EXPECT_EQ(tvx_adapter(), t[1]) << "type " << t[0];
    }
}

TEST_F(ScreenLayer, KeysComeInOrderBehindOnePushedBack) {
    tvx_headless_keys("ab");
    tvx_headless_keys(nullptr);  // queues nothing
    EXPECT_EQ(tvx_headless_keys_left(), 2);
    // A key may arrive as two codes, a 0 and then a second one. They are queued and read back as
    // separate entries.
    tvx_headless_key(0);
    tvx_headless_key(59);
    EXPECT_EQ(Tvx_kbhit(), 1);
    // The pushed-back code is read before the keys already queued, and it takes the one slot until
    // Tvx_getch empties it.
    EXPECT_EQ(Tvx_ungetch(47), 47);
    EXPECT_EQ(Tvx_ungetch(48), -1) << "only one code is held";
    EXPECT_EQ(Tvx_ungetch(300), -1);
    EXPECT_EQ(Tvx_getch(), 47);
    EXPECT_EQ(Tvx_getch(), 'a');
    EXPECT_EQ(Tvx_getch(), 'b');
    EXPECT_EQ(Tvx_getch(), 0);
    EXPECT_EQ(Tvx_getch(), 59);
    EXPECT_EQ(Tvx_kbhit(), 0);
    EXPECT_EQ(Tvx_ungetch(13), 13);
    EXPECT_EQ(Tvx_kbhit(), 1) << "a pushed-back code is waiting";
    // The pushed-back code is kept apart from the device's queue, which is empty here although
    // Tvx_kbhit reports a key.
    EXPECT_EQ(tvx_headless_keys_left(), 0);
}

// Keys queued while earlier ones are being read come out after them, in
// order, whatever the mix of queueing and reading (the queue drops what was
// read as it goes).
TEST_F(ScreenLayer, KeysQueuedBetweenReadsKeepTheirOrder) {
    struct Step {
        const char *queued;
        int reads;
    };
    const Step steps[] = {
        {"abc", 2}, {"d", 1}, {"efghij", 3}, {"", 1}, {"k", 4}, {"lmnopqrstu", 5}, {"v", 3}, {"wxyz", 7},
    };
    std::string expected, read;
    std::size_t next = 0;
    for (const Step &s : steps) {
        tvx_headless_keys(s.queued);
        expected += s.queued;
        for (int i = 0; i < s.reads; ++i) read += static_cast<char>(Tvx_getch());
        next += static_cast<std::size_t>(s.reads);
        ASSERT_EQ(read, expected.substr(0, next)) << "after queueing \"" << s.queued << '"';
        EXPECT_EQ(tvx_headless_keys_left(), static_cast<int>(expected.size() - next));
    }
    EXPECT_EQ(read, "abcdefghijklmnopqrstuvwxyz");
}

// Kept at namespace scope because refill takes no arguments through which a counter could reach
// it.
int starve_calls = 0;
void refill() {
    ++starve_calls;
    tvx_headless_key('z');
}

TEST_F(ScreenLayer, ReadingAnEmptyQueueStarves) {
    // The hook runs when a read finds the queue empty; the key it queues is the one that same read
    // returns.
    tvx_headless_on_starve(refill);
    EXPECT_EQ(Tvx_getch(), 'z');
    EXPECT_EQ(starve_calls, 1);
    tvx_headless_on_starve(nullptr);
    // With no hook the read ends the process. EXPECT_DEATH runs it in a child process, so the test
    // itself goes on, and matches the message on the child's error output.
    EXPECT_DEATH(Tvx_getch(), "headless: no key left to read");
}

}  // namespace
