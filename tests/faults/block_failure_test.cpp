// Every block request of start-up and of the menus refused in turn: the call
// answers TVX_NO_ROOM, leaves everything as before it, keeps no memory, and
// the same call succeeds afterwards and works.
#include "headless_fixture.h"

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVX_HEAP_COUNTED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TVX_HEAP_COUNTED 1
#endif
#ifdef TVX_HEAP_COUNTED
// The sanitizer run-time's count (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes in use on the heap where the sanitizer counts them; -1 elsewhere
// (LeakSanitizer still checks at exit).
long long heap_in_use() {
#ifdef TVX_HEAP_COUNTED
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return -1;
#endif
}

constexpr int most_requests = 16;  // far more than either call makes

// A window defined, opened, written and closed: the toolkit works.
void check_windows_work() {
    const auto before = screen_cells();
    ASSERT_EQ(Tvx_define(0, 10, 3, FRAME_SINGLE, 7, 0x1E, 7, 10, 3, "T"), TVX_OK);
    ASSERT_EQ(Tvx_open(0, ISTANT, 5, 5), TVX_OK);
    ASSERT_EQ(Tvx_write(0, 0, 0, "ok", 0x1E), TVX_OK);
    EXPECT_EQ(text_at(6, 6, 2), "ok");
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), before);
}

/*
** Makes the first, second, ... block request of call fail until call
** succeeds; after each refusal checks its code, that the heap and the screen
** are as before and runs the caller's checks. Returns how many were refused.
*/
template <typename Call, typename Checks>
int refuse_each_request(Call call, Checks checks) {
    const auto screen = screen_cells();
    int failures = 0;
    for (int n = 1; n <= most_requests; ++n) {
        SCOPED_TRACE(n);
        const long long heap = heap_in_use();
        tvx_headless_fail_alloc(n);
        const int16_t r = call();
        tvx_headless_fail_alloc(0);
        if (r == TVX_OK) break;
        ++failures;
        EXPECT_EQ(r, TVX_NO_ROOM);
        EXPECT_EQ(heap_in_use(), heap) << "a block of the refused call was kept";
        EXPECT_EQ(screen_cells(), screen);
        checks();
    }
    return failures;
}

const char *const menu_table[] = {"File", "Open", "Quit", "Edit", "Copy", ""};

using BlockFailure = Headless;

TEST_F(BlockFailure, StartUpRefusesEachRequestAndThenStarts) {
    // A start-up and reset first, so that the allocator's own list has grown
    // to its size and what is counted below is the blocks alone.
    ASSERT_EQ(Tvx_init(6, 3, 2000), TVX_OK);
    tvx_headless_reset();

    tvx_headless_set_cell(3, 3, 0x4141);
    const int failures = refuse_each_request([] { return Tvx_init(6, 3, 2000); }, [] {
        // Not started: what needs a started toolkit still says so.
        EXPECT_EQ(Tvx_menu_init(1), TVX_NOT_DEFINED);
        EXPECT_EQ(Tvx_option("PAD_FIELD=YES"), TVX_BAD_ARG);
        EXPECT_EQ(Tvx_first_free(), TVX_NONE);
    });
    // The save pages, the window table, the text pool and the open stack.
    EXPECT_EQ(failures, 4);
    ASSERT_EQ(Tvx_init(6, 3, 2000), TVX_ALREADY);
    check_windows_work();
}

TEST_F(BlockFailure, MenusRefuseEachRequestAndThenSetUp) {
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    ASSERT_EQ(Tvx_menu_init(2), TVX_OK);
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);

    const auto screen = screen_cells();
    const int failures = refuse_each_request([] { return Tvx_menu_init(2); }, [] {
        EXPECT_EQ(Tvx_menu_show(0), TVX_NOT_DEFINED);  // nothing set up
        check_windows_work();                            // the toolkit is untouched
    });
    EXPECT_EQ(failures, 1);  // the records and both save areas are one block
    ASSERT_EQ(Tvx_menu_init(2), TVX_ALREADY);
    ASSERT_EQ(Tvx_menu_define(1, 20, 2, 2, 2, 0x70, 0x07, 0x70, 0x0F, 0x70, 0x70, menu_table, MENU_PLAIN,
                              0, 0, 0),
              TVX_OK);
    ASSERT_EQ(Tvx_menu_show(1), TVX_OK);
    EXPECT_EQ(text_at(2, 0, 4), "File");
    ASSERT_EQ(Tvx_menu_hide(), TVX_OK);
    EXPECT_EQ(screen_cells(), screen);
}

}  // namespace
