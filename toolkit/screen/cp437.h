// Code page 437 and Unicode, and the PC palette: what every device that shows
// cells as text needs (the terminal device's renderer and key decoder, the
// headless device's snapshots and pictures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The Unicode character that shows a CP437 code. 0 and 255 show as a blank.
char32_t tvx_cp437_glyph(uint8_t code);
// The CP437 code 128..254 of a Unicode character, or -1 when it has none there.
int tvx_cp437_from_unicode(char32_t ch);
// The code 1..255 that holds a character of a text: ASCII as itself (control
// characters included), the PC's graphic characters of codes 1..31 and 127
// (☺, ⌂), the upper half, and the no-break space as 255; -1 for none.
int tvx_cp437_from_text(char32_t ch);
// Appends the UTF-8 of ch to out (which has room for 4) and returns the length.
std::size_t tvx_utf8_encode(char32_t ch, char *out);
// Takes the first UTF-8 character off the front of text; nullopt (text
// unchanged) when the bytes there are not one: a stray continuation byte, a
// cut sequence, an overlong form, a surrogate or a value past U+10FFFF.
std::optional<char32_t> tvx_utf8_take(std::string_view &text);

// ---- the PC palette ------------------------------------------------------------
// PC colour numbers (1 blue, 4 red) to ANSI ones (1 red, 4 blue).
inline namespace tvx {
inline constexpr uint8_t tvx_ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The sixteen colours of the VGA text screen, as 0xRRGGBB.
inline constexpr uint32_t tvx_vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
}  // namespace tvx
