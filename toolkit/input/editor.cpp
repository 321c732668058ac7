// The field editor: one typed value taken from the keyboard in a field of
// the topmost window, and the settings every field is drawn and left with.
#include <algorithm>
#include <cstring>

#include "screen/text.h"
#include "input.h"

// ==== settings =================================================================================
// Toolkit-wide, kept from one field to the next; start-up does not touch them.
inline namespace tvx {
namespace field_settings {  // a named namespace, for the reason context.h gives
inline constexpr tvx_input_settings &input = tvx_the_context.rooms.input;
}  // namespace field_settings
}  // namespace tvx
using tvx::field_settings::input;

tvx_field_settings tvx_field_settings_now() { return input; }

void tvx_use_field_settings(const tvx_field_settings &s) { input = s; }

namespace {

// ==== one field ================================================================================

struct field {
    int16_t type;
    const tvx_type_rule *rule;
    int len;           // cells of the field
    int sx, sy;        // screen place of its first cell
    tvx_value value;   // shown form
    int p;             // cursor, 0..len - 1 and never beyond value.n
    std::size_t room;  // bytes the stored value may take in the caller's buffer
    bool paste_refused = false;  // the paste under way had a character the type refused
};

bool is_in(const field &f, uint8_t groups) { return (f.rule->group & groups) != 0; }

// The positions of a template that hold its separators ("/" of a date, ":"
// of an hour) are those its empty form does not leave blank.
bool is_separator(const field &f, int i) {
    return is_in(f, TVX_GROUP_TEMPLATE) && i >= 0 && i < f.len && f.rule->empty[i] != ' ';
}

int last_position(const field &f) { return f.len - 1; }

// Draws cells [from, to) of the field: the value's characters, then the fill.
void draw_cells(const field &f, int from, int to) {
    for (int i = from; i < to; ++i) {
        const uint8_t ch = i < f.value.n ? static_cast<uint8_t>(f.value.text[i]) : input.fill;
        tvx_put_run(static_cast<uint16_t>(f.sx + i), static_cast<uint16_t>(f.sy), ch, input.edit_attr, 1);
    }
}

// Removes count characters from position at; the rest moves left.
void remove_chars(tvx_value &v, int at, int count) {
    std::memmove(v.text + at, v.text + at + count, static_cast<std::size_t>(v.n - at - count + 1));
    v.n -= count;
}

void cut_at(tvx_value &v, int at) {
    v.n = at;
    v.text[at] = '\0';
}

// ==== the editing keys ==========================================================================
// Each works on the value, the cursor and the cells it changes; the key table
// below says for which types.

void go_home(field &f) { f.p = 0; }

void go_end(field &f) { f.p = std::min(f.value.n, last_position(f)); }

// One place left; a template's cursor steps over its separators.
void go_left(field &f) {
    if (f.p == 0) return;
    --f.p;
    if (is_separator(f, f.p)) --f.p;
}

void go_right(field &f) {
    if (f.p < f.value.n && f.p < last_position(f)) ++f.p;
    if (is_separator(f, f.p)) ++f.p;
}

// To the next tab stop (every 8 columns), no further than the value goes.
void go_next_tab(field &f) { f.p = std::min({(f.p / 8 + 1) * 8, f.value.n, last_position(f)}); }

void go_previous_tab(field &f) { f.p = std::max(f.p % 8 ? f.p - f.p % 8 : f.p - 8, 0); }

// Removes the character before the cursor.
void rub_out(field &f) {
    if (f.p == 0) return;
    const int old_n = f.value.n;
    remove_chars(f.value, f.p - 1, 1);
    --f.p;
    draw_cells(f, f.p, old_n);
}

// Removes the character under the cursor.
void delete_here(field &f) {
    if (f.p >= f.value.n) return;
    const int old_n = f.value.n;
    remove_chars(f.value, f.p, 1);
    draw_cells(f, f.p, old_n);
}

// Ctrl+End: the value ends at the cursor.
void cut_to_end(field &f) {
    if (f.p == f.value.n) return;
    cut_at(f.value, f.p);
    draw_cells(f, f.p, f.len);
}

// Ctrl+Home: what lies before the cursor goes; the rest moves to the start.
void cut_to_start(field &f) {
    if (f.p == 0) return;
    remove_chars(f.value, 0, f.p);
    f.p = 0;
    draw_cells(f, 0, f.len);
}

void toggle_insert(field &) {
    input.insert = input.insert ? 0 : 1;
    Tvx_cursor_shape(static_cast<int16_t>(input.insert));
}

/*
** A press of the left button on a cell of the field puts the cursor there,
** no further than the value goes (as End), and past a template's separator
** (as Right). Elsewhere, other buttons, releases and moves do nothing.
*/
void go_to_mouse(field &f) {
    int16_t col = 0, row = 0, buttons = 0;
    if (Tvx_mouse(&col, &row, &buttons) != TVX_OK || !tvx_mouse_presses(buttons) ||
        !(buttons & TVX_MOUSE_LEFT) || row != f.sy || col < f.sx || col >= f.sx + f.len)
        return;
    f.p = std::min({col - f.sx, f.value.n, last_position(f)});
    if (is_separator(f, f.p)) ++f.p;
}

bool is_blank_at(const tvx_value &v, int i) { return v.text[i] == ' '; }

/*
** To the first character of the word that holds the cursor, or of the word
** before when the cursor is on a blank or on a word's first character; 0
** when there is none. A word is a run of characters other than the blank.
*/
void word_left(field &f) {
    int i = f.p;
    while (i > 0 && is_blank_at(f.value, i - 1)) --i;
    while (i > 0 && !is_blank_at(f.value, i - 1)) --i;
    f.p = i;
}

// To the first character of the next word; with none, to the last character.
void word_right(field &f) {
    const int n = f.value.n;
    int i = f.p;
    while (i < n && !is_blank_at(f.value, i)) ++i;
    while (i < n && is_blank_at(f.value, i)) ++i;
    f.p = i < n ? i : std::max(n - 1, 0);
}

/*
** The value with c placed at the cursor: insert mode pushes the rest right,
** dropping the last character of a full field; overwrite mode replaces the
** one under the cursor.
*/
tvx_value with_char(const field &f, char c) {
    tvx_value v = f.value;
    if (input.insert) {
        if (v.n == f.len) cut_at(v, v.n - 1);
        std::memmove(v.text + f.p + 1, v.text + f.p, static_cast<std::size_t>(v.n - f.p + 1));
        v.text[f.p] = c;
        ++v.n;
    } else {
        v.text[f.p] = c;
        if (f.p == v.n) v.text[++v.n] = '\0';  // added at the end
    }
    return v;
}

/*
** Places a taken character at the cursor, as long as the value still fits
** the caller's buffer (a character of UTF-8 may take more than one byte);
** else it beeps. In overwrite mode the cursor then jumps over a template's
** separator after it; then it moves on, unless it is on the last position.
*/
void place_char(field &f, char c) {
    const tvx_value v = with_char(f, c);
    if (tvx_stored_bytes(f.type, v) > f.room) {
        Tvx_beep();
        return;
    }
    f.value = v;
    if (input.insert) {
        draw_cells(f, f.p, v.n);
    } else {
        draw_cells(f, f.p, f.p + 1);
        if (is_separator(f, f.p + 1)) ++f.p;
    }
    if (f.p < last_position(f)) ++f.p;
}

void type_char(field &f, uint8_t code) {
    const int c = tvx_accept_char(f.type, code);
    if (c < 0)
        Tvx_beep();
    else
        place_char(f, static_cast<char>(c));
}

// ==== the key tables ============================================================================

// A key as read: a plain character code, or the scan code of an extended key
// (one of the two prefixes read first).
struct key {
    bool extended;
    uint8_t code;
};

// The exit-key sets a key ends a field in, as bits 1 << EXIT_.
constexpr uint8_t in_every_set = 1 << EXIT_ENTER | 1 << EXIT_FUNCTION | 1 << EXIT_ALL | 1 << EXIT_MOVE;
constexpr uint8_t in_move_sets = 1 << EXIT_ALL | 1 << EXIT_MOVE;
constexpr uint8_t in_function_sets = 1 << EXIT_FUNCTION | 1 << EXIT_ALL;

// Keys first..last end a field with results result, result + 1, ...
struct exit_rule {
    bool extended;
    uint8_t first, last;
    int16_t result;
    uint8_t sets;
};

// clang-format off
constexpr exit_rule exit_rules[] = {
    {false, TVX_KEY_ENTER, TVX_KEY_ENTER, 0, in_every_set},
    {false, TVX_KEY_ESC, TVX_KEY_ESC, INPUT_ESC, in_move_sets},
    {true, TVX_KEY_UP, TVX_KEY_UP, INPUT_UP, in_move_sets},
    {true, TVX_KEY_DOWN, TVX_KEY_DOWN, INPUT_DOWN, in_move_sets},
    {true, TVX_KEY_PGUP, TVX_KEY_PGUP, INPUT_PGUP, in_move_sets},
    {true, TVX_KEY_PGDN, TVX_KEY_PGDN, INPUT_PGDN, in_move_sets},
    {true, TVX_KEY_CTRL_PGUP, TVX_KEY_CTRL_PGUP, INPUT_CTRL_PGUP, in_move_sets},
    {true, TVX_KEY_CTRL_PGDN, TVX_KEY_CTRL_PGDN, INPUT_CTRL_PGDN, in_move_sets},
    {true, TVX_KEY_F1, TVX_KEY_F10, 1, in_function_sets},
    {true, TVX_KEY_SHIFT_F1, TVX_KEY_ALT_F10, 11, in_function_sets},  // the Shift, Ctrl, Alt rows
};
// clang-format on

const exit_rule *find_exit(key k) {
    for (const exit_rule &r : exit_rules)
        if (r.extended == k.extended && k.code >= r.first && k.code <= r.last) return &r;
    return nullptr;
}

constexpr uint8_t text_and_numbers = TVX_GROUP_TEXT | TVX_GROUP_NUMERIC;

struct edit_rule {
    bool extended;
    uint8_t code;
    uint8_t groups;  // the types it works in; in the others it does nothing
    void (*act)(field &);
};

// A key may have several rows, for different types; the first that fits acts.
// clang-format off
constexpr edit_rule edit_rules[] = {
    {false, TVX_KEY_BACKSPACE, text_and_numbers, rub_out},
    {false, TVX_KEY_BACKSPACE, TVX_GROUP_TEMPLATE | TVX_GROUP_CODE, go_left},
    {false, TVX_KEY_TAB, TVX_GROUP_TEXT, go_next_tab},
    {true, TVX_KEY_SHIFT_TAB, TVX_GROUP_TEXT, go_previous_tab},
    {true, TVX_KEY_HOME, TVX_GROUP_ANY, go_home},
    {true, TVX_KEY_LEFT, TVX_GROUP_ANY, go_left},
    {true, TVX_KEY_RIGHT, TVX_GROUP_ANY, go_right},
    {true, TVX_KEY_END, TVX_GROUP_ANY, go_end},
    {true, TVX_KEY_INS, text_and_numbers | TVX_GROUP_CODE, toggle_insert},
    {true, TVX_KEY_DEL, text_and_numbers, delete_here},
    {true, TVX_KEY_CTRL_LEFT, TVX_GROUP_TEXT, word_left},
    {true, TVX_KEY_CTRL_RIGHT, TVX_GROUP_TEXT, word_right},
    {true, TVX_KEY_CTRL_END, text_and_numbers, cut_to_end},
    {true, TVX_KEY_CTRL_HOME, text_and_numbers, cut_to_start},
    {true, TVX_KEY_MOUSE, TVX_GROUP_ANY, go_to_mouse},
};
// clang-format on

/*
** A key that does not end the field: an editing key acts where its type
** allows it and does nothing elsewhere; any other plain character is offered
** to the type (a refusal beeps); any other extended key does nothing.
*/
void act_on(field &f, key k) {
    bool known = false;
    for (const edit_rule &r : edit_rules) {
        if (r.extended != k.extended || r.code != k.code) continue;
        if (is_in(f, r.groups)) {
            r.act(f);
            return;
        }
        known = true;
    }
    if (!known && !k.extended) type_char(f, k.code);
}

/*
** A pasted character is typed, unless it is a control character (a line
** break, a tab), which a field of one line has no place for: it is dropped
** without a sound. Refused characters are dropped too; the paste beeps once
** at its end for all of them.
*/
void paste_char(field &f, uint8_t code) {
    if (code < ' ' || code == 127) return;
    const int c = tvx_accept_char(f.type, code);
    if (c < 0)
        f.paste_refused = true;
    else
        place_char(f, static_cast<char>(c));
}

void end_paste(field &f) {
    if (f.paste_refused) Tvx_beep();
    f.paste_refused = false;
}

/*
** Reads keys until one of the exit-key set ends the field with a value that
** passes its type's test; a failed test beeps and editing goes on with the
** cursor where it was. Where Esc leaves (a browser's cell, which it leaves
** as it was) it needs no test, or a value no key can leave would hold the
** person there. A paste is text: nothing in it ends the field.
** Returns the ending key's result.
*/
int16_t edit(field &f) {
    for (;;) {
        Tvx_cursor_pos(static_cast<int16_t>(f.sx + f.p), static_cast<int16_t>(f.sy));
        const tvx_key read = tvx_read_key(true);
        if (read.kind == tvx_key_kind::pasted) {
            paste_char(f, read.code);
            continue;
        }
        if (read.kind == tvx_key_kind::paste_end) {
            end_paste(f);
            continue;
        }
        const key k{read.kind == tvx_key_kind::extended, read.code};
        const exit_rule *exit = find_exit(k);
        if (!exit) {
            act_on(f, k);
            continue;
        }
        if (!(exit->sets & (1u << input.exit_keys))) continue;
        if (exit->result == INPUT_ESC && input.esc_leaves) return INPUT_ESC;
        if (tvx_check_value(f.type, f.value, f.len))
            return static_cast<int16_t>(exit->result + (k.code - exit->first));
        Tvx_beep();
    }
}

// ==== starting a field ==========================================================================

bool lies_in_view(const WINDOW_DESC &w, int x, int y, int len) {
    return w.view_col <= x && x + len <= w.view_col + w.width && w.view_row <= y && y < w.view_row + w.height;
}

}  // namespace

