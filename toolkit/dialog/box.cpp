// The message box and the input box: a framed window of their own, centred on
// the screen, sized to their text, with a row of buttons; opened and closed
// with the dialogues' effect. Both borrow a free window slot for the length
// of the call and leave the screen, the cursor and the window stack as they
// found them.
#include <algorithm>
#include <cstring>

#include "dialog.h"

namespace {

constexpr int margin = 1;                            // blank columns either side of the text
constexpr int widest_inner = tvx_screen_cols - 2;    // a framed window's text width at most

// A row of buttons must lie inside the box, between its margins: a wider one
// would be drawn off the window and could not be seen.
bool buttons_fit(const tvx_button_row &row) { return tvx_buttons_width(row) <= widest_inner - 2 * margin; }

constexpr int title_room = 4;                        // delimiters and blanks around a title
constexpr std::size_t longest_title = sizeof(WINDOW_DESC{}.title) - 1;  // cells a window's title keeps

// ==== the box ======================================================================================

// One dialogue's window: its slot, text size, and where its rows lie.
struct box {
    int16_t slot = 0;
    int width = 0, height = 0;
    int button_row = 0, button_col = 0;  // virtual place of the first button's first cell
    tvx_button_row buttons;
    int lines = 0;
    tvx_text_line text[tvx_dialog_text_lines];
};

const tvx_dialog_look &look() { return tvx_dialogs.look; }

// Writes cells in attr at virtual (col, row) of the box.
void write_cells(const box &b, int col, int row, std::string_view cells, uint8_t attr) {
    if (!cells.empty()) tvx_write_cells(b.slot, static_cast<int16_t>(col), static_cast<int16_t>(row), cells, attr);
}

// The cells of a piece of the program's text, as many as a box row shows.
struct piece_cells {
    char cells[tvx_screen_cols + 1];
    std::size_t n;
    explicit piece_cells(std::string_view piece) : n(tvx_take_cells(tvx_program_text(piece), cells)) {}
    std::string_view view() const { return {cells, n}; }
};

// Button i's first cell, counted from the box's first button cell.
int button_offset(const tvx_button_row &row, int i) {
    int x = 0;
    for (int k = 0; k < i; ++k) x += row.labels[k].cells + 2 + tvx_button_gap;
    return x;
}

/*
** Button i: a blank, its label, a blank, in the button attribute (the
** highlighted one in hi_attr); its hot letter in hot_attr's colour on the
** button's ground.
*/
void draw_button(const box &b, int i) {
    const piece_cells cells(b.buttons.labels[i].text);
    const std::string_view label = cells.view();
    const uint8_t attr = i == b.buttons.current ? look().hi_attr : look().button_attr;
    const auto hot = static_cast<uint8_t>((attr & 0xF0) | (look().hot_attr & 0x0F));
    const int x = b.button_col + button_offset(b.buttons, i);
    // The row fits the box (buttons_fit), so every label is whole in cells.
    const auto h = static_cast<std::size_t>(b.buttons.hot_at[i]);
    Tvx_fill(b.slot, static_cast<int16_t>(x), static_cast<int16_t>(b.button_row), ' ', attr,
             static_cast<uint16_t>(b.buttons.labels[i].cells + 2));
    write_cells(b, x + 1, b.button_row, label.substr(0, h), attr);
    write_cells(b, x + 1 + static_cast<int>(h), b.button_row, label.substr(h, 1), hot);
    write_cells(b, x + 2 + static_cast<int>(h), b.button_row, label.substr(h + 1), attr);
}

void draw_buttons(const box &b) {
    for (int i = 0; i < b.buttons.count; ++i) draw_button(b, i);
}

/*
** The box's size from what it shows: the widest of its text lines, its
** buttons, an extra row's width (an input box's field) and its title, with a
** margin each side; rows: a blank, the text, the extra rows, a blank, the
** buttons. The buttons are centred.
*/
void lay_out(box &b, const char *title, int extra_width, int extra_rows) {
    int widest = std::max(tvx_buttons_width(b.buttons), extra_width);
    for (int i = 0; i < b.lines; ++i) widest = std::max(widest, b.text[i].cells);
    const int titled = static_cast<int>(tvx_text_cells(title, longest_title)) + title_room;
    b.width = std::min(widest_inner, std::max(widest + 2 * margin, titled));
    b.height = 1 + b.lines + extra_rows + 2;
    b.button_row = b.height - 1;
    b.button_col = (b.width - tvx_buttons_width(b.buttons)) / 2;
}

// Wraps text into the box's lines; an empty text has none. False when it
// needs more lines than a box shows.
bool take_text(box &b, const char *text) {
    b.lines = *text ? tvx_wrap_text(text, tvx_dialog_text_width, b.text) : 0;
    return b.lines >= 0;
}

/*
** Takes a free slot and a free save page (TVX_NONE when there is none),
** defines the box with its text and buttons in the dialogues' look and opens
** it centred with their effect; TVX_BAD_ARG when the window is refused (a
** text buffer too small for it), with the slot released again.
*/
int16_t open_box(box &b, const char *title) {
    const int16_t slot = Tvx_first_free();
    if (slot < 0 || tvx_wm.open_count >= tvx_wm.max_open) return TVX_NONE;
    b.slot = slot;
    const auto w = static_cast<int16_t>(b.width), h = static_cast<int16_t>(b.height);
    if (Tvx_define(slot, w, h, look().frame, look().frame_attr, look().text_attr, look().text_attr, w, h,
                   title) != TVX_OK)
        return TVX_BAD_ARG;
    for (int i = 0; i < b.lines; ++i) {
        const piece_cells line(b.text[i].text);
        write_cells(b, margin, 1 + i, line.view(), look().text_attr);
    }
    draw_buttons(b);
    if (Tvx_open(slot, look().effect, POS_CENTER, POS_CENTER) != TVX_OK) {
        Tvx_delete(slot);
        return TVX_BAD_ARG;
    }
    return TVX_OK;
}

void close_box(const box &b) {
    Tvx_close(look().effect);
    Tvx_delete(b.slot);
}

// ==== the buttons' keys ==============================================================================

// What the rows of a box answer besides a button's index: Esc, back to the
// field (Up from the buttons), on to the buttons (Down from the field).
enum : int { answer_esc = -1, to_field = -2, to_buttons = -3 };

// The button under a press of the left button, or -1.
int button_at_mouse(const box &b) {
    int16_t col = 0, row = 0, buttons = 0;
    if (Tvx_mouse(&col, &row, &buttons) != TVX_OK || !tvx_mouse_presses(buttons) ||
        !(buttons & TVX_MOUSE_LEFT))
        return -1;
    const WINDOW_DESC &w = tvx_wm.slots[b.slot];
    const int f = tvx_frame_of(w);
    if (row != w.row + f + b.button_row) return -1;
    const int x = col - (w.col + f + b.button_col);
    for (int i = 0; i < b.buttons.count; ++i) {
        const int from = button_offset(b.buttons, i);
        if (x >= from && x < from + b.buttons.labels[i].cells + 2) return i;
    }
    return -1;
}

void highlight(box &b, int i) {
    const int before = b.buttons.current;
    b.buttons.current = (i + b.buttons.count) % b.buttons.count;
    draw_button(b, before);
    draw_button(b, b.buttons.current);
}

/*
** Reads keys until a button is chosen: Left / Right and Shift+Tab / Tab move
** the highlight round the row, Enter chooses the highlighted button, a hot
** letter or a click chooses its button, Esc answers answer_esc and, with
** up_leaves, Up answers to_field. Other keys beep.
*/
int run_buttons(box &b, bool up_leaves) {
    for (;;) {
        const tvx_key key = tvx_read_key(false);  // a wake-up calls the idle hook; a paste is dropped
        const int c = key.code;
        if (key.kind == tvx_key_kind::extended) {
            const int scan = c;
            if (scan == TVX_KEY_MOUSE) {
                const int i = button_at_mouse(b);
                if (i >= 0) return i;
            } else if (scan == TVX_KEY_LEFT || scan == TVX_KEY_SHIFT_TAB) {
                highlight(b, b.buttons.current - 1);
            } else if (scan == TVX_KEY_RIGHT) {
                highlight(b, b.buttons.current + 1);
            } else if (scan == TVX_KEY_UP && up_leaves) {
                return to_field;
            } else {
                Tvx_beep();
            }
        } else if (c == TVX_KEY_TAB) {
            highlight(b, b.buttons.current + 1);
        } else if (c == TVX_KEY_ENTER) {
            return b.buttons.current;
        } else if (c == TVX_KEY_ESC) {
            return answer_esc;
        } else if (const int i = tvx_button_of_key(b.buttons, c); i >= 0) {
            return i;
        } else {
            Tvx_beep();
        }
    }
}

// ==== the input box's field =========================================================================

constexpr int field_ok = 0, field_cancel = 1;  // the input box's buttons

struct field_place {
    int16_t type;
    int len;
    int row;       // virtual row
    int16_t size;  // the value's buffer, as Tvx_input_sized takes it
};

/*
** Runs the field with the dialogues' look, the program's field settings put
** back after: Enter answers the OK button, Esc the cancel button, Down and
** PgDn go to the buttons (to_buttons); Up and the other exit keys stay in
** the field. value holds the stored form in and out, in the program's
** encoding.
*/
int run_field(const field_place &fp, char *value) {
    const tvx_field_settings program = tvx_field_settings_now();
    tvx_use_field_settings(tvx_dialogue_field(look().field_attr));
    int answer;
    for (;;) {
        const int16_t r = Tvx_input_sized(fp.type, margin, static_cast<int16_t>(fp.row),
                                          static_cast<int16_t>(fp.len), value, value, fp.size);
        if (r == 0) answer = field_ok;
        else if (r == INPUT_ESC) answer = field_cancel;
        else if (r == INPUT_DOWN || r == INPUT_PGDN) answer = to_buttons;
        else continue;
        break;
    }
    tvx_use_field_settings(program);
    return answer;
}

}  // namespace

