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
    return m == tvx_colour_mode::ansi ? colours::ansi : m == tvx_colour_mode::truecolor ? colours::truecolor : colours::none;
}

std::string faults(const pty_terminal &t, const screen &s, tvx_colour_mode mode) {
    return screen_faults(t, [&](int c, int r) { return s[r * 80 + c]; }, colours_of(mode));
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
                for (int c = c0; c < c0 + w; ++c) s[r * 80 + c] = tvx_cell(static_cast<uint8_t>('A' + (r + c) % 26), attr);
            break;
        }
        case 3:
            std::copy(s.begin() + 80, s.end(), s.begin());
            break;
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
    for (const tvx_colour_mode mode : {tvx_colour_mode::ansi, tvx_colour_mode::truecolor, tvx_colour_mode::mono}) {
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
    EXPECT_LT(one.size(), 40u) << one;
    EXPECT_NE(one.find("\x1b[?2026h"), std::string::npos) << "in synchronized output";

    // A new cursor place alone is a move, not a repaint.
    const std::string moved = r.render(s, {7, 3, true, 0, 13});
    EXPECT_LT(moved.size(), 40u);
    EXPECT_EQ(moved.find('x'), std::string::npos);

    r.front.valid = false;  // as after a resize
    EXPECT_GT(r.render(s, hidden).size(), full / 2) << "a full repaint";
}

// Without colour, a light background over a darker foreground (a menu bar, a
// highlight) shows as reverse video, the rest plainly.
TEST(Render, WithoutColourLightBackgroundsAreReverse) {
    const struct {
        uint8_t attr;
        bool reverse;
    } cases[] = {{0x70, true}, {0x71, true}, {0x30, true}, {0x2F, false},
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
