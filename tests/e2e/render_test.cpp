// The renderer against a real terminal emulator: whatever frames follow one
// another, what it sends makes the emulator show the shadow screen and the
// cursor exactly, and it sends only what changed.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "cell_check.h"
#include "pty_terminal.h"
#include "screen/terminal/terminal.h"

namespace {

using screen = std::array<uint16_t, tvx_screen_cells>;

struct renderer {
    tvx_colour_mode mode;
    tvx_term_kind kind = tvx_term_kind::xterm;
    tvx_front front{};
    std::vector<char> buffer = std::vector<char>(tvx_render_capacity);

    std::string render(const screen &s, const tvx_cursor_state &cursor) {
        tvx_out out{buffer.data(), buffer.size()};
        tvx_render(front, s, cursor, mode, kind, out);
        EXPECT_FALSE(out.overflow);
        return std::string(out.data, out.size);
    }
};

colours colours_of(tvx_colour_mode m) {
    return m == tvx_colour_mode::ansi        ? colours::ansi
           : m == tvx_colour_mode::truecolor ? colours::truecolor
                                             : colours::none;
}

std::string faults(const pty_terminal &t, const screen &s, tvx_colour_mode mode) {
    return screen_faults(
        t, [&](int c, int r) { return s[r * 80 + c]; }, colours_of(mode));
}

std::string cursor_fault(const pty_terminal &t, const tvx_cursor_state &c) {
    if (t.cursor_visible() != c.visible) return "visibility";
    if (!c.visible) return "";
    const VTermPos p = t.cursor();
    if (p.col != c.col || p.row != c.row) return "place";
    const int shape = c.first_line == 0 ? VTERM_PROP_CURSORSHAPE_BLOCK : VTERM_PROP_CURSORSHAPE_UNDERLINE;
    return t.cursor_shape() == shape ? "" : "shape";
}

// One change of the kind drawing makes: single cells, runs along a row, a
// rectangle of one attribute (a window), a scroll by a row; and the cursor.
void change(screen &s, tvx_cursor_state &cursor, std::mt19937 &rng) {
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto random_cell = [&] { return static_cast<uint16_t>(rng() & 0xFFFF); };
    switch (pick(5)) {
        case 0:
            for (int i = pick(40) + 1; i > 0; --i) s[pick(tvx_screen_cells)] = random_cell();
            break;
        case 1: {
            const int start = pick(tvx_screen_cells), n = pick(160) + 1;
            const uint16_t cell = random_cell();
            for (int i = start; i < std::min(start + n, tvx_screen_cells); ++i) s[i] = cell;
            break;
        }
        case 2: {
            const int c0 = pick(70), r0 = pick(20), w = pick(10) + 2, h = pick(5) + 2;
            const uint8_t attr = static_cast<uint8_t>(rng());
            for (int r = r0; r < r0 + h; ++r)
                for (int c = c0; c < c0 + w; ++c)
                    s[r * 80 + c] = tvx_cell(static_cast<uint8_t>('A' + (r + c) % 26), attr);
            break;
        }
        case 3: std::copy(s.begin() + 80, s.end(), s.begin()); break;
        default: break;  // the cursor alone
    }
    if (pick(3) == 0) cursor = {pick(80), pick(25), pick(4) != 0, pick(2) ? 0 : 11, 13};
}

screen random_screen(std::mt19937 &rng) {
    screen s;
    for (auto &c : s) c = static_cast<uint16_t>(rng() & 0xFFFF);
    return s;
}

TEST(Render, EveryFrameShowsExactlyInEveryColourMode) {
    for (const tvx_colour_mode mode :
         {tvx_colour_mode::ansi, tvx_colour_mode::truecolor, tvx_colour_mode::mono}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::mt19937 rng(1234);
        pty_terminal t;
        renderer r{mode};
        screen s = random_screen(rng);
        tvx_cursor_state cursor{5, 5, true, 0, 13};
        for (int frame = 0; frame < 300; ++frame) {
            t.show(r.render(s, cursor));
            const std::string bad = faults(t, s, mode);
            ASSERT_EQ(bad, "") << "frame " << frame;
            ASSERT_EQ(cursor_fault(t, cursor), "") << "frame " << frame;
            change(s, cursor, rng);
        }
    }
}

TEST(Render, OnlyWhatChangedIsSent) {
    std::mt19937 rng(99);
    renderer r{tvx_colour_mode::ansi};
    screen s = random_screen(rng);
    const tvx_cursor_state hidden{0, 0, false, 11, 12};
    const std::size_t full = r.render(s, hidden).size();
    EXPECT_GT(full, 2000u);
    EXPECT_EQ(r.render(s, hidden), "") << "nothing changed, nothing sent";

    s[1000] = tvx_cell('x', 0x1E);
    const std::string one = r.render(s, hidden);
    EXPECT_LT(one.size(), 20u) << one;
    EXPECT_EQ(one.find("\x1b[?2026h"), std::string::npos) << "one cell needs no synchronized output";

    s[100] = tvx_cell('y', 0x1E);
    s[1500] = tvx_cell('z', 0x1E);
    EXPECT_NE(r.render(s, hidden).find("\x1b[?2026h"), std::string::npos)
        << "two rows in synchronized output";

    // A new cursor place alone is a move, not a repaint.
    const std::string moved = r.render(s, {7, 3, true, 0, 13});
    EXPECT_LT(moved.size(), 40u);
    EXPECT_EQ(moved.find('x'), std::string::npos);

    r.front.valid = false;  // as after a resize
    EXPECT_GT(r.render(s, hidden).size(), full / 2) << "a full repaint";
}

// ---- small presents ------------------------------------------------------------

// What a present of a few cells costs, from a screen of text with the pen at
// the field's attribute: each case changes cells and the cursor once.
struct small_case {
    const char *what;
    int col, row, n;  // cells changed from (col, row)
    uint8_t ch, attr;
    tvx_cursor_state before, after;
    std::size_t most;  // bytes at most
};

TEST(Render, KeystrokeEchoAndOneCellCostAFewBytesAndStayExact) {
    // clang-format off
    const small_case cases[] = {
        {"echo at the cursor", 20, 10, 1, 'k', 0x1F, {20, 10, true, 11, 12}, {21, 10, true, 11, 12}, 12},
        {"backspace", 19, 10, 1, ' ', 0x1F, {20, 10, true, 11, 12}, {19, 10, true, 11, 12}, 12},
        {"one cell, cursor hidden", 44, 3, 1, '#', 0x1F, {0, 0, false, 11, 12}, {0, 0, false, 11, 12}, 12},
        {"one cell away from a shown cursor", 70, 12, 1, '#', 0x1F, {20, 10, true, 11, 12}, {20, 10, true, 11, 12}, 20},
        {"a short run", 30, 5, 10, '=', 0x4E, {0, 0, false, 11, 12}, {0, 0, false, 11, 12}, 30},
    };
    // clang-format on
    for (const small_case &c : cases) {
        SCOPED_TRACE(c.what);
        pty_terminal t;
        renderer r{tvx_colour_mode::ansi};
        screen s;
        for (int i = 0; i < tvx_screen_cells; ++i) s[i] = tvx_cell(static_cast<uint8_t>('a' + i % 26), 0x1F);
        t.show(r.render(s, c.before));
        for (int i = 0; i < c.n; ++i) s[c.row * 80 + c.col + i] = tvx_cell(c.ch, c.attr);
        const std::string bytes = r.render(s, c.after);
        t.show(bytes);
        EXPECT_LE(bytes.size(), c.most) << bytes;
        EXPECT_EQ(bytes.find("\x1b[?2026"), std::string::npos) << "no synchronized output for one run";
        EXPECT_EQ(faults(t, s, tvx_colour_mode::ansi), "");
        EXPECT_EQ(cursor_fault(t, c.after), "");
    }
}

// A present over several rows with the cursor shown is drawn with the cursor
// hidden, inside synchronized output, and shows the cursor again after.
TEST(Render, ManyRowsAreDrawnWithTheCursorHiddenInSynchronizedOutput) {
    renderer r{tvx_colour_mode::ansi};
    screen s;
    s.fill(tvx_cell(' ', 0x17));
    const tvx_cursor_state cursor{10, 10, true, 11, 12};
    r.render(s, cursor);
    for (int row = 3; row < 9; ++row) s[row * 80 + 40] = tvx_cell('|', 0x1E);
    const std::string bytes = r.render(s, cursor);
    const std::size_t begin = bytes.find("\x1b[?2026h"), hide = bytes.find("\x1b[?25l"),
                      show = bytes.find("\x1b[?25h"), end = bytes.find("\x1b[?2026l");
    ASSERT_EQ(begin, 0u) << bytes;
    ASSERT_NE(hide, std::string::npos);
    ASSERT_NE(show, std::string::npos);
    EXPECT_LT(hide, bytes.find('|'));
    EXPECT_LT(bytes.rfind('|'), show);
    EXPECT_EQ(end, bytes.size() - 8);
}

// A blank is the same whichever blank code it is: nothing to send.
TEST(Render, BlankCodesLookAlike) {
    renderer r{tvx_colour_mode::ansi};
    screen s;
    s.fill(tvx_cell(' ', 0x17));
    r.render(s, {0, 0, false, 11, 12});
    s[5] = tvx_cell(0, 0x17);
    s[6] = tvx_cell(255, 0x17);
    EXPECT_EQ(r.render(s, {0, 0, false, 11, 12}), "");
}

// ---- scrolling ---------------------------------------------------------------------

// A screen of numbered lines in several colours, most of them ending in
// blanks, as a pager or a log shows them.
screen text_lines(int first) {
    screen s;
    for (int row = 0; row < 25; ++row) {
        const int line = first + row;
        const uint8_t attr = line % 7 == 0 ? 0x4E : line % 3 == 0 ? 0x1F : 0x17;
        const std::string text =
            "line " + std::to_string(line) + " of the text, " + std::string(line % 40, '=');
        for (int col = 0; col < 80; ++col)
            s[row * 80 + col] =
                tvx_cell(col < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[col]) : ' ', attr);
    }
    return s;
}

