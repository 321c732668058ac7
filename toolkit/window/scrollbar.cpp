// Scroll bars: the thumb arithmetic, drawing a bar, answering the mouse on
// one, and the bars of a window (Tvx_scrollbar), which show in its frame
// which part of its virtual text the view shows.
#include <algorithm>

#include "window.h"

namespace {

// Glyphs of code page 437: arrows at the ends, a shaded track, a solid thumb.
struct bar_glyphs {
    uint8_t before, after;  // the arrow at the first cell, at the last
};
constexpr bar_glyphs vertical_glyphs{30, 31};    // up, down
constexpr bar_glyphs horizontal_glyphs{17, 16};  // left, right
constexpr uint8_t track_glyph = 176, thumb_glyph = 219;

int64_t last_first(const tvx_bar_span &s) { return std::max<int64_t>(0, s.total - s.shown); }

int64_t clamp_first(const tvx_bar_span &s, int64_t first) { return std::clamp<int64_t>(first, 0, last_first(s)); }

// Cell i of a bar's line on the screen.
void put_bar_cell(const tvx_bar_line &line, int i, uint8_t ch, uint8_t attr) {
    const int col = line.vertical ? line.col : line.col + i, row = line.vertical ? line.row + i : line.row;
    tvx_put_run(static_cast<uint16_t>(col), static_cast<uint16_t>(row), ch, attr, 1);
}

// The place of a mouse event along a bar's line (-1 when it is off the line
// across it: another column of a vertical bar, another row of a horizontal).
int along(const tvx_bar_line &line, const tvx_mouse_event &ev, bool across_counts) {
    const int pos = line.vertical ? ev.row - line.row : ev.col - line.col;
    const bool on_line = line.vertical ? ev.col == line.col : ev.row == line.row;
    if (across_counts && !on_line) return -1;
    return pos;
}

}  // namespace

tvx_thumb tvx_thumb_of(int track, const tvx_bar_span &s) {
    if (track <= 0) return {0, 0};
    if (s.total <= s.shown || s.total <= 0) return {0, track};
    const int64_t length = std::clamp<int64_t>((track * s.shown + s.total / 2) / s.total, 1, track);
    const int64_t room = track - length, range = last_first(s);
    const int64_t start = (room * clamp_first(s, s.first) + range / 2) / range;
    return {static_cast<int>(start), static_cast<int>(length)};
}

int64_t tvx_first_at(int track, int start, const tvx_bar_span &s) {
    const tvx_thumb t = tvx_thumb_of(track, s);
    const int64_t room = track - t.length;
    if (room <= 0) return 0;
    const int64_t at = std::clamp<int64_t>(start, 0, room);
    return (at * last_first(s) + room / 2) / room;
}

void tvx_draw_bar(const tvx_bar_line &line, const tvx_bar_span &s, uint8_t attr) {
    if (line.cells < tvx_shortest_bar) return;
    const bar_glyphs g = line.vertical ? vertical_glyphs : horizontal_glyphs;
    const int track = line.cells - 2;
    const tvx_thumb t = tvx_thumb_of(track, s);
    put_bar_cell(line, 0, g.before, attr);
    for (int i = 0; i < track; ++i)
        put_bar_cell(line, 1 + i, i >= t.start && i < t.start + t.length ? thumb_glyph : track_glyph, attr);
    put_bar_cell(line, line.cells - 1, g.after, attr);
}

bool tvx_bar_mouse(const tvx_bar_line &line, const tvx_bar_span &s, const tvx_mouse_event &ev, tvx_bar_drag &drag,
                   int64_t *first) {
    if (line.cells < tvx_shortest_bar) return false;
    const int track = line.cells - 2;
    const bool left = ev.buttons & TVX_MOUSE_LEFT;
    if (drag.active && drag.vertical == line.vertical && left &&
        (ev.buttons & (TVX_MOUSE_MOTION | TVX_MOUSE_RELEASE))) {
        // Anywhere on the screen: the thumb follows the mouse along the line.
        *first = tvx_first_at(track, along(line, ev, false) - 1 - drag.grab, s);
        if (ev.buttons & TVX_MOUSE_RELEASE) drag.active = false;
        return true;
    }
    if (!tvx_mouse_presses(ev.buttons) || !left) return false;
    const int pos = along(line, ev, true);
    if (pos < 0 || pos >= line.cells) return false;
    drag.active = false;
    int64_t wanted = s.first;
    if (pos == 0) {
        wanted = s.first - 1;
    } else if (pos == line.cells - 1) {
        wanted = s.first + 1;
    } else {
        const tvx_thumb t = tvx_thumb_of(track, s);
        const int cell = pos - 1;
        if (cell < t.start)
            wanted = s.first - s.shown;
        else if (cell >= t.start + t.length)
            wanted = s.first + s.shown;
        else
            drag = {true, line.vertical, cell - t.start, drag.owner};
    }
    *first = clamp_first(s, wanted);
    return true;
}

