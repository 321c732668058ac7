// Driving the demonstration programs in the pseudo-terminal as a person
// does: look at the screen, and press a key only once the program waits
// for one. The tour drops keys typed ahead of a wait, so a key sent while a
// window is still opening would be lost.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "cell_check.h"
#include "pty_terminal.h"

// The cell shows the colours and blink of a PC attribute (16 colours, as
// the harness starts the programs).
inline bool in_attr(const pty_cell &c, int attr) {
    return colour_is(c.fg, attr & 0x0F, colours::ansi) &&
           colour_is(c.bg, (attr >> 4) & 0x07, colours::ansi) && c.blink == bool(attr & 0x80);
}

// The ASCII text of n cells from (col, row); other characters as '?'.
inline std::string text_at(const pty_terminal &t, int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        const char32_t ch = t.cell(col + i, row).ch;
        s += ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return s;
}

// The text stands at (col, row), every cell of it in attribute attr.
inline bool shows(const pty_terminal &t, int col, int row, const std::string &text, int attr) {
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const auto cell = static_cast<unsigned short>(static_cast<unsigned char>(text[i]) | attr << 8);
        if (!cell_fault(t.cell(col + i, row), cell, colours::ansi).empty()) return false;
    }
    return true;
}

inline bool glyph_at(const pty_terminal &t, int col, int row, char32_t ch) {
    return t.cell(col, row).ch == ch;
}

// Every glyph and colour of the screen, for comparing two moments.
inline std::string picture(const pty_terminal &t) {
    std::string s;
    for (int row = 0; row < t.rows(); ++row)
        for (int col = 0; col < t.cols(); ++col) {
            const pty_cell c = t.cell(col, row);
            s += pty_utf8(c.ch);
            for (const VTermColor &colour : {c.fg, c.bg}) {
                s += static_cast<char>(colour.type);
                if (VTERM_COLOR_IS_INDEXED(&colour)) {
                    s += static_cast<char>(colour.indexed.idx);
                } else {
                    s += {static_cast<char>(colour.rgb.red), static_cast<char>(colour.rgb.green),
                          static_cast<char>(colour.rgb.blue)};
                }
            }
            s += static_cast<char>(c.blink | c.bold << 1 | c.reverse << 2);
        }
    return s;
}

class DemoDriver : public ::testing::Test {
protected:
    pty_terminal term;

    // Waits until the screen shows what cond asks and the program waits for
    // a key; fails the test after timeout_ms.
    bool settle(const std::function<bool()> &cond, const char *what, int timeout_ms = 10000) {
        const bool ok =
            term.wait_until([&] { return cond() && pty_waiting_for_key(term.pid()); }, timeout_ms);
        EXPECT_TRUE(ok) << "the screen never showed " << what << " with the program waiting";
        return ok;
    }
    void press(VTermKey key, VTermModifier mod = VTERM_MOD_NONE) { term.send_key(key, mod); }
    void press_char(char ch, VTermModifier mod = VTERM_MOD_NONE) {
        term.send_char(static_cast<unsigned char>(ch), mod);
    }
    void press_function(int n) { press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(n))); }
    // Typing into a field: the field editor keeps keys typed ahead.
    void type(const std::string &text) {
        for (char ch : text) press_char(ch);
    }
};
