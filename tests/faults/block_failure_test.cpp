// Every block request, and every heap request, of start-up and of the menus
// refused in turn: the call answers TVX_NO_ROOM (no exception leaves it),
// leaves everything as before it, keeps no memory, and the same call succeeds
// afterwards and works. The heap is refused through this program's own
// operator new, so the switch below reaches the C++ library's requests too.
#include "headless_fixture.h"

#include <cstddef>
#include <cstdlib>
#include <new>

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

// The heap request to refuse, counted from 1 from when it is set; 0: none.
// Plain data: operator new below reads it.
int heap_refuse_in = 0;

}  // namespace

// Every form of operator new and delete, over malloc and free, so that the
// sanitizers see matching pairs. Only the counted request fails.
void *operator new(std::size_t bytes) {
    if (heap_refuse_in > 0 && --heap_refuse_in == 0) throw std::bad_alloc();
    if (void *p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t bytes) { return ::operator new(bytes); }
void *operator new(std::size_t bytes, const std::nothrow_t &) noexcept {
    try {
        return ::operator new(bytes);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t bytes, const std::nothrow_t &t) noexcept { return ::operator new(bytes, t); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace {

void refuse_heap_request(int n) { heap_refuse_in = n; }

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
** Makes the first, second, ... request of call fail (through refuse: a block
** or a heap request) until call succeeds; after each refusal checks its code,
** that the heap and the screen are as before and runs the caller's checks.
** Returns how many were refused. An exception out of call fails the test.
*/
template <typename Call, typename Checks>
int refuse_each_request(void (*refuse)(int), Call call, Checks checks) {
    const auto screen = screen_cells();
    int failures = 0;
    for (int n = 1; n <= most_requests; ++n) {
        SCOPED_TRACE(n);
        const long long heap = heap_in_use();
        refuse(n);
        const int16_t r = call();
        refuse(0);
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

// The checks of a start-up refused: not started, what needs a started
// toolkit still says so.
void check_not_started() {
    EXPECT_EQ(Tvx_menu_init(1), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_option("PAD_FIELD=YES"), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_first_free(), TVX_NONE);
}

TEST_F(BlockFailure, StartUpRefusesEachRequestAndThenStarts) {
    tvx_headless_set_cell(3, 3, 0x4141);
    const int failures = refuse_each_request(
        tvx_headless_fail_alloc, [] { return Tvx_init(6, 3, 2000); }, check_not_started);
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
    const int failures = refuse_each_request(
        tvx_headless_fail_alloc, [] { return Tvx_menu_init(2); },
        [] {
            EXPECT_EQ(Tvx_menu_show(0), TVX_NOT_DEFINED);  // nothing set up
            check_windows_work();                          // the toolkit is untouched
        });
    EXPECT_EQ(failures, 1);  // the records and both save areas are one block
    ASSERT_EQ(Tvx_menu_init(2), TVX_ALREADY);
    ASSERT_EQ(
        Tvx_menu_define(1, 20, 2, 2, 2, 0x70, 0x07, 0x70, 0x0F, 0x70, 0x70, menu_table, MENU_PLAIN, 0, 0, 0),
        TVX_OK);
    ASSERT_EQ(Tvx_menu_show(1), TVX_OK);
    EXPECT_EQ(text_at(2, 0, 4), "File");
    ASSERT_EQ(Tvx_menu_hide(), TVX_OK);
    EXPECT_EQ(screen_cells(), screen);
}

// The heap, refused from the first request of a fresh process on: start-up
// and the menus ask it for nothing (their blocks come from the block
// allocator, which keeps them in a list of its own), so every call succeeds
// and no exception comes out of it.
using HeapFailure = Headless;

TEST_F(HeapFailure, StartUpAndMenusAskTheHeapForNothing) {
    tvx_headless_set_cell(3, 3, 0x4141);
    EXPECT_EQ(refuse_each_request(
                  refuse_heap_request, [] { return Tvx_init(6, 3, 2000); }, check_not_started),
              0);
    ASSERT_EQ(Tvx_init(6, 3, 2000), TVX_ALREADY);
    EXPECT_EQ(refuse_each_request(
                  refuse_heap_request, [] { return Tvx_menu_init(2); }, check_windows_work),
              0);
    ASSERT_EQ(Tvx_menu_init(2), TVX_ALREADY);
    check_windows_work();
}

// Both at once: a block refused while the heap refuses too.
TEST_F(HeapFailure, ABlockRefusedWithTheHeapRefusingGivesEverythingBack) {
    for (int block = 1; block <= 4; ++block) {
        SCOPED_TRACE(block);
        const long long heap = heap_in_use();
        tvx_headless_fail_alloc(block);
        refuse_heap_request(1);
        EXPECT_EQ(Tvx_init(6, 3, 2000), TVX_NO_ROOM);
        refuse_heap_request(0);
        tvx_headless_fail_alloc(0);
        EXPECT_EQ(heap_in_use(), heap);
        check_not_started();
    }
    EXPECT_EQ(Tvx_init(6, 3, 2000), TVX_OK);
}

}  // namespace
