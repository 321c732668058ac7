// Writing into windows: runs of cells stored in the text buffer and shown
// wherever the window is visible, in open, covered and closed windows alike.
#include <algorithm>

#include "screen/text.h"
#include "window.h"

namespace {

// The level of an open window in the stack: 0 for the first opened. Page k
// holds the screen from before the window at level k opened.
int level_of(const WINDOW_DESC &w) {
    const auto n = static_cast<uint8_t>(&w - tvx_wm.slots);
    for (int k = 1; k < tvx_wm.open_count; ++k)
        if (tvx_wm.open_stack[k] == n) return k - 1;
    return tvx_wm.open_count - 1;  // the topmost
}

const WINDOW_DESC &window_at_level(int k) {
    return tvx_wm.slots[k + 1 < tvx_wm.open_count ? tvx_wm.open_stack[k + 1] : tvx_wm.top];
}

bool covers(const WINDOW_DESC &w, int x, int y) {
    return x >= w.col && x < w.col + tvx_outer_width(w) && y >= w.row && y < w.row + tvx_outer_height(w);
}

/*
** A cell of a covered window at screen (x, y). Every save page that shows this
** window there gets it: the page taken when the window directly above opened,
** and each page above that until a window covers the place, so closing the
** windows above in stack order brings the new cell back. When no window
** above covers the place the cell also goes on the screen (true).
*/
bool put_covered(int level, int x, int y, uint16_t cell) {
    for (int k = level + 1; k < tvx_wm.open_count; ++k) {
        tvx_wm.save_pages[k * tvx_screen_cells + tvx_cell_index(x, y)] = cell;
        if (covers(window_at_level(k), x, y)) return false;
    }
    tvx_put_cells(static_cast<uint16_t>(x), static_cast<uint16_t>(y), &cell, 1);
    return true;
}

// Grows area to take in screen cell (x, y).
void take_in(tvx_screen_area &area, int x, int y) {
    if (area.width == 0) {
        area = {x, y, 1, 1};
        return;
    }
    const int right = std::max(area.col + area.width, x + 1),
              bottom = std::max(area.row + area.height, y + 1);
    area.col = std::min(area.col, x);
    area.row = std::min(area.row, y);
    area.width = right - area.col;
    area.height = bottom - area.row;
}

// The screen place of virtual cell index idx of open window w, if in view.
bool screen_place(const WINDOW_DESC &w, uint32_t idx, int *x, int *y) {
    const int vx = static_cast<int>(idx % static_cast<uint32_t>(w.vwidth));
    const int vy = static_cast<int>(idx / static_cast<uint32_t>(w.vwidth));
    if (vx < w.view_col || vx >= w.view_col + w.width || vy < w.view_row || vy >= w.view_row + w.height)
        return false;
    const int f = tvx_frame_of(w);
    *x = w.col + f + vx - w.view_col;
    *y = w.row + f + vy - w.view_row;
    return true;
}

// The source of a run of count cells: the cells of a text, or copies of one
// character.
struct run_source {
    bool is_text;
    tvx_text text;
    uint8_t ch;
    uint32_t count;

