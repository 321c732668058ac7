// C++ with the short names left out: a program's own FAST, DIR_UP and a
// reverse of the toolkit's signature live beside the TVX_ names.
#define TVX_NO_SHORT_NAMES
#include "headless_fixture.h"

#ifdef FAST
#error "FAST defined although TVX_NO_SHORT_NAMES is"
#endif

constexpr int FAST = 3;
enum heading { DIR_DOWNWARDS, DIR_UP };
static int reverse(int n) { return -n; }

namespace {

static_assert(TVX_REVERSE(TVX_ATTRIB(1, 1, 6, 1)) == TVX_ATTRIB(6, 1, 1, 1), "TVX_REVERSE in a constant");

using NoShortNames = Started;

TEST_F(NoShortNames, TheProgramsNamesAndTheToolkitsTwins) {
    EXPECT_EQ(FAST, 3);
    EXPECT_EQ(reverse(DIR_UP), -1);
    ASSERT_EQ(Tvx_define(0, 10, 3, TVX_FRAME_SINGLE, 7, 7, 7, 10, 3, "T"), TVX_OK);
    ASSERT_EQ(Tvx_speed(TVX_VERYFAST), TVX_OK);
    ASSERT_EQ(Tvx_open(0, TVX_FADEUP, TVX_POS_CENTER, TVX_POS_END), TVX_OK);
    const int before = Tvx_position(0);
    EXPECT_GT(tvx_headless_pause_count(), 0u) << "a gradual opening pauses";
    ASSERT_EQ(Tvx_move_rel(TVX_DIR_UP, 2, TVX_MODE_INSTANT), TVX_OK);
    EXPECT_EQ(Tvx_position(0), before - 2 * 256);
    EXPECT_EQ(ch_at(before & 0xFF, (before >> 8) - 2), 218) << "the frame's corner moved up two rows";
}

}  // namespace