// ==== settings ==================================================================================

int16_t Tvx_input_setup(int16_t fill, int16_t edit_attr, int16_t show_attr, int16_t exit_keys) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (exit_keys < EXIT_ENTER || exit_keys > EXIT_MOVE) return TVX_BAD_ARG;
    input.fill = static_cast<uint8_t>(fill);
    input.edit_attr = static_cast<uint8_t>(edit_attr);
    input.show_attr = static_cast<uint8_t>(show_attr);
    input.exit_keys = static_cast<uint16_t>(exit_keys);
    return TVX_OK;
}

int16_t Tvx_input_mode(int16_t mode) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (mode != INPUT_EDIT && mode != INPUT_SHOW) return TVX_BAD_ARG;
    input.mode = static_cast<uint16_t>(mode);
    return TVX_OK;
}

// ==== the field =================================================================================

/*
** The final value and the blanks around it go into the window as one run of
** len cells, so that a field reaching past virtual column 80 of a wide
** virtual area is written whole, and so that a position code is reckoned by
** Tvx_write exactly as the field was placed.
*/
void tvx_show_value(int16_t type, int16_t x, int16_t y, int len, const tvx_value &v) {
    const tvx_type_rule *rule = tvx_find_type(type);
    if (!rule || len < 1 || len > tvx_longest_field) return;
    const int n = std::min(v.n, len);
    const int at = rule->right ? len - n : 0;
    char run[tvx_longest_field + 1];
    std::memset(run, ' ', static_cast<std::size_t>(len));
    std::memcpy(run + at, v.text, static_cast<std::size_t>(n));
    run[len] = '\0';
    tvx_write_cells(tvx_wm.top, x, y, run, input.show_attr);
}

