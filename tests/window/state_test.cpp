// Start-up, its refusals and failures, the reset between runs, taking hold
// of a window and the position codes.
#include "headless_fixture.h"
#include "window/window.h"

#include <string>

namespace {

using StartUp = Headless;

// The Tvx_define arguments are good ones: run_small passes the same call to a started toolkit with
// a single one-cell window and gets TVX_OK. The TVX_BAD_ARG here therefore comes from the toolkit
// not being started, not from a bad size or place.
void expect_not_started() {
    EXPECT_EQ(tvx_wm.count, 0);
    EXPECT_EQ(tvx_wm.max_open, 0);
    EXPECT_EQ(tvx_wm.buffer_cells, 0);
    EXPECT_EQ(Tvx_first_free(), TVX_NONE);
    EXPECT_EQ(Tvx_define(0, 1, 1, FRAME_NONE, 7, 7, 7, 1, 1, ""), TVX_BAD_ARG);
}

TEST_F(StartUp, StateRightAfterStartUp) {
    // All 2000 cells (80 x 25) are dirtied first, so the blanks found afterwards prove that
    // start-up cleared the screen. Without this the test would pass on a screen that was blank
    // already.
    tvx_put_run(0, 0, 'x', 0x4F, 2000);
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    // 0x0720 is a blank (0x20) of attribute 7. ASSERT stops at the first wrong cell instead of
    // reporting up to 2000 of them.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(tvx_headless_cell(i % 80, i / 80), 0x0720);
    int visible;
    tvx_headless_cursor(nullptr, nullptr, &visible, nullptr, nullptr);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(tvx_wm.count, 4);
    EXPECT_EQ(tvx_wm.max_open, 3);
    EXPECT_EQ(tvx_wm.buffer_cells, 2000);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tvx_wm.slots[i].flags & (FL_DEFINED | FL_OPEN | FL_TOP), 0);
        // The buffers lie end to end in one pool, each buffer_cells long: with 2000 cells, slot 2
        // starts at cell 4000. A write past the end of one buffer would land in the next window's
        // text.
        EXPECT_EQ(tvx_wm.slots[i].buffer, tvx_wm.text_pool + i * 2000);
    }
    EXPECT_EQ(tvx_wm.open_count, 0);
    EXPECT_EQ(tvx_wm.top, TVX_NO_WINDOW);
    EXPECT_EQ(tvx_wm.open_stack[0], TVX_NO_WINDOW);
    EXPECT_EQ(tvx_screen.speed_code, FAST);
    EXPECT_EQ(tvx_screen.msg_attr, 0);
    // The headless device reports its default, OS/2 type 3 for VGA; the toolkit keeps its own code
    // for that, 5. The two numberings must not be mixed.
    EXPECT_EQ(tvx_screen.adapter_code, 5);
    EXPECT_EQ(tvx_wm.cpu_code, 0x386);
    EXPECT_EQ(tvx_wm.glyph_style, 0);
    EXPECT_EQ(tvx_wm.glyphs[TVX_TOP_LEFT], 218);
    EXPECT_EQ(tvx_options.left_title, 17);
    EXPECT_EQ(tvx_options.right_title, 16);
    EXPECT_EQ(tvx_options.decimal_sep, '.');
    EXPECT_EQ(tvx_options.group_sep, ',');
    EXPECT_EQ(tvx_options.enable_char, 7);
    EXPECT_EQ(tvx_screen.beep_on_error, 0);
    EXPECT_EQ(tvx_options.pad_field, 0);
    EXPECT_EQ(Tvx_version(), 131);
}

// One start-up attempt and the answer it must give. SecondStartUpIsAlready reuses the type for its
// arguments alone and leaves result at 0, unread.
struct InitCase {
    uint16_t windows, max_open, cells;
    int16_t result;
};

