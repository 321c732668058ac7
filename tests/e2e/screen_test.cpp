// The screen end to end: the picture a program draws, read back through a
// terminal emulator cell by cell; the cursor; resizing; standard output; the
// bell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cell_check.h"
#include "picture.h"
#include "pty_terminal.h"

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}

namespace {

// The picture drawn headless: the shadow screen and cursor a terminal must show.
struct expected_screen {
    std::vector<unsigned short> cells;
    int col, row, visible, first, last;
};

// then: what the program is told to do on the picture before it is compared.
expected_screen draw_headless(int (*then)() = nullptr) {
    tvx_headless_enable();
    tvx_headless_reset();
    EXPECT_EQ(e2e_draw_picture(), TVX_OK);
    if (then) {
        EXPECT_EQ(then(), TVX_OK);
    }
    expected_screen e;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) e.cells.push_back(tvx_headless_cell(c, r));
    tvx_headless_cursor(&e.col, &e.row, &e.visible, &e.first, &e.last);
    tvx_headless_reset();
    return e;
}

std::string picture_faults(const pty_terminal &t, const expected_screen &e, colours mode, int most = 5) {
    return screen_faults(
        t, [&](int c, int r) { return e.cells[r * 80 + c]; }, mode, most);
}

class Screen : public ::testing::Test {
protected:
    void start(const std::vector<std::string> &env = {}, colours mode = colours::ansi) {
        mode_ = mode;
        ASSERT_TRUE(term.start(TVX_E2E_APP, {"picture"}, env));
        ASSERT_TRUE(shows_picture()) << picture_faults(term, picture, mode_);
    }
    bool shows_picture(int timeout_ms = pty_patience_ms) {
        return term.wait_until([&] { return picture_faults(term, picture, mode_, 1).empty(); }, timeout_ms);
    }
    void quit() {
        term.send("q");
        const auto status = term.wait_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }

    expected_screen picture = draw_headless();
    pty_terminal term;
    colours mode_ = colours::ansi;
};

// ---- the picture --------------------------------------------------------------------

TEST_F(Screen, EveryCellHasItsGlyphColoursAndBlink) {
    struct variant {
        const char *name;
        std::vector<std::string> env;
        colours mode;
    };
    const variant variants[] = {
        {"16 colours", {}, colours::ansi},
        {"COLORTERM=truecolor", {"COLORTERM=truecolor"}, colours::truecolor},
        {"COLORTERM=24bit", {"COLORTERM=24bit"}, colours::truecolor},
        {"NO_COLOR", {"NO_COLOR=1", "COLORTERM=truecolor"}, colours::none},
    };
    for (const variant &v : variants) {
        SCOPED_TRACE(v.name);
        pty_terminal t;
        mode_ = v.mode;
        ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture"}, v.env));
        EXPECT_TRUE(t.wait_until([&] { return picture_faults(t, picture, v.mode, 1).empty(); }))
            << picture_faults(t, picture, v.mode);
        EXPECT_TRUE(t.alt_screen());
        t.send("q");
        EXPECT_TRUE(t.wait_exit().has_value());
    }
}

TEST_F(Screen, FrameAndTitleAreUnicodeBoxDrawing) {
    start();
    const int top = e2e_grid_row - 1, left = e2e_grid_col - 1;
    const std::string top_edge = term.row_text(top).substr(0, 200);
    EXPECT_NE(top_edge.find("╔"), std::string::npos) << top_edge;
    EXPECT_NE(top_edge.find("CP437"), std::string::npos) << top_edge;
    EXPECT_EQ(term.cell(left, top).ch, U'╔');
    EXPECT_EQ(term.cell(left, top + 17).ch, U'╚');
    EXPECT_EQ(term.cell(left, top + 5).ch, U'║');
    EXPECT_EQ(term.cell(left + 17, top + 17).ch, U'╝');
    EXPECT_NE(term.row_text(6).find("┌"), std::string::npos);
    EXPECT_NE(term.row_text(8).find("Box ╔═╗ ░▒▓█ and üéäß"), std::string::npos) << term.row_text(8);
    EXPECT_TRUE(term.cell(42, 10).blink) << "blinking red on grey";
    quit();
}

