// What a terminal given back looks like: the pty's modes as before the
// program, the primary screen and a visible cursor.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <optional>

#include "pty_terminal.h"

inline bool same_modes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

inline bool raw(const termios &t) { return !(t.c_lflag & (ICANON | ECHO | ISIG)) && !(t.c_oflag & OPOST); }

// The program died of signal signo.
inline bool ended_by(const std::optional<int> &status, int signo) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signo;
}

inline void expect_given_back(const pty_terminal &t) {
    EXPECT_TRUE(same_modes(t.modes(), t.original_modes()));
    EXPECT_FALSE(t.alt_screen()) << "back on the primary screen";
    EXPECT_TRUE(t.cursor_visible());
}
