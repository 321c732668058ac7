// Standard output as a text console: bytes the program prints land on the
// shadow screen at the cursor.
#include <algorithm>

#include "terminal.h"

namespace {

uint16_t &cell_at(int col, int row) { return tvx_shadow()[tvx_cell_index(col, row)]; }

// The screen moves up one row; the new bottom row is blank in attr.
void scroll_up(uint8_t attr) {
    auto s = tvx_shadow();
    std::copy(s.begin() + tvx_screen_cols, s.end(), s.begin());
    std::fill(s.end() - tvx_screen_cols, s.end(), tvx_cell(' ', attr));
}

struct place {
    int col, row;
};

// The next row, scrolling when the cursor stands on the bottom one.
void new_line(place &at) {
    at.col = 0;
    if (at.row + 1 < tvx_screen_rows) {
        ++at.row;
        return;
    }
    scroll_up(tvx_cell_attr(cell_at(0, at.row)));
}

void put_char(place &at, uint8_t ch) {
    if (at.col >= tvx_screen_cols) new_line(at);
    uint16_t &cell = cell_at(at.col, at.row);
    cell = tvx_cell(ch, tvx_cell_attr(cell));
    ++at.col;
}

// What the console keeps between writes: where it left the cursor after a
// character in column 79. The line wraps when the next character comes, if
// the cursor is still there.
struct console_state {
    place wrap_pending{-1, -1};
};
console_state console;

}  // namespace

void tvx_console_reset() { console = console_state{}; }

/*
** A character written in the last column leaves the cursor past it, as a
** console does; the line wraps only when another character follows. The
** toolkit's cursor then shows at column 79.
*/
void tvx_console_write(std::span<const uint8_t> bytes) {
    const tvx_cursor_state &cursor = tvx_cursor();
    place at{cursor.col, cursor.row};
    if (at.col == console.wrap_pending.col && at.row == console.wrap_pending.row) at.col = tvx_screen_cols;
    for (const uint8_t b : bytes) {
        switch (b) {
            case '\n': new_line(at); break;
            case '\r': at.col = 0; break;
            case '\t': at.col = std::min((at.col / 8 + 1) * 8, tvx_screen_cols - 1); break;
            case '\b':
                if (at.col > 0) at.col = std::min(at.col - 1, tvx_screen_cols - 2);
                break;
            default:
                if (b >= 0x20) put_char(at, b);
                break;
        }
    }
    console.wrap_pending = at.col == tvx_screen_cols ? place{tvx_screen_cols - 1, at.row} : place{-1, -1};
    tvx_set_cursor_place(std::min(at.col, tvx_screen_cols - 1), at.row);
}
