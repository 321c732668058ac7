// The record browser: columns of cells the program hands over one at a time,
// in a window of its own; a highlighted row that follows the keys and the
// mouse, a scroll bar, a search by the sorted column's first letters, and
// editing a cell in place with the field editor.
#include <algorithm>
#include <cstring>

#include "browse.h"

namespace {

constexpr int widest = tvx_screen_cols - 2;     // a framed window's text width at most
constexpr int most_rows = tvx_screen_rows - 3;  // data rows: the heading and the frame besides
constexpr uint8_t separator = 179;

// ==== the browser's state while it runs ===============================================================

struct browser {
    const TVX_BROWSE_DESC *d = nullptr;
    int16_t slot = 0;
    int width = 0;       // the window's text width
    int32_t top = 0;     // the row on the first data row
    int32_t cur = 0;     // the highlighted row
    int col = 0;         // the current cell's column
    bool editable = false;
    char search[tvx_browse_search_chars + 1] = {};
    int searched = 0;    // characters in search
    tvx_bar_drag drag;
};

uint8_t attr_of(int16_t a) { return static_cast<uint8_t>(a); }

int column_x(const browser &b, int c) {
    int x = 0;
    for (int k = 0; k < c; ++k) x += b.d->column[k].width + 1;
    return x;
}

bool column_editable(const browser &b, int c) { return b.editable && b.d->column[c].type != TVX_BROWSE_READ_ONLY; }

// The buffer the program writes a cell of column c into, in its encoding.
std::size_t cell_buffer_size(const browser &b, int c) {
    return tvx_text_buffer_size(static_cast<std::size_t>(b.d->column[c].width));
}

// Cell (row, c)'s text from the program as cells, cut to the column's width
// (out holds the width and a zero).
void cell_text(const browser &b, int32_t row, int c, char *out) {
    char text[tvx_utf8_longest * widest + 1];
    const std::size_t size = cell_buffer_size(b, c);
    text[0] = '\0';
    tvx_call_program(
        [&] { b.d->row_text(b.d->ctx, row, static_cast<int16_t>(c), text, static_cast<int16_t>(size)); });
    text[size - 1] = '\0';
    tvx_text_to_cells(text, {out, static_cast<std::size_t>(b.d->column[c].width) + 1});
}

// ==== drawing ==============================================================================================

void put(const browser &b, int x, int y, const char *cells, uint8_t attr) {
    if (*cells) tvx_write_cells(b.slot, static_cast<int16_t>(x), static_cast<int16_t>(y), cells, attr);
}

void blank(const browser &b, int x, int y, int n, uint8_t attr) {
    Tvx_fill(b.slot, static_cast<int16_t>(x), static_cast<int16_t>(y), ' ', attr, static_cast<uint16_t>(n));
}

void draw_headings(const browser &b) {
    for (int c = 0; c < b.d->columns; ++c) {
        const TVX_BROWSE_COLUMN &col = b.d->column[c];
        char text[tvx_screen_cols + 1];
        tvx_text_to_cells(col.title, {text, static_cast<std::size_t>(col.width) + 1});
        blank(b, column_x(b, c), 0, col.width, attr_of(b.d->head_attr));
        put(b, column_x(b, c), 0, text, attr_of(b.d->head_attr));
        if (c + 1 < b.d->columns)
            Tvx_fill(b.slot, static_cast<int16_t>(column_x(b, c + 1) - 1), 0, separator, attr_of(b.d->head_attr), 1);
    }
}

/*
** Window row 1 + i shows row top + i: each cell blanked to its column's width
** and its text written, the separators between; the highlighted row in
** hi_attr with its current cell in cell_attr where cells are edited. A row
** past the last shows blanks.
*/
void draw_row(const browser &b, int i) {
    const int32_t row = b.top + i;
    const int y = 1 + i;
    if (row >= b.d->row_count) {
        blank(b, 0, y, b.width, attr_of(b.d->text_attr));
        return;
    }
    const uint8_t line = row == b.cur ? attr_of(b.d->hi_attr) : attr_of(b.d->text_attr);
    for (int c = 0; c < b.d->columns; ++c) {
        const uint8_t attr = row == b.cur && c == b.col && column_editable(b, c) ? attr_of(b.d->cell_attr) : line;
        char text[tvx_screen_cols + 1];
        cell_text(b, row, c, text);
        blank(b, column_x(b, c), y, b.d->column[c].width, attr);
        put(b, column_x(b, c), y, text, attr);
        if (c + 1 < b.d->columns)
            Tvx_fill(b.slot, static_cast<int16_t>(column_x(b, c + 1) - 1), static_cast<int16_t>(y), separator, line, 1);
    }
}

bool has_bar(const browser &b) { return b.d->frame != FRAME_NONE && b.d->row_count > b.d->rows; }

tvx_bar_line bar_line(const browser &b) {
    const WINDOW_DESC &w = tvx_wm.slots[b.slot];
    return {w.col + w.width + 1, w.row + 2, b.d->rows, true};
}
tvx_bar_span bar_span(const browser &b) { return {b.top, b.d->rows, b.d->row_count}; }

void draw_rows(const browser &b) {
    for (int i = 0; i < b.d->rows; ++i) draw_row(b, i);
    if (has_bar(b)) tvx_draw_bar(bar_line(b), bar_span(b), tvx_wm.slots[b.slot].frame_attr);
}

// What was drawn last, so that only what changed is drawn again.
struct drawn {
    int32_t top, cur;
    int col;
};

void draw_changes(const browser &b, drawn &was) {
    if (b.top != was.top) {
        draw_rows(b);
    } else if (b.cur != was.cur || b.col != was.col) {
        if (was.cur != b.cur && was.cur >= b.top && was.cur < b.top + b.d->rows)
            draw_row(b, static_cast<int>(was.cur - b.top));
        draw_row(b, static_cast<int>(b.cur - b.top));
    }
    was = {b.top, b.cur, b.col};
}

// ==== moving =================================================================================================

int32_t last_top(const browser &b) { return std::max<int32_t>(0, b.d->row_count - b.d->rows); }

// The highlight to row (kept among the rows), the rows scrolled so it shows.
void go_to(browser &b, int64_t row) {
    if (b.d->row_count == 0) return;
    b.cur = static_cast<int32_t>(std::clamp<int64_t>(row, 0, b.d->row_count - 1));
    if (b.cur < b.top) b.top = b.cur;
    if (b.cur >= b.top + b.d->rows) b.top = b.cur - b.d->rows + 1;
}

// A page: the rows and the highlight move together by a window of rows;
// where the rows can go no further, the highlight goes to the first or last.
void page(browser &b, int dir) {
    const int32_t offset = b.cur - b.top, was = b.top;
    b.top = static_cast<int32_t>(std::clamp<int64_t>(int64_t{b.top} + int64_t{dir} * b.d->rows, 0, last_top(b)));
    go_to(b, b.top != was ? int64_t{b.top} + offset : (dir > 0 ? int64_t{b.d->row_count} - 1 : 0));
}

struct move_key {
    int scan;
    void (*act)(browser &b);
};
constexpr move_key move_keys[] = {
    {TVX_KEY_UP, [](browser &b) { go_to(b, int64_t{b.cur} - 1); }},
    {TVX_KEY_DOWN, [](browser &b) { go_to(b, int64_t{b.cur} + 1); }},
    {TVX_KEY_PGUP, [](browser &b) { page(b, -1); }},
    {TVX_KEY_PGDN, [](browser &b) { page(b, +1); }},
    {TVX_KEY_HOME, [](browser &b) { go_to(b, 0); }},
    {TVX_KEY_END, [](browser &b) { go_to(b, b.d->row_count - 1); }},
    {TVX_KEY_CTRL_HOME, [](browser &b) { go_to(b, 0); }},
    {TVX_KEY_CTRL_END, [](browser &b) { go_to(b, b.d->row_count - 1); }},
    {TVX_KEY_LEFT, [](browser &b) { b.col = std::max(0, b.col - 1); }},
    {TVX_KEY_RIGHT, [](browser &b) { b.col = std::min(b.d->columns - 1, b.col + 1); }},
};

// ==== the search ============================================================================================

/*
** Adds ch to the search and moves the highlight to the first row whose
** sorted column begins with it; when no row does, beeps and drops ch.
*/
void search_char(browser &b, int ch) {
    if (b.searched == tvx_browse_search_chars || b.d->row_count == 0) {
        Tvx_beep();
        return;
    }
    b.search[b.searched] = static_cast<char>(ch);
    const std::string_view prefix(b.search, static_cast<std::size_t>(b.searched + 1));
    const int c = b.d->search_column;
    const int32_t row =
        tvx_first_not_below(b.d->row_count, prefix, [&](int32_t r, char *out) { cell_text(b, r, c, out); });
    char text[tvx_screen_cols + 1] = {};
    if (row < b.d->row_count) cell_text(b, row, c, text);
    bool begins = row < b.d->row_count && std::strlen(text) >= prefix.size();
    for (std::size_t i = 0; begins && i < prefix.size(); ++i) begins = tvx_search_fold(text[i]) == tvx_search_fold(prefix[i]);
    if (!begins) {
        b.search[b.searched] = '\0';
        Tvx_beep();
        return;
    }
    ++b.searched;
    go_to(b, row);
}

void end_search(browser &b) {
    b.searched = 0;
    b.search[0] = '\0';
}

// ==== editing ==================================================================================================

/*
** Cell (cur, col) as a field of its column's type: Enter offers the value to
** the program, which takes it or refuses it (a beep, the field again); Esc
** leaves the cell as it was. The row is drawn again from the program after.
*/
void edit_cell(browser &b) {
    const TVX_BROWSE_COLUMN &col = b.d->column[b.col];
    char cells[tvx_longest_field + 1];
    cell_text(b, b.cur, b.col, cells);
    if (!tvx_prepare_value(col.type, cells, tvx_field_length(*tvx_find_type(col.type), col.width), true)) {
        Tvx_beep();  // the program's text breaks the type's form: nothing to edit from
        return;
    }
    // The value in the program's encoding, in a buffer as large as row_text's,
    // so that what accept takes row_text can give back.
    char value[tvx_utf8_longest * widest + 1];
    const auto size = static_cast<int16_t>(cell_buffer_size(b, b.col));
    tvx_cells_to_text(cells, value, sizeof value);
    const tvx_field_settings program = tvx_field_settings_now();
    tvx_use_field_settings(tvx_dialogue_field(attr_of(b.d->cell_attr)));
    for (;;) {
        const int16_t r = Tvx_input_sized(col.type, static_cast<int16_t>(column_x(b, b.col)),
                                          static_cast<int16_t>(1 + b.cur - b.top), col.width, value, value, size);
        if (r == INPUT_ESC) break;
        if (r != 0) continue;  // the moving keys stay in the field
        const int taken = tvx_call_program([&] { return b.d->accept(b.d->ctx, b.cur, static_cast<int16_t>(b.col), value); });
        if (taken) break;
        Tvx_beep();
    }
    tvx_use_field_settings(program);
    draw_row(b, static_cast<int>(b.cur - b.top));
}

// ==== the mouse ================================================================================================

void act_on_mouse(browser &b) {
    tvx_mouse_event ev;
    if (Tvx_mouse(&ev.col, &ev.row, &ev.buttons) != TVX_OK) return;
    int64_t first = 0;
    if (has_bar(b) && tvx_bar_mouse(bar_line(b), bar_span(b), ev, b.drag, &first)) {
        b.top = static_cast<int32_t>(first);
        b.cur = std::clamp(b.cur, b.top, std::min(b.top + b.d->rows, b.d->row_count) - 1);
        return;
    }
    if (!tvx_mouse_presses(ev.buttons)) return;
    if (ev.buttons & (TVX_MOUSE_WHEEL_UP | TVX_MOUSE_WHEEL_DOWN)) {
        go_to(b, int64_t{b.cur} + (ev.buttons & TVX_MOUSE_WHEEL_UP ? -1 : 1));
        return;
    }
    if (!(ev.buttons & TVX_MOUSE_LEFT)) return;
    const WINDOW_DESC &w = tvx_wm.slots[b.slot];
    const int f = tvx_frame_of(w);
    const int x = ev.col - w.col - f, y = ev.row - w.row - f - 1;
    if (x < 0 || x >= b.width || y < 0 || y >= b.d->rows || b.top + y >= b.d->row_count) return;
    b.cur = b.top + y;
    for (int c = 0; c < b.d->columns; ++c)
        if (x >= column_x(b, c) && x < column_x(b, c) + b.d->column[c].width) b.col = c;
}

// ==== the key loop =============================================================================================

constexpr int32_t chose_nothing = -1;

int32_t run_keys(browser &b) {
    drawn was{b.top, b.cur, b.col};
    const bool enter_edits = b.d->edit_key == 0;
    for (;;) {
        draw_changes(b, was);
        const tvx_key key = tvx_read_key(false);  // a wake-up calls the idle hook; a paste is dropped
        const int c = key.code;
        if (key.kind == tvx_key_kind::extended) {
            const int scan = c;
            end_search(b);
            if (scan == TVX_KEY_MOUSE) {
                act_on_mouse(b);
                continue;
            }
            if (!enter_edits && scan == b.d->edit_key) {
                if (b.d->row_count && column_editable(b, b.col))
                    edit_cell(b);
                else
                    Tvx_beep();
                continue;
            }
            const move_key *k = std::find_if(std::begin(move_keys), std::end(move_keys),
                                             [&](const move_key &m) { return m.scan == scan; });
            if (k == std::end(move_keys))
                Tvx_beep();
            else
                k->act(b);
        } else if (c == TVX_KEY_ENTER) {
            end_search(b);
            if (b.d->row_count == 0) {
                Tvx_beep();
            } else if (enter_edits && column_editable(b, b.col)) {
                edit_cell(b);
            } else {
                return b.cur;
            }
        } else if (c == TVX_KEY_ESC) {
            return chose_nothing;
        } else if (c == TVX_KEY_BACKSPACE && b.searched > 0) {
            b.search[--b.searched] = '\0';
        } else if (b.d->search_column >= 0 && tvx_is_plain_char(c)) {
            search_char(b, c);
        } else {
            Tvx_beep();
        }
    }
}

// ==== set-up =====================================================================================================

/*
** Every argument the browser takes: sizes, counts, the rows, the columns and
** their types (a type's imposed length must fit its column), the search
** column, the frame and the callbacks.
*/
bool arguments_fit(const TVX_BROWSE_DESC &d, int *width) {
    if (!d.title || !d.column || !d.row_text || d.rows < 1 || d.rows > most_rows || d.columns < 1 ||
        d.columns > TVX_BROWSE_MAX_COLUMNS || d.row_count < 0 || static_cast<uint16_t>(d.frame) > FRAME_NONE ||
        d.search_column < -1 || d.search_column >= d.columns)
        return false;
    if (d.row_count ? (d.initial < 0 || d.initial >= d.row_count) : d.initial != 0) return false;
    int w = d.columns - 1;
    for (int c = 0; c < d.columns; ++c) {
        const TVX_BROWSE_COLUMN &col = d.column[c];
        if (col.width < 1 || col.width > widest) return false;
        w += col.width;
        if (col.type == TVX_BROWSE_READ_ONLY) continue;
        const tvx_type_rule *rule = tvx_find_type(col.type);
        if (!rule || tvx_field_length(*rule, col.width) > col.width || col.width < tvx_shortest_field(*rule))
            return false;
    }
    *width = w;
    return w <= widest;
}

}  // namespace

