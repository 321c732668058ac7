// The texts of the result codes and the reason a start-up failed.
#include "headless_fixture.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

// ---- the terminal device's refusals ------------------------------------------------------------

// Standard input and output on /dev/null: no terminal among them.
bool streams_to_null() {
    return std::freopen("/dev/null", "r", stdin) && std::freopen("/dev/null", "w", stdout);
}

// A pseudo-terminal as the controlling terminal of the child's new session,
// with TERM naming its description. The master stays open.
bool pty_terminal_named(const char *term) {
    int master = -1, slave = -1;
    return streams_to_null() && openpty(&master, &slave, nullptr, nullptr, nullptr) == 0 &&
           ioctl(slave, TIOCSCTTY, 0) == 0 && setenv("TERM", term, 1) == 0;
}

// No descriptor left once /dev/tty is open: the lowest free one is the last
// the process may have.
bool one_descriptor_left() {
    if (!pty_terminal_named("xterm-256color")) return false;
    const int lowest_free = fcntl(STDIN_FILENO, F_DUPFD, 0);
    if (lowest_free < 0 || close(lowest_free) != 0) return false;
    const rlimit limit{static_cast<rlim_t>(lowest_free) + 1, static_cast<rlim_t>(lowest_free) + 1};
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// "code text" of a Tvx_init on the terminal device, in a child of a new
// session (no controlling terminal) set up by prepare first.
std::string start_up_in_child(bool (*prepare)()) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no child";
    if (pid == 0) {
        close(out[0]);
        setsid();
        std::string line = "cannot prepare the child";
        if (prepare()) {
            const int16_t code = Tvx_init(4, 3, 2000);
            line = std::to_string(code) + " " + Tvx_error_text(code);
        }
        const bool sent = write(out[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        _exit(sent ? 0 : 1);
    }
    close(out[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed: " + said;
    return said;
}

// Each refusal gives the step refused, with the system's error text where a
// system call refused it and none where the toolkit itself did.
TEST(ErrorTextTerminal, EachRefusalGivesItsReason) {
    const struct {
        const char *name;
        bool (*prepare)();
        const char *reason;
    } cases[] = {
        {"no controlling terminal", streams_to_null,
         "no room: cannot open /dev/tty: No such device or address"},
        {"TERM=dumb", [] { return pty_terminal_named("dumb"); },
         "no room: the terminal TERM names cannot place the cursor"},
        {"no descriptor for the wake-up pipe", one_descriptor_left,
         "no room: cannot make the wake-up pipe: Too many open files"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(start_up_in_child(c.prepare), std::to_string(TVX_NO_ROOM) + " " + c.reason);
    }
}

}  // namespace
