// Window manager (subsystem 2, this folder): the toolkit state and start-up
// (state.cpp), window slots and definition, frames and titles, opening and
// closing with their effects, writing, moving, scrolling and sizing, and the
// scroll bars.
//
// Calls the screen layer only (screen/screen.h). The subsystems above it
// (input, select, menu, query, dialog, browse) may call what this header
// declares; the public Tvx_ window functions are in tavolux.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/screen.h"
#include "tavolux.h"

// ==== toolkit state ==============================================================
// The window manager's record and the option values, in the context
// (screen/context.h); state.cpp owns them.

enum tvx_glyph {
    TVX_TOP_LEFT,
    TVX_TOP_RIGHT,
    TVX_BOTTOM_LEFT,
    TVX_BOTTOM_RIGHT,
    TVX_HORIZONTAL,
    TVX_VERTICAL
};

inline namespace tvx {
inline constexpr tvx_window_state &tvx_wm = tvx_the_context.rooms.wm;
inline constexpr tvx_option_values &tvx_options = tvx_the_context.rooms.options;
inline constexpr tvx_option_values tvx_started_options{17, 16, '.', ',', 7, 0};
}  // namespace tvx

// ==== window geometry ===============================================================

// Frame thickness: 1 for a framed window, 0 for a frameless one.
inline int tvx_frame_of(const WINDOW_DESC &w) { return (w.flags & FL_FRAMED) ? 1 : 0; }

// Screen columns and rows the whole window covers, frame included.
inline int tvx_outer_width(const WINDOW_DESC &w) { return w.width + 2 * tvx_frame_of(w); }
inline int tvx_outer_height(const WINDOW_DESC &w) { return w.height + 2 * tvx_frame_of(w); }

// The buffer cell of virtual (x, y).
inline uint16_t *tvx_virtual_cell(const WINDOW_DESC &w, int x, int y) { return w.buffer + y * w.vwidth + x; }

// The first cell of view row i (virtual row view_row + i, from view_col).
inline uint16_t *tvx_view_row(const WINDOW_DESC &w, int i) {
    return tvx_virtual_cell(w, w.view_col, w.view_row + i);
}

// Moves the point (col, row) by amount cells in direction DIR_UP (the row
// decreases), DIR_DOWN, DIR_LEFT (the column decreases) or DIR_RIGHT; false,
// with the point untouched, for a direction that is none.
inline bool tvx_shift(int16_t direction, int amount, int &col, int &row) {
    switch (direction) {
        case DIR_UP: row -= amount; return true;
        case DIR_DOWN: row += amount; return true;
        case DIR_LEFT: col -= amount; return true;
        case DIR_RIGHT: col += amount; return true;
        default: return false;
    }
}

// ==== position codes ================================================================

// What a position code asks for: a run at the beginning, the centre or the
// end of an area, the area reckoned by the virtual size (even codes) or by
// the view (odd codes).
enum class tvx_anchor : uint8_t { center, begin, end };
struct tvx_position {
    tvx_anchor anchor;
    bool by_view;
};

/*
** The one reading of a place value, for every caller: a plain column 0..80 or
** row 0..25 (column false) is itself; POS_CENTER..POS_END_VIEW is a position
** code, and *out is place(position), the caller's arithmetic for its area.
** With views false the odd (view) codes are refused. TVX_OK with *out set,
** or TVX_BAD_ARG with out untouched.
*/
template <typename Place>
int16_t tvx_resolve_position(int16_t value, bool column, bool views, Place place, int *out) {
    const int limit = column ? tvx_screen_cols : tvx_screen_rows;
    if (value >= 0 && value <= limit) {
        *out = value;
        return TVX_OK;
    }
    if (value < POS_CENTER || value > POS_END_VIEW) return TVX_BAD_ARG;
    const bool by_view = (value - POS_CENTER) % 2 == 1;
    if (by_view && !views) return TVX_BAD_ARG;
    constexpr tvx_anchor anchors[] = {tvx_anchor::center, tvx_anchor::begin, tvx_anchor::end};
    *out = place(tvx_position{anchors[(value - POS_CENTER) / 2], by_view});
    return TVX_OK;
}

