// A program in tmux at 80 x 24, a row short of the screen, with a window on
// rows 1 to 23 under its menu bar: what tmux shows of it while the menu runs
// and after, read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The standard output of a shell command.
std::string output_of(const std::string &command) {
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

bool tmux_installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class Tmux : public ::testing::Test {
protected:
    // A server of its own, with no configuration read, apart from any
    // tmux the person runs (and from the same test in other builds).
    const std::string tmux = "env -u TMUX tmux -f /dev/null -L tvx_test_" + std::to_string(getpid());

    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed (apt-get install tmux)";
    }
    void TearDown() override {
        if (!tmux_installed()) return;
        [[maybe_unused]] const int ended = std::system((tmux + " kill-server 2>/dev/null").c_str());
    }

    bool start(const std::string &program, int cols, int rows) {
        const std::string command = tmux + " new-session -d -x " + std::to_string(cols) + " -y " +
                                    std::to_string(rows) + " '" + program + "'";
        return std::system(command.c_str()) == 0;
    }
    void send(const std::string &key) {
        [[maybe_unused]] const int sent = std::system((tmux + " send-keys " + key).c_str());
    }
    std::vector<std::string> rows() {
        std::vector<std::string> lines;
        std::istringstream text(output_of(tmux + " capture-pane -p"));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    std::string seen() {
        std::string all;
        for (const std::string &line : rows()) all += line + "\n";
        return all;
    }
    // Waits, up to ten seconds, until the pane's rows pass the test.
    bool settle(const std::function<bool(const std::vector<std::string> &)> &test) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (test(rows())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

bool holds(const std::vector<std::string> &rows, std::size_t row, const std::string &text) {
    return row < rows.size() && rows[row].find(text) != std::string::npos;
}

// The bar's titles on the pane's first row, and a submenu's items below.
bool shows_the_menu(const std::vector<std::string> &r, const std::vector<std::string> &items) {
    if (!holds(r, 0, "File  Edit")) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!holds(r, i + 1, items[i])) return false;
    return true;
}

// The window's top edge with its title on the first row: the part shown
// begins at the window, the bar above it out of sight.
bool shows_the_window_at_the_top(const std::vector<std::string> &r) {
    return holds(r, 0, "Under the bar") && !holds(r, 0, "File") && holds(r, 21, "the window's last row");
}

TEST_F(Tmux, AtEightyByTwentyFourTheRunningMenuIsInSight) {
    ASSERT_TRUE(start(std::string(TVX_E2E_APP) + " menu", 80, 24));
    ASSERT_TRUE(settle(shows_the_window_at_the_top)) << "the window reaches row 23:\n" << seen();
    send("M-f");
    ASSERT_TRUE(settle([](const auto &r) {
        return shows_the_menu(r, {"Open", "Save", "Quit"});
    })) << "ALT+F opens File with the bar in sight:\n"
        << seen();
    send("Right");
    ASSERT_TRUE(settle([](const auto &r) {
        return shows_the_menu(r, {"Copy", "Paste"});
    })) << "Right goes on to Edit:\n"
        << seen();
    send("Escape");
    EXPECT_TRUE(settle([](const auto &r) {
        return shows_the_window_at_the_top(r) && holds(r, 23, "the menu gave 0");
    })) << "the menu ended: the window again\n"
        << seen();
    send("q");
}

}  // namespace