TEST_F(Screen, CursorWhereAndAsTheToolkitPutIt) {
    start();
    ASSERT_EQ(picture.visible, 1);
    ASSERT_EQ(picture.first, 0) << "the picture asks for the full cursor";
    EXPECT_TRUE(term.wait_until([&] {
        const VTermPos p = term.cursor();
        return p.col == e2e_cursor_col && p.row == e2e_cursor_row && term.cursor_visible();
    }));
    EXPECT_EQ(term.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    term.send("u");
    EXPECT_TRUE(term.wait_until([&] { return term.cursor_shape() == VTERM_PROP_CURSORSHAPE_UNDERLINE; }));
    EXPECT_TRUE(term.cursor_visible());
    term.send("h");
    EXPECT_TRUE(term.wait_until([&] { return !term.cursor_visible(); }));
    quit();
}

// ---- size ----------------------------------------------------------------------------

// A cell in reverse colours: the mark on an edge beyond which the screen goes on.
unsigned short swapped(unsigned short cell) {
    const unsigned a = cell >> 8;
    return static_cast<unsigned short>((cell & 0xFF) | ((((a & 7) << 4) | ((a >> 4) & 7) | (a & 0x88)) << 8));
}

/*
** What a terminal of cols x rows must show of the picture: the screen from
** (col0, row0), the message line on the last row when rows are short, the
** edges beyond which the screen goes on marked; or, larger, the whole screen
** at (left, top) with the surround blank.
*/
struct shown_part {
    int cols, rows;
    int col0, row0;  // the part's first screen column and row
    int left, top;   // the screen's place in a larger terminal
};

std::string part_faults(const pty_terminal &t, const expected_screen &e, const shown_part &p) {
    std::ostringstream out;
    int faults = 0;
    const bool part = p.cols < 80 || p.rows < 25;
    const int shown_cols = std::min(p.cols, 80), shown_rows = std::min(p.rows, 25);
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.cols; ++c) {
            std::string why;
            // The message line below a part with fewer rows, from column 0.
            const bool message = part && p.rows < 25 && r == shown_rows - 1;
            const int col0 = message ? 0 : p.col0;
            const int sc = c - p.left + col0;
            const int sr = part && r == shown_rows - 1 ? 24 : r - p.top + p.row0;
            if (sc < 0 || sc >= 80 || sr < 0 || sr >= 25 || c >= p.left + shown_cols ||
                r >= p.top + shown_rows) {
                if (t.cell(c, r).ch != ' ') why = "the surround is not blank";
            } else {
                unsigned short want = e.cells[sr * 80 + sc];
                const bool marked =
                    part && ((c == 0 && col0 > 0) || (c == shown_cols - 1 && col0 + shown_cols < 80) ||
                             (r == 0 && p.row0 > 0) ||
                             (r == shown_rows - 2 && p.rows < 25 && p.row0 + shown_rows - 1 < 24));
                if (marked) want = swapped(want);
                why = cell_fault(t.cell(c, r), want, colours::ansi);
            }
            if (!why.empty() && faults++ < 5) out << "(" << c << ", " << r << "): " << why << "\n";
        }
    return out.str();
}

