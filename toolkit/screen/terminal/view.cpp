// The part of the 80 x 25 screen a terminal shows: all of it, placed in a
// larger terminal; the part the person works on in a smaller one; a notice
// when even that has no room.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "terminal.h"

namespace {

// A run of consecutive places along one axis.
struct run {
    int from, length;
};

// The first of `shown` consecutive places after moving from `first` no
// further than needed to take in r, or its start when it is longer.
int take_in(int first, int shown, run r) {
    r.length = std::min(r.length, shown);
    if (r.from < first) first = r.from;
    if (r.from + r.length > first + shown) first = r.from + r.length - shown;
    return first;
}

/*
** The first of `shown` consecutive places (out of `total`) after moving from
** `first` no further than needed to take in, one after the other: the focus
** run when it fits, the written run (its start when it is too long) and the
** point `at` (when >= 0); so the later wins where they do not fit together.
** A focus too long to fit with nothing after it keeps a part that lies inside
** it (a field just left stays in sight), else shows its start.
*/
int follow(int first, int shown, int total, run focus, run written, int at) {
    const bool later = written.length > 0 || at >= 0;
    const bool inside = first >= focus.from && first + shown <= focus.from + focus.length;
    if (focus.length > 0 && (focus.length <= shown || (!later && !inside)))
        first = take_in(first, shown, focus);
    if (written.length > 0) first = take_in(first, shown, written);
    if (at >= 0) first = take_in(first, shown, {at, 1});
    return std::clamp(first, 0, total - shown);
}

// A held focus: its whole area when that fits, else its start, and then its
// mark, which wins where the two do not fit together.
int follow_held(int first, int shown, int total, run area, run mark) {
    first = take_in(first, shown, area);
    if (mark.length > 0) first = take_in(first, shown, mark);
    return std::clamp(first, 0, total - shown);
}

// The part v's first column and row while a focus is held, moved from where
// `from` begins: its area and its mark as far as they lie above the message
// line (row above_message), which shows anyway; upper rows show above it.
void place_on_held(tvx_view &v, const tvx_view &from, const tvx_held_focus &held, int upper,
                   int above_message) {
    const auto across = [](const tvx_screen_area &a) { return run{a.col, a.width}; };
    const auto down = [&](const tvx_screen_area &a) {
        return run{a.row, std::max(std::min(a.row + a.height, above_message) - a.row, 0)};
    };
    v.col0 = follow_held(from.col0, v.cols, tvx_screen_cols, across(held.area), across(held.mark));
    v.row0 = follow_held(from.row0, upper, above_message, down(held.area), down(held.mark));
}

// The run [from, from + length) of the focus along one axis, cut at `end`
// (the message line for rows): the whole window when it fits in `shown`,
// else its text without the frame when that fits, else the whole again
// (then the cursor, or the window's start, decides).
run to_take_in(int from, int length, int frame, int end, int shown) {
    const run outer{from, std::min(from + length, end) - from};
    const run inner{from + frame, std::min(from + length - frame, end) - from - frame};
    if (outer.length > shown && frame > 0 && inner.length > 0 && inner.length <= shown) return inner;
    return outer;
}

// Reverse colours for a mark: foreground and background swapped, blink kept.
uint16_t marked(uint16_t cell) {
    const uint8_t a = tvx_cell_attr(cell);
    const auto swapped = static_cast<uint8_t>(((a & 0x07) << 4) | ((a >> 4) & 0x07) | (a & 0x88));
    return tvx_cell(tvx_cell_char(cell), swapped);
}

// The screen row that picture row r shows.
int screen_row(const tvx_view &v, int r) {
    return v.message_below && r == v.rows - 1 ? tvx_message_row : v.row0 + r;
}

// The picture row that shows a message apart from the screen's other rows.
// Messages are written from column 0, so it is shown from there whichever
// columns the rows above show; a window lying on the message line is shown in
// line with the rest of it above.
bool message_apart(const tvx_view &v, int r) { return v.message_apart && r == v.rows - 1; }

// The first screen column that picture row r shows.
int screen_col0(const tvx_view &v, int r) { return message_apart(v, r) ? 0 : v.col0; }

// Rows of the screen above the message line that the part shows.
int upper_rows(const tvx_view &v) { return v.message_below ? v.rows - 1 : v.rows; }

// A part's edge beyond which the screen goes on is marked: picture cell
// (c, r) is one of its cells.
bool is_mark(const tvx_view &v, int c, int r) {
    const int upper = upper_rows(v);
    const int above_message = v.message_below ? tvx_message_row : tvx_screen_rows;
    const int col0 = screen_col0(v, r);
    const bool left = col0 > 0, right = col0 + v.cols < tvx_screen_cols;
    const bool top = v.row0 > 0, bottom = v.row0 + upper < above_message;
    return (left && c == 0) || (right && c == v.cols - 1) || (top && r == 0) || (bottom && r == upper - 1);
}

int put_line(std::span<tvx_notice_line, tvx_notice_max_lines> out, int n, std::string_view text) {
    const std::size_t len = std::min(text.size(), sizeof out[n].text);
    std::memcpy(out[n].text, text.data(), len);
    out[n].length = static_cast<int>(len);
    return n + 1;
}

// Breaks text at blanks into lines of at most cols; 0 when a word is longer
// than cols or the lines are more than rows.
int wrap(std::string_view text, int cols, int rows, std::span<tvx_notice_line, tvx_notice_max_lines> out) {
    int n = 0;
    const int limit = std::min(rows, tvx_notice_max_lines);
    while (!text.empty()) {
        if (n == limit) return 0;
        std::size_t len = text.size();
        if (len > static_cast<std::size_t>(cols)) {
            const std::size_t blank = text.rfind(' ', static_cast<std::size_t>(cols));
            if (blank == std::string_view::npos || blank == 0) return 0;
            len = blank;
        }
        n = put_line(out, n, text.substr(0, len));
        text.remove_prefix(std::min(len + 1, text.size()));
    }
    return n;
}

}  // namespace

