// Dialogues (subsystem 7, this folder): the message box (Tvx_alert) and the
// input box (Tvx_ask), each a framed window of its own centred on the screen,
// with a row of buttons; and the look both are drawn with (Tvx_dialog_setup).
//
// Calls the window manager, the field editor and the screen layer. Nothing
// but this folder calls what this header declares (the public functions are
// in tavolux.h); the toolkit's own tests reach the text and button
// arithmetic.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "input/input.h"
#include "screen/text.h"
#include "window/window.h"

// ==== the look =======================================================================

// Everything the dialogues keep across calls (its record is in the context).
inline namespace tvx {
inline constexpr tvx_dialog_state &tvx_dialogs = tvx_the_context.rooms.dialogs;
}  // namespace tvx

// ==== text ===========================================================================

inline namespace tvx {
inline constexpr int tvx_dialog_text_width = 60;  // a line of a dialogue's text at most
inline constexpr int tvx_dialog_text_lines = 18;  // lines a dialogue's text may take
}  // namespace tvx

// One line of a wrapped text: a piece of the program's text, without the
// blanks around it, and the cells it takes.
struct tvx_text_line {
    std::string_view text;
    int cells = 0;
};

/*
** Breaks text, read in the program's encoding, into lines of at most width
** cells (1 to tvx_screen_cols) at the blanks between words; a line feed ends
** a line (an empty line included), a word longer than width is cut across
** lines. Returns the number of lines, or -1 when they would be more than out
** holds.
*/
int tvx_wrap_text(std::string_view text, int width, std::span<tvx_text_line> out);

// ==== buttons ========================================================================

inline namespace tvx {
inline constexpr int tvx_most_buttons = 8;
inline constexpr int tvx_button_gap = 2;  // blanks between two buttons
}  // namespace tvx

// A row of buttons from "Si|No|Annulla": each shown as its label between two
// blanks, reached by its hot letter (the label's first capital, or its first
// character), left to right on one window row.
struct tvx_button_row {
    tvx_text_line labels[tvx_most_buttons];
    char hot[tvx_most_buttons] = {};    // the cell, upper case
    int hot_at[tvx_most_buttons] = {};  // the hot letter's cell in its label
    int count = 0;
    int current = 0;
};

// Splits spec, read in the program's encoding, at "|". False for a null or
// empty spec, an empty label, more than tvx_most_buttons labels or a label of
// a character that is not plain (tvx_is_plain_char).
bool tvx_parse_buttons(const char *spec, tvx_button_row &row);

// The cells the row takes: each label and its two blanks, the gaps between.
int tvx_buttons_width(const tvx_button_row &row);

// The index of the button whose hot letter key (a code page 437 code) is, in
// either case, or -1.
int tvx_button_of_key(const tvx_button_row &row, int key);
