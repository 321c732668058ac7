// Whether a cell a terminal emulator shows is the one a shadow-screen cell
// asks for: its glyph, colours and blink, in each colour mode.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "cp437_reference.h"
#include "pty_terminal.h"

enum class colours { ansi, truecolor, none };

// PC colour numbers in ANSI order, and the VGA palette.
inline constexpr int ansi_index[8] = {0, 4, 2, 6, 1, 5, 3, 7};
inline constexpr uint32_t vga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

inline bool colour_is(const VTermColor &c, int pc_colour, colours mode) {
    if (mode == colours::truecolor)
        return VTERM_COLOR_IS_RGB(&c) && !VTERM_COLOR_IS_DEFAULT_FG(&c) && !VTERM_COLOR_IS_DEFAULT_BG(&c) &&
               ((uint32_t{c.rgb.red} << 16) | (c.rgb.green << 8) | c.rgb.blue) == vga[pc_colour];
    const int index = ansi_index[pc_colour & 7] + (pc_colour & 8);
    return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == index;
}

// What is wrong with the cell the emulator shows for a shadow cell, or "".
// Without colour, high intensity is bold and no colour is sent at all.
inline std::string cell_fault(const pty_cell &seen, unsigned short cell, colours mode) {
    const unsigned char ch = cell & 0xFF, attr = cell >> 8;
    std::ostringstream why;
    if (seen.ch != reference_glyph(ch))
        why << "glyph U+" << std::hex << static_cast<uint32_t>(seen.ch) << " for code " << std::dec << int(ch)
            << "; ";
    if (seen.blink != bool(attr & 0x80)) why << "blink " << seen.blink << "; ";
    if (mode == colours::none) {
        if (seen.bold != bool(attr & 0x08)) why << "bold " << seen.bold << "; ";
        if (!VTERM_COLOR_IS_DEFAULT_FG(&seen.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&seen.bg))
            why << "colour sent; ";
    } else {
        if (!colour_is(seen.fg, attr & 0x0F, mode)) why << "foreground; ";
        if (!colour_is(seen.bg, (attr >> 4) & 0x07, mode)) why << "background; ";
        if (seen.bold || seen.reverse) why << "bold or reverse; ";
    }
    return why.str();
}

// The first few cells of a 80 x 25 screen where the emulator differs.
template <typename CellAt>
std::string screen_faults(const pty_terminal &t, CellAt expected, colours mode, int most = 5) {
    std::ostringstream out;
    int faults = 0;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            const std::string why = cell_fault(t.cell(c, r), expected(c, r), mode);
            if (!why.empty() && faults++ < most) out << "(" << c << ", " << r << "): " << why << "\n";
        }
    return out.str();
}
