// Drawing the menus: the bar (Tvx_menu_show, Tvx_menu_hide), the submenu
// window with its frame, junctions, item rows, enable marks, highlight and
// description line, and the highlight moves with their scrolling.
#include <algorithm>
#include <cstring>

#include "screen/text.h"
#include "window/window.h"
#include "menu.h"

namespace {

constexpr uint8_t corner_mark_char = 177;

// Junction glyphs where a submenu's frame meets the bar's line, indexed by
// [line double][frame double].
constexpr uint8_t junctions[2][2] = {{194, 210}, {209, 203}};

// ==== writing cut at the right edge of the screen ========================================
// A submenu under a title near the right end of the bar may reach past column
// 79; the screen layer would carry such a run on to the next row, so every
// menu write is cut at an end column: the screen's edge, or the bar's for the
// titles.

int room_from(int col) { return tvx_screen_cols - col; }

void put_run_cut(int col, int row, uint8_t ch, uint8_t attr, int count) {
    const int n = std::min(count, room_from(col));
    if (n > 0)
        tvx_put_run(static_cast<uint16_t>(col), static_cast<uint16_t>(row), ch, attr,
                    static_cast<uint16_t>(n));
}

// The program's text from (col, row), its cells from column end on left out.
void put_text_until(int col, int row, const char *text, uint8_t attr, int end) {
    const int room = std::min(end, tvx_screen_cols) - col;
    if (room <= 0 || !text) return;
    char cut[tvx_screen_cols + 1];
    tvx_text_to_cells(text, {cut, static_cast<std::size_t>(room) + 1});
    tvx_put_text(static_cast<uint16_t>(col), static_cast<uint16_t>(row), cut, attr);
}

void put_text_cut(int col, int row, const char *text, uint8_t attr) {
    put_text_until(col, row, text, attr, tvx_screen_cols);
}

// The part of rectangle r on the screen: its columns cut at the right edge.
int cut_width(const menu_rect &r) { return std::clamp(room_from(r.col), 0, r.width); }

// Which way a rectangle of cells goes between the screen and a save area.
enum class keep { save, restore };

// The on-screen part of rectangle r, row y of it at area + y * stride.
void keep_rect(keep way, const menu_rect &r, uint16_t *area, int stride) {
    const auto w = static_cast<uint16_t>(cut_width(r));
    for (int y = 0; y < r.height; ++y) {
        const auto col = static_cast<uint16_t>(r.col), row = static_cast<uint16_t>(r.row + y);
        if (way == keep::save)
            tvx_read_cells(col, row, area + y * stride, w);
        else
            tvx_put_cells(col, row, area + y * stride, w);
    }
}

// ==== the bar =================================================================================

// The cells the bar of m covers: R rows of W columns from (0, 0).
menu_rect bar_rect(const MENU_DESC &m) {
    return {0, 0, m.width + (m.style == MENU_BOXED ? 2 : 0), menu_bar_rows(m)};
}

// The bar's rows keep their place in the bar save area: row r from cell tvx_screen_cols * r.
void keep_bar(keep way, const MENU_DESC &m) { keep_rect(way, bar_rect(m), menus.bar_save, tvx_screen_cols); }

void put_glyph(int col, int row, tvx_glyph g, uint8_t attr) {
    put_run_cut(col, row, tvx_wm.glyphs[g], attr, 1);
}

void put_horizontals(int col, int row, int count, uint8_t attr) {
    put_run_cut(col, row, tvx_wm.glyphs[TVX_HORIZONTAL], attr, count);
}

// First column after the bar's text row.
int bar_end(const MENU_DESC &m) { return menu_bar_origin(m) + m.width; }

/*
** A null title takes no room when a definition is checked but still moves the
** titles after it two columns on; such titles are cut at the bar's end, so
** nothing is drawn where the bar keeps no copy of the screen.
*/
void draw_titles(const MENU_DESC &m) {
    const int b = menu_bar_origin(m);
    put_run_cut(b, b, ' ', m.bar_attr, m.width);
    if (m.options & MENU_CORNER_MARK) put_run_cut(b, b, corner_mark_char, m.bar_attr, 1);
    for (int k = 0; k < m.titles; ++k)
        put_text_until(menu_title_left(m, k) + 1, b, menu_title(m, k), m.bar_attr, bar_end(m));
}

// The line under a style 1 bar, or the box around a style 2 bar.
void draw_bar_line(const MENU_DESC &m) {
    if (m.style == MENU_PLAIN) return;
    tvx_set_glyphs((m.options & MENU_LINE_DOUBLE) ? FRAME_DOUBLE : FRAME_SINGLE);
    const uint8_t a = m.line_attr;
    if (m.style == MENU_LINE) {
        put_horizontals(0, 1, m.width, a);
        return;
    }
    const int right = m.width + 1;
    put_glyph(0, 0, TVX_TOP_LEFT, a);
    put_horizontals(1, 0, m.width, a);
    put_glyph(right, 0, TVX_TOP_RIGHT, a);
    put_glyph(0, 1, TVX_VERTICAL, a);
    put_glyph(right, 1, TVX_VERTICAL, a);
    put_glyph(0, 2, TVX_BOTTOM_LEFT, a);
    put_horizontals(1, 2, m.width, a);
    put_glyph(right, 2, TVX_BOTTOM_RIGHT, a);
}

/*
** Title k of the active menu in attr: a blank on each side of its text. The
** blank after the last title of a bar the titles fill completely would fall
** one cell past the bar (on a boxed bar's side, or beyond what the bar keeps),
** so the block is cut at the bar's end, like the titles.
*/
void draw_title_block(int k, uint8_t attr) {
    const MENU_DESC &m = menu_active_desc();
    const int b = menu_bar_origin(m);
    const int left = menus.geo.left;
    put_run_cut(left, b, ' ', attr, std::min(menu_length(menu_title(m, k)) + 2, bar_end(m) - left));
    put_text_until(left + 1, b, menu_title(m, k), attr, bar_end(m));
}

// ==== the submenu window =========================================================================

const MENU_DESC &open_menu() { return menu_active_desc(); }

int open_k() { return open_menu().open_submenu; }

// Item row r showing item i in attr: widest + 2 blanks, the enable mark in
// the first of them unless the item is disabled, and the text after it.
void draw_row(int r, int i, uint8_t attr) {
    const MENU_DESC &m = open_menu();
    const int k = open_k();
    const int row = menus.geo.top + r;
    put_run_cut(menus.geo.left, row, ' ', attr, menus.geo.widest + 2);
    if (!m.disabled[k][i]) put_run_cut(menus.geo.left, row, tvx_options.enable_char, attr, 1);
    put_text_cut(menus.geo.left + 1, row, menu_item(m, k, i), attr);
}

// An item row not highlighted: a disabled item in the disabled attribute
// when the program set one.
void draw_row_normal(int r, int i) {
    const MENU_DESC &m = open_menu();
    const bool dim = m.disabled[open_k()][i] && menus.disabled_attr >= 0;
    draw_row(r, i, dim ? static_cast<uint8_t>(menus.disabled_attr) : m.item_attr);
}

// Row r shows item first + r, for every row of the window.
void draw_rows_from(int first) {
    for (int r = 0; r < menus.geo.visible; ++r) draw_row_normal(r, first + r);
}

void show_description(const char *text) {
    const MENU_DESC &m = open_menu();
    if (m.descriptions) Tvx_message(text ? text : "", m.desc_attr);
}

// Highlights item i on row r and shows its description.
void highlight(int r, int i) {
    MENU_DESC &m = menu_active_desc();
    menus.geo.high_row = static_cast<int16_t>(r);
    m.high_item = static_cast<uint8_t>(i);
    draw_row(r, i, m.item_high_attr);
    if (m.descriptions) show_description(m.descriptions[m.open_submenu * m.items + i]);
}

// The open submenu's window, its rows packed in the submenu save area.
void keep_window(keep way) {
    const menu_rect r = menu_window_rect(open_menu(), menus.geo);
    keep_rect(way, r, menus.sub_save, cut_width(r));
}

/*
** The frame of a submenu: the junctions on the bar's line above each side,
** the sides beside the item rows and the bottom edge below them. The right
** side stands widest + 2 columns right of left, beyond the item rows'
** blanks.
*/
void draw_frame() {
    const MENU_DESC &m = open_menu();
    const int line = (m.options & MENU_LINE_DOUBLE) ? 1 : 0;
    const int twin = (m.options & MENU_FRAME_DOUBLE) ? 1 : 0;
    const int lside = menus.geo.left - 1, rside = menus.geo.left + menus.geo.widest + 2;
    const int bottom = menus.geo.top + menus.geo.visible;
    put_run_cut(lside, menus.geo.top - 1, junctions[line][twin], m.line_attr, 1);
    put_run_cut(rside, menus.geo.top - 1, junctions[line][twin], m.line_attr, 1);
    tvx_set_glyphs(twin ? FRAME_DOUBLE : FRAME_SINGLE);
    for (int row = menus.geo.top; row < bottom; ++row) {
        put_glyph(lside, row, TVX_VERTICAL, m.frame_attr);
        put_glyph(rside, row, TVX_VERTICAL, m.frame_attr);
    }
    put_glyph(lside, bottom, TVX_BOTTOM_LEFT, m.frame_attr);
    put_horizontals(menus.geo.left, bottom, menus.geo.widest + 2, m.frame_attr);
    put_glyph(rside, bottom, TVX_BOTTOM_RIGHT, m.frame_attr);
}

}  // namespace