/*
** Every size in turn. At 80 x 24 and 70 x 20 the part around the topmost
** window and the cursor (61, 20), the message line on the last row; larger
** terminals centre the screen; below 40 x 12 the notice, which drops keys:
** "p" (print) and "q" (quit) typed under it must do nothing.
*/
TEST_F(Screen, EverySizeShowsAPartTheWholeOrTheNotice) {
    start();
    struct step {
        int cols, rows;
        shown_part part;
        const char *notice;  // instead of the picture
    };
    const step steps[] = {
        {80, 24, {80, 24, 0, 0, 0, 0}, nullptr},
        {70, 20, {70, 20, 2, 2, 0, 0}, nullptr},
        {132, 43, {132, 43, 0, 0, 26, 9}, nullptr},
        {30, 10, {}, "needs at least 40 x 12 and waits for a larger terminal"},
        {81, 26, {81, 26, 0, 0, 0, 0}, nullptr},
        {12, 30, {}, "Too small: 12 x 30. Waiting for 40 x 12."},
        {80, 25, {80, 25, 0, 0, 0, 0}, nullptr},
        {132, 43, {132, 43, 0, 0, 26, 9}, nullptr},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(std::to_string(s.cols) + " x " + std::to_string(s.rows));
        term.resize(s.cols, s.rows);
        if (s.notice) {
            EXPECT_TRUE(term.wait_until([&] {
                std::string all;
                for (int r = 0; r < s.rows; ++r) all += term.row_text(r) + " ";
                std::string words;  // the notice's lines joined, blanks squeezed
                for (char c : all)
                    if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
                return words.find(s.notice) != std::string::npos;
            })) << term.row_text(0)
                << "|" << term.row_text(1);
            EXPECT_FALSE(term.cursor_visible());
            term.send("pq");
            term.pump(200);
        } else {
            EXPECT_TRUE(term.wait_until([&] { return part_faults(term, picture, s.part).empty(); }))
                << part_faults(term, picture, s.part);
        }
    }
    quit();
}

/*
** A window opened while the terminal shows a part: the part moves no further
** than needed to hold the new topmost window (columns 56 to 77, rows 14 to
** 23), and the new message is on the terminal's last row.
*/
TEST_F(Screen, APartFollowsAWindowOpenedWhileItIsShown) {
    const expected_screen opened = draw_headless(e2e_open_window);
    struct size_case {
        shown_part before, after;
    };
    const size_case sizes[] = {
        {{80, 24, 0, 0, 0, 0}, {80, 24, 0, 1, 0, 0}},
        {{70, 20, 2, 2, 0, 0}, {70, 20, e2e_new_col + 22 - 70, 24 - 19, 0, 0}},
    };
    for (const size_case &c : sizes) {
        SCOPED_TRACE(std::to_string(c.before.cols) + " x " + std::to_string(c.before.rows));
        pty_terminal t;
        t.resize(c.before.cols, c.before.rows);  // before start: the size it starts in
        ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture"}));
        ASSERT_TRUE(t.wait_until([&] { return part_faults(t, picture, c.before).empty(); }))
            << part_faults(t, picture, c.before);
        t.send("o");
        EXPECT_TRUE(t.wait_until([&] { return part_faults(t, opened, c.after).empty(); }))
            << part_faults(t, opened, c.after);
        EXPECT_NE(t.row_text(c.after.rows - 1).find(" window opened "), std::string::npos)
            << t.row_text(c.after.rows - 1);
        EXPECT_NE(t.row_text(16 - c.after.row0).find("a window opened"), std::string::npos)
            << "its text row 1, screen row 16";
        const VTermPos at = t.cursor();
        EXPECT_TRUE(t.cursor_visible());
        EXPECT_EQ(at.col, e2e_cursor_col - c.after.col0);
        EXPECT_EQ(at.row, e2e_cursor_row - c.after.row0);
        t.send("q");
        EXPECT_TRUE(t.wait_exit().has_value());
    }
}

// SCREEN_PLACE=CORNER: a larger terminal shows the screen at its top-left,
// the surround blank, after a resize too.
TEST_F(Screen, CornerPlaceKeepsTheScreenTopLeftInALargerTerminal) {
    pty_terminal t;
    t.resize(132, 43);
    ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture", "option", "SCREEN_PLACE=CORNER"}));
    const shown_part corner{132, 43, 0, 0, 0, 0};
    EXPECT_TRUE(t.wait_until([&] { return part_faults(t, picture, corner).empty(); }))
        << part_faults(t, picture, corner);
    t.resize(100, 30);
    const shown_part after{100, 30, 0, 0, 0, 0};
    EXPECT_TRUE(t.wait_until([&] { return part_faults(t, picture, after).empty(); }))
        << part_faults(t, picture, after);
    t.send("q");
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the option was taken";
}

