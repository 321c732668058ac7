// A screen that holds every code and every attribute, for the tests of
// snapshots and pictures. tests/picture/check_pictures.py computes the same
// cells.
#pragma once

extern "C" {
#include "tavolux_headless.h"
}

// Code i % 256 with an attribute that walks all 256 values at another pace,
// so that neighbours differ in glyph, colours and blink.
inline unsigned short known_cell(int col, int row) {
    const int i = row * 80 + col;
    return static_cast<unsigned short>((i % 256) | ((i * 7 + i / 256) % 256) << 8);
}

inline void paint_known_screen() {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) tvx_headless_set_cell(col, row, known_cell(col, row));
}
