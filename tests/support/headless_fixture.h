// Shared pieces of the headless tests: a fixture that starts from the state
// before start-up, and helpers to look at the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}

// Every test starts with headless selected and everything as before start-up.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        tvx_headless_enable();
        tvx_headless_reset();
    }
    void TearDown() override { tvx_headless_reset(); }
};

// A started toolkit with the tour's sizes (4 slots, 3 pages, 2000 cells).
class Started : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    }
};

inline unsigned char ch_at(int col, int row) { return tvx_headless_cell(col, row) & 0xFF; }
inline unsigned char attr_at(int col, int row) { return tvx_headless_cell(col, row) >> 8; }

inline std::string row_text(int row) {
    char out[81];
    tvx_headless_row_text(row, out);
    return out;
}

// The characters of columns [col, col + n) of a row.
inline std::string text_at(int col, int row, int n) { return row_text(row).substr(col, n); }

// The whole screen, cell by cell.
inline std::vector<unsigned short> screen_cells() {
    std::vector<unsigned short> s;
    s.reserve(2000);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) s.push_back(tvx_headless_cell(c, r));
    return s;
}

// Records the screen after every effect pause.
struct PauseFilm {
    std::vector<std::vector<unsigned short>> frames;
    std::vector<unsigned> ms;
    void start() { tvx_headless_on_pause(&PauseFilm::record, this); }
    static void record(unsigned pause_ms, void *ctx) {
        auto *film = static_cast<PauseFilm *>(ctx);
        film->frames.push_back(screen_cells());
        film->ms.push_back(pause_ms);
    }
};

inline unsigned short cell_of(const std::vector<unsigned short> &s, int col, int row) {
    return s[row * 80 + col];
}

// Fills the screen with a pattern no window draws, so that anything put
// back wrong shows.
inline void paint_background() {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            tvx_headless_set_cell(
                c, r, static_cast<unsigned short>(('a' + (c * 7 + r * 3) % 26) | ((0x02 + r % 5) << 8)));
}

// Fills window n's virtual area with cells unlike the background: digits and
// capitals in attribute attr, each virtual row different.
inline void fill_window_text(int n, int vwidth, int vheight, int attr) {
    static const char glyphs[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int y = 0; y < vheight; ++y) {
        std::string row;
        for (int x = 0; x < vwidth; ++x) row += glyphs[(x + 3 * y) % 36];
        Tvx_write(static_cast<int16_t>(n), 0, static_cast<int16_t>(y), row.c_str(),
                  static_cast<int16_t>(attr));
    }
}

// Defines window n (w x h visible, vw x vh virtual) with the attributes the
// tests use (frame 0x1F, text 0x1E, title 0x4E) and fills its text.
inline void define_filled(int n, int w, int h, int frame, int vw, int vh, const char *title = "") {
    ASSERT_EQ(Tvx_define(static_cast<int16_t>(n), static_cast<int16_t>(w), static_cast<int16_t>(h),
                         static_cast<int16_t>(frame), 0x1F, 0x1E, 0x4E, static_cast<int16_t>(vw),
                         static_cast<int16_t>(vh), title),
              TVX_OK);
    fill_window_text(n, vw, vh, 0x1E);
}
