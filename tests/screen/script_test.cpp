// Key scripts in the headless device: the PC codes of each key (the same the
// terminal's decoder gives for the key), tvx_headless_script's queue, and
// tvx_headless_run's verdicts on a small program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "screen/pc_keys.h"
#include "screen/terminal/terminal.h"

namespace {

// ==== the PC codes ==========================================================================

// How xterm sends a named key with modifier parameter p (the bits plus one):
// CSI 1;p letter, CSI n;p ~, or the key's control code as CSI code;p u.
std::string xterm_bytes(tvx_named_key key, int p) {
    struct form {
        int number;
        char final;
    };
    // clang-format off
    constexpr form forms[] = {
        {1, 'A'}, {1, 'B'}, {1, 'D'}, {1, 'C'}, {1, 'H'}, {1, 'F'}, {5, '~'}, {6, '~'}, {2, '~'}, {3, '~'},
        {1, 'P'}, {1, 'Q'}, {1, 'R'}, {1, 'S'}, {15, '~'}, {17, '~'}, {18, '~'}, {19, '~'}, {20, '~'},
        {21, '~'}, {23, '~'}, {24, '~'}, {9, 'u'}, {13, 'u'}, {127, 'u'}, {27, 'u'},
    };
    // clang-format on
    const form f = forms[static_cast<int>(key)];
    return "\x1b[" + std::to_string(f.number) + ";" + std::to_string(p) + f.final;
}

tvx_key_codes decoded(const std::string &bytes) {
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    const tvx_parse_result r = tvx_parse_key({b, bytes.size()}, true, tvx_term_kind::xterm);
    if (r.status != tvx_parse_status::key || r.length != bytes.size()) return {};
    return {r.key.count, {r.key.codes[0], r.key.codes[1]}};
}

// Every named key and character with every set of modifiers: the codes a
// script types are those a terminal's key gives.
TEST(PcKeys, SameAsTheTerminalsDecoder) {
    for (int mods = 0; mods < 8; ++mods) {
        for (int k = 0; k <= static_cast<int>(tvx_named_key::esc); ++k) {
            const auto key = static_cast<tvx_named_key>(k);
            ASSERT_EQ(tvx_named_key_codes(key, static_cast<uint8_t>(mods)), decoded(xterm_bytes(key, mods + 1)))
                << "named key " << k << " modifiers " << mods;
        }
        std::vector<char32_t> chars = {U'ò', U'é', U'ü', U'€', U'░'};
        for (char32_t c = 0x20; c < 0x7F; ++c) chars.push_back(c);
        for (const char32_t c : chars) {
            const std::string csi_u =
                "\x1b[" + std::to_string(static_cast<unsigned>(c)) + ";" + std::to_string(mods + 1) + "u";
            ASSERT_EQ(tvx_char_key_codes(c, static_cast<uint8_t>(mods)), decoded(csi_u))
                << "character " << static_cast<unsigned>(c) << " modifiers " << mods;
        }
    }
}

// ==== tvx_headless_script ======================================================================

using Script = Started;

std::vector<int> read_all() {
    std::vector<int> codes;
    while (tvx_headless_keys_left() > 0) codes.push_back(Tvx_getch());
    return codes;
}

TEST_F(Script, QueuesTheKeysOfEachWord) {
    struct row {
        const char *script;
        std::vector<int> codes;
    };
    const row rows[] = {
        {"Alt+F n Enter \"Nicolò\" F10",
         {0, TVX_KEY_ALT_F, 'n', 13, 'N', 'i', 'c', 'o', 'l', 149, 0, TVX_KEY_F10}},
        {"Up ctrl+left Shift+Tab Space x wait:20ms frames:2 Ctrl+Alt+Del Esc",
         {224, TVX_KEY_UP, 224, TVX_KEY_CTRL_LEFT, 0, TVX_KEY_SHIFT_TAB, ' ', 'x', 0, TVX_KEY_ALT_DEL, 27}},
        {"\"a \\\"b\\\" \\\\\" Ctrl+C Alt+1 Shift+F12 F1",
         {'a', ' ', '"', 'b', '"', ' ', '\\', 3, 0, TVX_KEY_ALT_1, 0, TVX_KEY_SHIFT_F12, 0, TVX_KEY_F1}},
        {"   ", {}},
    };
    for (const row &r : rows) {
        ASSERT_EQ(tvx_headless_script(r.script), TVX_SCRIPT_OK) << r.script;
        EXPECT_EQ(read_all(), r.codes) << r.script;
    }
}

TEST_F(Script, ABadScriptQueuesNothing) {
    const char *bad[] = {
        "a Alt+",          // modifiers without a key
        "a \"open",        // a quoted text not closed
        "a Ctrl+!",        // no PC code for it
        "a \"€\"",         // no code page 437 character
        "a Enterr",        // no such key
        "a wait:soon",     // a wait without a time
        "a shot:now.txt",  // points are for tvx_headless_run
        "a \"\xff\"",      // not UTF-8
        nullptr,
    };
    tvx_headless_key('z');
    for (const char *script : bad) EXPECT_EQ(tvx_headless_script(script), TVX_SCRIPT_BAD) << script;
    EXPECT_EQ(read_all(), std::vector<int>{'z'}) << "the bad scripts queued nothing";
}

// ==== tvx_headless_run =======================================================================

// The program under test: a window echoing each key it reads until Esc;
// then what the context asks for.
struct program_ctx {
    enum ending { returns, returns_3, exits_4, aborts, checks_its_own } how = returns;
    std::string own_snapshot;
};

int echo_program(void *p) {
    const auto *ctx = static_cast<program_ctx *>(p);
    if (Tvx_init(1, 1, 400) != TVX_OK) return 10;
    Tvx_define(0, 20, 3, TVX_FRAME_SINGLE, TVX_ATTR(TVX_WHITE, TVX_BLUE), TVX_ATTR(TVX_YELLOW, TVX_BLUE),
               TVX_ATTR(TVX_WHITE, TVX_BLUE), 20, 3, "Echo");
    Tvx_open(0, TVX_ISTANT, 2, 2);
    if (ctx->how == program_ctx::checks_its_own) tvx_headless_snapshot_check(ctx->own_snapshot.c_str());
    char typed[2] = {0, 0};
    for (int col = 0;; col = (col + 1) % 20) {
        const int c = Tvx_getch();
        if (c == TVX_KEY_ESC) break;
        typed[0] = static_cast<char>(c);
        Tvx_write(0, col, 1, typed, TVX_ATTR(TVX_YELLOW, TVX_BLUE));
    }
    switch (ctx->how) {
        case program_ctx::returns_3: return 3;
        case program_ctx::exits_4: std::exit(4);
        case program_ctx::aborts: std::abort();
        default: return 0;
    }
}

class Run : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("tvx_run_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Headless::TearDown();
    }
    int run(const char *script, program_ctx ctx = {}) {
        return tvx_headless_run(echo_program, &ctx, script, dir.c_str());
    }
    std::filesystem::path dir;
};