tvx_view tvx_choose_view(int term_cols, int term_rows, const tvx_view &before,
                         const tvx_view_follows &follows, bool corner) {
    const tvx_focus_area &focus = follows.focus;
    const tvx_cursor_state &cursor = follows.cursor;
    const tvx_screen_area &written = follows.written;
    tvx_view v;
    const bool known = term_cols > 0 && term_rows > 0;
    if (!known) return v;
    if (term_cols >= tvx_screen_cols && term_rows >= tvx_screen_rows) {
        if (!corner) {
            v.left = (term_cols - tvx_screen_cols) / 2;
            v.top = (term_rows - tvx_screen_rows) / 2;
        }
        return v;
    }
    if (term_cols < tvx_min_cols || term_rows < tvx_min_rows) {
        v.shown = tvx_view::kind::notice;
        v.cols = term_cols;
        v.rows = term_rows;
        return v;
    }
    v.shown = tvx_view::kind::part;
    v.cols = std::min(term_cols, tvx_screen_cols);
    v.rows = std::min(term_rows, tvx_screen_rows);
    v.message_below = v.rows < tvx_screen_rows;
    v.message_apart = v.message_below && follows.message_shown;
    // The part stays where it was while there is a window (or a held focus)
    // to follow; with none open (a program back at its menu bar) it starts
    // again from the top-left, where such a program keeps its bar and its
    // title.
    const tvx_held_focus &held = follows.held;
    const bool continues = before.shown == tvx_view::kind::part && before.cols == v.cols &&
                           before.rows == v.rows && (focus.width > 0 || held.area.width > 0);
    const int upper = upper_rows(v);
    const int above_message = v.message_below ? tvx_message_row : tvx_screen_rows;
    if (held.area.width > 0) {
        place_on_held(v, continues ? before : tvx_view{}, held, upper, above_message);
        return v;
    }
    // The focus as far as it lies above the message line, which shows anyway.
    const run across = to_take_in(focus.col, focus.width, focus.frame, tvx_screen_cols, v.cols);
    const run down = to_take_in(focus.row, focus.height, focus.frame, above_message, upper);
    const bool cursor_in_upper = cursor.visible && cursor.row < above_message;
    // The text written as far as it lies above the message line as well.
    const run written_across{written.col, written.width};
    const run written_down{written.row, std::min(written.row + written.height, above_message) - written.row};
    v.col0 = follow(continues ? before.col0 : 0, v.cols, tvx_screen_cols, across, written_across,
                    cursor.visible ? cursor.col : -1);
    v.row0 = follow(continues ? before.row0 : 0, upper, above_message, focus.width > 0 ? down : run{0, 0},
                    written_down, cursor_in_upper ? cursor.row : -1);
    return v;
}