// A renderer on a terminal of its own size or wider, erasing in the pen's
// colours or not.
struct placed_renderer {
    int term_cols = 80, left = 0;
    bool bce = true;
    tvx_colour_mode mode = tvx_colour_mode::ansi;
    tvx_front front{};
    std::vector<char> buffer = std::vector<char>(tvx_render_capacity);
    tvx_glyph_table glyphs{};

    std::string render(const screen &s) {
        tvx_build_glyphs(tvx_charset::utf8, tvx_line_map{}, glyphs);
        const tvx_picture pic{s.data(), 80, 25, left, 0, term_cols, 25};
        const tvx_render_setup setup{mode, tvx_term_kind::xterm, true, &glyphs, {}, {}, bce};
        tvx_out out{buffer.data(), buffer.size()};
        tvx_render_picture(front, pic, {0, 0, false, 11, 12}, setup, out);
        EXPECT_FALSE(out.overflow);
        return std::string(out.data, out.size);
    }
};

// Whether bytes hold a control sequence CSI [digits ;] final.
bool has_csi(const std::string &bytes, char final) {
    for (std::size_t i = bytes.find("\x1b["); i != std::string::npos; i = bytes.find("\x1b[", i + 1)) {
        std::size_t j = i + 2;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
        if (j < bytes.size() && bytes[j] == final) return true;
    }
    return false;
}

