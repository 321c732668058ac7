// The idle hook inside the toolkit's dialogues: it runs on the device's clock
// while a field, a list or the menus wait for a key, what it draws shows, and
// from inside it only drawing is taken: reading keys and opening or closing
// windows are refused and change nothing.
#include "headless_fixture.h"
#include "small_menu.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The hook of these tests: a clock on the message line, and when it ran.
struct Clock {
    std::vector<unsigned long long> at;
    static void tick(void *ctx) {
        const unsigned long long now = tvx_headless_clock_ms();
        static_cast<Clock *>(ctx)->at.push_back(now);
        char text[32];
        std::snprintf(text, sizeof text, "clock %llu ms", now);
        EXPECT_EQ(Tvx_message(text, 0x4F), TVX_OK);
    }
};

// The screen as a snapshot while the dialogue still runs: the starve hook
// takes it once the time queued has passed, then ends the dialogue.
std::string seen;
const char *ending_keys = "";
void snap_and_end() {
    seen = tvx_headless_snapshot();
    tvx_headless_keys(ending_keys);
}

void open_field_window() {
    ASSERT_EQ(Tvx_define(0, 30, 3, FRAME_SINGLE, 7, 0x1E, 7, 30, 3, "form"), TVX_OK);
    ASSERT_EQ(Tvx_open(0, ISTANT, 10, 5), TVX_OK);
}

struct Dialogue {
    const char *what;
    void (*set_up)();  // the scene, and the keys read before the wait
    int (*run)();
    const char *ending_keys;
    const char *shown;  // a text of the dialogue's own, on the screen meanwhile
    int result;
};

char field_result[11];
const char *const list[] = {"alpha", "beta", "gamma"};

// clang-format off
const Dialogue dialogues[] = {
    {"a field", [] { open_field_window(); tvx_headless_keys("ab"); },
     [] { return int{Tvx_input(IT_ALFANUM, 0, 1, 10, "", field_result)}; }, "\r", "\u2502ab ", 0},
    {"a list", [] {},
     [] { return int{Tvx_select(20, 6, 3, 1, 3, list, FRAME_SINGLE, 7, 7, 0x70, ISTANT)}; }, "\r", "beta", 1},
    {"the menus", [] {
         show_small_menu();
         tvx_headless_key(TVX_KEY_PREFIX);  // Alt+F opens the submenu, Down goes to its second item
         tvx_headless_key(TVX_KEY_ALT_F);
         tvx_headless_key(TVX_KEY_PREFIX_GREY);
         tvx_headless_key(TVX_KEY_DOWN);
     },
     [] { return int{Tvx_menu_run(0, 0)}; }, "\r", "Save there", 257},
};
// clang-format on

using IdleHook = Headless;

TEST_F(IdleHook, RunsOnTheClockInEveryDialogueAndWhatItDrawsShowsAtOnce) {
    for (const Dialogue &d : dialogues) {
        SCOPED_TRACE(d.what);
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        d.set_up();
        Clock clock;
        ASSERT_EQ(Tvx_idle(Clock::tick, &clock, 1000), TVX_OK);
        tvx_headless_pass_time(3500);
        seen.clear();
        ending_keys = d.ending_keys;
        tvx_headless_on_starve(snap_and_end);
        const int result = d.run();
        tvx_headless_on_starve(nullptr);
        EXPECT_EQ(result, d.result);
        EXPECT_EQ(clock.at, (std::vector<unsigned long long>{0, 1000, 2000, 3000}));
        EXPECT_NE(seen.find("24|clock 3000 ms "), std::string::npos) << seen;
        EXPECT_NE(seen.find(d.shown), std::string::npos) << seen;
    }
}

// A call from inside the hook, while a field waits for its key in window 0
// (window 1 is defined and closed): what it answers, and whether it may
// change anything.
struct InnerCall {
    const char *name;
    int (*call)();
    int answer;
    bool draws;  // taken, and the screen shows it; otherwise refused, nothing changed
};