// Turns a place given to opening or moving into a screen column (column true)
// or row: 0..80 / 0..25 as they are, 100..105 computed for window w.
// TVX_OK with *out set, or TVX_BAD_ARG (out untouched). The result may still
// be negative; whether the window fits is tvx_fits_screen's question.
int16_t tvx_resolve_place(const WINDOW_DESC &w, int16_t value, bool column, int *out);

// Turns a text place inside window w into a virtual column (column true) or
// row: 0..80 / 0..25 as they are; a position code centres, begins or ends a run
// of n cells in the virtual area (even codes) or in the view (odd codes); a row
// is a run of 1. TVX_OK with *out set, or TVX_BAD_ARG (out untouched).
int16_t tvx_resolve_text_place(const WINDOW_DESC &w, int16_t value, bool column, uint32_t n, int *out);

// True when window w with its corner at (col, row) lies wholly on the screen.
bool tvx_fits_screen(const WINDOW_DESC &w, int col, int row);

// The screen place for window w's corner from a column and a row given to
// opening or moving: both resolved, then the window must lie wholly on the
// screen. TVX_OK with *c and *r set, or TVX_BAD_ARG.
int16_t tvx_place_window(const WINDOW_DESC &w, int16_t col, int16_t row, int *c, int *r);

// ==== slots =========================================================================

// Makes slot n current and reports TVX_BAD_ARG (current unchanged),
// TVX_NOT_DEFINED, TVX_IS_OPEN (open under another window) or TVX_OK.
int16_t tvx_set_current(int16_t n);

// Makes the topmost window current with its own glyph set loaded. Needs at
// least one window open.
WINDOW_DESC &tvx_take_top();

// Tells the screen layer where the person works: the topmost window (none
// when no window is open), or window w while it opens.
void tvx_focus_on_top();
void tvx_focus_on(const WINDOW_DESC &w);

// Tvx_write for text that is cells already (the toolkit's own values),
// whatever encoding the program's texts have.
int16_t tvx_write_cells(int16_t n, int16_t col, int16_t row, std::string_view cells, uint8_t attr);

// Stores value into count cells from buffer.
void tvx_fill_cells(uint16_t *buffer, uint16_t value, uint32_t count);

// Answers 9 (an 80386 or later) or 7 (an 80286).
int tvx_cpu_test();

// ==== frames ==========================================================================
// Everything below draws tvx_wm.current with its attributes and the glyph set
// loaded now; nothing is drawn for a frameless window.

// Loads the glyph set of a frame style (callers pass the FL_DOUBLE bit); 2 or
// the style already loaded changes nothing.
void tvx_set_glyphs(int style);

// One frame glyph of the current window at (col, row).
void tvx_put_glyph(int col, int row, tvx_glyph g);

void tvx_top_edge(int col, int row, int width);  // corners, horizontals, title
void tvx_bottom_edge(int col, int row, int width);
void tvx_left_side(int col, int row, int height);  // corner, verticals, corner
void tvx_right_side(int col, int row, int height);
void tvx_draw_title(int col, int row, int width);
void tvx_redraw();  // the whole window in place

// Text row i of the view (width cells) to the screen at (col, row).
void tvx_put_view_row(int i, int col, int row);

// ==== lines of a window ===================================================================
// The pictures of opening and closing are built from whole lines across the
// current window at its stored place: along rows (edges top and bottom) or
// along columns (sides left and right). `rows` picks the axis; pos is a
// screen row or column.

// Where the lines of the current window lie along one axis: the first screen
// line of its outer rectangle, the number of text lines, the frame thickness.
struct tvx_line_span {
    int start, n, f;
};
inline tvx_line_span tvx_lines_of(bool rows) {
    const WINDOW_DESC &w = *tvx_wm.current;
    return {rows ? w.row : w.col, rows ? w.height : w.width, tvx_frame_of(w)};
}