TEST_F(StartUp, ArgumentsAreTestedBeforeAnythingIsObtained) {
    // The refusals step just over each limit: more open windows than windows (4, 5), 2001 cells,
    // 256 windows, and a zero in each place. The accepted rows sit on the limits: 1, 1, 1 and 255,
    // 255, 2000. The 65535 rows try the largest value a uint16_t holds.
    const InitCase cases[] = {
        {4, 5, 100, TVX_BAD_ARG},   {4, 3, 2001, TVX_BAD_ARG},  {0, 0, 10, TVX_BAD_ARG},
        {4, 0, 10, TVX_BAD_ARG},    {4, 3, 0, TVX_BAD_ARG},     {256, 3, 10, TVX_BAD_ARG},
        {65535, 1, 1, TVX_BAD_ARG}, {4, 3, 65535, TVX_BAD_ARG}, {4, 3, 2000, TVX_OK},
        {1, 1, 1, TVX_OK},          {255, 255, 2000, TVX_OK},
    };
    for (const auto &c : cases) {
        // Each round needs a toolkit that is not started; after an accepted row the next Tvx_init
        // would answer TVX_ALREADY whatever its arguments.
        tvx_headless_reset();
        tvx_put_run(0, 0, 'x', 0x4F, 1);
        EXPECT_EQ(Tvx_init(c.windows, c.max_open, c.cells), c.result)
            << c.windows << ", " << c.max_open << ", " << c.cells;
        if (c.result != TVX_OK) {
            expect_not_started();
            EXPECT_EQ(tvx_headless_cell(0, 0), 0x4F78) << "a refused start-up draws nothing";
        }
    }
}

TEST_F(StartUp, SecondStartUpIsAlready) {
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    ASSERT_EQ(Tvx_define(1, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, "t"), TVX_OK);
    // 0, 0, 0 would be TVX_BAD_ARG before start-up, so TVX_ALREADY here shows that being started
    // is tested ahead of the arguments.
    for (const InitCase &c : {InitCase{4, 3, 2000, 0}, InitCase{0, 0, 0, 0}, InitCase{9, 2, 5, 0}}) {
        EXPECT_EQ(Tvx_init(c.windows, c.max_open, c.cells), TVX_ALREADY);
    }
    EXPECT_EQ(tvx_wm.count, 4);
    EXPECT_EQ(tvx_wm.buffer_cells, 2000);
    // The repeated start-ups kept the window table: slot 0 is still free and slot 1 is still
    // taken, so defining it again is refused.
    EXPECT_EQ(Tvx_first_free(), 0);
    EXPECT_EQ(Tvx_define(1, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, "t"), TVX_ALREADY);
}

TEST_F(StartUp, FailedBlockRequestLeavesTheToolkitNotStarted) {
    for (int which = 1; which <= 4; ++which) {
        tvx_headless_reset();
        tvx_put_run(0, 0, 'x', 0x4F, 1);
        // The count runs from this call and the reset clears it, so it has to be set after the
        // reset and right before Tvx_init.
        tvx_headless_fail_alloc(which);
        EXPECT_EQ(Tvx_init(4, 3, 2000), TVX_NO_ROOM) << "block " << which;
        expect_not_started();
        EXPECT_EQ(tvx_headless_cell(0, 0), 0x4F78);
        // One request fails, not every later one, so this second attempt gets its four blocks
        // without a reset in between. It also shows that the failed attempt left nothing behind
        // that would make it answer TVX_ALREADY.
        EXPECT_EQ(Tvx_init(4, 3, 2000), TVX_OK) << "a later start-up may succeed";
    }
    tvx_headless_reset();
    // The fifth request is never reached during start-up, which pins the number of blocks at four
    // and so the bound of the loop above.
    tvx_headless_fail_alloc(5);  // start-up asks for four blocks only
    EXPECT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
}

