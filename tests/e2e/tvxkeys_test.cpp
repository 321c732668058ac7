// tvxkeys in a terminal: one line per key, newest at the bottom, with the
// codes, the name and the bytes; dropped sequences shown; Esc twice ends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "pty_terminal.h"

#ifdef TVXKEYS_PATH
namespace {

constexpr int newest_row = 20;  // the window's last text row

// One key and the words its line must hold; raw is the text shown for the bytes, so the byte 0x1B
// reads "ESC".
struct shown {
    std::string bytes;  // typed
    const char *codes, *name, *raw;
};

TEST(Tvxkeys, ShowsCodesNameAndBytesOfEachKey) {
    pty_terminal t;
    ASSERT_TRUE(t.start(TVXKEYS_PATH));
    ASSERT_TRUE(t.wait_text(1, "tvxkeys")) << t.row_text(1);
    // Esc has to stay the last entry: the Esc sent after the loop ends the program only if no
    // other key comes between the two.
    const shown keys[] = {
        {t.key_bytes(VTERM_KEY_UP), "224 72", "Up", "ESC [ A"},
        {t.key_bytes(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))), "0 59", "F1", "ESC O P"},
        {t.char_bytes('a', VTERM_MOD_ALT), "0 30", "Alt+A", "ESC a"},
        {t.key_bytes(VTERM_KEY_LEFT, VTERM_MOD_CTRL), "224 115", "Ctrl+Left", "ESC [ 1 ; 5 D"},
        {t.key_bytes(static_cast<VTermKey>(VTERM_KEY_FUNCTION(5)), VTERM_MOD_SHIFT), "0 88", "Shift+F5",
         "ESC [ 1 5 ; 2 ~"},
        {t.key_bytes(VTERM_KEY_TAB, VTERM_MOD_SHIFT), "0 15", "Shift+Tab", "ESC [ Z"},
        {t.char_bytes('a'), "97", "'a'", " a"},
        {t.char_bytes(U'é'), "130", "'é'", "xC3 xA9"},
        {t.char_bytes('c', VTERM_MOD_CTRL), "3", "Ctrl+C", "^C"},
        {"\x1b[99~", "-", "(dropped)", "ESC [ 9 9 ~"},
        {t.key_bytes(VTERM_KEY_ESCAPE), "27", "Esc", "ESC"},
    };
    int line = 0;
    for (const shown &k : keys) {
        SCOPED_TRACE(k.name);
        t.send(k.bytes);
        std::string number(" ");
        number.append(std::to_string(++line)).append("  ").append(k.codes).append(" ");
        // Waiting for each line before the next send keeps the keys' bytes apart, since a lone ESC
        // is also how the longer sequences begin.
        EXPECT_TRUE(t.wait_until([&] {
            const std::string row = t.row_text(newest_row);
            return row.find(number) != std::string::npos && row.find(k.name) != std::string::npos &&
                   row.find(k.raw) != std::string::npos;
        })) << t.row_text(newest_row);
    }
    EXPECT_NE(t.row_text(newest_row - 1).find("(dropped)"), std::string::npos) << "older lines move up";

    t.send(t.key_bytes(VTERM_KEY_ESCAPE));  // the second Esc in a row
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_FALSE(t.alt_screen());
}

}  // namespace
#endif
