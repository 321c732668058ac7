// Calls into the toolkit from inside one of its own calls: from the pause
// hook of a gradual effect, the starve hook of a key read and a list's
// element function. Each such call is refused (TVX_BUSY, or nothing done by
// a function without a result), changes nothing, and the outer call ends
// exactly as it ends without the call made from inside it.
#include "headless_fixture.h"

#include <cstring>

#include "window/window.h"

namespace {

constexpr int nothing_answered = 1000;  // what a function without a result gives here

struct inner_call {
    const char *name;
    int (*call)();
    int refused_with;
};

// clang-format off
const inner_call inner_calls[] = {
    {"Tvx_close", [] { return int{Tvx_close(ISTANT)}; }, TVX_BUSY},
    {"Tvx_open", [] { return int{Tvx_open(2, ISTANT, 0, 0)}; }, TVX_BUSY},
    {"Tvx_delete", [] { return int{Tvx_delete(2)}; }, TVX_BUSY},
    {"Tvx_write", [] { return int{Tvx_write(1, 0, 0, "inside", 0x4F)}; }, TVX_BUSY},
    {"Tvx_move", [] { return int{Tvx_move(0, 0, ISTANT)}; }, TVX_BUSY},
    {"Tvx_size", [] { return int{Tvx_size(1, SIZE_SHRINK, SIDE_RIGHT, 1, MODE_INSTANT)}; }, TVX_BUSY},
    {"Tvx_init", [] { return int{Tvx_init(4, 3, 2000)}; }, TVX_BUSY},
    {"Tvx_getch", [] { return Tvx_getch(); }, TVX_BUSY},
    {"Tvx_ungetch", [] { return Tvx_ungetch('z'); }, -1},
    {"Tvx_menu_init", [] { return int{Tvx_menu_init(1)}; }, TVX_BUSY},
    {"Tvx_option", [] { return int{Tvx_option("LEFT_TITLE=42")}; }, TVX_BUSY},
    {"Tvx_select", [] {
         static const char *const list[] = {"a", "b"};
         return int{Tvx_select(0, 0, 2, 0, 2, list, FRAME_SINGLE, 7, 7, 0x70, ISTANT)};
     }, TVX_BUSY},
    {"Tvx_cls", [] { Tvx_cls(0x47); return nothing_answered; }, nothing_answered},
    {"Tvx_end", [] { Tvx_end(); return nothing_answered; }, nothing_answered},
    {"tvx_headless_reset", [] { tvx_headless_reset(); return nothing_answered; }, nothing_answered},
};
// clang-format on

// What a refused call must leave as it was.
struct toolkit_picture {
    std::vector<unsigned short> screen;
    std::vector<WINDOW_DESC> slots;
    std::vector<uint8_t> stack;
    uint8_t top, open_count;
    int keys_left, cursor_col, cursor_row, cursor_visible;
    tvx_option_values options;

    static toolkit_picture now() {
        toolkit_picture p{screen_cells(),           {}, {}, tvx_wm.top, tvx_wm.open_count,
                          tvx_headless_keys_left(), 0,  0,  0,          tvx_options};
        if (tvx_wm.slots) p.slots.assign(tvx_wm.slots, tvx_wm.slots + tvx_wm.count);
        for (WINDOW_DESC &w : p.slots) w.buffer = nullptr;  // where the pool lies differs from start to start
        if (tvx_wm.open_stack) p.stack.assign(tvx_wm.open_stack, tvx_wm.open_stack + tvx_wm.max_open + 1);
        tvx_headless_cursor(&p.cursor_col, &p.cursor_row, &p.cursor_visible, nullptr, nullptr);
        return p;
    }
    bool operator==(const toolkit_picture &o) const {
        return screen == o.screen && top == o.top && open_count == o.open_count && stack == o.stack &&
               keys_left == o.keys_left && cursor_col == o.cursor_col && cursor_row == o.cursor_row &&
               cursor_visible == o.cursor_visible && slots.size() == o.slots.size() &&
               std::memcmp(slots.data(), o.slots.data(), slots.size() * sizeof(WINDOW_DESC)) == 0 &&
               std::memcmp(&options, &o.options, sizeof options) == 0;
    }
};

// The call made from inside, once per hook call, and what it found.
struct inside {
    const inner_call *call = nullptr;  // null: the hook does nothing
    int calls = 0, refused = 0, changed = 0;