// ---- standard output and the bell -------------------------------------------------------

TEST_F(Screen, PrintedOutputLandsAtTheCursor) {
    start();
    term.send("p");
    ASSERT_TRUE(term.wait_text(e2e_cursor_row, "printed")) << term.row_text(e2e_cursor_row);
    ASSERT_TRUE(term.wait_text(e2e_cursor_row + 1, "second line"));
    EXPECT_EQ(term.row_text(e2e_cursor_row).substr(e2e_cursor_col, 7), "printed");
    EXPECT_EQ(term.row_text(e2e_cursor_row + 1).substr(0, 11), "second line");
    // In the attribute that was under the cursor, and the cursor follows.
    EXPECT_EQ(cell_fault(term.cell(e2e_cursor_col, e2e_cursor_row), 0x0700 | 'p', mode_), "");
    EXPECT_TRUE(term.wait_until([&] {
        const VTermPos p = term.cursor();
        return p.col == 11 && p.row == e2e_cursor_row + 1;
    }));
    quit();
}

TEST_F(Screen, PrintingMoreThanAPipeHoldsNeitherBlocksNorLoses) {
    start();
    term.send("f");
    ASSERT_TRUE(term.wait_text(24, "flood done", 4 * pty_patience_ms)) << term.row_text(24);
    EXPECT_EQ(term.row_text(23).substr(0, 13), "flood 0179999");
    EXPECT_EQ(term.row_text(0).substr(0, 13), "flood 0179976");
    quit();
}

// The milliseconds the program reports on the message line.
long reported_ms(const std::string &line) {
    return std::strtol(line.c_str() + line.find("took") + 5, nullptr, 10);
}

TEST_F(Screen, ToneRingsTheBellAndLastsItsTime) {
    start();
    term.send("t");
    ASSERT_TRUE(term.wait_text(24, "tone took"));
    EXPECT_EQ(term.bells(), 1);
    EXPECT_GE(reported_ms(term.row_text(24)), 120) << term.row_text(24);
    quit();
}

// Each pause lasts at least its time: an effect takes no less than the sum
// of its pauses (counted on the headless device).
TEST_F(Screen, EffectPausesLastAtLeastTheirTime) {
    tvx_headless_enable();
    tvx_headless_reset();
    ASSERT_EQ(e2e_draw_picture(), TVX_OK);
    const unsigned long before = tvx_headless_paused_ms();
    ASSERT_EQ(e2e_slow_effect(), TVX_OK);
    const long paused = static_cast<long>(tvx_headless_paused_ms() - before);
    tvx_headless_reset();
    ASSERT_GT(paused, 0);

    start();
    term.send("w");
    ASSERT_TRUE(term.wait_text(24, "effect took"));
    EXPECT_GE(reported_ms(term.row_text(24)), paused) << term.row_text(24);
    quit();
}

// The paced speeds keep their ratio in real time: one effect at VERYFAST, at
// FAST and at SLOW, each lasting at least its pauses (counted headless), FAST
// about four times as long as VERYFAST and SLOW twice as long as FAST.
TEST_F(Screen, EachPacedSpeedTakesItsShareOfTime) {
    const int16_t speeds[] = {VERYFAST, FAST, SLOW};
    long paused[3];
    for (int i = 0; i < 3; ++i) {
        tvx_headless_reset();
        ASSERT_EQ(e2e_draw_picture(), TVX_OK);
        const unsigned long before = tvx_headless_paused_ms();
        ASSERT_EQ(e2e_paced_effect(speeds[i], FADERIGHT), TVX_OK);
        paused[i] = static_cast<long>(tvx_headless_paused_ms() - before);
    }
    tvx_headless_reset();

    start();
    term.send("s");
    ASSERT_TRUE(term.wait_text(24, "speeds took"));
    const std::string line = term.row_text(24);
    std::istringstream in(line.substr(line.find("took") + 5));
    long took[3] = {};
    ASSERT_TRUE(in >> took[0] >> took[1] >> took[2]) << line;
    for (int i = 0; i < 3; ++i) EXPECT_GE(took[i], paused[i]) << line;
    ASSERT_GT(took[0], 0) << line;
    const double fast_to_very = static_cast<double>(took[1]) / took[0];
    EXPECT_GT(fast_to_very, 3.0) << line << ": FAST pauses 55 ms a step, VERYFAST 13 ms";
    EXPECT_LT(fast_to_very, 5.5) << line;
    const double slow_to_fast = static_cast<double>(took[2]) / took[1];
    EXPECT_GT(slow_to_fast, 1.6) << line << ": SLOW pauses 110 ms a step";
    EXPECT_LT(slow_to_fast, 2.4) << line;
    quit();
}

}  // namespace