// ==== a window's bars ==================================================================================

namespace {

int slot_of(const WINDOW_DESC &w) { return static_cast<int>(&w - tvx_wm.slots); }

bool bars_on(const WINDOW_DESC &w) { return tvx_wm.bars[static_cast<std::size_t>(slot_of(w))] && (w.flags & FL_FRAMED); }

// The vertical bar of a framed window: its right frame column beside the text rows.
tvx_bar_line vertical_line(const WINDOW_DESC &w) { return {w.col + w.width + 1, w.row + 1, w.height, true}; }
tvx_bar_span vertical_span(const WINDOW_DESC &w) { return {w.view_row, w.height, w.vheight}; }
// The horizontal one: its bottom frame row under the text columns.
tvx_bar_line horizontal_line(const WINDOW_DESC &w) { return {w.col + 1, w.row + w.height + 1, w.width, false}; }
tvx_bar_span horizontal_span(const WINDOW_DESC &w) { return {w.view_col, w.width, w.vwidth}; }

}  // namespace

void tvx_draw_bars() {
    const WINDOW_DESC &w = *tvx_wm.current;
    if (!bars_on(w)) return;
    if (w.vheight > w.height) tvx_draw_bar(vertical_line(w), vertical_span(w), w.frame_attr);
    if (w.vwidth > w.width) tvx_draw_bar(horizontal_line(w), horizontal_span(w), w.frame_attr);
}

/*
** Refuses what taking hold of the window refuses (a covered window among it)
** and an on other than 0 and 1. An open window's right side and bottom edge
** are drawn again, with the bars when they are on.
*/
int16_t Tvx_scrollbar(int16_t n, int16_t on) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const int16_t state = tvx_set_current(n);
    if (state != TVX_OK) return state;
    if (on != 0 && on != 1) return TVX_BAD_ARG;
    WINDOW_DESC &w = *tvx_wm.current;
    tvx_wm.bars[static_cast<std::size_t>(n)] = static_cast<uint8_t>(on);
    if (tvx_wm.drag.owner == n) tvx_wm.drag = {};
    if (!(w.flags & FL_OPEN)) return TVX_OK;
    tvx_set_glyphs(w.flags & FL_DOUBLE);
    tvx_right_side(w.col + w.width + 1, w.row, w.height);
    tvx_bottom_edge(w.col, w.row + w.height + 1, w.width);
    tvx_draw_bars();
    return TVX_OK;
}

/*
** The window's bars take the mouse event read last when it is theirs: the
** vertical bar moves the view's row, the horizontal one its column, and a
** thumb held on one of them keeps the event that moves or lets it go.
*/
int16_t Tvx_scrollbar_mouse(int16_t n) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const int16_t state = tvx_set_current(n);
    if (state != TVX_OK) return state;
    WINDOW_DESC &w = *tvx_wm.current;
    tvx_mouse_event ev;
    if (Tvx_mouse(&ev.col, &ev.row, &ev.buttons) != TVX_OK) return TVX_NONE;
    if (!(w.flags & FL_OPEN) || !bars_on(w)) return TVX_NONE;
    tvx_bar_drag &drag = tvx_wm.drag;
    if (drag.owner != n) drag = {false, true, 0, static_cast<uint8_t>(n)};
    int64_t first = 0;
    if (w.vheight > w.height && tvx_bar_mouse(vertical_line(w), vertical_span(w), ev, drag, &first)) {
        tvx_set_view(w.view_col, static_cast<int>(first));
        return TVX_OK;
    }
    if (w.vwidth > w.width && tvx_bar_mouse(horizontal_line(w), horizontal_span(w), ev, drag, &first)) {
        tvx_set_view(static_cast<int>(first), w.view_row);
        return TVX_OK;
    }
    return TVX_NONE;
}
