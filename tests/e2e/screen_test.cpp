// The screen end to end: the picture a program draws, read back through a
// terminal emulator cell by cell; the cursor; resizing; standard output; the
// bell.
#include <gtest/gtest.h>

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

expected_screen draw_headless() {
    tvx_headless_enable();
    tvx_headless_reset();
    EXPECT_EQ(e2e_draw_picture(), TVX_OK);
    expected_screen e;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) e.cells.push_back(tvx_headless_cell(c, r));
    tvx_headless_cursor(&e.col, &e.row, &e.visible, &e.first, &e.last);
    tvx_headless_reset();
    return e;
}

std::string picture_faults(const pty_terminal &t, const expected_screen &e, colours mode, int most = 5) {
    return screen_faults(t, [&](int c, int r) { return e.cells[r * 80 + c]; }, mode, most);
}

class Screen : public ::testing::Test {
protected:
    void start(const std::vector<std::string> &env = {}, colours mode = colours::ansi) {
        mode_ = mode;
        ASSERT_TRUE(term.start(TVX_E2E_APP, {"picture"}, env));
        ASSERT_TRUE(shows_picture()) << picture_faults(term, picture, mode_);
    }
    bool shows_picture(int timeout_ms = 5000) {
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

TEST_F(Screen, TooSmallShowsTheNoticeThenThePictureComesBack) {
    start();
    struct step {
        int cols, rows;
        const char *notice;  // null: the picture
    };
    const step steps[] = {
        {70, 25, "Please resize to 80 x 25 (now 70 x 25)"},
        {80, 24, "Please resize to 80 x 25 (now 80 x 24)"},
        {40, 10, "Please resize to 80 x 25 (now 40 x 10)"},
        {80, 25, nullptr},
        {60, 30, "Please resize to 80 x 25 (now 60 x 30)"},
        {100, 30, nullptr},
        {80, 25, nullptr},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(std::to_string(s.cols) + " x " + std::to_string(s.rows));
        term.resize(s.cols, s.rows);
        if (s.notice) {
            EXPECT_TRUE(term.wait_text(0, s.notice)) << term.row_text(0);
            EXPECT_FALSE(term.cursor_visible());
        } else {
            EXPECT_TRUE(shows_picture()) << picture_faults(term, picture, mode_);
            if (s.cols > 80) {
                EXPECT_EQ(term.row_text(26), std::string(s.cols, ' ')) << "the rest is blank";
            }
        }
    }
    quit();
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
    ASSERT_TRUE(term.wait_text(24, "flood done", 30000)) << term.row_text(24);
    EXPECT_EQ(term.row_text(23).substr(0, 13), "flood 0179999");
    EXPECT_EQ(term.row_text(0).substr(0, 13), "flood 0179976");
    quit();
}

// The milliseconds the program reports on the message line.
long reported_ms(const std::string &line) { return std::strtol(line.c_str() + line.find("took") + 5, nullptr, 10); }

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

}  // namespace