    uint8_t next() {
        uint8_t code = ch;
        if (is_text) tvx_next_cell(text, &code);
        return code;
    }
};

// The run of a text: its cells, read in the encoding given.
run_source text_run(const tvx_text &t) { return {true, t, 0, static_cast<uint32_t>(tvx_cells_left(t))}; }

/*
** Stores a run into window n from virtual (col, row): cell i goes to buffer
** index row * vwidth + col + i, so a run past the right edge of the virtual
** area goes on at the next virtual row, and it stops at the end of the buffer.
** Each stored cell in the view of an open window is shown where nothing hides
** it. The caller's current window is current again afterwards. Text (not a
** run of one character) that reaches the screen with more than blanks is
** what the program asks to be read: the screen layer hears where it is.
*/
int16_t write_run(int16_t n, int16_t col, int16_t row, run_source src, uint8_t attr) {
    WINDOW_DESC *caller = tvx_wm.current;
    const int16_t state = tvx_set_current(n);
    WINDOW_DESC *w = tvx_wm.current;
    tvx_wm.current = caller;
    if (state == TVX_BAD_ARG || state == TVX_NOT_DEFINED) return state;

    int c = 0, r = 0;
    if (tvx_resolve_text_place(*w, col, true, src.count, &c) != TVX_OK ||
        tvx_resolve_text_place(*w, row, false, src.count, &r) != TVX_OK)
        return TVX_BAD_ARG;

    const bool open = w->flags & FL_OPEN;
    const bool top = w->flags & FL_TOP;
    const int level = open && !top ? level_of(*w) : 0;
    const uint32_t first =
        static_cast<uint32_t>(r) * static_cast<uint32_t>(w->vwidth) + static_cast<uint32_t>(c);
    tvx_screen_area shown;
    for (uint32_t i = 0; i < src.count && first + i < tvx_wm.buffer_cells; ++i) {
        const uint8_t ch = src.next();
        const uint16_t cell = tvx_cell(ch, attr);
        w->buffer[first + i] = cell;
        int x = 0, y = 0;
        if (!open || !screen_place(*w, first + i, &x, &y)) continue;
        bool on_screen = true;
        if (top)
            tvx_put_cells(static_cast<uint16_t>(x), static_cast<uint16_t>(y), &cell, 1);
        else
            on_screen = put_covered(level, x, y, cell);
        if (on_screen && src.is_text && ch != ' ') take_in(shown, x, y);
    }
    tvx_note_written(shown);
    return TVX_OK;
}

}  // namespace

/*
** A text place inside a window: a plain column 0..80 / row 0..25 as it is, or a
** position code that centres, begins or ends a run of n cells in the virtual
** area (even codes) or in the view (odd codes). A row is a run of 1.
*/
int16_t tvx_resolve_text_place(const WINDOW_DESC &w, int16_t value, bool column, uint32_t n, int *out) {
    const uint32_t len = column ? n : 1;
    const auto place = [&](tvx_position p) {
        const int origin = p.by_view ? (column ? w.view_col : w.view_row) : 0;
        const uint32_t size = static_cast<uint32_t>(column ? (p.by_view ? w.width : w.vwidth)
                                                           : (p.by_view ? w.height : w.vheight));
        const auto fit = [&](uint32_t room) { return room - (len < room ? len : room); };
        switch (p.anchor) {
            case tvx_anchor::center: return origin + static_cast<int>(fit(size) / 2);
            case tvx_anchor::begin: return origin;
            case tvx_anchor::end: break;
        }
        return static_cast<int>(fit(static_cast<uint32_t>(origin) + size));
    };
    return tvx_resolve_position(value, column, true, place, out);
}

int16_t tvx_write_cells(int16_t n, int16_t col, int16_t row, std::string_view cells, uint8_t attr) {
    return write_run(n, col, row, text_run({cells, false}), attr);
}

int16_t Tvx_write(int16_t n, int16_t col, int16_t row, const char *text, int16_t attr) noexcept {
    TVX_REFUSE_WHILE_BUSY_BUT_IDLE(TVX_BUSY);
    return write_run(n, col, row, text_run(tvx_program_text(text)), static_cast<uint8_t>(attr));
}

int16_t Tvx_fill(int16_t n, int16_t col, int16_t row, int16_t ch, int16_t attr, uint16_t count) noexcept {
    TVX_REFUSE_WHILE_BUSY_BUT_IDLE(TVX_BUSY);
    const run_source src{false, {}, static_cast<uint8_t>(ch), count};
    return write_run(n, col, row, src, static_cast<uint8_t>(attr));
}

int16_t Tvx_clear(int16_t n, int16_t attr) noexcept {
    TVX_REFUSE_WHILE_BUSY_BUT_IDLE(TVX_BUSY);
    if (static_cast<uint16_t>(n) >= tvx_wm.count) return TVX_BAD_ARG;
    const WINDOW_DESC &w = tvx_wm.slots[n];
    const uint32_t cells = static_cast<uint32_t>(w.vwidth) * static_cast<uint32_t>(w.vheight);
    return Tvx_fill(n, 0, 0, ' ', attr, static_cast<uint16_t>(cells));
}