TEST_F(StartUp, RefusedSignalLeavesItStartedWithOptionsZero) {
    tvx_headless_refuse_signal(1);
    tvx_put_run(0, 0, 'x', 0x4F, 1);
    // TVX_NO_ROOM has a second meaning here: unlike after a failed block, the toolkit is started,
    // with its windows in place and its options still 0. A caller can't take this result as proof
    // that nothing was set up; a further Tvx_init answers TVX_ALREADY.
    EXPECT_EQ(Tvx_init(4, 3, 2000), TVX_NO_ROOM);
    EXPECT_EQ(tvx_wm.count, 4);
    EXPECT_EQ(tvx_headless_cell(0, 0), 0x0720) << "the screen was cleared";
    EXPECT_EQ(tvx_options.left_title, 0);
    EXPECT_EQ(tvx_options.right_title, 0);
    EXPECT_EQ(tvx_options.decimal_sep, 0);
    EXPECT_EQ(tvx_options.enable_char, 0);
    EXPECT_EQ(Tvx_init(4, 3, 2000), TVX_ALREADY);
    EXPECT_EQ(Tvx_define(0, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, ""), TVX_OK);
}

// Two differently started toolkits, one after the other in one process.
void run_tour_sized() {
    // ASSERT in a helper returns from the helper alone, so the calling test goes on after a
    // failure here.
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    ASSERT_EQ(Tvx_define(3, 68, 14, FRAME_SINGLE, 65, 94, 28, 68, 14, "uno"), TVX_OK);
    ASSERT_EQ(Tvx_speed(SLOW), TVX_OK);
    // The adapter is read at Tvx_init, so this has no effect on the toolkit now running. It is
    // left for the reset to undo, like the queued key, the coloured screen and the double glyphs
    // below.
    tvx_headless_set_adapter(1);
    tvx_headless_key('q');
    Tvx_cls(0x1E);
    tvx_set_glyphs(FRAME_DOUBLE);
    tvx_delay(1);
    // One delay step is 110 ms at SLOW and 55 ms at FAST, as run_small measures. The sum counts
    // from the last reset, so a recorder that was not cleared would show here as 165.
    EXPECT_EQ(tvx_headless_paused_ms(), 110u);
}

void run_small() {
    // Everything up to Tvx_init looks at the state before start-up, so the caller must have reset
    // the toolkit first.
    EXPECT_EQ(tvx_wm.count, 0);
    EXPECT_EQ(tvx_screen.speed_code, FAST);
    EXPECT_EQ(tvx_screen.msg_attr, 0);
    EXPECT_EQ(tvx_wm.glyph_style, 1);
    EXPECT_EQ(tvx_headless_keys_left(), 0);
    EXPECT_EQ(tvx_headless_pause_count(), 0u);
    EXPECT_EQ(tvx_headless_cell(5, 5), 0x0720);
    ASSERT_EQ(Tvx_init(1, 1, 1), TVX_OK);
    EXPECT_EQ(tvx_screen.adapter_code, 5) << "the adapter switch went back to VGA";
    EXPECT_EQ(tvx_wm.glyph_style, 0);
    EXPECT_EQ(Tvx_first_free(), 0);
    EXPECT_EQ(Tvx_define(0, 1, 1, FRAME_NONE, 7, 7, 7, 1, 1, ""), TVX_OK);
    // The toolkit has a single slot and the line above took it, so no free one is left.
    EXPECT_EQ(Tvx_first_free(), TVX_NONE);
    tvx_delay(1);
    EXPECT_EQ(tvx_headless_paused_ms(), 55u);
}

TEST_F(StartUp, ResetReturnsToBeforeStartUpInEitherOrder) {
    run_tour_sized();
    tvx_headless_reset();
    run_small();
    tvx_headless_reset();
    // The second small run is not a mere repeat: the first one left glyph_style at 0, and the
    // check for 1 at its start passes only if the reset put that value back.
    run_small();
    tvx_headless_reset();
    run_tour_sized();
}