// clang-format off
const InnerCall inner_calls[] = {
    {"Tvx_getch", [] { return Tvx_getch(); }, TVX_BUSY, false},
    {"Tvx_getch_wait", [] { return Tvx_getch_wait(0); }, TVX_BUSY, false},
    {"Tvx_kbhit", [] { return Tvx_kbhit(); }, 0, false},
    {"Tvx_ungetch", [] { return Tvx_ungetch('z'); }, -1, false},
    {"Tvx_input", [] { char out[4]; return int{Tvx_input(IT_ALFANUM, 0, 0, 3, "", out)}; }, TVX_BUSY, false},
    {"Tvx_select", [] { return int{Tvx_select(0, 0, 2, 0, 3, list, FRAME_SINGLE, 7, 7, 0x70, ISTANT)}; },
     TVX_BUSY, false},
    {"Tvx_open", [] { return int{Tvx_open(1, ISTANT, 0, 0)}; }, TVX_BUSY, false},
    {"Tvx_close", [] { return int{Tvx_close(ISTANT)}; }, TVX_BUSY, false},
    {"Tvx_delete", [] { return int{Tvx_delete(1)}; }, TVX_BUSY, false},
    {"Tvx_move", [] { return int{Tvx_move(0, 0, ISTANT)}; }, TVX_BUSY, false},
    {"Tvx_write", [] { return int{Tvx_write(0, 20, 0, "hi", 0x4E)}; }, TVX_OK, true},
    {"Tvx_fill", [] { return int{Tvx_fill(0, 20, 2, '*', 0x4E, 3)}; }, TVX_OK, true},
    {"Tvx_message", [] { return int{Tvx_message("hello", 0x4E)}; }, TVX_OK, true},
    {"Tvx_cls", [] { Tvx_cls(0x4E); return 0; }, 0, true},
    {"Tvx_cursor_pos", [] { return int{Tvx_cursor_pos(70, 20)}; }, 0, true},
};
// clang-format on

const InnerCall *inner = nullptr;
struct InnerSeen {
    int answer = 0;
    bool changed = false;
    int calls = 0;
} inner_seen;

void call_inner(void *) {
    if (inner_seen.calls++ > 0) return;  // once is enough
    const std::vector<unsigned short> before = screen_cells();
    int col = 0, row = 0, col_after = 0, row_after = 0;
    tvx_headless_cursor(&col, &row, nullptr, nullptr, nullptr);
    const int keys = tvx_headless_keys_left();
    inner_seen.answer = inner->call();
    tvx_headless_cursor(&col_after, &row_after, nullptr, nullptr, nullptr);
    inner_seen.changed = screen_cells() != before || col != col_after || row != row_after ||
                         tvx_headless_keys_left() != keys;
}

TEST_F(IdleHook, TakesDrawingFromInsideAndRefusesKeysAndWindows) {
    for (const InnerCall &c : inner_calls) {
        SCOPED_TRACE(c.name);
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        open_field_window();
        ASSERT_EQ(Tvx_define(1, 5, 1, FRAME_NONE, 7, 7, 7, 5, 1, ""), TVX_OK);
        inner = &c;
        inner_seen = InnerSeen{};
        ASSERT_EQ(Tvx_idle(call_inner, nullptr, 100), TVX_OK);
        tvx_headless_keys("ab");
        tvx_headless_pass_time(50);
        tvx_headless_keys("c\r");
        char out[11] = "";
        EXPECT_EQ(Tvx_input(IT_ALFANUM, 0, 1, 10, "", out), 0);
        EXPECT_STREQ(out, "abc") << "the field ends as it would without the call";
        EXPECT_EQ(inner_seen.calls, 1);
        EXPECT_EQ(inner_seen.answer, c.answer);
        EXPECT_EQ(inner_seen.changed, c.draws);
        EXPECT_EQ(Tvx_idle(nullptr, nullptr, 0), TVX_OK);
    }
    EXPECT_EQ(Tvx_open(1, ISTANT, 0, 0), TVX_OK) << "outside the hook the same calls are taken";
}

}  // namespace
