// The renderer: what to send a terminal so that it shows the shadow screen,
// given what it shows now. Cells are compared as they look (every blank code
// is one blank); the rows that differ are drawn cell by cell, long runs of
// blanks erased. The bytes themselves (the pen, cursor motion) are
// render_bytes.cpp's; rows and runs that only moved, render_shift.cpp's.
#include <algorithm>
#include <array>
#include <cstring>

#include "private.h"

namespace tvx_renderer {

namespace {

// ==== one present's picture ==========================================================

/*
** Fills in the picture as it looks: every code that shows as a blank becomes
** ' ' in its attribute. A row given as it was at the last present
** looks as the front shows it (every present leaves the front showing the
** whole picture), so only rows given anew are looked at cell by cell.
*/
void take_picture(frame &f, const tvx_front &front) {
    std::array<bool, 256> blank;
    for (int c = 0; c < 256; ++c) {
        const tvx_glyph_bytes &g = (*f.setup.glyphs)[c];
        blank[c] = g.length == 1 && g.bytes[0] == ' ' && !g.line_set;
    }
    const auto row_bytes = static_cast<std::size_t>(f.pic.cols) * sizeof(uint16_t);
    for (int r = 0; r < f.pic.rows; ++r) {
        const int at = f.index(0, r);
        if (front.valid && std::memcmp(front.given + at, f.pic.cells + at, row_bytes) == 0) {
            std::memcpy(f.want + at, front.cells + at, row_bytes);
            continue;
        }
        for (int i = at; i < at + f.pic.cols; ++i) {
            const uint16_t c = f.pic.cells[i];
            const uint8_t attr = tvx_cell_attr(c);
            f.want[i] = tvx_cell(blank[tvx_cell_char(c)] ? ' ' : tvx_cell_char(c), f.table.shown[attr]);
        }
    }
}

// ==== drawing the cells ================================================================

/*
** A run of like blanks from col on, erased when that is shorter than writing
** its changed cells: to the line's end (EL) where the picture ends at the
** terminal's edge, else n cells (ECH, which leaves the cursor where it was,
** so the motion past the run is counted in). Returns the column drawing goes
** on from: col when nothing was erased.
*/
int erase_run(tvx_out &out, tvx_front &front, const frame &f, int col, int row) {
    const uint16_t cell = f.cell(col, row);
    int end = col, last = col;
    for (; end < f.pic.cols && f.cell(end, row) == cell; ++end)
        if (front.cells[f.index(end, row)] != cell) last = end;
    const auto n = static_cast<std::size_t>(last - col + 1);
    const bool to_edge = end == f.pic.cols && f.reaches_right && n > 3;
    const piece ech = csi(static_cast<unsigned>(n), 'X');
    if (!to_edge && ech.len + csi(static_cast<unsigned>(n), 'C').len >= n) return col;
    if (erased_with(f.pen(cell), f) != cell) return col;  // erasing with the pen the blanks need
    go_to(out, front, f, col, row);
    set_pen(out, front, f.pen(cell), f.setup.mode);
    out.put(to_edge ? std::string_view("\x1b[K") : ech.view());
    const int stop = to_edge ? f.pic.cols : last + 1;
    for (int c = col; c < stop; ++c) front.cells[f.index(c, row)] = cell;
    return stop;
}

void draw_row(tvx_out &out, tvx_front &front, const frame &f, int row) {
    for (int col = 0; col < f.pic.cols;) {
        const int i = f.index(col, row);
        const uint16_t cell = f.want[i];
        if (front.cells[i] == cell) {
            ++col;
            continue;
        }
        if (is_blank(cell)) {
            const int next = erase_run(out, front, f, col, row);
            if (next != col) {
                col = next;
                continue;
            }
        }
        go_to(out, front, f, col, row);
        put_cell(out, front, f, cell);
        front.cells[i] = cell;
        ++col;
    }
}

// ==== what a present changes ================================================================

/*
** The rows that change, and on a single changed row its first and last
** changed columns.
*/
struct change_extent {
    int rows = 0;
    int first_row = -1;
    int first_col = 0, last_col = -1;
};

change_extent changes(const tvx_front &front, const frame &f) {
    change_extent e;
    for (int r = 0; r < f.pic.rows; ++r) {
        if (!row_differs(front, f, r)) continue;
        if (e.rows++ == 0)
            e.first_row = r;
        else
            return e;  // two rows: enough to know
    }
    if (e.rows == 1) {
        const uint16_t *want = f.want + f.index(0, e.first_row),
                       *shown = front.cells + f.index(0, e.first_row);
        e.first_col = 0;
        while (want[e.first_col] == shown[e.first_col]) ++e.first_col;
        e.last_col = f.pic.cols - 1;
        while (want[e.last_col] == shown[e.last_col]) --e.last_col;
    }
    return e;
}

/*
** A short run is at most this many cells on one row, from the first changed
** cell to the last.
**
** Synchronized output (16 bytes) and hiding the cursor while drawing (12
** bytes) are there so that a picture drawn over many rows is never seen half
** done, and the cursor is not seen racing over it. A present that changes one
** short run on one row (a keystroke's echo, a clock, a cell) is a handful of
** bytes in one write: the terminal takes them in one read, there is no half
** picture to see and the cursor goes no further than along that run. Such a
** present is sent bare; every other one, or any repaint, is wrapped.
*/
constexpr int short_run = 16;

bool is_small(const change_extent &e, bool repaint) {
    return !repaint && (e.rows == 0 || (e.rows == 1 && e.last_col - e.first_col < short_run));
}

/*
** The screen cleared, the front as clearing leaves it. When the picture
** covers the whole terminal and erasing gives blanks it can use, the screen
** is cleared in the background most of its blanks have, with the foreground
** most of the cells on it have, so those blanks cost nothing; otherwise in
** the default colours, which show around a picture smaller than the terminal.
*/
void clear_screen(tvx_out &out, tvx_front &front, const frame &f) {
    // The line-drawing set is left off whatever it was: its state is not known.
    if (!f.setup.line_off.empty()) out.put(f.setup.line_off);
    front = tvx_front{};
    front.valid = true;
    const tvx_picture &p = f.pic;
    const bool covers = p.left == 0 && p.top == 0 && p.cols == p.term_cols && p.rows == p.term_rows;
    const blank_choice b = covers ? new_lines_blank(f, 0, p.rows - 1) : blank_choice{};
    if (b.cell != unknown_cell) {
        set_pen(out, front, f.pen(b.cell), f.setup.mode);
    } else {
        out.put("\x1b[m");
        // Default colours are no PC colour; without colour they are the plain pen.
        front.pen_known = f.setup.mode == tvx_colour_mode::mono;
    }
    out.put("\x1b[2J");
    std::fill(front.cells, front.cells + p.cols * p.rows, erased_cell(front, f));
}

void put_shape(tvx_out &out, int shape, tvx_term_kind kind) {
    if (kind == tvx_term_kind::linux_console)
        out.put(shape == 0 ? "\x1b[?6c" : "\x1b[?2c");
    else
        out.put(shape == 0 ? "\x1b[1 q" : "\x1b[3 q");
}

const tvx_glyph_table &utf8_glyphs() {
    static const tvx_glyph_table table = [] {
        tvx_glyph_table t{};
        tvx_build_glyphs(tvx_charset::utf8, tvx_line_map{}, t);
        return t;
    }();
    return table;
}

// 0 for a block cursor (it starts at the cell's top line), 1 for an underline.
int shape_of(const tvx_cursor_state &cursor) { return cursor.first_line == 0 ? 0 : 1; }

bool cursor_differs(const tvx_front &front, const tvx_cursor_state &cursor) {
    if (cursor.visible != front.shown) return true;
    return cursor.visible &&
           (front.at_col != cursor.col || front.at_row != cursor.row || front.shape != shape_of(cursor));
}

}  // namespace

/*
** What a cell erased now shows, as kept (unknown_cell when no picture cell
** is like that). An erased cell is a blank in the pen's colours where the
** terminal erases in them (bce), else in the default colours, which are no
** PC colour; without colour, a plain blank when reverse video is off.
*/
uint16_t erased_with(const tvx_pen &pen, const frame &f) {
    // Emulators differ in whether erased cells take the pen's bold and
    // blink; with neither on, they all give the same cell.
    if (pen.bold || pen.blink) return unknown_cell;
    if (f.setup.mode == tvx_colour_mode::mono) return pen.bg ? unknown_cell : tvx_cell(' ', 0x07);
    return f.setup.back_colour_erase ? tvx_cell(' ', static_cast<uint8_t>(pen.fg | pen.bg << 4))
                                     : unknown_cell;
}

uint16_t erased_cell(const tvx_front &front, const frame &f) {
    return front.pen_known ? erased_with(front.pen, f) : unknown_cell;
}

bool row_differs(const tvx_front &front, const frame &f, int row) {
    const int at = f.index(0, row);
    return std::memcmp(front.cells + at, f.want + at,
                       static_cast<std::size_t>(f.pic.cols) * sizeof(uint16_t)) != 0;
}

}  // namespace tvx_renderer

