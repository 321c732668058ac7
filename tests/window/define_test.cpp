// Defining, deleting and looking up windows.
#include <cstring>

#include "headless_fixture.h"
#include "window/window.h"

namespace {

using Define = Started;

// The arguments after the frame type are the frame, text and title attributes, then the virtual
// width and height. The checks below tie each of them to its field.
TEST_F(Define, TourHelpWindow) {
    ASSERT_EQ(Tvx_define(0, 68, 14, FRAME_SINGLE, 65, 94, 28, 68, 14, "Spiegazioni per l'uso"), TVX_OK);
    const WINDOW_DESC &w = tvx_wm.slots[0];
    // The whole slot is blanked in the text attribute, all 2000 cells given to Tvx_init, although
    // a 68 x 14 window uses only 952 of them.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(w.buffer[i], (94 << 8) | ' ') << i;
    EXPECT_EQ(w.width, 68);
    EXPECT_EQ(w.height, 14);
    EXPECT_EQ(w.vwidth, 68);
    EXPECT_EQ(w.vheight, 14);
    EXPECT_EQ(w.col, 0);
    EXPECT_EQ(w.row, 0);
    EXPECT_EQ(w.view_col, 0);
    EXPECT_EQ(w.view_row, 0);
    EXPECT_EQ(w.frame_attr, 65);
    EXPECT_EQ(w.title_attr, 28);
    EXPECT_STREQ(w.title, "Spiegazioni per l'uso");
    EXPECT_EQ(w.flags, FL_DEFINED | FL_FRAMED | FL_TITLE);
    // Defining also makes the window current, even though it is not open yet.
    EXPECT_EQ(tvx_wm.current, &tvx_wm.slots[0]);
    EXPECT_EQ(tvx_headless_cell(0, 0), 0x0720) << "defining draws nothing";
}

// An empty title leaves FL_TITLE off. A frameless window still gets the flag for its title, and it
// is the drawing that leaves the title out.
TEST_F(Define, FrameTypesToFlags) {
    ASSERT_EQ(Tvx_define(0, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, ""), TVX_OK);
    ASSERT_EQ(Tvx_define(1, 5, 5, FRAME_DOUBLE, 7, 7, 7, 5, 5, "x"), TVX_OK);
    ASSERT_EQ(Tvx_define(2, 5, 5, FRAME_NONE, 7, 7, 7, 5, 5, "x"), TVX_OK);
    EXPECT_EQ(tvx_wm.slots[0].flags, FL_DEFINED | FL_FRAMED);
    EXPECT_EQ(tvx_wm.slots[1].flags, FL_DEFINED | FL_FRAMED | FL_DOUBLE | FL_TITLE);
    EXPECT_EQ(tvx_wm.slots[2].flags, FL_DEFINED | FL_TITLE);
}

// One call of Tvx_define and the code it must return. The attributes and the title are the same
// for all cases and stand in the loop.
struct DefineCase {
    const char *what;
    int16_t n, width, height, frame, vwidth, vheight;
    int16_t result;
};

// Every refusal leaves the slot undefined and its buffer untouched.
TEST_F(Define, RefusalsInTheirOrder) {
    // Starts over with 400 cells a slot instead of the fixture's 2000, so that a small area
    // already passes the limit: 20 x 20 = 400 fits, 21 x 20 = 420 does not.
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(4, 3, 400), TVX_OK);
    // The accepted case must stay last, because after each refusal the loop expects all four slots
    // to be undefined. The 256 x 256 case gives 65536, which is 0 in 16 bits and would pass a size
    // check made in that width.
    const DefineCase cases[] = {
        {"number = count", 4, 5, 5, FRAME_SINGLE, 5, 5, TVX_BAD_ARG},
        {"negative number", -1, 5, 5, FRAME_SINGLE, 5, 5, TVX_BAD_ARG},
        {"width 0", 0, 0, 5, FRAME_SINGLE, 5, 5, TVX_BAD_ARG},
        {"height 0", 0, 5, 0, FRAME_SINGLE, 5, 5, TVX_BAD_ARG},
        {"width 81", 0, 81, 1, FRAME_NONE, 81, 1, TVX_BAD_ARG},
        {"height 26", 0, 1, 26, FRAME_NONE, 1, 26, TVX_BAD_ARG},
        {"visible area over the buffer", 0, 21, 20, FRAME_NONE, 21, 20, TVX_BAD_ARG},
        {"frame 3", 0, 5, 5, 3, 5, 5, TVX_BAD_ARG},
        {"frame -1", 0, 5, 5, -1, 5, 5, TVX_BAD_ARG},
        {"vwidth below width", 0, 5, 5, FRAME_SINGLE, 4, 5, TVX_BAD_ARG},
        {"vheight below height", 0, 5, 5, FRAME_SINGLE, 5, 4, TVX_BAD_ARG},
        {"virtual 21 x 20", 0, 5, 5, FRAME_SINGLE, 21, 20, TVX_BAD_ARG},
        {"virtual width 128", 0, 1, 1, FRAME_SINGLE, 128, 1, TVX_BAD_ARG},
        {"virtual wrapping 16 bits", 0, 1, 1, FRAME_SINGLE, 256, 256, TVX_BAD_ARG},
        {"framed 80 wide", 0, 80, 1, FRAME_SINGLE, 80, 1, TVX_BAD_ARG},
        {"framed 24 high", 0, 1, 24, FRAME_DOUBLE, 1, 24, TVX_BAD_ARG},
        {"virtual 20 x 20", 0, 5, 5, FRAME_SINGLE, 20, 20, TVX_OK},
    };
    for (const auto &c : cases) {
        const unsigned short sentinel = 0x5A5A;
        // Set again before each case. A define that got as far as blanking a buffer would leave
        // 0x1E20 here, the blank in the text attribute, and not the sentinel.
        for (int s = 0; s < 4; ++s) tvx_wm.slots[s].buffer[0] = sentinel;
        EXPECT_EQ(Tvx_define(c.n, c.width, c.height, c.frame, 7, 0x1E, 7, c.vwidth, c.vheight, "t"), c.result)
            << c.what;
        if (c.result != TVX_OK) {
            for (int s = 0; s < 4; ++s) {
                EXPECT_EQ(tvx_wm.slots[s].flags & FL_DEFINED, 0) << c.what;
                EXPECT_EQ(tvx_wm.slots[s].buffer[0], sentinel) << c.what;
            }
        }
    }
}

