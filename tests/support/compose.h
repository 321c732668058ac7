// An independent picture of a window, drawn from its descriptor and buffer
// as the toolkit documents it, for tests that compare the screen with what
// the open windows should make of it.
#pragma once

#include <cstring>
#include <vector>

extern "C" {
#include "tavolux.h"
}

inline void put_cell(std::vector<unsigned short> &s, int x, int y, int ch, int attr) {
    s[y * 80 + x] = static_cast<unsigned short>(ch | attr << 8);
}

// Draws a window as the documentation of the toolkit describes it.
inline void compose_window(std::vector<unsigned short> &s, const WINDOW_DESC &w) {
    const bool framed = w.flags & FL_FRAMED;
    const int f = framed ? 1 : 0;
    const bool twin = w.flags & FL_DOUBLE;
    const int tl = twin ? 201 : 218, tr = twin ? 187 : 191, bl = twin ? 200 : 192, br = twin ? 188 : 217,
              hz = twin ? 205 : 196, vt = twin ? 186 : 179;
    for (int i = 0; i < w.height; ++i)
        for (int j = 0; j < w.width; ++j) {
            const unsigned short cell = w.buffer[(w.view_row + i) * w.vwidth + w.view_col + j];
            s[(w.row + f + i) * 80 + w.col + f + j] = cell;
        }
    if (!framed) return;
    const int a = w.frame_attr, right = w.col + w.width + 1, bottom = w.row + w.height + 1;
    put_cell(s, w.col, w.row, tl, a);
    put_cell(s, right, w.row, tr, a);
    put_cell(s, w.col, bottom, bl, a);
    put_cell(s, right, bottom, br, a);
    for (int x = w.col + 1; x < right; ++x) {
        put_cell(s, x, w.row, hz, a);
        put_cell(s, x, bottom, hz, a);
    }
    for (int y = w.row + 1; y < bottom; ++y) {
        put_cell(s, w.col, y, vt, a);
        put_cell(s, right, y, vt, a);
    }
    const int len = static_cast<int>(std::strlen(w.title));
    if (!(w.flags & FL_TITLE) || w.width < 4) return;
    const int shown = len <= w.width - 4 ? len : w.width - 4;
    const int start = len <= w.width - 4 ? w.col + (w.width - len - 2) / 2 : w.col + 1;
    put_cell(s, start, w.row, 17, a);
    put_cell(s, start + 1, w.row, ' ', w.title_attr);
    for (int i = 0; i < shown; ++i)
        put_cell(s, start + 2 + i, w.row, static_cast<unsigned char>(w.title[i]), w.title_attr);
    put_cell(s, start + 2 + shown, w.row, ' ', w.title_attr);
    put_cell(s, start + 3 + shown, w.row, 16, a);
}

// The background with one window drawn whole over it.
inline std::vector<unsigned short> compose_over(std::vector<unsigned short> s, const WINDOW_DESC &w) {
    compose_window(s, w);
    return s;
}
