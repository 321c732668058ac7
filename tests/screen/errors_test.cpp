// The texts of the result codes and the reason a start-up failed.
#include "headless_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

using ErrorText = Headless;

constexpr const char *unknown = "unknown result code";

// Every code a Tvx_ function answers has a text of its own, none of them the
// text of an unknown code.
TEST_F(ErrorText, EveryResultCodeHasATextOfItsOwn) {
    const int16_t codes[] = {
        TVX_OK,      TVX_BAD_ARG, TVX_NOT_DEFINED, TVX_IS_OPEN,     TVX_ALREADY,           TVX_NONE,
        TVX_NO_ROOM, TVX_BUSY,    TVX_SYS_BAD_ROW, TVX_SYS_BAD_COL, TVX_SYS_BAD_FREQUENCY, INPUT_UP,
        INPUT_DOWN,  INPUT_PGUP,  INPUT_PGDN,      INPUT_ESC,       INPUT_CTRL_PGUP,       INPUT_CTRL_PGDN};
    std::set<std::string> seen;
    for (const int16_t code : codes) {
        const char *text = Tvx_error_text(code);
        ASSERT_NE(text, nullptr) << code;
        EXPECT_GT(std::strlen(text), 0u) << code;
        EXPECT_STRNE(text, unknown) << code;
        EXPECT_TRUE(seen.insert(text).second) << code << " shares its text: " << text;
    }
    // Without a failed start-up the no-room text is the bare one.
    EXPECT_STREQ(Tvx_error_text(TVX_NO_ROOM), "no room");
}

TEST_F(ErrorText, AnUnknownCodeHasTheUnknownText) {
    for (const int16_t code : {1, -7, -8, -9, -17, -49, -51, 357, 360, INT16_MAX, INT16_MIN})
        EXPECT_STREQ(Tvx_error_text(code), unknown) << code;
}

// Each of the four blocks of start-up, refused, leaves the same reason.
TEST_F(ErrorText, AStartUpWithoutMemoryKeepsItsReason) {
    for (int n = 1; n <= 4; ++n) {
        tvx_headless_reset();
        tvx_headless_fail_alloc(n);
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_NO_ROOM) << "block " << n;
        EXPECT_STREQ(Tvx_error_text(TVX_NO_ROOM),
                     "no room: cannot obtain memory for the windows: Cannot allocate memory")
            << "block " << n;
        EXPECT_EQ(std::strstr(Tvx_error_text(TVX_BAD_ARG), "memory"), nullptr)
            << "only the no-room text carries the reason";
    }
}

TEST_F(ErrorText, ARefusedCtrlCKeepsItsReason) {
    tvx_headless_refuse_signal(1);
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_NO_ROOM);
    EXPECT_STREQ(Tvx_error_text(TVX_NO_ROOM), "no room: the request to ignore Ctrl+C was refused");
}

// The reason belongs to the last start-up: the next Tvx_init clears it, a
// refused one as much as one that succeeds, and so does a reset.
TEST_F(ErrorText, TheNextStartUpOrAResetForgetsTheReason) {
    const auto fail_then = [](auto next) {
        tvx_headless_reset();
        tvx_headless_fail_alloc(1);
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_NO_ROOM);
        next();
        EXPECT_STREQ(Tvx_error_text(TVX_NO_ROOM), "no room");
    };
    fail_then([] { EXPECT_EQ(Tvx_init(4, 3, 2000), TVX_OK); });
    fail_then([] { EXPECT_EQ(Tvx_init(0, 3, 2000), TVX_BAD_ARG); });
    fail_then([] { tvx_headless_reset(); });
}

TEST_F(ErrorText, AnAlreadyStartedToolkitKeepsNoReason) {
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    EXPECT_EQ(Tvx_init(4, 3, 2000), TVX_ALREADY);
    EXPECT_STREQ(Tvx_error_text(TVX_NO_ROOM), "no room");
}

// The terminal device in a process with no controlling terminal: a new
// session, its standard streams no terminal at all.
TEST(ErrorTextTerminal, NoControllingTerminalGivesTheSystemReason) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(out[0]);
        setsid();
        std::freopen("/dev/null", "r", stdin);
        std::freopen("/dev/null", "w", stdout);
        const int16_t code = Tvx_init(4, 3, 2000);
        char line[300];
        const int n = std::snprintf(line, sizeof line, "%d %s", code, Tvx_error_text(code));
        const bool sent = write(out[1], line, static_cast<std::size_t>(n)) == n;
        _exit(sent ? 0 : 1);
    }
    close(out[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(said,
              std::to_string(TVX_NO_ROOM) + " no room: cannot open /dev/tty: No such device or address");
}

}  // namespace