/*
** Refuses a bad descriptor first, then a missing slot or save page; the
** window is defined as large as its text and opened, the rows drawn, the
** keys read; the cursor, hidden meanwhile, is given back as it was.
*/
int32_t Tvx_browse(const TVX_BROWSE_DESC *desc) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    int width = 0;
    if (!desc || !arguments_fit(*desc, &width)) return TVX_BAD_ARG;
    const int16_t slot = Tvx_first_free();
    if (slot < 0 || tvx_wm.open_count >= tvx_wm.max_open) return TVX_NO_ROOM;
    browser b;
    b.d = desc;
    b.slot = slot;
    b.width = width;
    b.editable = desc->accept != nullptr;
    const auto w = static_cast<int16_t>(width), h = static_cast<int16_t>(desc->rows + 1);
    if (Tvx_define(slot, w, h, desc->frame, desc->frame_attr, desc->text_attr, desc->head_attr, w, h, desc->title) !=
        TVX_OK)
        return TVX_BAD_ARG;
    go_to(b, desc->initial);
    b.top = std::min(b.cur, last_top(b));
    draw_headings(b);
    for (int i = 0; i < desc->rows; ++i) draw_row(b, i);
    const tvx_kept_cursor cursor;
    Tvx_cursor_off();
    if (Tvx_open(slot, desc->effect, desc->col, desc->row) != TVX_OK) {
        Tvx_delete(slot);
        return TVX_BAD_ARG;
    }
    if (has_bar(b)) tvx_draw_bar(bar_line(b), bar_span(b), attr_of(desc->frame_attr));
    const int32_t result = run_keys(b);
    Tvx_close(desc->effect);
    Tvx_delete(slot);
    return result == chose_nothing ? TVX_NONE : result;
}