// A frame adds two columns and two rows: 78 + 2 = 80 just fits where 80 + 2 does not, and 24 + 2 =
// 26 passes the 25 rows. Windows 0 and 2 are refused first and then accepted under the same
// number.
TEST_F(Define, FramelessMayFillTheScreenAndRefusalIsNotSticky) {
    EXPECT_EQ(Tvx_define(0, 80, 1, FRAME_SINGLE, 7, 7, 7, 80, 1, ""), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_define(0, 78, 1, FRAME_SINGLE, 7, 7, 7, 78, 1, ""), TVX_OK);
    EXPECT_EQ(Tvx_define(1, 80, 1, FRAME_NONE, 7, 7, 7, 80, 1, ""), TVX_OK);
    EXPECT_EQ(Tvx_define(2, 1, 24, FRAME_SINGLE, 7, 7, 7, 1, 24, ""), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_define(2, 80, 25, FRAME_NONE, 7, 7, 7, 80, 25, ""), TVX_OK);
}

TEST_F(Define, TitlesAreCutAndCopied) {
    std::string long_title(90, 'T');
    // Marks the last character that survives the cut: 74 are kept, so index 73 is the end of the
    // stored title.
    long_title[73] = 'L';
    ASSERT_EQ(Tvx_define(0, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, long_title.c_str()), TVX_OK);
    EXPECT_EQ(std::strlen(tvx_wm.slots[0].title), 74u);
    EXPECT_EQ(tvx_wm.slots[0].title[73], 'L');

    char mine[] = "mine";
    ASSERT_EQ(Tvx_define(1, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, mine), TVX_OK);
    // Changing the caller's array after the call shows that the window holds its own copy of the
    // title.
    mine[0] = 'X';
    EXPECT_STREQ(tvx_wm.slots[1].title, "mine");

    ASSERT_EQ(Tvx_define(2, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, ""), TVX_OK);
    EXPECT_EQ(tvx_wm.slots[2].flags & FL_TITLE, 0);
    // A null title counts as no title, just like the empty one.
    ASSERT_EQ(Tvx_define(3, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, nullptr), TVX_OK);
    EXPECT_EQ(tvx_wm.slots[3].flags & FL_TITLE, 0);
}

