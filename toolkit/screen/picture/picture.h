// A screen as a picture: cells of glyph, colours and blink, and the cursor,
// written out as ANSI text, SVG or HTML. The headless device makes one from
// the shadow screen; tvxshot makes one from a terminal emulator's screen; both
// write it with the same writers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/screen.h"

// A colour: its 0xRRGGBB, and its number 0..15 in the PC palette when it is one
// (-1 otherwise), so that ANSI text can name it as an SGR colour.
struct tvx_colour {
    uint32_t rgb = 0;
    int8_t pc = -1;
    friend bool operator==(const tvx_colour &, const tvx_colour &) = default;
};
tvx_colour tvx_pc_colour(int pc);  // one of the sixteen

struct tvx_picture_cell {
    char32_t ch = U' ';  // 0: the right half of a double-width glyph before it
    tvx_colour fg, bg;
    bool blink = false;
};

struct tvx_picture {
    int cols = 0, rows = 0;
    std::vector<tvx_picture_cell> cells;  // row by row
    int cursor_col = 0, cursor_row = 0;
    bool cursor_visible = false;
    bool cursor_block = true;  // false: an underline
    const tvx_picture_cell &at(int col, int row) const { return cells[row * cols + col]; }
};

// The picture of a screen of PC cells (character and attribute) and its cursor.
tvx_picture tvx_picture_of_cells(std::span<const uint16_t, tvx_screen_cells> cells,
                                 const tvx_cursor_state &cursor);

// The formats a picture is written in.
enum class tvx_picture_format : uint8_t { ansi, svg, html };

/*
** The picture as a whole file of its format:
**   ansi  each row as UTF-8 glyphs with SGR colours and blink, ending in a
**         reset and a newline (`cat` shows it; the cursor is not in it);
**   svg   a standalone image: a cell of 10 x 20 pixels, backgrounds as
**         rectangles, each row's glyphs placed cell by cell, blinking glyphs
**         and the cursor (a block or an underline) animated;
**   html  a standalone page: one <pre> of coloured spans, the same blink and
**         cursor.
*/
std::string tvx_picture_write(const tvx_picture &picture, tvx_picture_format format);
