// Frame glyph sets, the edges and sides of a frame, the title block and the
// redraw of a whole window. Everything draws tvx_wm.current.
#include <cstring>

#include "window.h"

namespace {

// Indexed by tvx_glyph: corners top-left, top-right, bottom-left,
// bottom-right, then horizontal and vertical.
constexpr uint8_t single_set[6] = {218, 191, 192, 217, 196, 179};
constexpr uint8_t double_set[6] = {201, 187, 200, 188, 205, 186};

bool framed() { return tvx_wm.current->flags & FL_FRAMED; }

void put_horizontals(int col, int row, int count) {
    if (count > 0)
        tvx_put_run(static_cast<uint16_t>(col), static_cast<uint16_t>(row), tvx_wm.glyphs[TVX_HORIZONTAL],
                    tvx_wm.current->frame_attr, static_cast<uint16_t>(count));
}

uint8_t delimiter(uint8_t option) { return option ? option : tvx_wm.glyphs[TVX_HORIZONTAL]; }

// The block at col: delimiter, blank, the first len characters of the title,
// blank, delimiter.
void put_title_block(int col, int row, std::size_t len) {
    const WINDOW_DESC &w = *tvx_wm.current;
    const auto r = static_cast<uint16_t>(row);
    char text[sizeof w.title];
    std::memcpy(text, w.title, len);
    text[len] = '\0';
    tvx_put_run(static_cast<uint16_t>(col), r, delimiter(tvx_options.left_title), w.frame_attr, 1);
    tvx_put_run(static_cast<uint16_t>(col + 1), r, ' ', w.title_attr, 1);
    tvx_put_text(static_cast<uint16_t>(col + 2), r, text, w.title_attr);
    tvx_put_run(static_cast<uint16_t>(col + 2 + len), r, ' ', w.title_attr, 1);
    tvx_put_run(static_cast<uint16_t>(col + 3 + len), r, delimiter(tvx_options.right_title), w.frame_attr, 1);
}

}  // namespace

void tvx_set_glyphs(int style) {
    if (style == 2 || style == tvx_wm.glyph_style) return;
    const bool twin = style == 1;
    std::memcpy(tvx_wm.glyphs, twin ? double_set : single_set, sizeof tvx_wm.glyphs);
    tvx_wm.glyph_style = twin ? 1 : 0;
}

void tvx_put_glyph(int col, int row, tvx_glyph g) {
    tvx_put_run(static_cast<uint16_t>(col), static_cast<uint16_t>(row), tvx_wm.glyphs[g],
                tvx_wm.current->frame_attr, 1);
}

// ==== edges and sides ====================================================================

void tvx_top_edge(int col, int row, int width) {
    if (!framed()) return;
    tvx_put_glyph(col, row, TVX_TOP_LEFT);
    put_horizontals(col + 1, row, width);
    tvx_put_glyph(col + width + 1, row, TVX_TOP_RIGHT);
    tvx_draw_title(col, row, width);
}

void tvx_bottom_edge(int col, int row, int width) {
    if (!framed()) return;
    tvx_put_glyph(col, row, TVX_BOTTOM_LEFT);
    put_horizontals(col + 1, row, width);
    tvx_put_glyph(col + width + 1, row, TVX_BOTTOM_RIGHT);
}

namespace {
void side(int col, int row, int height, tvx_glyph top, tvx_glyph bottom) {
    if (!framed()) return;
    tvx_put_glyph(col, row, top);
    for (int i = 1; i <= height; ++i) tvx_put_glyph(col, row + i, TVX_VERTICAL);
    tvx_put_glyph(col, row + height + 1, bottom);
}
}  // namespace

void tvx_left_side(int col, int row, int height) { side(col, row, height, TVX_TOP_LEFT, TVX_BOTTOM_LEFT); }

void tvx_right_side(int col, int row, int height) { side(col, row, height, TVX_TOP_RIGHT, TVX_BOTTOM_RIGHT); }

/*
** The title block centred in the width interior columns col + 1 .. col + width.
** With F = (width - L - 2) / 2 the block starts at col + F; the horizontals
** on both sides are redrawn first, so the title may go over any top edge, and
** an odd spare column (d) goes to the right. A title too long for the edge is
** cut to width - 4 characters and the block fills the interior. An edge
** narrower than 4 columns has no room for the block and keeps no title.
*/
void tvx_draw_title(int col, int row, int width) {
    const WINDOW_DESC &w = *tvx_wm.current;
    if (!(w.flags & FL_FRAMED) || !(w.flags & FL_TITLE) || width < 4) return;
    const int len = static_cast<int>(std::strlen(w.title));
    if (width >= len + 4) {
        const int f = (width - len - 2) / 2;
        const int d = (width - len) % 2;
        put_horizontals(col + 1, row, f);
        put_horizontals(col + f + len + 3, row, f + d);
        put_title_block(col + f, row, static_cast<std::size_t>(len));
    } else {
        put_title_block(col + 1, row, static_cast<std::size_t>(width - 4));
    }
}

// ==== whole window ============================================================================

void tvx_put_view_row(int i, int col, int row) {
    const WINDOW_DESC &w = *tvx_wm.current;
    tvx_put_cells(static_cast<uint16_t>(col), static_cast<uint16_t>(row), tvx_view_row(w, i),
                  static_cast<uint16_t>(w.width));
}

void tvx_redraw() {
    const WINDOW_DESC &w = *tvx_wm.current;
    const int f = tvx_frame_of(w);
    tvx_top_edge(w.col, w.row, w.width);
    for (int i = 0; i < w.height; ++i) tvx_body_line(true, w.row + f + i, i);
    tvx_bottom_edge(w.col, w.row + f + w.height, w.width);
    tvx_draw_bars();
}

// ==== lines =======================================================================================

void tvx_near_edge(bool rows, int pos) {
    const WINDOW_DESC &w = *tvx_wm.current;
    if (rows)
        tvx_top_edge(w.col, pos, w.width);
    else
        tvx_left_side(pos, w.row, w.height);
}

void tvx_far_edge(bool rows, int pos) {
    const WINDOW_DESC &w = *tvx_wm.current;
    if (rows)
        tvx_bottom_edge(w.col, pos, w.width);
    else
        tvx_right_side(pos, w.row, w.height);
}

namespace {

// Text column j of the view at screen column col, one cell per text row.
void put_view_col(int j, int col, int top_row) {
    const WINDOW_DESC &w = *tvx_wm.current;
    for (int i = 0; i < w.height; ++i)
        tvx_put_cells(static_cast<uint16_t>(col), static_cast<uint16_t>(top_row + i), tvx_view_row(w, i) + j,
                      1);
}

}  // namespace

/*
** A row: vertical, the text row, vertical. A column: horizontal on the top
** edge, the text column, horizontal on the bottom edge. Frameless: the text.
*/
void tvx_body_line(bool rows, int pos, int index) {
    const WINDOW_DESC &w = *tvx_wm.current;
    const int f = tvx_frame_of(w);
    if (rows) {
        if (f) tvx_put_glyph(w.col, pos, TVX_VERTICAL);
        tvx_put_view_row(index, w.col + f, pos);
        if (f) tvx_put_glyph(w.col + w.width + 1, pos, TVX_VERTICAL);
    } else {
        if (f) tvx_put_glyph(pos, w.row, TVX_HORIZONTAL);
        put_view_col(index, pos, w.row + f);
        if (f) tvx_put_glyph(pos, w.row + w.height + 1, TVX_HORIZONTAL);
    }
}