// ==== the bar ======================================================================================

/*
** Refuses, in order: the module not set up, a number out of range or a bar
** already shown, an undefined menu. Then keeps what the bar covers, draws it
** and enables every item of the menu.
*/
int16_t Tvx_menu_show(int16_t menu) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (menus.slot_count == 0) return TVX_NOT_DEFINED;
    if (static_cast<uint16_t>(menu) >= menus.slot_count || menus.active != menu_none) return TVX_BAD_ARG;
    MENU_DESC &m = menus.table[menu];
    if (!(m.options & MENU_DEFINED)) return TVX_NOT_DEFINED;

    menus.active = static_cast<uint8_t>(menu);
    keep_bar(keep::save, m);
    draw_titles(m);
    draw_bar_line(m);
    std::memset(m.disabled, 0, sizeof m.disabled);
    return TVX_OK;
}

int16_t Tvx_menu_hide(void) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (menus.active == menu_none) return TVX_NOT_DEFINED;
    keep_bar(keep::restore, menu_active_desc());
    menus.active = menu_none;
    return TVX_OK;
}

// ==== opening and closing a submenu ================================================================

/*
** Needs a shown bar and no submenu open. Computes the window's geometry,
** keeps what lies beneath, draws frame, title highlight and items, then
** highlights item 0. A submenu without items shows its frame's bottom edge
** alone and has nothing to highlight.
*/
void menu_open_submenu(int k) {
    MENU_DESC &m = menu_active_desc();
    m.open_submenu = static_cast<uint8_t>(k);
    menus.geo = menu_layout_of(m, k);
    keep_window(keep::save);
    if (menu_frame_flag(m)) draw_frame();
    draw_title_block(k, m.bar_high_attr);
    draw_rows_from(0);
    m.high_item = menu_none;
    menus.geo.high_row = -1;
    show_description("");
    menu_next_item();
}

