// What the files of the terminal device share with each other and with nobody
// else: the renderer's pieces, the key tables the decoder reads. Everything
// outside this folder goes through terminal.h (and the device table).
#pragma once

#include <cstring>
#include <string_view>

#include "terminal.h"

// ==== the renderer (render.cpp, render_bytes.cpp, render_shift.cpp) ==================

namespace tvx_renderer {

/*
** Each colour mode's table of attributes: the pen, and the attribute a cell
** is kept in (without colour, the one that stands for its look).
**
** A blank keeps its whole attribute, though only its background shows: the
** terminal's cells are read back as they are (the screenshot tool, the
** end-to-end tests), so what it holds must be the shadow screen's attribute.
*/
struct mode_table {
    std::array<tvx_pen, 256> pen;
    std::array<uint8_t, 256> shown;
};
const mode_table &mode_table_of(tvx_colour_mode mode);

// Kept cells never hold this: code 0 shows as a blank in every character
// set, and every blank is kept as ' '.
inline constexpr uint16_t unknown_cell = tvx_cell(0, 0);

constexpr bool is_blank(uint16_t shown_cell) { return tvx_cell_char(shown_cell) == ' '; }

// An escape sequence or run of bytes, built on the stack.
struct piece {
    char text[64];
    std::size_t len = 0;
    void add(std::string_view s) {
        std::memcpy(text + len, s.data(), s.size());
        len += s.size();
    }
    void add_number(unsigned n) {
        char buf[12];
        tvx_out o{buf, sizeof buf};
        o.put_number(n);
        add(std::string_view(buf, o.size));
    }
    void add_csi(unsigned n, char final) {  // CSI n final, n = 1 left out
        add("\x1b[");
        if (n != 1) add_number(n);
        add(std::string_view(&final, 1));
    }
    std::string_view view() const { return {text, len}; }
};

inline piece csi(unsigned n, char final) {
    piece p;
    p.add_csi(n, final);
    return p;
}

// One present's fixed parts: the picture as it looks, its place, how glyphs
// are sent, what erasing gives.
struct frame {
    const tvx_picture &pic;
    const tvx_render_setup &setup;
    const mode_table &table;
    uint16_t want[tvx_screen_cells];  // the picture's cells as they look
    bool reaches_right;  // the picture ends at the terminal's right edge: EL erases its cells alone
    bool full_width;     // the picture spans the terminal's width: a scrolling region moves its rows alone

    int index(int col, int row) const { return row * pic.cols + col; }
    uint16_t cell(int col, int row) const { return want[index(col, row)]; }
    const tvx_glyph_bytes &glyph(uint16_t cell) const { return (*setup.glyphs)[tvx_cell_char(cell)]; }
    const tvx_pen &pen(uint16_t cell) const { return table.pen[tvx_cell_attr(cell)]; }
};

inline bool pen_draws(const tvx_front &front, const frame &f, uint16_t cell) {
    return front.pen_known && front.pen == f.pen(cell);
}

// ---- the bytes (render_bytes.cpp) ----

/*
** Sets the pen: the parts that differ, or a reset and what is not default,
** whichever is shorter. From an unknown pen, the reset. Nothing when the pen
** is the one the terminal has.
*/
void set_pen(tvx_out &out, tvx_front &front, const tvx_pen &to, tvx_colour_mode mode);
// The glyph, switching the line-drawing set on or off first where needed.
void put_glyph(tvx_out &out, tvx_front &front, const frame &f, uint16_t cell);
// Moves the terminal's cursor to the picture's (col, row) the cheapest way.
void go_to(tvx_out &out, tvx_front &front, const frame &f, int col, int row);
// The cell at the cursor, in its pen; the cursor moves on.
void put_cell(tvx_out &out, tvx_front &front, const frame &f, uint16_t cell);

// ---- the cells (render.cpp) ----

// What a cell erased with pen shows, as kept; unknown_cell when no picture
// cell is like that.
uint16_t erased_with(const tvx_pen &pen, const frame &f);
// What a cell erased now shows (unknown_cell while the pen is not known).
uint16_t erased_cell(const tvx_front &front, const frame &f);
bool row_differs(const tvx_front &front, const frame &f, int row);

// ---- rows that moved (render_shift.cpp) ----

// The blank that erasing can give which most cells of rows r0..r1 want, with
// how many cells want it; unknown_cell when erasing gives none of them.
struct blank_choice {
    uint16_t cell = unknown_cell;
    int count = 0;
};
blank_choice new_lines_blank(const frame &f, int r0, int r1);
// Moves the runs of a row that the front shows a few columns away, where
// that saves bytes.
void slide_row(tvx_out &out, tvx_front &front, const frame &f, int row);
// Scrolls the bands of rows that the front shows some rows away, where that
// saves bytes.
void scroll_bands(tvx_out &out, tvx_front &front, const frame &f);

}  // namespace tvx_renderer

// ==== the key tables and the decoder (keymap.cpp, keydecode.cpp) ==========================

namespace tvx_keymap {

// clang-format off
enum class named : uint8_t {
    up, down, left, right, home, end, pgup, pgdn, ins, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    tab, enter, backspace, esc,
};
// clang-format on

// Modifier bits as the terminals number them: the parameter minus one.
inline constexpr uint8_t mod_shift = 1, mod_alt = 2, mod_ctrl = 4, mod_meta = 8;

constexpr tvx_pc_key ext(uint8_t code) { return {2, {TVX_KEY_PREFIX, code}}; }  // function, Alt

// A key before it becomes PC codes: a named key or a character, with modifiers.
struct ident {
    bool is_named;
    named key;
    char32_t ch;
    uint8_t mods;
};
constexpr ident named_key(named k, uint8_t mods = 0) { return {true, k, 0, mods}; }
constexpr ident char_key(char32_t c, uint8_t mods = 0) { return {false, named::esc, c, mods}; }

/*
** The PC codes of a key. Like the PC keyboard, Alt takes precedence over Ctrl
** and Ctrl over Shift; a combination the PC has no code for gives none.
*/
tvx_pc_key resolve(const ident &id);

enum class intro : uint8_t { csi, ss3, linux_fkey };  // ESC [, ESC O, ESC [ [
enum class only : uint8_t { any, not_linux, linux_console };

// A row of the sequence table.
struct seq_row {
    intro in;
    uint16_t number;  // the first parameter of a ~ sequence; 0 for a letter one
    char final;
    named key;
    uint8_t mods = 0;  // modifiers the sequence itself stands for
    only when = only::any;
};
// The row for a sequence, or null for one that stands for no key.
const seq_row *find_seq(intro in, uint16_t number, char final, tvx_term_kind kind);

// rxvt ends a ~ sequence with $ for Shift, ^ for Ctrl and @ for both.
struct suffix_row {
    char final;
    uint8_t mods;
};
const suffix_row *suffix_of(char final);

// Control codes with a key of their own; the rest of 1..31 are Ctrl+letter.
ident control_ident(uint8_t b);
// A key named by its character code, as the CSI u form and xterm's
// modifyOtherKeys send it.
ident codepoint_ident(uint32_t code, uint8_t mods);

}  // namespace tvx_keymap