int16_t Tvx_dialog_setup(int16_t frame, int16_t frame_attr, int16_t text_attr, int16_t button_attr,
                         int16_t hi_attr, int16_t hot_attr, int16_t field_attr, int16_t effect) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (static_cast<uint16_t>(frame) > FRAME_NONE || !tvx_effect(effect)) return TVX_BAD_ARG;
    tvx_dialogs.look = {static_cast<uint8_t>(frame),      static_cast<uint8_t>(frame_attr),
                        static_cast<uint8_t>(text_attr),  static_cast<uint8_t>(button_attr),
                        static_cast<uint8_t>(hi_attr),    static_cast<uint8_t>(hot_attr),
                        static_cast<uint8_t>(field_attr), effect};
    return TVX_OK;
}

/*
** Refuses every bad argument first (TVX_BAD_ARG), then a missing slot or save
** page (TVX_NONE); nothing is drawn before both have passed.
*/
int16_t Tvx_alert(const char *title, const char *text, const char *buttons, int16_t initial) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    box b;
    if (!title || !text || !tvx_parse_buttons(buttons, b.buttons) || !buttons_fit(b.buttons) ||
        static_cast<uint16_t>(initial) >= b.buttons.count || !take_text(b, text))
        return TVX_BAD_ARG;
    b.buttons.current = initial;
    lay_out(b, title, 0, 0);
    const tvx_kept_cursor cursor;
    Tvx_cursor_off();
    const int16_t opened = open_box(b, title);
    if (opened != TVX_OK) return opened;
    const int answer = run_buttons(b, false);
    close_box(b);
    return static_cast<int16_t>(answer == answer_esc ? b.buttons.count - 1 : answer);
}