void menu_close_submenu(int k) {
    MENU_DESC &m = menu_active_desc();
    draw_title_block(k, m.bar_attr);
    keep_window(keep::restore);
    m.high_item = menu_none;
    show_description("");
}

// ==== moving the highlight =========================================================================

/*
** Down: to the next row; on the last row the window scrolls by one item; on
** the last item the highlight wraps to item 0, redrawing the window first
** when it had scrolled (it holds more items than rows).
*/
void menu_next_item() {
    const MENU_DESC &m = open_menu();
    if (menus.geo.item_count == 0) return;
    const int last_row = menus.geo.visible - 1;
    const int row = menus.geo.high_row;
    const int i = m.high_item;
    if (row >= 0) draw_row_normal(row, i);

    if (row < last_row) {
        highlight(row + 1, row < 0 ? 0 : i + 1);
    } else if (i < menus.geo.item_count - 1) {
        draw_rows_from(i + 2 - menus.geo.visible);
        highlight(last_row, i + 1);
    } else {
        if (menus.geo.item_count > menus.geo.visible) draw_rows_from(0);
        highlight(0, 0);
    }
}

/*
** Up: to the previous row; on row 0 the window scrolls back by one item; at
** item 0 the highlight goes to the window's last row, item visible - 1,
** without scrolling to the end of a longer submenu.
*/
void menu_prev_item() {
    const MENU_DESC &m = open_menu();
    const int row = menus.geo.high_row;
    if (row < 0) return;
    const int i = m.high_item;
    draw_row_normal(row, i);

    if (row > 0) {
        highlight(row - 1, i - 1);
    } else if (i > 0) {
        draw_rows_from(i - 1);
        highlight(0, i - 1);
    } else {
        highlight(menus.geo.visible - 1, menus.geo.visible - 1);
    }
}

