// No thread to be had at start-up (the standard output capture needs one):
// a library preloaded into the program refuses every pthread_create. The
// start is refused with its reason, the program ends by its own start-up
// failure, nothing aborts and the terminal is as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "preload.h"
#include "pty_terminal.h"
#include "restore_check.h"

namespace {

// The program's environment: the refusing library preloaded. A sanitizer's
// own death would end with status 1 as the program's refusal does, so it
// gets a status of its own.
std::vector<std::string> without_threads() { return preloading(TVX_NO_THREAD, ":exitcode=86"); }

// Everything on the screen, rows joined so that a wrapped line reads whole.
std::string screen_text(const pty_terminal &t) {
    std::string text;
    for (int row = 0; row < t.rows(); ++row) text += t.row_text(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct refusing_program {
    const char *name;
    const char *path;
    std::vector<const char *> says;  // on the screen after it ended
};

TEST(ThreadFailure, StartUpIsRefusedAndTheTerminalStaysAsItWas) {
    const refusing_program programs[] = {
#ifdef TVXHELLO_PATH
        {"tvxhello", TVXHELLO_PATH, {}},
#endif
#ifdef TVXTOUR_PATH
        // The tour prints its own message and Tvx_error_text's reason.
        {"tvxtour", TVXTOUR_PATH, {"Errore nell'inizializzazione toolkit", "tvxtour: no room: ", "thread"}},
#endif
    };
    ASSERT_GT(std::size(programs), 0u) << "no program to run";
    for (const refusing_program &p : programs) {
        SCOPED_TRACE(p.name);
        pty_terminal t;
        ASSERT_TRUE(t.start(p.path, {}, without_threads()));
        const auto status = t.wait_exit();
        ASSERT_TRUE(status.has_value()) << "still running";
        const std::string text = screen_text(t);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
            << "status " << *status << ", the screen: " << text;
        expect_given_back(t);
        EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
        for (const char *words : p.says)
            EXPECT_NE(text.find(words), std::string::npos) << words << " in " << text;
    }
}

}  // namespace
