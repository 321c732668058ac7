// Mouse reports: the SGR form decoded whole (split across reads, between
// keys), everything else about them dropped whole; terminal cells turned into
// screen cells through the view; which descriptions have a mouse; the option
// and Tvx_mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"
#include "mouse_events.h"
#include "screen/terminal/terminal.h"

namespace {

// Mouse reports go through the same decoder as keys, so the tests can mix both in one stream and
// see where each one ends.
tvx_parse_result parse(const std::string &bytes, bool timed_out = false) {
    return tvx_parse_key({reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()}, timed_out,
                         tvx_term_kind::xterm);
}

// The expected cell counts from 0, whereas the bytes count from 1: "80;25" in a report is column
// 79, row 24.
struct report_case {
    const char *name;
    std::string bytes;
    int col, row, buttons;
};

// The first number is a sum: the low two bits give the button, with 3 for none, then 4 is Shift, 8
// Alt, 16 Ctrl, 32 a move and 64 the wheel. So 81 is 64 + 16 + 1, wheel down with Ctrl, and 30 is
// 2 + 4 + 8 + 16, the right button with all three keys. The final letter tells a press, M, from a
// release, m.
TEST(MouseDecoder, SgrReports) {
    const report_case cases[] = {
        {"left press", "\x1b[<0;1;1M", 0, 0, TVX_MOUSE_LEFT},
        {"left release", "\x1b[<0;80;25m", 79, 24, TVX_MOUSE_LEFT | TVX_MOUSE_RELEASE},
        {"middle", "\x1b[<1;10;3M", 9, 2, TVX_MOUSE_MIDDLE},
        {"right", "\x1b[<2;10;3M", 9, 2, TVX_MOUSE_RIGHT},
        {"wheel up", "\x1b[<64;5;6M", 4, 5, TVX_MOUSE_WHEEL_UP},
        {"wheel down", "\x1b[<65;5;6M", 4, 5, TVX_MOUSE_WHEEL_DOWN},
        {"Shift", "\x1b[<4;2;2M", 1, 1, TVX_MOUSE_LEFT | TVX_MOUSE_SHIFT},
        {"Alt", "\x1b[<8;2;2M", 1, 1, TVX_MOUSE_LEFT | TVX_MOUSE_ALT},
        {"Ctrl with the wheel", "\x1b[<81;2;2M", 1, 1, TVX_MOUSE_WHEEL_DOWN | TVX_MOUSE_CTRL},
        {"all three keys", "\x1b[<30;2;2m", 1, 1,
         TVX_MOUSE_RIGHT | TVX_MOUSE_SHIFT | TVX_MOUSE_ALT | TVX_MOUSE_CTRL | TVX_MOUSE_RELEASE},
        {"a move with the left held", "\x1b[<32;7;8M", 6, 7, TVX_MOUSE_LEFT | TVX_MOUSE_MOTION},
        {"a move with none held", "\x1b[<35;7;8M", 6, 7, TVX_MOUSE_MOTION},
        {"beyond 223 columns", "\x1b[<0;300;200M", 299, 199, TVX_MOUSE_LEFT},
    };
    for (const report_case &c : cases) {
        SCOPED_TRACE(c.name);
        const tvx_parse_result r = parse(c.bytes);
        ASSERT_EQ(r.status, tvx_parse_status::key);
        EXPECT_EQ(r.length, c.bytes.size());
        EXPECT_TRUE(r.is_mouse);
        // In the key stream every report is the same two codes; position and buttons travel beside
        // them in r.mouse.
        EXPECT_EQ(r.key, (tvx_pc_key{2, {TVX_KEY_PREFIX, TVX_KEY_MOUSE}}));
        EXPECT_EQ(r.mouse, (tvx_mouse_report{c.col, c.row, static_cast<int16_t>(c.buttons)}));
    }
}

// What is not a report we know is dropped whole: its bytes give no key.
TEST(MouseDecoder, MalformedAndOutOfRangeDroppedWhole) {
    // Some of these are well formed but mean nothing: 66 is a wheel direction not known here, 3
    // without the move bit names no button, and a wheel or a move with none held cannot be
    // released. Others break the form with a missing, empty or surplus number, or a coordinate of
    // 0 or 10000. The old form has three raw bytes after "\x1b[M", which have to go too or they
    // would be read as typed characters.
    const std::string dropped[] = {
        "\x1b[<0;0;1M",       "\x1b[<0;1;0M",  "\x1b[<0;10000;1M", "\x1b[<0;1M",       "\x1b[<0;1;1;1M",
        "\x1b[<;1;1M",        "\x1b[<0;;1M",   "\x1b[<0;1;1;M",    "\x1b[<66;1;1M",    "\x1b[<128;1;1M",
        "\x1b[<3;1;1M",       "\x1b[<64;1;1m", "\x1b[<96;1;1M",    "\x1b[<35;1;1m",    "\x1b[<0:1;1;1M",
        "\x1b[<0;1<;1M",      "\x1b[0;1;1M",   "\x1b[<0;1;1X",     "\x1b\x1b[<0;1;1M", "\x1b[M !!",
        "\x1b[M\xff\xff\xff",  // the old form, any bytes
    };
    for (const std::string &d : dropped) {
        SCOPED_TRACE(d.substr(1));
        const tvx_parse_result r = parse(d);
        EXPECT_EQ(r.status, tvx_parse_status::drop);
        // The full length matters as much as the status: a shorter drop would leave digits and
        // semicolons behind to arrive as keys.
        EXPECT_EQ(r.length, d.size());
        EXPECT_FALSE(r.is_mouse);
    }
}

// Every cut of a report waits for the rest; a report cut short for good, or
// broken by a control byte, gives no key of its bytes.
TEST(MouseDecoder, SplitReportsWaitAndCutOnesGiveNoKeys) {
    // One report of each form. The old one has no final byte to look for, so it is complete only
    // once three bytes have followed the M.
    for (const std::string &report : {std::string("\x1b[<65;12;3M"), std::string("\x1b[M #$")}) {
        for (std::size_t n = 1; n < report.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(parse(report.substr(0, n)).status, tvx_parse_status::more);
            // The same cut is decoded twice: first while more may come, then as if the line had
            // gone quiet.
            const tvx_parse_result cut = parse(report.substr(0, n), true);
            if (n > 2) {  // ESC alone is Esc, ESC [ Alt+[: keys typed as such
                EXPECT_EQ(cut.status, tvx_parse_status::drop);
                EXPECT_EQ(cut.length, n);
            }
        }
    }
    const tvx_parse_result broken = parse(std::string("\x1b[<0;1\r", 7));
    EXPECT_EQ(broken.status, tvx_parse_status::drop);
    EXPECT_EQ(broken.length, 6u) << "the CR is read again as Enter";
}

// Keys on either side of a report come out as they were typed.
TEST(MouseDecoder, BetweenKeys) {
    const std::string bytes = "a\x1b[<0;3;4M\x1b[Ab";
    std::vector<tvx_pc_key> keys;
    std::size_t at = 0;
    // Each result's length is the only thing that moves the position on. The 14 bytes split into
    // 1, 9, 3 and 1, so a length wrong by even one byte would spoil every key after it.
    while (at < bytes.size()) {
        const tvx_parse_result r = parse(bytes.substr(at));
        ASSERT_EQ(r.status, tvx_parse_status::key);
        keys.push_back(r.key);
        at += r.length;
    }
    const std::vector<tvx_pc_key> expected = {{1, {'a', 0}},
                                              {2, {TVX_KEY_PREFIX, TVX_KEY_MOUSE}},
                                              {2, {TVX_KEY_PREFIX_GREY, TVX_KEY_UP}},
                                              {1, {'b', 0}}};
    EXPECT_EQ(keys, expected);
}

// ---- terminal cells to screen cells ----------------------------------------------------------------

struct point_case {
    // The screen cell is compared only where on_screen is true; the zeros in the other cases are
    // fillers.
    const char *name;
    int term_cols, term_rows;
    int col, row;  // the terminal's cell
    bool message;  // the message line holds a message
    bool on_screen;
    int screen_col, screen_row;
};

// A terminal of 100 x 35 leaves (100 - 80) / 2 = 10 columns and (35 - 25) / 2 = 5 rows around the
// screen, so its cell (20, 8) is screen cell (10, 3). At 60 x 20 the part shown starts at column
// 10, which turns 40 into 50. The last terminal row, 19, stands for screen row 24: with a message
// its column 30 stays 30, without one it becomes 40 like the rows above. The mark at the left edge
// covers no screen cell.
TEST(MouseView, TerminalCellsToScreenCells) {
    const tvx_focus_area focus{50, 10, 20, 5};
    tvx_cursor_state hidden;
    hidden.visible = false;
    const point_case cases[] = {
        {"as large: the same cell", 80, 25, 10, 3, false, true, 10, 3},
        {"centred in 100 x 35", 100, 35, 10 + 10, 3 + 5, false, true, 10, 3},
        {"the surround left of it", 100, 35, 9, 10, false, false, 0, 0},
        {"the surround below it", 100, 35, 20, 30, false, false, 0, 0},
        {"a part of 60 x 20 from column 10: the focus shown", 60, 20, 40, 10, false, true, 50, 10},
        {"its left mark", 60, 20, 0, 10, false, false, 0, 0},
        {"its last row: a message, shown from column 0", 60, 20, 30, 19, true, true, 30, 24},
        {"its last row, the message line's first cell", 60, 20, 0, 19, true, true, 0, 24},
        {"its last row with no message: in line with the rows above", 60, 20, 30, 19, false, true, 40, 24},
        {"that row's left mark", 60, 20, 0, 19, false, false, 0, 0},
        {"the notice", 30, 10, 1, 1, false, false, 0, 0},
    };
    for (const point_case &c : cases) {
        SCOPED_TRACE(c.name);
        const tvx_view v =
            tvx_choose_view(c.term_cols, c.term_rows, {}, {focus, hidden, {}, c.message}, false);
        // No case expects -5, so a call that answers true without filling in the cell fails the
        // checks below.
        int col = -5, row = -5;
        EXPECT_EQ(tvx_view_point(v, c.col, c.row, &col, &row), c.on_screen);
        if (c.on_screen) {
            EXPECT_EQ(col, c.screen_col);
            EXPECT_EQ(row, c.screen_row);
        }
    }
}

// ---- which terminals are asked -----------------------------------------------------------------------

TEST(MouseCaps, DescriptionsWithAMouse) {
    const struct {
        const char *term;
        bool mouse;
    } cases[] = {
        {"xterm-256color", true}, {"xterm", true},  {"tmux-256color", true}, {"screen", true},
        {"linux", false},         {"vt100", false}, {"dumb", false},         {nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.term ? c.term : "no TERM");
        const tvx_term_caps caps = tvx_caps_for(c.term, -1, {});
        EXPECT_EQ(caps.mouse, c.mouse);
        const tvx_mode_bytes m = tvx_mode_bytes_for(caps, false);
        // Mode 1000 asks for button events and 1006 for the SGR form of the reports. Switching off
        // undoes them in reverse order, after a CAN byte that cancels any escape sequence left
        // half sent. A description without a mouse gets empty strings, so writing them does
        // nothing.
        EXPECT_EQ(m.mouse_on, c.mouse ? "\x1b[?1000h\x1b[?1006h" : "");
        EXPECT_EQ(m.mouse_off, c.mouse ? "\x18\x1b[?1006l\x1b[?1000l" : "");
        EXPECT_EQ(m.enter.find("1000"), std::string::npos) << "only the option asks";
        EXPECT_EQ(m.restore.find("1000"), std::string::npos);
    }
}

// ---- the option and Tvx_mouse --------------------------------------------------------------------------

using MouseOption = Started;

// The value is matched without regard to case, but the sign has to be an equals sign: "MOUSE:NO"
// is refused where "mouse=no" is taken.
TEST_F(MouseOption, OffAtStartUpAndRefusedWithAnUnknownValue) {
    EXPECT_EQ(tvx_screen.mouse_on, 0);
    EXPECT_EQ(Tvx_option("MOUSE=YES"), TVX_OK);
    EXPECT_EQ(tvx_screen.mouse_on, 1);
    EXPECT_EQ(Tvx_option("MOUSE=MAYBE"), TVX_BAD_ARG);
    EXPECT_EQ(tvx_screen.mouse_on, 1) << "a refused item changes nothing";
    EXPECT_EQ(Tvx_option("MOUSE:NO"), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_option("mouse=no"), TVX_OK);
    EXPECT_EQ(tvx_screen.mouse_on, 0);
    // Switched on again so that the 0 after the restart cannot be left over from the item before.
    EXPECT_EQ(Tvx_option("MOUSE=YES"), TVX_OK);
    // Tvx_init answers TVX_ALREADY while the toolkit is running, so it has to be ended before a
    // second start-up can be tried.
    Tvx_end();
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    EXPECT_EQ(tvx_screen.mouse_on, 0) << "start-up sets it back";
}

// Tvx_mouse tells about the event read last, and nothing once a key was read
// after it, a pushed-back one too.
TEST_F(MouseOption, TvxMouseTellsTheEventReadLast) {
    int16_t col = 7, row = 7, buttons = 7;
    EXPECT_EQ(Tvx_mouse(&col, &row, &buttons), TVX_NONE);
    EXPECT_EQ(col, 7) << "nothing written";
    ASSERT_EQ(Tvx_option("MOUSE=YES"), TVX_OK);
    tvx_headless_mouse(12, 3, TVX_MOUSE_RIGHT | TVX_MOUSE_CTRL | 0x8000);
    tvx_headless_mouse(80, 3, TVX_MOUSE_WHEEL_UP);
    tvx_headless_key('x');
    ASSERT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
    ASSERT_EQ(Tvx_getch(), TVX_KEY_MOUSE);
    ASSERT_EQ(Tvx_mouse(&col, &row, &buttons), TVX_OK);
    EXPECT_EQ(col, 12);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(buttons, TVX_MOUSE_RIGHT | TVX_MOUSE_CTRL) << "unknown bits left out";
    ASSERT_EQ(Tvx_ungetch('y'), 'y');
    EXPECT_EQ(Tvx_mouse(nullptr, nullptr, nullptr), TVX_OK) << "pushed back, not read yet";
    ASSERT_EQ(Tvx_getch(), 'y');
    EXPECT_EQ(Tvx_mouse(nullptr, nullptr, nullptr), TVX_NONE) << "the pushed-back key was read";
    ASSERT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
    ASSERT_EQ(Tvx_getch(), TVX_KEY_MOUSE);
    ASSERT_EQ(Tvx_mouse(&col, &row, nullptr), TVX_OK);
    EXPECT_EQ(col, -1) << "off the screen";
    EXPECT_EQ(row, -1);
    ASSERT_EQ(Tvx_getch(), 'x');
    EXPECT_EQ(Tvx_mouse(&col, &row, &buttons), TVX_NONE);
}

// A code pushed back and read again is a key of its own: the event read last
// comes with it only when it is one of that event's two codes, pushed back to
// be read again (a program peeking at the prefix, Tvx_menu_run's initial key).
TEST_F(MouseOption, APushedBackCodeIsAMouseEventOnlyAsTheEventReadAgain) {
    struct pushed_case {
        const char *name;
        bool after_click;  // else after a plain key
        int code;
        bool mouse;  // Tvx_mouse answers the click once the code is read
    } cases[] = {
        {"a plain key after a click", true, 'y', false},
        {"Enter after a click", true, TVX_KEY_ENTER, false},
        {"the mouse scan code after a click", true, TVX_KEY_MOUSE, true},
        {"the prefix after a click", true, TVX_KEY_PREFIX, true},
        {"the mouse scan code after a plain key", false, TVX_KEY_MOUSE, false},
        {"the prefix after a plain key", false, TVX_KEY_PREFIX, false},
    };
    ASSERT_EQ(Tvx_option("MOUSE=YES"), TVX_OK);
    for (const pushed_case &c : cases) {
        SCOPED_TRACE(c.name);
        tvx_headless_key('a');
        tvx_headless_mouse(30, 4, TVX_MOUSE_LEFT);
        ASSERT_EQ(Tvx_getch(), 'a');
        if (c.after_click) {
            ASSERT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
            ASSERT_EQ(Tvx_getch(), TVX_KEY_MOUSE);
        }
        ASSERT_EQ(Tvx_ungetch(c.code), c.code);
        ASSERT_EQ(Tvx_getch(), c.code);
        int16_t col = -7, row = -7;
        EXPECT_EQ(Tvx_mouse(&col, &row, nullptr), c.mouse ? TVX_OK : TVX_NONE);
        if (c.mouse) {
            EXPECT_EQ(col, 30);
            EXPECT_EQ(row, 4);
        }
        if (!c.after_click) {  // the click still waits: read it, then nothing is held
            ASSERT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
            ASSERT_EQ(Tvx_getch(), TVX_KEY_MOUSE);
        }
        ASSERT_EQ(tvx_headless_keys_left(), 0);
    }
}

// A program that peeks at the prefix of a mouse event and pushes it back
// still finds the event once it reads the whole key.
TEST_F(MouseOption, APeekedPrefixKeepsItsEvent) {
    ASSERT_EQ(Tvx_option("MOUSE=YES"), TVX_OK);
    tvx_headless_mouse(5, 6, TVX_MOUSE_RIGHT);
    tvx_headless_key('z');
    ASSERT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
    ASSERT_EQ(Tvx_ungetch(TVX_KEY_PREFIX), TVX_KEY_PREFIX);
    ASSERT_EQ(Tvx_getch(), TVX_KEY_PREFIX);
    ASSERT_EQ(Tvx_getch(), TVX_KEY_MOUSE);
    int16_t buttons = 0;
    ASSERT_EQ(Tvx_mouse(nullptr, nullptr, &buttons), TVX_OK);
    EXPECT_EQ(buttons, TVX_MOUSE_RIGHT);
    ASSERT_EQ(Tvx_getch(), 'z');
    EXPECT_EQ(Tvx_mouse(nullptr, nullptr, nullptr), TVX_NONE);
}

}  // namespace
