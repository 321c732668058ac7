// Waiting for a key with a time limit, the idle hook's schedule on the
// device's clock, and wake-ups from another thread.
#include "headless_fixture.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

using KeyWait = Started;

// What the queue holds before the wait: codes, then time passing, then codes.
struct WaitCase {
    const char *what;
    const char *before;  // queued first
    unsigned pass_ms;    // then this much time with no key
    const char *after;   // then these
    int32_t ms;
    int answer;
    unsigned long long waited_ms;  // the device's clock moved by this much
};

TEST_F(KeyWait, AnswersTheNextCodeOrNoneOnTheDevicesClock) {
    const WaitCase cases[] = {
        {"no key", "", 0, "", 250, TVX_NONE, 250},
        {"a key queued", "k", 0, "", 250, 'k', 0},
        {"a key after 100 ms", "", 100, "k", 250, 'k', 100},
        {"a key after exactly the limit", "", 250, "k", 250, 'k', 250},
        {"a key after the limit", "", 300, "k", 250, TVX_NONE, 250},
        {"a look finds a key", "k", 0, "", 0, 'k', 0},
        {"a look finds none", "", 0, "", 0, TVX_NONE, 0},
        {"a look does not wait for time queued", "", 10, "k", 0, TVX_NONE, 0},
        {"no limit waits through the time queued", "", 60000, "k", -1, 'k', 60000},
    };
    for (const WaitCase &c : cases) {
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        tvx_headless_keys(c.before);
        tvx_headless_pass_time(c.pass_ms);
        tvx_headless_keys(c.after);
        const unsigned long long start = tvx_headless_clock_ms();
        EXPECT_EQ(Tvx_getch_wait(c.ms), c.answer) << c.what;
        EXPECT_EQ(tvx_headless_clock_ms() - start, c.waited_ms) << c.what;
    }
}

TEST_F(KeyWait, ATimedWaitNeverStarvesAndTheRestOfTheTimeStaysQueued) {
    tvx_headless_on_starve([] { ADD_FAILURE() << "a wait with a limit starved"; });
    tvx_headless_pass_time(400);
    tvx_headless_key('k');
    EXPECT_EQ(Tvx_getch_wait(250), TVX_NONE);
    EXPECT_EQ(Tvx_getch_wait(100), TVX_NONE);
    EXPECT_EQ(Tvx_getch_wait(100), 'k') << "50 ms were left before the key";
    EXPECT_EQ(tvx_headless_clock_ms(), 400u);
    EXPECT_EQ(Tvx_getch_wait(30), TVX_NONE) << "an empty queue";
    EXPECT_EQ(tvx_headless_clock_ms(), 430u);
    tvx_headless_on_starve(nullptr);
}

TEST_F(KeyWait, ThePushedBackCodeComesFirstAndAnExtendedKeyWhole) {
    tvx_headless_key(TVX_KEY_PREFIX_GREY);
    tvx_headless_key(TVX_KEY_UP);
    ASSERT_EQ(Tvx_ungetch('z'), 'z');
    EXPECT_EQ(Tvx_getch_wait(0), 'z');
    EXPECT_EQ(Tvx_getch_wait(0), TVX_KEY_PREFIX_GREY);
    EXPECT_EQ(Tvx_getch_wait(0), TVX_KEY_UP);
    EXPECT_EQ(tvx_headless_clock_ms(), 0u);
}

// The hook's calls, on the device's clock.
struct Calls {
    std::vector<unsigned long long> at;
    static void note(void *ctx) { static_cast<Calls *>(ctx)->at.push_back(tvx_headless_clock_ms()); }
};

