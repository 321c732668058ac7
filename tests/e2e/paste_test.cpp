// Bracketed paste in a real terminal: asked for while the program runs,
// given back on every way out with the rest of the terminal, and a paste in
// a field of the tour is text that ends nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <string>

#include "demo_driver.h"
#include "pty_terminal.h"
#include "restore_check.h"

namespace {

void start_picture(pty_terminal &t) {
    ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture"}));
    ASSERT_TRUE(t.wait_until(
        [&] { return t.alt_screen() && t.row_text(24).find("end-to-end") != std::string::npos; }));
}

struct way_out {
    const char *name;
    const char *key;  // typed; null: the signal is sent
    int signal;
};

TEST(BracketedPaste, OnWhileTheProgramRunsOffOnEveryWayOut) {
    const way_out ways[] = {
        {"normal exit", "q", 0},
        {"SIGTERM", nullptr, SIGTERM},
        {"a real fault", "x", 0},
        {"Ctrl+Z", "\x1a", 0},
        {"SIGTSTP", nullptr, SIGTSTP},
    };
    for (const way_out &w : ways) {
        SCOPED_TRACE(w.name);
        pty_terminal t;
        EXPECT_FALSE(t.bracketed_paste()) << "a terminal starts without it";
        start_picture(t);
        EXPECT_TRUE(t.bracketed_paste());
        if (w.key)
            t.send(w.key);
        else
            t.signal(w.signal);
        const bool stops = w.signal == SIGTSTP || (w.key && *w.key == '\x1a');
        if (!stops) {
            ASSERT_TRUE(t.wait_exit().has_value());
            EXPECT_FALSE(t.bracketed_paste());
            continue;
        }
        ASSERT_TRUE(t.wait_stopped());
        ASSERT_TRUE(t.wait_until([&] { return !t.alt_screen(); }));
        EXPECT_FALSE(t.bracketed_paste()) << "given back while stopped";
        t.signal(SIGCONT);
        ASSERT_TRUE(t.wait_until([&] { return t.alt_screen() && t.bracketed_paste(); }))
            << "taken again on continuing";
        t.send("q");
        ASSERT_TRUE(t.wait_exit().has_value());
        EXPECT_FALSE(t.bracketed_paste());
    }
}

// The tour's first field (IT_ALFANUM, 10 cells at column 64 of row 7): a
// pasted text of three lines goes in without its line breaks, and the field
// is still the one edited; Down then leaves it with that value.
class TourPaste : public DemoDriver {};

TEST_F(TourPaste, AMultiLineTextInTheFirstFieldEndsNothing) {
    ASSERT_TRUE(term.start(TVXTOUR_PATH));
    ASSERT_TRUE(settle([&] { return term.row_text(24).find("Premere ALT") != std::string::npos; }, "the prompt"));
    press_char('i', VTERM_MOD_ALT);
    press_char('t');
    press(VTERM_KEY_ENTER);
    auto editing = [&](int field) {
        const VTermPos at = term.cursor();
        return term.cursor_visible() && at.row == 7 + field && at.col >= 64 &&
               in_attr(term.cell(64, 7 + field), 0x39);
    };
    ASSERT_TRUE(settle([&] { return editing(0); }, "the first field"));
    ASSERT_TRUE(term.bracketed_paste());
    term.send(term.paste_bytes("uno\r\ndue\rtre\n"));
    ASSERT_TRUE(settle([&] { return editing(0) && shows(term, 64, 7, "unoduetre ", 0x39); },
                       "the paste in the first field, still edited"));
    EXPECT_EQ(term.cursor().col, 64 + 9);
    press(VTERM_KEY_DOWN);
    ASSERT_TRUE(settle([&] { return editing(1) && shows(term, 64, 7, "unoduetre ", 0x1B); },
                       "the second field, the first one left with the paste"));
}

}  // namespace