// A reset forgets why the last start-up failed, but the texts already handed
// out stay what they were until the next call that makes them.
TEST_F(StartUp, ResetKeepsTheTextsHandedOut) {
    tvx_headless_fail_alloc(1);
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_NO_ROOM);
    const char *no_room = Tvx_error_text(TVX_NO_ROOM);
    const std::string no_room_was = no_room;
    ASSERT_NE(no_room_was, "no room") << "the reason is part of the text";
    tvx_put_text(0, 0, "before the reset", 0x1E);
    const char *snapshot = tvx_headless_snapshot();
    const std::string snapshot_was = snapshot;
    tvx_headless_reset();
    EXPECT_EQ(no_room, no_room_was);
    EXPECT_EQ(snapshot, snapshot_was);
    EXPECT_STREQ(Tvx_error_text(TVX_NO_ROOM), "no room");
    EXPECT_NE(std::string(tvx_headless_snapshot()), snapshot_was) << "the screen is blank again";
}

TEST_F(StartUp, NotStartedRefusals) {
    EXPECT_EQ(Tvx_first_free(), TVX_NONE);
    EXPECT_EQ(Tvx_define(0, 1, 1, FRAME_NONE, 7, 7, 7, 1, 1, ""), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_delete(0), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_position(0), TVX_BAD_ARG);
    // With no windows at all, number 0 is out of range, hence TVX_BAD_ARG and not TVX_NOT_DEFINED.
    EXPECT_EQ(tvx_set_current(0), TVX_BAD_ARG);
}

using Current = Started;

TEST_F(Current, TakingHoldOfAWindow) {
    ASSERT_EQ(Tvx_define(1, 5, 5, FRAME_SINGLE, 7, 7, 7, 5, 5, ""), TVX_OK);
    WINDOW_DESC *before = tvx_wm.current;
    EXPECT_EQ(tvx_set_current(4), TVX_BAD_ARG);
    EXPECT_EQ(tvx_set_current(-1), TVX_BAD_ARG);
    EXPECT_EQ(tvx_wm.current, before) << "a number out of range changes nothing";
    // An undefined window in range still becomes the current one, although the result is a
    // refusal. Code that goes on to use tvx_wm.current must test the result, since the pointer has
    // moved.
    EXPECT_EQ(tvx_set_current(0), TVX_NOT_DEFINED);
    EXPECT_EQ(tvx_wm.current, &tvx_wm.slots[0]);
    EXPECT_EQ(tvx_set_current(1), TVX_OK) << "defined and closed";
    // The flags are set by hand, so the three states are tested without opening or drawing a
    // window.
    tvx_wm.slots[1].flags |= FL_OPEN | FL_TOP;
    EXPECT_EQ(tvx_set_current(1), TVX_OK) << "the topmost window";
    // The operator ~ works on an int; the cast brings the mask back to the 16 bits of flags.
    tvx_wm.slots[1].flags &= static_cast<uint16_t>(~FL_TOP);
    EXPECT_EQ(tvx_set_current(1), TVX_IS_OPEN) << "open under another";
}

// The size, the virtual size and the position code of a window, and the column or row they must
// give. The value in place is not used when result is a refusal.
struct PlaceCase {
    int width, height, vwidth, vheight, frame;
    int16_t value;
    bool column;
    int16_t result;
    int place;
};