struct scroll_case {
    const char *what;
    int top, bottom;  // the rows that move
    int by;           // up by, or down for less than 0
};

// Rows top..bottom of s moved by the case, the new lines written afresh in a
// coloured background.
screen shifted(const screen &s, const scroll_case &c) {
    screen out = s;
    for (int row = c.top; row <= c.bottom; ++row) {
        const int from = row + c.by;
        if (from >= c.top && from <= c.bottom) {
            std::copy_n(s.begin() + from * 80, 80, out.begin() + row * 80);
        } else {
            for (int col = 0; col < 80; ++col) out[row * 80 + col] = tvx_cell(' ', 0x2F);
            const std::string text = "new line " + std::to_string(row);
            for (std::size_t i = 0; i < text.size(); ++i)
                out[row * 80 + 3 + i] = tvx_cell(static_cast<uint8_t>(text[i]), 0x2F);
        }
    }
    return out;
}

// clang-format off
constexpr scroll_case scroll_cases[] = {
    {"whole screen up by 1", 0, 24, 1},
    {"whole screen down by 1", 0, 24, -1},
    {"above a status line up by 1", 0, 23, 1},
    {"above a status line down by 1", 0, 23, -1},
    {"middle band up by 4", 5, 19, 4},
    {"middle band down by 6", 3, 20, -6},
    {"bottom band up by 3", 10, 24, 3},
    {"bottom band down by 2", 12, 24, -2},
    {"top band up by 2", 0, 12, 2},
};
// clang-format on

