// A hostile environment: standard descriptors closed at start, a forked child
// ending, a hang-up in the middle of the loop, the rarer fatal signals and
// std::terminate, a program's own signal handler, too little address space.
// Each time the terminal is given back (or never taken) and the program ends
// as it should.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "picture.h"
#include "pty_terminal.h"
#include "restore_check.h"

namespace {

bool picture_shown(pty_terminal &t) {
    return t.alt_screen() && t.row_text(24).find("end-to-end") != std::string::npos;
}

// The e2e program's picture, started through the shell with a redirection
// (or none), drawn, and the terminal raw.
void start_picture(pty_terminal &t, const std::string &redirection = "", const char *mode = "") {
    const std::string command = "exec \"$0\" picture " + std::string(mode) + " " + redirection;
    ASSERT_TRUE(t.start("/bin/sh", {"-c", command, TVX_E2E_APP}));
    ASSERT_TRUE(t.wait_until([&] { return picture_shown(t); })) << "nothing drawn";
    ASSERT_TRUE(raw(t.modes()));
}

TEST(Hostile, AStandardDescriptorClosedAtStartLeavesTheTerminalWorking) {
    for (const char *closed : {"<&-", ">&-", "2>&-"}) {
        SCOPED_TRACE(closed);
        pty_terminal t;
        start_picture(t, closed);
        t.send("w");  // a slow effect, timed on the message line: keys are read
        EXPECT_TRUE(t.wait_text(24, "effect took")) << "the key was not read";
        t.signal(SIGTERM);
        EXPECT_TRUE(ended_by(t.wait_exit(), SIGTERM));
        expect_given_back(t);
    }
}

TEST(Hostile, AForkedChildEndsWithoutTouchingTheParentsScreen) {
    pty_terminal t;
    start_picture(t);
    std::string after_fork;
    t.on_output = [&](std::string_view bytes) { after_fork.append(bytes); };
    t.send("k");
    ASSERT_TRUE(t.wait_text(24, "child ended: exit 0")) << t.row_text(24);
    EXPECT_TRUE(t.alt_screen());
    EXPECT_NE(t.row_text(e2e_grid_row - 1).find("CP437"), std::string::npos) << "the picture stays";
    EXPECT_TRUE(raw(t.modes()));
    EXPECT_EQ(after_fork.find("\x1b[?1049l"), std::string::npos) << "the child left the alternate screen";
    EXPECT_EQ(after_fork.find("\x1b[2J"), std::string::npos) << "the child cleared the screen";
    t.on_output = nullptr;
    t.send("q");
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    expect_given_back(t);
}

// The program's own SIGTERM handler, installed before Tvx_init, runs once the
// terminal is given back: what it writes lands on the primary screen.
TEST(Hostile, AProgramsOwnHandlerRunsAfterTheTerminalIsGivenBack) {
    pty_terminal t;
    start_picture(t, "", "chain");
    t.signal(SIGTERM);
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << "the program's handler ends it";
    expect_given_back(t);
    bool said = false;
    for (int row = 0; row < t.rows(); ++row)
        said = said || t.row_text(row).find("program handler ran") != std::string::npos;
    EXPECT_TRUE(said) << "its words on the primary screen";
}

#ifdef TVXLOOP_PATH
// The loop pauses between effect steps and seldom reads a key: a hang-up must
// end it from the pause, not after the cycle.
TEST(Hostile, AHangUpEndsTheLoopPromptly) {
    pty_terminal t;
    ASSERT_TRUE(t.start(TVXLOOP_PATH));
    ASSERT_TRUE(t.wait_until(
        [&] { return t.alt_screen() && t.row_text(24).find("Dimostrativo") != std::string::npos; }));
    const auto hung = std::chrono::steady_clock::now();
    t.hang_up();
    const auto status = t.wait_exit();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - hung).count();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(ended_by(status, SIGHUP));
    EXPECT_LT(took, 1.5) << "it went on writing to a dead terminal";
}
#endif

#if defined(TVXHELLO_PATH) && !defined(__SANITIZE_ADDRESS__)
// Too little address space for the standard output thread's stack: start-up
// refuses (the program's status 1), nothing aborts and the terminal stays as
// it was. (Sanitized programs need far more address space than this to run
// at all, so the test runs in the other builds.)
TEST(Hostile, TooLittleAddressSpaceRefusesTheStart) {
    pty_terminal t;
    ASSERT_TRUE(t.start("/bin/sh", {"-c", "ulimit -v 10000 && exec \"$0\"", TVXHELLO_PATH}));
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
    expect_given_back(t);
}
#endif

}  // namespace