/*
** Item t, which must be one of the submenu's items: within the first window
** of rows it is shown from item 0; further down the window ends with it.
*/
void menu_goto_item(int t) {
    if (t < menus.geo.visible) {
        draw_rows_from(0);
        highlight(t, t);
    } else {
        draw_rows_from(t - menus.geo.visible + 1);
        highlight(menus.geo.visible - 1, t);
    }
}

// ==== what a small terminal shows ==================================================================

namespace {

tvx_screen_area on_screen(const menu_rect &r) { return {r.col, r.row, cut_width(r), r.height}; }

// The smallest area that holds both a and b (either may be empty).
tvx_screen_area spanning(const tvx_screen_area &a, const tvx_screen_area &b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const int col = std::min(a.col, b.col), row = std::min(a.row, b.row);
    return {col, row, std::max(a.col + a.width, b.col + b.width) - col,
            std::max(a.row + a.height, b.row + b.height) - row};
}

// Where the person looks while choosing: the highlighted item's row, or the
// open title's block on the bar while nothing is highlighted.
tvx_screen_area choosing_mark(const MENU_DESC &m) {
    const int left = menus.geo.left;
    if (menus.geo.high_row >= 0)
        return on_screen({left, menus.geo.top + menus.geo.high_row, menus.geo.widest + 2, 1});
    const int title_width = std::min(menu_length(menu_title(m, m.open_submenu)) + 2, bar_end(m) - left);
    return on_screen({left, menu_bar_origin(m), title_width, 1});
}

}  // namespace

void menu_hold_focus() {
    const MENU_DESC &m = open_menu();
    const tvx_screen_area bar = on_screen(bar_rect(m));
    if (m.open_submenu == menu_none) {
        tvx_hold_focus(bar, {});
        return;
    }
    tvx_hold_focus(spanning(bar, on_screen(menu_window_rect(m, menus.geo))), choosing_mark(m));
}

// ==== where the mouse points =======================================================================

namespace {

bool in_rect(const menu_rect &r, int col, int row) {
    return col >= r.col && col < r.col + cut_width(r) && row >= r.row && row < r.row + r.height;
}

// The title whose block (its text and a blank on each side, cut at the bar's
// end) holds column col of the bar's text row; -1 for none. A null title
// takes no cells.
int title_at(const MENU_DESC &m, int col) {
    for (int k = 0; k < m.titles; ++k) {
        const char *t = menu_title(m, k);
        const int left = menu_title_left(m, k);
        if (t && col >= left && col <= left + menu_length(t) + 1 && col < bar_end(m)) return k;
    }
    return -1;
}

// The item shown on the open submenu's row at (col, row); -1 for none. The
// window shows items from high_item - high_row on.
int item_at(const MENU_DESC &m, int col, int row) {
    const menu_layout &g = menus.geo;
    if (m.open_submenu == menu_none || g.high_row < 0) return -1;
    const int r = row - g.top;
    if (r < 0 || r >= g.visible || col < g.left || col >= g.left + g.widest + 2) return -1;
    return m.high_item - g.high_row + r;
}

}  // namespace

menu_spot menu_spot_at(int col, int row) {
    const MENU_DESC &m = open_menu();
    using kind = menu_spot::kind;
    if (row == menu_bar_origin(m)) {
        if (const int k = title_at(m, col); k >= 0) return {kind::title, k};
    }
    if (const int i = item_at(m, col, row); i >= 0) return {kind::item, i};
    const bool in_window = m.open_submenu != menu_none && in_rect(menu_window_rect(m, menus.geo), col, row);
    return {in_rect(bar_rect(m), col, row) || in_window ? kind::inside : kind::outside, -1};
}

void menu_highlight_shown(int i) {
    const MENU_DESC &m = open_menu();
    const int first = m.high_item - menus.geo.high_row;
    draw_row_normal(menus.geo.high_row, m.high_item);
    highlight(i - first, i);
}
