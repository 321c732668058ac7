// Texts between the program and the screen's cells. The screen holds one
// code page 437 code a cell; a program hands the toolkit zero-ended texts in
// the encoding the TEXT option names: code page 437 bytes, one a cell (the
// start), or UTF-8, one cell a character. Every entry point that takes a text
// reads it through this header, and every result that hands a text back
// writes it through it, so the rest of the toolkit works cell by cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "screen.h"

inline namespace tvx {
// The cell of a character the screen cannot show, and of each byte of
// malformed UTF-8.
inline constexpr uint8_t tvx_stand_in = '?';
}  // namespace tvx

// ---- UTF-8 to cells ---------------------------------------------------------------

// One cell read off the front of UTF-8 text: the code, and the bytes it took
// (the character with the combining marks after it). has_cell false: what is
// left (bytes of it) is nothing but marks that have no cell.
struct tvx_utf8_cell {
    bool has_cell;
    uint8_t code;
    std::size_t bytes;
};

/*
** The first cell of non-empty UTF-8 text. A character code page 437 has is
** its code; a letter it lacks its base letter (À gives A, ł gives l); any
** other character, a wide one included, tvx_stand_in. A combining mark after
** a plain letter makes the composed letter where code page 437 has it (e and
** U+0301 give é) and is dropped otherwise; zero-width characters are dropped.
** A byte that begins no well-formed character (a stray continuation, a cut
** sequence, an overlong form, a surrogate, a value past U+10FFFF) is a
** stand-in of its own. Reads no byte past the end of text.
*/
tvx_utf8_cell tvx_take_utf8_cell(std::string_view text);

// ---- texts the program gives ---------------------------------------------------------

// A text the program gave, read one cell at a time.
struct tvx_text {
    std::string_view rest;
    bool utf8;
};

// The program's text in the encoding the TEXT option names; null reads as empty.
tvx_text tvx_program_text(const char *text);
// A piece of the program's text (cut where one cell ends and the next begins).
tvx_text tvx_program_text(std::string_view piece);

// The next cell of t into *code; false at its end.
bool tvx_next_cell(tvx_text &t, uint8_t *code);

// The cells what is left of t takes.
std::size_t tvx_cells_left(tvx_text t, std::size_t limit = SIZE_MAX);

// The cells the program's text takes on the screen, counted up to limit.
std::size_t tvx_text_cells(const char *text, std::size_t limit = SIZE_MAX);

// The first out.size() - 1 cells of t into out, ended by a zero; the cells
// written. out must hold one byte at least.
std::size_t tvx_take_cells(tvx_text t, std::span<char> out);

// tvx_take_cells of the program's zero-ended text.
std::size_t tvx_text_to_cells(const char *text, std::span<char> out);

// A plain character where code page 437 text takes 32..126 only (a button's
// label, a character typed to search): with UTF-8 texts, whose characters
// reach the glyphs above 127, also 128..254 (255 shows as a blank).
bool tvx_is_plain_char(int code);

inline namespace tvx {
inline constexpr std::size_t tvx_utf8_longest = 4;  // the bytes of the longest UTF-8 character
}  // namespace tvx

// The bytes a buffer takes for a text of the program of cells characters and
// its zero: one a character in code page 437, tvx_utf8_longest in UTF-8.
std::size_t tvx_text_buffer_size(std::size_t cells);

// ---- the letters of code page 437 ---------------------------------------------------

// A letter: A..Z, a..z and the Latin letters above 127, accented ones, ß and
// æ among them. The Greek letters and ƒ, which the set holds as signs of
// mathematics and money, are none.
bool tvx_cell_is_letter(uint8_t code);

// A capital: A..Z and the capitals above 127 (Ç, Ä, É, Ñ ...).
bool tvx_cell_is_upper(uint8_t code);

// The upper-case form of a letter where code page 437 has one (ä gives Ä, é
// É); a letter without one (è) and any other code come back unchanged.
uint8_t tvx_cell_upper(uint8_t code);

// ---- texts handed back ---------------------------------------------------------------

// The UTF-8 of the character in a cell: its glyph (code 255 the no-break
// space), 1 to 3 bytes into out.
std::size_t tvx_cell_utf8(uint8_t code, char out[4]);

// The bytes cells take in the program's encoding.
std::size_t tvx_cells_text_bytes(std::string_view cells);

// Cells in the program's encoding into out, which holds size bytes (at least
// 1): as many whole characters as fit before the closing zero. The bytes
// written, the zero not counted.
std::size_t tvx_cells_to_text(std::string_view cells, char *out, std::size_t size);