TEST(RenderScroll, BandsMoveWithAScrollAndShowExactly) {
    for (const bool bce : {true, false})
        for (const scroll_case &c : scroll_cases) {
            SCOPED_TRACE(std::string(c.what) + (bce ? ", bce" : ", no bce"));
            pty_terminal t;
            placed_renderer r;
            r.bce = bce;
            const screen before = text_lines(0);
            t.show(r.render(before));
            const screen after = shifted(before, c);
            const std::string bytes = r.render(after);
            t.show(bytes);
            EXPECT_EQ(faults(t, after, tvx_colour_mode::ansi), "");
            EXPECT_TRUE(has_csi(bytes, c.by > 0 ? 'M' : 'L')) << "lines deleted or inserted";
            EXPECT_EQ(has_csi(bytes, 'r'), c.bottom != 24)
                << "a scrolling region where the band ends above the last row";
            const std::size_t new_lines = static_cast<std::size_t>(c.by > 0 ? c.by : -c.by);
            EXPECT_LT(bytes.size(), 60 + new_lines * (bce ? 40 : 100)) << "more than the new lines";
            // The region is the whole screen again: a line feed at the last row scrolls it all.
            const std::string second_row = t.row_text(1);
            t.show("\x1b[25;1H\n");
            EXPECT_EQ(t.row_text(0), second_row) << "the scrolling region was left set";
        }
}

// A picture narrower than the terminal cannot move its rows with a region,
// which spans the terminal's whole width.
TEST(RenderScroll, NoScrollWhenThePictureIsNarrowerThanTheTerminal) {
    placed_renderer r;
    r.term_cols = 100;
    r.render(text_lines(0));
    const std::string bytes = r.render(text_lines(1));
    EXPECT_FALSE(has_csi(bytes, 'M'));
    EXPECT_FALSE(has_csi(bytes, 'r'));
}

// Rows top..bottom of s with columns first..last moved sideways by `by`
// (right for more than 0), what they leave in attribute 0x30.
screen slid(const screen &s, int top, int bottom, int first, int last, int by) {
    screen out = s;
    for (int row = top; row <= bottom; ++row) {
        for (int col = first; col <= last; ++col) out[row * 80 + col] = tvx_cell('.', 0x30);
        for (int col = first; col <= last; ++col)
            if (col + by >= 0 && col + by < 80) out[row * 80 + col + by] = s[row * 80 + col];
    }
    return out;
}

// A window moved sideways is slid with DCH and ICH, which reach the
// terminal's edge: in a picture centred in a wider terminal, the columns
// around it stay blank in the default colours.
TEST(RenderSlide, AWindowMovedSidewaysIsSlidAndTheLineAroundStays) {
    for (const int by : {1, -1, 3, -4}) {
        SCOPED_TRACE(by);
        pty_terminal t(100, 25);
        placed_renderer r;
        r.term_cols = 100;
        r.left = 10;
        screen s = text_lines(0);
        for (int row = 5; row < 15; ++row)
            for (int col = 20; col < 60; ++col)
                s[row * 80 + col] = tvx_cell(static_cast<uint8_t>('A' + (row * 7 + col) % 26), 0x4E);
        t.show(r.render(s));
        const screen moved = slid(s, 5, 14, 20, 59, by);
        const std::string bytes = r.render(moved);
        t.show(bytes);
        EXPECT_TRUE(has_csi(bytes, 'P') && has_csi(bytes, '@')) << "slid";
        EXPECT_LT(bytes.size(), 10u * 60u) << "fewer bytes than the window's rows";
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < 80; ++col)
                ASSERT_EQ(cell_fault(t.cell(col + 10, row), moved[row * 80 + col], colours::ansi), "")
                    << col << ", " << row;
            for (const int col : {0, 9, 90, 99}) {
                const pty_cell outside = t.cell(col, row);
                EXPECT_TRUE(outside.ch == ' ' && VTERM_COLOR_IS_DEFAULT_BG(&outside.bg))
                    << col << ", " << row;
            }
        }
    }
}

