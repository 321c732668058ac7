// Resizing a window on one side, two opposite sides or all four, at once or
// one cell per edge per step. A moving top or left edge takes the view with
// it, so the text that stays visible stands still on the screen.
#include "window.h"

namespace {

// The edges that move, by side code.
enum edge : unsigned { top = 1, bottom = 2, left = 4, right = 8 };
constexpr unsigned moving_edges[] = {
    top, bottom, left, right, left | right, top | bottom, top | bottom | left | right,
};

struct geometry {
    int width, height, col, row, view_col, view_row;
};

geometry geometry_of(const WINDOW_DESC &w) {
    return {w.width, w.height, w.col, w.row, w.view_col, w.view_row};
}

void store(WINDOW_DESC &w, const geometry &g) {
    w.width = static_cast<int8_t>(g.width);
    w.height = static_cast<int8_t>(g.height);
    w.col = static_cast<int8_t>(g.col);
    w.row = static_cast<int8_t>(g.row);
    w.view_col = static_cast<int8_t>(g.view_col);
    w.view_row = static_cast<int8_t>(g.view_row);
    if (w.flags & FL_OPEN) tvx_focus_on(w);  // a closed window is on no screen to follow
}

// Every moving edge moves outward by c cells (inward for a negative c); a
// top or left edge carries the place and the view with it.
geometry moved(geometry g, unsigned edges, int c) {
    if (edges & top) {
        g.height += c;
        g.row -= c;
        g.view_row -= c;
    }
    if (edges & bottom) g.height += c;
    if (edges & left) {
        g.width += c;
        g.col -= c;
        g.view_col -= c;
    }
    if (edges & right) g.width += c;
    return g;
}

// The whole window on the screen, at least one text cell, the view inside
// the virtual area.
bool acceptable(const WINDOW_DESC &w, const geometry &g) {
    const int f = tvx_frame_of(w);
    return g.col >= 0 && g.row >= 0 && g.col + g.width + 2 * f <= tvx_screen_cols &&
           g.row + g.height + 2 * f <= tvx_screen_rows && g.width >= 1 && g.width <= w.vwidth &&
           g.height >= 1 && g.height <= w.vheight && g.view_col >= 0 && g.view_row >= 0 &&
           g.view_col + g.width <= w.vwidth && g.view_row + g.height <= w.vheight;
}

// The frame lines of the moving edges at the window's present geometry.
void draw_moving_edges(const WINDOW_DESC &w, unsigned edges) {
    const int f = tvx_frame_of(w);
    if (edges & top) tvx_top_edge(w.col, w.row, w.width);
    if (edges & left) tvx_left_side(w.col, w.row, w.height);
    if (edges & right) tvx_right_side(w.col + w.width + 1, w.row, w.height);
    if (edges & bottom) tvx_bottom_edge(w.col, w.row + f + w.height, w.width);
}

/*
** One growing step, after the change: the text line each moving edge has
** uncovered (with the frame glyphs at its ends), then the moved edges.
*/
void grow_step(const WINDOW_DESC &w, unsigned edges) {
    const int f = tvx_frame_of(w);
    if (edges & top) tvx_body_line(true, w.row + f, 0);
    if (edges & bottom) tvx_body_line(true, w.row + f + w.height - 1, w.height - 1);
    if (edges & left) tvx_body_line(false, w.col + f, 0);
    if (edges & right) tvx_body_line(false, w.col + f + w.width - 1, w.width - 1);
    draw_moving_edges(w, edges);
}

/*
** One shrinking step: each moving edge leaves behind the outer line of the old
** rectangle on its side, put back from the topmost save page across the old
** rectangle, then the moved edges are drawn.
*/
void shrink_step(const WINDOW_DESC &w, const geometry &old, unsigned edges) {
    const int f = tvx_frame_of(w);
    const int old_w = old.width + 2 * f, old_h = old.height + 2 * f;
    if (edges & top) tvx_restore_rect(old.col, old.row, old_w, 1);
    if (edges & bottom) tvx_restore_rect(old.col, old.row + old_h - 1, old_w, 1);
    if (edges & left) tvx_restore_rect(old.col, old.row, 1, old_h);
    if (edges & right) tvx_restore_rect(old.col + old_w - 1, old.row, 1, old_h);
    draw_moving_edges(w, edges);
}

void resize_gradually(WINDOW_DESC &w, unsigned edges, int c, int steps) {
    const int d = c > 0 ? 1 : -1;
    for (int i = 0; i < steps; ++i) {
        const geometry old = geometry_of(w);
        store(w, moved(old, edges, d));
        if (d > 0)
            grow_step(w, edges);
        else
            shrink_step(w, old, edges);
        tvx_draw_bars();
        tvx_delay(1);
    }
}

}  // namespace

/*
** Refuses, in order: what taking hold of the window refuses (a covered window
** among it), a grow/shrink code, side or amount that is none, a new geometry
** that leaves the screen or the virtual area or has no text cell, and, for an
** open window, a mode that is none. A closed window only stores the new
** geometry. The window's glyph set is loaded first.
*/
int16_t Tvx_size(int16_t n, int16_t shrink, int16_t side, int16_t amount, int16_t mode) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const int16_t state = tvx_set_current(n);
    if (state != TVX_OK) return state;
    WINDOW_DESC &w = *tvx_wm.current;
    tvx_set_glyphs(w.flags & FL_DOUBLE);
    if ((shrink != SIZE_GROW && shrink != SIZE_SHRINK) || amount < 1 ||
        static_cast<uint16_t>(side) > SIDE_ALL)
        return TVX_BAD_ARG;
    const unsigned edges = moving_edges[side];
    const int c = shrink == SIZE_GROW ? amount : -amount;
    const geometry target = moved(geometry_of(w), edges, c);
    if (!acceptable(w, target)) return TVX_BAD_ARG;

    if (!(w.flags & FL_OPEN)) {
        store(w, target);
        return TVX_OK;
    }
    if (mode == MODE_INSTANT) {
        tvx_restore_window();
        store(w, target);
        tvx_redraw();
        return TVX_OK;
    }
    if (mode != MODE_GRADUAL) return TVX_BAD_ARG;
    resize_gradually(w, edges, c, amount);
    return TVX_OK;
}