// As Tvx_alert, the field's arguments tested as Tvx_input tests them.
int16_t Tvx_ask(const char *title, const char *prompt, int16_t type, int16_t len, const char *init, char *result,
                int16_t size) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    box b;
    const tvx_type_rule *rule = tvx_find_type(type);
    if (!title || !prompt || !init || !result || !rule || !take_text(b, prompt)) return TVX_BAD_ARG;
    const int n = tvx_field_length(*rule, len);
    if (n < tvx_shortest_field(*rule) || n > widest_inner - 2 * margin || size < n + 1) return TVX_BAD_ARG;
    // The value in the program's encoding, never past the program's buffer.
    char value[tvx_utf8_longest * tvx_longest_field + 1];
    const auto value_size = static_cast<int16_t>(std::min<std::size_t>(static_cast<uint16_t>(size), sizeof value));
    char cells[tvx_longest_field + 1];
    const char *start = tvx_initial_cells(init, n, true, static_cast<std::size_t>(value_size - 1), cells);
    if (!tvx_prepare_value(type, start, n, true)) return TVX_BAD_ARG;
    tvx_cells_to_text(start, value, sizeof value);
    tvx_parse_buttons("OK|Annulla", b.buttons);
    lay_out(b, title, n, 1);
    const field_place fp{type, n, 1 + b.lines, value_size};

    const tvx_kept_cursor cursor;
    Tvx_cursor_off();
    const int16_t opened = open_box(b, title);
    if (opened != TVX_OK) return opened;
    Tvx_fill(b.slot, margin, static_cast<int16_t>(fp.row), ' ', look().field_attr, static_cast<uint16_t>(n));
    int answer = to_field;
    while (answer == to_field) {
        answer = run_field(fp, value);
        if (answer == to_buttons) answer = run_buttons(b, true);
    }
    close_box(b);
    if (answer != field_ok) return INPUT_ESC;  // the cancel button, or Esc
    std::memcpy(result, value, std::strlen(value) + 1);
    return TVX_OK;
}