namespace {

// ---- what the terminal's description and the locale say ----------------------------------

// Terminals described otherwise than xterm-256color, and a C locale. Window 1's
// text row holds "Box" and double lines, shades, a block and accented letters.
TEST(ScreenTerm, EachDescriptionAndTheCLocale) {
    const expected_screen picture = draw_headless();
    const int text_row = 8;                                        // window 1 at (40, 6): its text row 1
    const unsigned short bright = picture.cells[4 * 80 + 3 + 14];  // a code with fg >= 8
    ASSERT_GE((bright >> 8) & 0x0F, 8);
    struct term_case {
        std::vector<std::string> env;
        bool alt_screen;
        const char *text;  // window 1's text row as shown
        colours mode;      // checked on every cell when not none
        bool bold_bright;  // eight colours: high intensity as bold
    };
    const term_case cases[] = {
        {{"TERM=xterm-mono"}, true, nullptr, colours::none, false},
        {{"TERM=vt100"}, false, nullptr, colours::none, false},
        {{"TERM=xterm"}, true, nullptr, colours::ansi, true},
        {{"LC_ALL=C"}, true, "Box ┌─┐ ▒▒▒# and ueaB", colours::ansi, false},
        {{"TERM=no-such-terminal"}, true, nullptr, colours::ansi, true},
    };
    for (const term_case &c : cases) {
        SCOPED_TRACE(c.env[0]);
        pty_terminal t;
        ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture"}, c.env));
        ASSERT_TRUE(t.wait_text(24, "end-to-end picture")) << t.row_text(24);
        EXPECT_EQ(t.alt_screen(), c.alt_screen);
        if (c.text)
            EXPECT_TRUE(t.wait_text(text_row, c.text)) << t.row_text(text_row);
        else
            EXPECT_TRUE(t.wait_text(text_row, "Box ╔═╗ ░▒▓█ and üéäß")) << t.row_text(text_row);
        const pty_cell seen = t.cell(3 + 14, 4);
        if (c.mode == colours::none) {
            EXPECT_EQ(picture_faults(t, picture, colours::none), "");
        } else if (c.bold_bright) {
            EXPECT_TRUE(seen.bold) << "bright as bold";
            EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&seen.fg) && seen.fg.indexed.idx < 8);
        } else if (!c.text) {
            EXPECT_EQ(picture_faults(t, picture, c.mode), "");
        }
        t.send("q");
        const auto status = t.wait_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
}

// A terminal that cannot place the cursor: Tvx_init refuses and the terminal
// is left exactly as it was, not one byte written to it.
TEST(ScreenTerm, DumbTerminalIsRefusedAndUntouched) {
    pty_terminal t;
    ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture"}, {"TERM=dumb"}));
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "Tvx_init refused";
    for (int r = 0; r < 25; ++r) EXPECT_EQ(t.row_text(r), std::string(80, ' ')) << r;
    EXPECT_FALSE(t.alt_screen());
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_EQ(t.modes().c_lflag, t.original_modes().c_lflag);
    EXPECT_EQ(t.modes().c_oflag, t.original_modes().c_oflag);
}

}  // namespace
