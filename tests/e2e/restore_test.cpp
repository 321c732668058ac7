// The terminal given back: after a normal exit, after each signal that ends
// the program, and across a stop and a continue, the pty has the modes it had
// before, the primary screen and a visible cursor.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "picture.h"
#include "pty_terminal.h"
#include "restore_check.h"

namespace {

// Started, drawn, and the terminal in raw mode on the alternate screen.
void start_picture(pty_terminal &t) {
    ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture"}));
    ASSERT_TRUE(t.wait_until(
        [&] { return t.alt_screen() && t.row_text(24).find("end-to-end") != std::string::npos; }));
    ASSERT_TRUE(raw(t.modes()));
    ASSERT_FALSE(same_modes(t.modes(), t.original_modes()));
}

struct ending {
    const char *name;
    int signal;       // sent from outside; 0: a key ends the program
    const char *key;  // q: normal exit, x: a real fault, T: std::terminate
    int ends_by = 0;  // the signal the program must die of; 0: any but a clean exit
};

TEST(Restore, AfterExitAndEverySignalThatEndsTheProgram) {
    const ending endings[] = {
        {"normal exit", 0, "q"},
        {"SIGTERM", SIGTERM, nullptr},
        {"SIGHUP", SIGHUP, nullptr},
        {"SIGSEGV", SIGSEGV, nullptr},
        {"SIGQUIT", SIGQUIT, nullptr},
        {"SIGABRT", SIGABRT, nullptr},
        {"SIGBUS", SIGBUS, nullptr},
        {"SIGFPE", SIGFPE, nullptr},
        {"a real fault", 0, "x"},
        {"SIGILL", SIGILL, nullptr, SIGILL},
        {"SIGTRAP", SIGTRAP, nullptr, SIGTRAP},
        {"SIGSYS", SIGSYS, nullptr, SIGSYS},
        {"std::terminate", 0, "T", SIGABRT},
    };
    for (const ending &e : endings) {
        SCOPED_TRACE(e.name);
        pty_terminal t;
        start_picture(t);
        if (e.key)
            t.send(e.key);
        else
            t.signal(e.signal);
        const auto status = t.wait_exit();
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        if (e.ends_by)
            EXPECT_TRUE(ended_by(status, e.ends_by));
        else if (e.key && *e.key == 'q')
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        else
            EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "it must not look like success";
        expect_given_back(t);
    }
}

// Stopped from outside (SIGTSTP) or by Ctrl+Z typed, as a shell's job.
class RestoreStop : public ::testing::TestWithParam<bool> {};

TEST_P(RestoreStop, GivesTheTerminalBackAndContinueTakesItAgain) {
    pty_terminal t;
    start_picture(t);
    if (GetParam())
        t.send("\x1a");
    else
        t.signal(SIGTSTP);
    ASSERT_TRUE(t.wait_stopped());
    ASSERT_TRUE(t.wait_until([&] { return !t.alt_screen(); }));
    expect_given_back(t);

    t.signal(SIGCONT);
    EXPECT_TRUE(t.wait_until([&] {
        return t.alt_screen() && raw(t.modes()) && t.row_text(24).find("end-to-end") != std::string::npos &&
               t.row_text(e2e_grid_row - 1).find("CP437") != std::string::npos;
    })) << "raw mode and the whole picture come back";
    t.send("q");
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    expect_given_back(t);
}
INSTANTIATE_TEST_SUITE_P(Restore, RestoreStop, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "CtrlZ" : "SIGTSTP"; });

// A program that ignores hang-ups and waits for a key when its terminal goes
// away ends as a hang-up would end it, rather than waiting for ever or
// spinning.
TEST(Restore, HangUpEndsAProgramWaitingForAKey) {
    pty_terminal t;
    ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture", "nohup"}));
    ASSERT_TRUE(t.wait_text(24, "end-to-end"));
    t.hang_up();
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGHUP);
}

// Without a controlling terminal the toolkit refuses to start and writes
// nothing anywhere.
TEST(Restore, NoTerminalNoStartAndNothingWritten) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setsid();  // no controlling terminal from here on
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        execl(TVX_E2E_APP, TVX_E2E_APP, "picture", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string written;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        written.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "Tvx_init refused";
    EXPECT_EQ(written, "");
}

}  // namespace