// Random pairs of screens, many of them one shifted from the other with
// changes on top: whatever comes, the emulator shows the second exactly.
TEST(RenderScroll, RandomPairsOfScreensShowExactly) {
    std::mt19937 rng(4242);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Rows of text and blanks in a few attributes, so that rows repeat and runs of blanks are long.
    const auto random_screen_of_rows = [&] {
        screen s;
        for (int row = 0; row < 25; ++row) {
            const uint8_t attr = static_cast<uint8_t>(rng() & 0xFF);
            const int length = pick(81);
            for (int col = 0; col < 80; ++col)
                s[row * 80 + col] = tvx_cell(col < length ? static_cast<uint8_t>(32 + pick(200)) : ' ', attr);
        }
        return s;
    };
    for (const tvx_colour_mode mode :
         {tvx_colour_mode::ansi, tvx_colour_mode::truecolor, tvx_colour_mode::mono})
        for (const bool bce : {true, false}) {
            SCOPED_TRACE(static_cast<int>(mode) * 2 + bce);
            pty_terminal t;
            placed_renderer r;
            r.mode = mode;
            r.bce = bce;
            screen s = random_screen_of_rows();
            t.show(r.render(s));
            for (int pair = 0; pair < 60; ++pair) {
                screen next = pick(4) == 0 ? random_screen_of_rows() : s;
                if (pick(4) != 0) {
                    const int top = pick(24), bottom = top + 1 + pick(24 - top), span = bottom - top;
                    const int by = (1 + pick(span)) * (pick(2) ? 1 : -1);
                    next = shifted(next, {"", top, bottom, by});
                }
                if (pick(3) == 0) {
                    const int top = pick(25), first = pick(70);
                    next = slid(next, top, top + pick(25 - top), first, first + 4 + pick(76 - first),
                                pick(9) - 4);
                }
                for (int i = pick(30); i > 0; --i)
                    next[pick(tvx_screen_cells)] = static_cast<uint16_t>(rng() & 0xFFFF);
                t.show(r.render(next));
                ASSERT_EQ(faults(t, next, mode), "") << "pair " << pair;
                s = next;
            }
        }
}

// Without colour, a light background over a darker foreground (a menu bar, a
// highlight) shows as reverse video, the rest plainly.
TEST(Render, WithoutColourLightBackgroundsAreReverse) {
    const struct {
        uint8_t attr;
        bool reverse;
    } cases[] = {{0x70, true},  {0x71, true},  {0x30, true},  {0x2F, false},
                 {0x07, false}, {0x1F, false}, {0x4E, false}, {0x0F, false}};
    renderer r{tvx_colour_mode::mono};
    screen s;
    s.fill(tvx_cell(' ', 7));
    for (std::size_t i = 0; i < std::size(cases); ++i) s[i] = tvx_cell('m', cases[i].attr);
    pty_terminal t;
    t.show(r.render(s, {0, 0, false, 11, 12}));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(t.cell(static_cast<int>(i), 0).reverse, cases[i].reverse) << std::hex << int(cases[i].attr);
}

TEST(Render, CursorShapeOnTheLinuxConsole) {
    renderer r{tvx_colour_mode::ansi, tvx_term_kind::linux_console};
    screen s;
    s.fill(tvx_cell(' ', 7));
    const std::string block = r.render(s, {1, 1, true, 0, 13});
    EXPECT_NE(block.find("\x1b[?6c"), std::string::npos);
    EXPECT_EQ(block.find(" q"), std::string::npos);
    EXPECT_NE(r.render(s, {1, 1, true, 11, 12}).find("\x1b[?2c"), std::string::npos);
}

}  // namespace