// A point's snapshot fails the first run (it is new), matches the next, and
// fails again once the screen at the point is another.
TEST_F(Run, PointsAreComparedWithTheirSnapshots) {
    EXPECT_EQ(run("a b shot:ab.txt c Esc"), TVX_RUN_DIFFERENT);
    ASSERT_TRUE(std::filesystem::exists(dir / "ab.txt"));
    EXPECT_EQ(run("a b shot:ab.txt c Esc"), TVX_RUN_PASS);
    EXPECT_EQ(run("a \"B\" shot:ab.txt c Esc"), TVX_RUN_DIFFERENT);
    EXPECT_TRUE(std::filesystem::exists(dir / "ab.txt.new"));
    // A point after the last key is looked at when the program ends.
    EXPECT_EQ(run("x Esc shot:end.txt"), TVX_RUN_DIFFERENT);
    EXPECT_EQ(run("x Esc shot:end.txt"), TVX_RUN_PASS);
    EXPECT_EQ(run("y Esc shot:end.txt"), TVX_RUN_DIFFERENT);
}

TEST_F(Run, VerdictsOfHowTheProgramEnds) {
    struct row {
        const char *script;
        program_ctx::ending how;
        int verdict;
    };
    const row rows[] = {
        {"a b c", program_ctx::returns, TVX_RUN_PASS},              // ended at the script's end
        {"a wait:1s Esc", program_ctx::returns, TVX_RUN_PASS},      // returned 0 after the last key
        {"a Esc b", program_ctx::returns, TVX_RUN_KEYS_LEFT},       // returned with b unread
        {"a Esc shot:p.txt b", program_ctx::returns, TVX_RUN_KEYS_LEFT},
        {"a Esc", program_ctx::returns_3, TVX_RUN_FAILED},
        {"a Esc", program_ctx::exits_4, TVX_RUN_FAILED},
        {"a Esc", program_ctx::aborts, TVX_RUN_CRASHED},
        {"a Alt+", program_ctx::returns, TVX_RUN_BAD_SCRIPT},
    };
    for (const row &r : rows) EXPECT_EQ(run(r.script, {r.how, ""}), r.verdict) << r.script;
    EXPECT_FALSE(std::filesystem::exists(dir / "p.txt")) << "a point never reached is not looked at";
    EXPECT_EQ(tvx_headless_run(nullptr, nullptr, "a", nullptr), TVX_RUN_BAD_SCRIPT);
    EXPECT_EQ(tvx_headless_run(echo_program, nullptr, nullptr, nullptr), TVX_RUN_BAD_SCRIPT);
}

// The program's own checks count, also when the script's end ends it.
TEST_F(Run, TheProgramsOwnChecksCount) {
    const std::string own = (dir / "own.txt").string();
    EXPECT_EQ(run("a b", {program_ctx::checks_its_own, own}), TVX_RUN_DIFFERENT) << "new: fails once";
    EXPECT_EQ(run("a b", {program_ctx::checks_its_own, own}), TVX_RUN_PASS);
}

// The caller's toolkit is not touched by the program's run.
TEST_F(Run, TheCallersStateStays) {
    ASSERT_EQ(Tvx_init(2, 2, 100), TVX_OK);
    tvx_headless_key('q');
    const auto before = screen_cells();
    EXPECT_EQ(run("a b Esc"), TVX_RUN_PASS);
    EXPECT_EQ(tvx_headless_keys_left(), 1);
    EXPECT_EQ(screen_cells(), before);
    EXPECT_EQ(Tvx_first_free(), 0);
}

}  // namespace