tvx_view_follows tvx_follows_now() {
    return {tvx_focus(), tvx_cursor(), tvx_written(), tvx_message_shown(), tvx_held()};
}

void tvx_compose_view(const tvx_view &v, std::span<const uint16_t, tvx_screen_cells> shadow,
                      std::span<uint16_t> cells) {
    for (int r = 0; r < v.rows; ++r)
        std::memcpy(&cells[static_cast<std::size_t>(r * v.cols)],
                    &shadow[static_cast<std::size_t>(screen_row(v, r) * tvx_screen_cols + screen_col0(v, r))],
                    static_cast<std::size_t>(v.cols) * sizeof(uint16_t));
    for (int r = 0; r < v.rows; ++r)
        for (int c = 0; c < v.cols; ++c) {
            uint16_t &cell = cells[static_cast<std::size_t>(r * v.cols + c)];
            if (is_mark(v, c, r)) cell = marked(cell);
        }
}

bool tvx_view_point(const tvx_view &v, int col, int row, int *screen_col, int *screen_row_out) {
    const int c = col - v.left, r = row - v.top;
    if (v.shown == tvx_view::kind::notice || c < 0 || r < 0 || c >= v.cols || r >= v.rows) return false;
    if (v.shown == tvx_view::kind::part && is_mark(v, c, r)) return false;
    *screen_col = screen_col0(v, r) + c;
    *screen_row_out = screen_row(v, r);
    return true;
}

tvx_cursor_state tvx_view_cursor(const tvx_view &v, const tvx_cursor_state &cursor) {
    tvx_cursor_state c = cursor;
    if (v.shown != tvx_view::kind::part) return c;
    if (v.message_below && cursor.row == tvx_message_row) {
        c.row = v.rows - 1;
        c.col = cursor.col - screen_col0(v, c.row);
    } else {
        c.row = cursor.row - v.row0;
        c.col = cursor.col - v.col0;
    }
    const bool inside = c.col >= 0 && c.col < v.cols && c.row >= 0 &&
                        c.row < (v.message_below && cursor.row != tvx_message_row ? v.rows - 1 : v.rows);
    if (!inside) {
        c.visible = false;
        c.col = c.row = 0;
    }
    return c;
}

int tvx_notice_lines(int cols, int rows, std::span<tvx_notice_line, tvx_notice_max_lines> out) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "This terminal is %d x %d; the program needs at least %d x %d and waits for a "
                  "larger terminal.",
                  cols, rows, tvx_min_cols, tvx_min_rows);
    if (const int n = wrap(text, cols, rows, out)) return n;
    std::snprintf(text, sizeof text, "Too small: %d x %d. Waiting for %d x %d.", cols, rows, tvx_min_cols,
                  tvx_min_rows);
    if (const int n = wrap(text, cols, rows, out)) return n;
    std::snprintf(text, sizeof text, "%dx%d<%dx%d", cols, rows, tvx_min_cols, tvx_min_rows);
    return wrap(text, cols, rows, out);
}
