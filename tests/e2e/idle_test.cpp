// A program waiting for a key with nothing changing costs the terminal
// nothing: the device writes no byte while it waits, and a resize is one
// repaint, not a stream of them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pty_terminal.h"

namespace {

// Reads the program's output for ms milliseconds; the bytes it wrote.
std::size_t bytes_within(pty_terminal &term, int ms) {
    std::size_t bytes = 0;
    term.on_output = [&](std::string_view s) { bytes += s.size(); };
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) term.pump(50);
    term.on_output = nullptr;
    return bytes;
}

// The row that shows text, once one does; -1 when none does in time.
int row_showing(pty_terminal &term, std::string_view text) {
    int found = -1;
    term.wait_until([&] {
        for (int r = 0; r < term.rows() && found < 0; ++r)
            if (term.row_text(r).find(text) != std::string::npos) found = r;
        return found >= 0;
    });
    return found;
}

TEST(Idle, WaitingForAKeyWritesNothingAndAResizeRepaintsOnce) {
    pty_terminal term(80, 25);
    ASSERT_TRUE(term.start(TVXHELLO_PATH));
    const int row = row_showing(term, "Press any key");
    ASSERT_GE(row, 0);
    bytes_within(term, 300);  // the opening effect's last frame, if any is on its way
    EXPECT_EQ(bytes_within(term, 2000), 0u) << "bytes written while waiting for a key";

    const int before = term.frames();
    term.resize(100, 30);
    // Centred in the larger terminal: the window's row moves down.
    ASSERT_TRUE(term.wait_text(row + 2, "Press any key"));
    EXPECT_EQ(bytes_within(term, 1000), 0u) << "bytes written after the repaint";
    EXPECT_EQ(term.frames() - before, 1) << "pictures drawn for one resize";

    term.send("x");
    const std::optional<int> status = term.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

}  // namespace