// ==== rendering a present ===============================================================

void tvx_render_picture(tvx_front &front, const tvx_picture &pic, const tvx_cursor_state &cursor,
                        const tvx_render_setup &setup, tvx_out &out) {
    using namespace tvx_renderer;
    const tvx_picture &p = pic;
    frame f{pic,
            setup,
            mode_table_of(setup.mode),
            {},
            p.left + p.cols == p.term_cols,
            p.left == 0 && p.cols == p.term_cols};
    take_picture(f, front);
    const bool repaint = !front.valid;
    const change_extent extent = repaint ? change_extent{p.rows} : changes(front, f);
    const bool cells_differ = extent.rows > 0;
    if (!cells_differ && !cursor_differs(front, cursor)) return;

    const bool wrapped = !is_small(extent, repaint);
    if (wrapped) out.put("\x1b[?2026h");
    // A cursor the terminal may show is hidden while cells are drawn.
    const bool hide = wrapped && cells_differ && (front.shown || repaint);
    if (hide) out.put("\x1b[?25l");
    if (repaint) clear_screen(out, front, f);
    const bool still_shown = front.shown && !hide;
    if (extent.rows > 1) scroll_bands(out, front, f);
    for (int row = 0; row < p.rows; ++row) {
        if (!row_differs(front, f, row)) continue;
        if (!repaint) slide_row(out, front, f, row);
        draw_row(out, front, f, row);
    }

    if (cursor.visible) {
        const int shape = shape_of(cursor);
        go_to(out, front, f, cursor.col, cursor.row);
        if (front.shape != shape && setup.cursor_shape) put_shape(out, shape, setup.kind);
        front.shape = shape;
        if (!still_shown) out.put("\x1b[?25h");
    } else if (still_shown) {
        out.put("\x1b[?25l");
    }
    front.shown = cursor.visible;
    std::memcpy(front.given, p.cells, static_cast<std::size_t>(p.cols * p.rows) * sizeof(uint16_t));
    if (wrapped) out.put("\x1b[?2026l");
}

void tvx_render(tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
                const tvx_cursor_state &cursor, tvx_colour_mode mode, tvx_term_kind kind, tvx_out &out) {
    const tvx_picture pic{shadow.data(),   tvx_screen_cols, tvx_screen_rows, 0, 0,
                          tvx_screen_cols, tvx_screen_rows};
    // xterm and the Linux console erase in the pen's background.
    const tvx_render_setup setup{mode, kind, true, &tvx_renderer::utf8_glyphs(), {}, {}, true};
    tvx_render_picture(front, pic, cursor, setup, out);
}