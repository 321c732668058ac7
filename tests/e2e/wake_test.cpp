// A wake-up reaches a program blocked in Tvx_getch at once, whether another
// thread or a signal handler calls Tvx_wake: the program itself measures the
// time from the call to its Tvx_getch returning the wake key.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "pty_terminal.h"

namespace {

TEST(Wake, ReachesAProgramBlockedInGetchWithin50Ms) {
    for (const char *from : {"thread", "signal"}) {
        SCOPED_TRACE(from);
        pty_terminal t;
        ASSERT_TRUE(t.start(TVX_E2E_APP, {"wake", from}));
        ASSERT_TRUE(t.wait_text(24, "waiting for a wake-up"));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(t.wait_until([&] { return pty_waiting_for_key(t.pid()); })) << "not blocked in Tvx_getch";
            t.signal(SIGUSR1);
            const std::string said = "wake-up " + std::to_string(i) + " after ";
            ASSERT_TRUE(t.wait_text(24, said));
            const std::string row = t.row_text(24);
            long us = -1;
            ASSERT_EQ(std::sscanf(row.c_str() + row.find(said) + said.size(), "%ld", &us), 1) << row;
            EXPECT_GE(us, 0);
            EXPECT_LT(us, 50000) << "microseconds from Tvx_wake to the wake key";
        }
        t.send("q");
        const auto status = t.wait_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
}

}  // namespace