const char *tvx_initial_cells(const char *initial, int len, bool editing, std::size_t room,
                              char (&cells)[tvx_longest_field + 1]) {
    if (!initial) return nullptr;
    std::size_t n = tvx_text_to_cells(initial, {cells, static_cast<std::size_t>(len) + 1});
    while (editing && n > 0 && tvx_cells_text_bytes({cells, n}) > room) cells[--n] = '\0';
    return cells;
}

namespace {

/*
** Refuses before anything is drawn, in this order: no open window; a type
** that is none; a length below 1 (after the imposed ones); a place that is
** no column, row or position code, or a field not wholly in the window's
** view; a fixed-point field too short for its decimals; a null result while
** editing; a result buffer (size bytes; none given: len + 1) below len + 1;
** an initial value that breaks its type's form (or is null).
*/
int16_t input_field(int16_t type, int16_t x, int16_t y, int16_t len, const char *initial, char *result,
                    std::optional<int16_t> size) {
    if (tvx_wm.open_count == 0) return TVX_NONE;
    const tvx_type_rule *rule = tvx_find_type(type);
    if (!rule) return TVX_BAD_ARG;
    const int n = tvx_field_length(*rule, len);
    if (n < 1) return TVX_BAD_ARG;

    const WINDOW_DESC &w = tvx_wm.slots[tvx_wm.top];
    int vx = 0, vy = 0;
    if (tvx_resolve_text_place(w, x, true, static_cast<uint32_t>(n), &vx) != TVX_OK ||
        tvx_resolve_text_place(w, y, false, static_cast<uint32_t>(n), &vy) != TVX_OK ||
        !lies_in_view(w, vx, vy, n))
        return TVX_BAD_ARG;
    if (n < tvx_shortest_field(*rule)) return TVX_BAD_ARG;
    const bool editing = input.mode == INPUT_EDIT;
    if (editing && !result) return TVX_BAD_ARG;
    const int buffer = size.value_or(static_cast<int16_t>(n + 1));
    if (buffer < n + 1) return TVX_BAD_ARG;
    const auto room = static_cast<std::size_t>(buffer - 1);
    char cells[tvx_longest_field + 1];
    const auto prepared =
        tvx_prepare_value(type, tvx_initial_cells(initial, n, editing, room, cells), n, editing);
    if (!prepared) return TVX_BAD_ARG;

    if (!editing) {
        tvx_show_value(type, x, y, n, prepared->value);
        return TVX_OK;
    }

    // The place where the window shows virtual cell (vx, vy).
    const int f = tvx_frame_of(w);
    field fd{type,
             rule,
             n,
             w.col + f + vx - w.view_col,
             w.row + f + vy - w.view_row,
             prepared->value,
             prepared->cursor,
             room};
    draw_cells(fd, 0, n);
    input.insert = 0;
    Tvx_cursor_on();
    Tvx_cursor_shape(0);

    const int16_t left_with = edit(fd);
    tvx_finish_value(type, fd.value, n);
    char stored[tvx_longest_field + 1];
    tvx_store_value(type, fd.value, n, stored);
    tvx_cells_to_text(stored, result, static_cast<std::size_t>(buffer));
    tvx_show_value(type, x, y, n, fd.value);
    Tvx_cursor_shape(0);
    Tvx_cursor_off();
    return left_with;
}

}  // namespace

int16_t Tvx_input(int16_t type, int16_t x, int16_t y, int16_t len, const char *initial,
                  char *result) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    return input_field(type, x, y, len, initial, result, std::nullopt);
}

int16_t Tvx_input_sized(int16_t type, int16_t x, int16_t y, int16_t len, const char *initial, char *result,
                        int16_t size) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    return input_field(type, x, y, len, initial, result, size);
}
