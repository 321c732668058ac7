// The cursor's style given back as the user had it: on every way out (a
// normal exit, each ending signal and fault, a stop) the terminal's own reset
// (the description's Se) is sent when the program set a cursor shape, and
// nothing when it set none or the description has no reset; never a guessed
// ESC [ 0 SP q. Seen in every byte the program sends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "picture.h"
#include "pty_terminal.h"
#include "restore_check.h"

namespace {

// The descriptions (cursor_terms.ti) set shapes with Ss, ESC [ n SP q; the
// device asks for a block (1) and an underline (3). Their reset is ESC [ 2 SP q.
const std::string block = "\x1b[1 q", reset = "\x1b[2 q";

// Every cursor-style sequence (DECSCUSR, CSI n SP q) in bytes, in order.
std::vector<std::string> cursor_styles(const std::string &bytes) {
    static const std::regex style("\x1b\\[[0-9]* q");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), style); it != std::sregex_iterator();
         ++it)
        found.push_back(it->str());
    return found;
}

std::string shown(const std::vector<std::string> &styles) {
    std::string text;
    for (const std::string &s : styles) text += "ESC" + s.substr(1) + " ";
    return text.empty() ? "none" : text;
}

struct way_out {
    const char *name;
    int signal;       // sent from outside; 0: a key
    const char *key;  // q: normal exit, x: a real fault, T: std::terminate, Ctrl+Z: a stop
    bool stops = false;
};
const way_out ways_out[] = {
    {"normal exit", 0, "q"},       {"SIGTERM", SIGTERM, nullptr},
    {"SIGHUP", SIGHUP, nullptr},   {"SIGQUIT", SIGQUIT, nullptr},
    {"SIGABRT", SIGABRT, nullptr}, {"SIGSEGV", SIGSEGV, nullptr},
    {"a real fault", 0, "x"},      {"std::terminate", 0, "T"},
    {"Ctrl+Z", 0, "\x1a", true},   {"SIGTSTP", SIGTSTP, nullptr, true},
};

struct style_case {
    const char *name;
    const char *term;
    bool cursor_shown;  // else hidden before the first picture
    // The styles sent from the start to the terminal given back: after a
    // normal exit (Tvx_end shows the cursor on its last picture), and after
    // every other way out.
    std::vector<std::string> exit_styles, other_styles;
};

// Named by its case, in the test's name and its messages.
void PrintTo(const style_case &c, std::ostream *os) { *os << c.name; }

class CursorStyle : public ::testing::TestWithParam<style_case> {};

// The program draws its picture and waits for a key; then it ends or stops
// by the way out, and everything it sent until the terminal was given back
// is looked at.
TEST_P(CursorStyle, OnEveryWayOut) {
    const style_case &c = GetParam();
    for (const way_out &w : ways_out) {
        SCOPED_TRACE(w.name);
        std::string sent;
        pty_terminal t;
        t.on_output = [&](std::string_view bytes) { sent += bytes; };
        std::vector<std::string> args{"picture"};
        if (!c.cursor_shown) args.push_back("nocursor");
        ASSERT_TRUE(
            t.start(TVX_E2E_APP, args, {std::string("TERM=") + c.term, "TERMINFO=" TVX_TEST_TERMINFO}));
        ASSERT_TRUE(t.wait_until(
            [&] { return t.alt_screen() && t.row_text(24).find("end-to-end") != std::string::npos; }));
        if (w.key)
            t.send(w.key);
        else
            t.signal(w.signal);
        if (w.stops) {
            ASSERT_TRUE(t.wait_stopped());
            ASSERT_TRUE(t.wait_until([&] { return !t.alt_screen(); }));
            t.pump(50);  // all it sent before it stopped
        } else {
            ASSERT_TRUE(t.wait_exit().has_value()) << "the program did not end";
        }
        expect_given_back(t);
        const std::vector<std::string> &expected = w.key && *w.key == 'q' ? c.exit_styles : c.other_styles;
        EXPECT_EQ(cursor_styles(sent), expected)
            << "sent " << shown(cursor_styles(sent)) << ", expected " << shown(expected);
        if (w.stops) {  // let it go on and end
            t.signal(SIGCONT);
            ASSERT_TRUE(t.wait_until([&] { return t.alt_screen(); }));
            t.send("q");
            ASSERT_TRUE(t.wait_exit().has_value());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CursorStyle,
    ::testing::Values(style_case{"ShapeSetAndReset", "tvx-shape-reset", true, {block, reset}, {block, reset}},
                      style_case{"ShapeSetNoReset", "tvx-shape-no-reset", true, {block}, {block}},
                      style_case{"CursorNeverShown", "tvx-shape-reset", false, {block, reset}, {}},
                      style_case{"NoShapes", "tvx-no-shapes", true, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Stopped, the terminal has its own shape back; going on, the program sets its
// shape again and puts the terminal's back again when it ends.
TEST(CursorStyleStop, ContinuingSetsTheShapeAgainAndEndingResetsItAgain) {
    std::string sent;
    pty_terminal t;
    t.on_output = [&](std::string_view bytes) { sent += bytes; };
    ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture"}, {"TERM=tvx-shape-reset", "TERMINFO=" TVX_TEST_TERMINFO}));
    ASSERT_TRUE(t.wait_text(24, "end-to-end"));
    t.send("\x1a");
    ASSERT_TRUE(t.wait_stopped());
    ASSERT_TRUE(t.wait_until([&] { return !t.alt_screen(); }));
    t.signal(SIGCONT);
    ASSERT_TRUE(t.wait_until([&] {
        return t.alt_screen() && t.row_text(e2e_grid_row - 1).find("CP437") != std::string::npos &&
               t.cursor_visible();
    }));
    t.send("q");
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    const std::vector<std::string> expected{block, reset, block, reset};
    EXPECT_EQ(cursor_styles(sent), expected) << shown(cursor_styles(sent));
}

}  // namespace