TEST_F(Define, DefinedTwiceAndDeleting) {
    ASSERT_EQ(Tvx_define(0, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, "a"), TVX_OK);
    EXPECT_EQ(Tvx_define(0, 6, 6, FRAME_SINGLE, 7, 7, 7, 6, 6, "b"), TVX_ALREADY);
    EXPECT_EQ(tvx_wm.slots[0].width, 5);

    // The flags are set by hand, so the refusals depend on them alone and not on a real opening.
    tvx_wm.slots[0].flags |= FL_OPEN | FL_TOP;
    EXPECT_EQ(Tvx_define(0, 6, 6, FRAME_SINGLE, 7, 7, 7, 6, 6, "b"), TVX_ALREADY);
    EXPECT_EQ(Tvx_delete(0), TVX_IS_OPEN);
    // The cast brings the complement, which is an int after promotion, back to 16 bits. The flags
    // have to go before the later delete of window 0, which would otherwise be refused as open.
    tvx_wm.slots[0].flags &= static_cast<uint16_t>(~(FL_OPEN | FL_TOP));

    EXPECT_EQ(Tvx_delete(1), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_delete(4), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_first_free(), 1);
    EXPECT_EQ(Tvx_delete(0), TVX_OK);
    EXPECT_EQ(Tvx_first_free(), 0);
    // Only the defined state is given up, so the number is free again while its title can still be
    // read.
    EXPECT_STREQ(tvx_wm.slots[0].title, "a") << "deleting keeps the old fields";
    EXPECT_EQ(Tvx_define(0, 6, 6, FRAME_SINGLE, 7, 7, 7, 6, 6, "b"), TVX_OK);
}

TEST_F(Define, FirstFreeAndPosition) {
    ASSERT_EQ(Tvx_define(0, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, ""), TVX_OK);
    ASSERT_EQ(Tvx_define(2, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, ""), TVX_OK);
    // Windows 0 and 2 are defined, so the search from the bottom finds the gap at 1.
    EXPECT_EQ(Tvx_first_free(), 1);
    ASSERT_EQ(Tvx_define(1, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, ""), TVX_OK);
    ASSERT_EQ(Tvx_define(3, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, ""), TVX_OK);
    EXPECT_EQ(Tvx_first_free(), TVX_NONE);

    EXPECT_EQ(Tvx_position(2), 0);
    tvx_wm.slots[2].col = 5;
    tvx_wm.slots[2].row = 4;
    // The place is packed as row * 256 + column, here 1029.
    EXPECT_EQ(Tvx_position(2), 4 * 256 + 5);
    // Window 3 was defined last, so it is the position call that made window 2 current.
    EXPECT_EQ(tvx_wm.current, &tvx_wm.slots[2]);
    EXPECT_EQ(Tvx_position(4), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_delete(2), TVX_OK);
    EXPECT_EQ(Tvx_position(2), TVX_NOT_DEFINED);
}

}  // namespace