TEST_F(Current, PositionCodes) {
    // Plain codes measure the virtual size, the _VIEW ones the visible size, and a frame adds 2.
    // Width 120 framed, centred: (80 - 122) / 2 = -21, so a place may lie off the screen; its view
    // of 10 gives (80 - 12) / 2 = 34. Odd space rounds differently: 13 spare columns give 7, but 9
    // spare rows give 4. Plain numbers pass up to column 80 and row 25.
    const PlaceCase cases[] = {
        {68, 14, 68, 14, FRAME_SINGLE, POS_CENTER, true, TVX_OK, 5},
        {68, 14, 68, 14, FRAME_SINGLE, POS_CENTER, false, TVX_OK, 4},
        {67, 5, 67, 5, FRAME_NONE, POS_CENTER, true, TVX_OK, 7},
        {10, 10, 120, 10, FRAME_SINGLE, POS_CENTER, true, TVX_OK, -21},
        {10, 10, 120, 10, FRAME_SINGLE, POS_CENTER_VIEW, true, TVX_OK, 34},
        {10, 3, 10, 3, FRAME_SINGLE, POS_END, false, TVX_OK, 20},
        {10, 3, 10, 8, FRAME_SINGLE, POS_END_VIEW, false, TVX_OK, 20},
        {10, 3, 10, 8, FRAME_SINGLE, POS_END, false, TVX_OK, 15},
        {10, 3, 30, 3, FRAME_NONE, POS_END, true, TVX_OK, 50},
        {10, 3, 30, 3, FRAME_NONE, POS_END_VIEW, true, TVX_OK, 70},
        {10, 3, 30, 3, FRAME_NONE, POS_BEGIN, true, TVX_OK, 0},
        {10, 3, 30, 3, FRAME_NONE, POS_BEGIN_VIEW, false, TVX_OK, 0},
        {10, 4, 10, 20, FRAME_NONE, POS_CENTER, false, TVX_OK, 2},
        {10, 4, 10, 20, FRAME_NONE, POS_CENTER_VIEW, false, TVX_OK, 10},
        {10, 3, 10, 3, FRAME_NONE, 80, true, TVX_OK, 80},
        {10, 3, 10, 3, FRAME_NONE, 25, false, TVX_OK, 25},
        {10, 3, 10, 3, FRAME_NONE, 81, true, TVX_BAD_ARG, 0},
        {10, 3, 10, 3, FRAME_NONE, 26, false, TVX_BAD_ARG, 0},
        {10, 3, 10, 3, FRAME_NONE, 99, true, TVX_BAD_ARG, 0},
        {10, 3, 10, 3, FRAME_NONE, 106, true, TVX_BAD_ARG, 0},
        {10, 3, 10, 3, FRAME_NONE, -1, false, TVX_BAD_ARG, 0},
    };
    for (const auto &c : cases) {
        // A local descriptor is enough, since the function works on the one it is handed. The
        // sizes are int8_t, so values in the table must stay at 127 or below.
        WINDOW_DESC w{};
        w.width = static_cast<int8_t>(c.width);
        w.height = static_cast<int8_t>(c.height);
        w.vwidth = static_cast<int8_t>(c.vwidth);
        w.vheight = static_cast<int8_t>(c.vheight);
        w.flags = c.frame == FRAME_NONE ? 0 : FL_FRAMED;
        // A value no case yields: finding it again after a refusal proves that out was not
        // written.
        int out = 12345;
        EXPECT_EQ(tvx_resolve_place(w, c.value, c.column, &out), c.result) << c.value;
        EXPECT_EQ(out, c.result == TVX_OK ? c.place : 12345)
            << "code " << c.value << (c.column ? " column" : " row") << " for " << c.width << "x" << c.height
            << " (virtual " << c.vwidth << "x" << c.vheight << ")";
    }
}

TEST_F(Current, FittingOnTheScreen) {
    WINDOW_DESC w{};
    w.width = 68;
    w.height = 14;
    w.flags = FL_FRAMED;
    EXPECT_TRUE(tvx_fits_screen(w, 5, 4));
    // The last place that fits: 10 + 68 + 2 = 80 columns and 9 + 14 + 2 = 25 rows. One more in
    // either direction fails below.
    EXPECT_TRUE(tvx_fits_screen(w, 10, 9));
    EXPECT_FALSE(tvx_fits_screen(w, 11, 4));
    EXPECT_FALSE(tvx_fits_screen(w, 5, 10));
    EXPECT_FALSE(tvx_fits_screen(w, -1, 4));
    w.flags = 0;
    w.width = 1;
    // tvx_resolve_place accepts column 80 as a number, so it is this test that turns such a window
    // down.
    EXPECT_FALSE(tvx_fits_screen(w, 80, 0)) << "column 80 leaves no room for a cell";
}

}  // namespace
