// The screen's size and the values the screen layer's records hold: cells,
// areas of the screen, the cursor, a mouse event. Below everything else
// inside the toolkit: the context (context.h) holds these values, the
// screen layer's header (screen.h) works on them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tavolux.h"

// Every variable the internal headers declare, the tables and constants
// included, lives in the inline namespace tvx: the toolkit names them as if
// they had none, and the library defines no symbol a C program linking it may
// define itself.
inline namespace tvx {
inline constexpr int tvx_screen_cols = 80;
inline constexpr int tvx_screen_rows = 25;
inline constexpr int tvx_screen_cells = tvx_screen_cols * tvx_screen_rows;
inline constexpr int tvx_message_row = tvx_screen_rows - 1;
}  // namespace tvx

// A cell from a character and an attribute.
constexpr uint16_t tvx_cell(uint8_t ch, uint8_t attr) { return static_cast<uint16_t>(ch | (attr << 8)); }
constexpr uint8_t tvx_cell_char(uint16_t cell) { return cell & 0xFF; }
constexpr uint8_t tvx_cell_attr(uint16_t cell) { return cell >> 8; }

// The index of screen cell (col, row) in a screen of cells kept row by row
// (the shadow screen, a save page, a front buffer).
constexpr std::size_t tvx_cell_index(int col, int row) {
    return static_cast<std::size_t>(row) * tvx_screen_cols + static_cast<std::size_t>(col);
}

// ---- areas, the cursor, a mouse event -------------------------------------------
// The part of the screen the person works on (the topmost window, frame
// included, and the frame's thickness on each side); width 0: none. Set by
// the window layer, read by a device that shows only part of the screen.
struct tvx_focus_area {
    int col = 0, row = 0, width = 0, height = 0;
    int frame = 0;
};

// Screen cells [col, col + width) x [row, row + height); width 0: none.
struct tvx_screen_area {
    int col = 0, row = 0, width = 0, height = 0;
};

// A focus held over the windows for a while: the area a dialogue drawn on
// top of them covers while it reads keys, and the mark inside it where the
// person looks (what a terminal too small for the whole area keeps in sight).
// area.width 0: none held.
struct tvx_held_focus {
    tvx_screen_area area;
    tvx_screen_area mark;
};

struct tvx_cursor_state {
    int col = 0, row = 0;
    bool visible = true;
    int first_line = 11, last_line = 12;  // scan lines of the cell: the cursor's shape
};

// A screen of blanks in attribute 7: the screen before start-up.
constexpr std::array<uint16_t, tvx_screen_cells> tvx_blank_screen() {
    std::array<uint16_t, tvx_screen_cells> s{};
    s.fill(tvx_cell(' ', 7));
    return s;
}

inline namespace tvx {
inline constexpr int tvx_no_key = -1;
}  // namespace tvx

// A mouse event in screen cells (-1, -1: off the screen) with the TVX_MOUSE_
// bits of tavolux.h.
struct tvx_mouse_event {
    int16_t col = -1, row = -1;
    int16_t buttons = 0;
};
