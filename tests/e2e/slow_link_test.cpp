// A run of effects on a link slower than the program draws: the terminal
// falls no further behind than about a frame, ends on exactly the program's
// screen and is sent fewer bytes; on a link that keeps up, it is sent exactly
// what the renderer makes of each present's picture, every step included.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cell_check.h"
#include "picture.h"
#include "pty_terminal.h"
#include "screen/terminal/terminal.h"

extern "C" {
#include "tavolux_headless.h"
}

namespace {

using screen = std::array<uint16_t, tvx_screen_cells>;

struct present_picture {
    screen cells;
    tvx_cursor_state cursor;
};

std::vector<present_picture> recorded;

void record_present() {
    present_picture p;
    std::ranges::copy(tvx_shadow(), p.cells.begin());
    p.cursor = tvx_cursor();
    recorded.push_back(p);
}

// The run headless: the picture at each of its presents, the pauses' and
// the key wait's at its end.
std::vector<present_picture> presents_of_the_run() {
    tvx_headless_enable();
    recorded.clear();
    tvx_headless_on_pause([](unsigned, void *) { record_present(); }, nullptr);
    tvx_headless_on_starve([] {
        record_present();
        tvx_headless_key('q');
    });
    EXPECT_EQ(e2e_effect_run(), TVX_OK);
    Tvx_getch();
    tvx_headless_reset();
    return recorded;
}

// The program waits for its key with the screen as the run leaves it.
bool ended_on(const pty_terminal &t, const present_picture &last) {
    return t.cursor_visible() == last.cursor.visible && pty_waiting_for_key(t.pid()) &&
           screen_faults(
               t, [&](int c, int r) { return last.cells[static_cast<std::size_t>(r * 80 + c)]; }, colours::ansi)
               .empty();
}

// The bytes a run sends until it waits on its last picture, over a link of
// rate (0: as fast as it writes).
std::string run_over(double rate, const present_picture &last) {
    pty_terminal t;
    std::string sent;
    t.on_output = [&](std::string_view bytes) { sent += bytes; };
    if (!t.start(TVX_E2E_APP, {"effects"})) {
        ADD_FAILURE() << "the program did not start";
        return sent;
    }
    t.limit_rate(rate);
    EXPECT_TRUE(t.wait_until([&] { return ended_on(t, last); }, 60000))
        << "at " << rate << " B/s the terminal never showed the run's last picture; " << sent.size()
        << " bytes came, the program " << (pty_waiting_for_key(t.pid()) ? "waits" : "does not wait")
        << " for a key\n"
        << screen_faults(
               t, [&](int c, int r) { return last.cells[static_cast<std::size_t>(r * 80 + c)]; }, colours::ansi);
    const std::string until_then = sent;
    t.limit_rate(0);
    t.send("q");
    EXPECT_TRUE(t.wait_exit().has_value());
    return until_then;
}

TEST(SlowLink, EndsOnTheProgramsScreenWithFewerBytesThanAtFullSpeed) {
    const std::vector<present_picture> presents = presents_of_the_run();
    ASSERT_GT(presents.size(), 100u) << "a run of many steps";
    const std::string fast = run_over(0, presents.back()), slow = run_over(20000, presents.back());
    EXPECT_LT(slow.size(), fast.size() * 3 / 4) << "steps passed over while the terminal was behind";
}

// At full speed nothing is passed over: the stream is the mode bytes, then
// each present's frame as the renderer makes it from the one before.
TEST(SlowLink, AtFullSpeedEveryStepIsSentAsTheRendererMakesIt) {
    const std::vector<present_picture> presents = presents_of_the_run();
    const tvx_term_caps caps = tvx_caps_for("xterm-256color", -1, {});
    tvx_glyph_table glyphs;
    tvx_build_glyphs(tvx_charset::utf8, caps.line_map, glyphs);
    const tvx_render_setup setup{caps.mode, caps.kind, caps.cursor_shape, &glyphs, "", "", caps.back_colour_erase};
    std::string expected = tvx_mode_bytes_for(caps, false).enter;
    tvx_front front{};
    std::vector<char> buffer(tvx_render_capacity);
    for (const present_picture &p : presents) {
        tvx_out out{buffer.data(), buffer.size()};
        tvx_render_picture(front, {p.cells.data(), 80, 25, 0, 0, 80, 25}, p.cursor, setup, out);
        expected.append(out.data, out.size);
    }
    const std::string sent = run_over(0, presents.back());
    EXPECT_EQ(sent.size(), expected.size());
    EXPECT_TRUE(sent == expected) << "the stream differs from byte "
                                  << std::mismatch(sent.begin(), sent.end(), expected.begin(), expected.end())
                                             .first -
                                         sent.begin();
}

}  // namespace