// The line that starts the window: top edge (with the title) or left side.
void tvx_near_edge(bool rows, int pos);
// The line that ends it: bottom edge or right side.
void tvx_far_edge(bool rows, int pos);
// Text line `index` of the view at pos, with the frame's glyphs at both of its
// ends when framed: verticals for a row, horizontals for a column.
void tvx_body_line(bool rows, int pos, int index);
// Puts back from the topmost save page the whole line at pos across the
// window's outer rectangle.
void tvx_restore_line(bool rows, int pos);

// ==== effects ====================================================================================

// The picture an effect code builds or takes away, on which axis.
enum class tvx_effect_shape { instant, toward_start, toward_end, from_middle };
struct tvx_effect_rule {
    bool rows;               // lines are rows (FADEUP, FADEDOWN, FADEVERT)
    tvx_effect_shape shape;  // toward_start: FADEUP / FADELEFT, toward_end:
                             // FADEDOWN / FADERIGHT, from_middle: FADEVERT / FADEHORIZ
};
// The rule of an opening or closing effect, or null for a code that is none.
const tvx_effect_rule *tvx_effect(int16_t code);

// ==== the open stack ===========================================================================

// Copies a rectangle of the topmost save page back to the same place on the
// screen, one row at a time. Needs at least one window open.
void tvx_restore_rect(int col, int row, int width, int rows);

// Puts back from the topmost save page the whole outer rectangle of the
// current window at its stored place.
void tvx_restore_window();

// The topmost save page: the screen as it was before the topmost window opened.
uint16_t *tvx_top_page();

// Sets the view of the current window to virtual (vc, vr), which must lie in
// the virtual area, and, when it is open (and so topmost), redraws its text
// area and its scroll bars.
void tvx_set_view(int vc, int vr);

// ==== scroll bars (scrollbar.cpp) ===========================================================
// A bar shows which part of a longer whole a view shows: shown lines from
// first of total. It runs along a line of cells, an arrow at each end and the
// track between them, where the thumb's size and place follow the view.

struct tvx_bar_span {
    int64_t first, shown, total;
};

// The thumb on a track of track cells: its first cell and its length.
struct tvx_thumb {
    int start, length;
};

/*
** The thumb's length is the track's share of what is shown (at least one
** cell); its start goes from 0 (first 0) to the track's end (first at
** total - shown) in proportion, both rounded to the nearest cell. A whole
** that is all shown fills the track.
*/
tvx_thumb tvx_thumb_of(int track, const tvx_bar_span &s);

// The first line that puts the thumb at start (clamped to the track): the
// inverse of tvx_thumb_of, rounded to the nearest line.
int64_t tvx_first_at(int track, int start, const tvx_bar_span &s);

// Where a bar lies on the screen: from its first arrow, cells cells down a
// column (vertical) or along a row.
struct tvx_bar_line {
    int col, row, cells;
    bool vertical;
};

inline namespace tvx {
inline constexpr int tvx_shortest_bar = 3;  // two arrows and a track cell
}  // namespace tvx

// Draws the bar in attr: arrows, track and thumb. Nothing for a line shorter
// than tvx_shortest_bar.
void tvx_draw_bar(const tvx_bar_line &line, const tvx_bar_span &s, uint8_t attr);

/*
** A mouse event on a bar: a press of the left button on an arrow moves one
** line, on the track before or after the thumb one view, on the thumb takes
** hold of it (drag); while held, a move or the button's release puts the
** thumb under the mouse, the release lets go. True with *first the new first
** line (within 0..total - shown) when the bar took the event.
*/
bool tvx_bar_mouse(const tvx_bar_line &line, const tvx_bar_span &s, const tvx_mouse_event &ev, tvx_bar_drag &drag,
                   int64_t *first);

// The current window's bars, when they are on and its text is larger than
// its view: the vertical one in the right frame column, the horizontal one in
// the bottom frame row, in the frame attribute.
void tvx_draw_bars();