TEST_F(KeyWait, TheIdleHookRunsAtOnceThenEveryPeriodWhileNoKeyIsTyped) {
    Calls calls;
    tvx_headless_pass_time(100);  // the program is busy for 100 ms before it waits
    ASSERT_EQ(Tvx_getch_wait(100), TVX_NONE);
    ASSERT_EQ(Tvx_idle(Calls::note, &calls, 300), TVX_OK);
    tvx_headless_keys("ab");
    EXPECT_EQ(Tvx_getch_wait(1000), 'a') << "a key typed already is read first";
    EXPECT_EQ(Tvx_getch(), 'b');
    EXPECT_TRUE(calls.at.empty());
    EXPECT_EQ(Tvx_getch_wait(1000), TVX_NONE);
    EXPECT_EQ(calls.at, (std::vector<unsigned long long>{100, 400, 700, 1000}));

    // Busy elsewhere for more than two periods: one call, then on from there.
    tvx_headless_pass_time(750);
    tvx_headless_key('x');
    EXPECT_EQ(Tvx_getch(), 'x');
    EXPECT_EQ(tvx_headless_clock_ms(), 1850u);
    EXPECT_EQ(calls.at, (std::vector<unsigned long long>{100, 400, 700, 1000, 1300, 1600}));
    calls.at.clear();
    ASSERT_EQ(Tvx_tone(440, 1000), 0);  // 1850 .. 2850: no key is awaited, no call
    EXPECT_EQ(Tvx_getch_wait(500), TVX_NONE);
    EXPECT_EQ(calls.at, (std::vector<unsigned long long>{2850, 3150}));

    ASSERT_EQ(Tvx_idle(nullptr, nullptr, 0), TVX_OK);
    calls.at.clear();
    EXPECT_EQ(Tvx_getch_wait(2000), TVX_NONE);
    EXPECT_TRUE(calls.at.empty());
}

TEST_F(KeyWait, IdleRefusesAPeriodBelowOneMillisecond) {
    Calls calls;
    for (const int32_t ms : {0, -1, -1000})
        EXPECT_EQ(Tvx_idle(Calls::note, &calls, ms), TVX_BAD_ARG) << ms;
    EXPECT_EQ(Tvx_getch_wait(100), TVX_NONE);
    EXPECT_TRUE(calls.at.empty()) << "a refused hook is not set";
}

// A hook that sets itself again, as a program changing its period does: the
// new period counts from this call, it is not called again at once.
void set_itself_again(void *ctx) {
    Calls::note(ctx);
    EXPECT_EQ(Tvx_idle(set_itself_again, ctx, 200), TVX_OK);
}

TEST_F(KeyWait, AHookThatSetsItselfGoesOnAPeriodFromThen) {
    Calls calls;
    ASSERT_EQ(Tvx_idle(set_itself_again, &calls, 100), TVX_OK);
    EXPECT_EQ(Tvx_getch_wait(500), TVX_NONE);
    EXPECT_EQ(calls.at, (std::vector<unsigned long long>{0, 200, 400}));
}

TEST_F(KeyWait, AWakeUpIsTheWakeKeyOncePerBatchAfterTheKeysTyped) {
    tvx_headless_key('a');
    Tvx_wake();
    Tvx_wake();
    EXPECT_EQ(Tvx_kbhit(), 1);
    EXPECT_EQ(Tvx_getch(), 'a');
    EXPECT_EQ(Tvx_kbhit(), 1) << "the wake-up is waiting";
    EXPECT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
    EXPECT_EQ(Tvx_getch_wait(0), TVX_KEY_WAKE);
    EXPECT_EQ(Tvx_getch_wait(100), TVX_NONE) << "two calls, one wake-up";

    // Queued ones come in order with the keys, one per batch too.
    tvx_headless_keys("b");
    tvx_headless_wake();
    tvx_headless_wake();
    tvx_headless_keys("c");
    tvx_headless_wake();
    const int expected[] = {'b', TVX_KEY_PREFIX, TVX_KEY_WAKE, 'c', TVX_KEY_PREFIX, TVX_KEY_WAKE, TVX_NONE};
    for (const int code : expected) EXPECT_EQ(Tvx_getch_wait(0), code);
}

TEST_F(KeyWait, AWakeUpFromAnotherThreadEndsABlockedGetch) {
    static std::thread waker;
    waker = std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Tvx_wake();
    });
    // The read finds the queue empty; the hook waits for the other thread,
    // which wakes the read up instead of giving it a key.
    tvx_headless_on_starve([] { waker.join(); });
    EXPECT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
    EXPECT_EQ(Tvx_getch(), TVX_KEY_WAKE);
    tvx_headless_on_starve(nullptr);
    if (waker.joinable()) waker.join();
}

TEST_F(KeyWait, AWakeUpEndsATimedWaitAtOnce) {
    tvx_headless_pass_time(1000);
    Tvx_wake();
    EXPECT_EQ(Tvx_getch_wait(5000), TVX_KEY_PREFIX);
    EXPECT_EQ(Tvx_getch_wait(5000), TVX_KEY_WAKE);
    EXPECT_EQ(tvx_headless_clock_ms(), 0u);
}

}  // namespace