    void run() {
        if (!call) return;
        ++calls;
        const toolkit_picture before = toolkit_picture::now();
        const int answer = call->call();
        if (answer == call->refused_with) ++refused;
        if (!(toolkit_picture::now() == before)) ++changed;
    }
};
inside in;

// The outer calls: each sets its hook and answers its result.
struct outer_call {
    const char *name;
    int (*call)();
};

const char *element(int16_t i, void *) {
    in.run();
    static const char *const names[] = {"first", "second", "third"};
    return i < 3 ? names[i] : nullptr;
}

// clang-format off
const outer_call outer_calls[] = {
    {"a gradual close", [] {
         tvx_headless_on_pause([](unsigned, void *) { in.run(); }, nullptr);
         return int{Tvx_close(FADEUP)};
     }},
    {"a gradual open", [] {
         tvx_headless_on_pause([](unsigned, void *) { in.run(); }, nullptr);
         return int{Tvx_open(2, FADEDOWN, 40, 10)};
     }},
    {"a key read", [] {
         tvx_headless_on_starve([] {
             in.run();
             tvx_headless_key('k');
         });
         return Tvx_getch();
     }},
    {"a list's elements", [] {
         tvx_headless_keys("s\r");
         return int{Tvx_ext_sel(10, 12, 3, 0, element, nullptr, FRAME_DOUBLE, 7, 7, 0x70, FADEHORIZ)};
     }},
};
// clang-format on

// Windows 0 and 1 open (1 on top), window 2 defined and closed.
void set_the_scene() {
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    ASSERT_EQ(Tvx_define(0, 30, 8, FRAME_SINGLE, 7, 0x1E, 7, 30, 8, "zero"), TVX_OK);
    ASSERT_EQ(Tvx_define(1, 20, 5, FRAME_DOUBLE, 0x1F, 0x2E, 0x1F, 20, 5, "one"), TVX_OK);
    ASSERT_EQ(Tvx_define(2, 10, 3, FRAME_SINGLE, 7, 0x3E, 7, 10, 3, "two"), TVX_OK);
    ASSERT_EQ(Tvx_write(0, 0, 0, "under", 0x1E), TVX_OK);
    ASSERT_EQ(Tvx_write(1, 0, 0, "on top", 0x2E), TVX_OK);
    ASSERT_EQ(Tvx_open(0, ISTANT, 2, 2), TVX_OK);
    ASSERT_EQ(Tvx_open(1, ISTANT, 20, 5), TVX_OK);
}

struct outcome {
    int result;
    toolkit_picture after;
    unsigned long pauses;
};

outcome run_outer(const outer_call &outer, const inner_call *call) {
    tvx_headless_reset();
    set_the_scene();
    in = inside{call};
    const int result = outer.call();
    tvx_headless_on_pause(nullptr, nullptr);
    tvx_headless_on_starve(nullptr);
    return {result, toolkit_picture::now(), tvx_headless_pause_count()};
}

using Reentry = Headless;

TEST_F(Reentry, EveryCallFromInsideIsRefusedAndTheOuterCallEndsAsWithoutIt) {
    for (const outer_call &outer : outer_calls) {
        const outcome plain = run_outer(outer, nullptr);
        for (const inner_call &call : inner_calls) {
            SCOPED_TRACE(std::string(call.name) + " from " + outer.name);
            const outcome seen = run_outer(outer, &call);
            ASSERT_GT(in.calls, 0) << "the hook never ran";
            EXPECT_EQ(in.refused, in.calls) << "not refused";
            EXPECT_EQ(in.changed, 0) << "a refused call changed something";
            EXPECT_EQ(seen.result, plain.result);
            EXPECT_EQ(seen.pauses, plain.pauses);
            EXPECT_TRUE(seen.after == plain.after) << "the outer call ended otherwise";
        }
    }
}

// Once the hook has returned, the same calls are taken again.
TEST_F(Reentry, AfterTheHookCallsAreTakenAgain) {
    run_outer(outer_calls[0], &inner_calls[0]);
    EXPECT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_EQ(Tvx_open(2, ISTANT, 0, 0), TVX_OK);
    EXPECT_STREQ(Tvx_error_text(TVX_BUSY), "called from inside a call of the toolkit");
}

}  // namespace
