// The PC codes of a key: a named key (the cursor pad, the function keys,
// Tab, Enter, Backspace, Esc, the paste marks) or a character, with Shift, Alt and Ctrl.
// What a key script's words become in the headless device; the same codes
// the terminal's key decoder gives for the same keys.
#pragma once

#include <cstdint>

// clang-format off
enum class tvx_named_key : uint8_t {
    up, down, left, right, home, end, pgup, pgdn, ins, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    tab, enter, backspace, esc,
    paste_start, paste_end,  // the marks around a bracketed paste
};
// clang-format on

// Modifier bits, numbered as the terminals number them (their parameter
// minus one).
inline namespace tvx {
inline constexpr uint8_t tvx_mod_shift = 1, tvx_mod_alt = 2, tvx_mod_ctrl = 4;
}  // namespace tvx

// One code, or an extended key's prefix and scan code; count 0: the PC has
// no code for the combination.
struct tvx_key_codes {
    uint8_t count = 0;
    uint8_t codes[2] = {0, 0};
    friend bool operator==(const tvx_key_codes &, const tvx_key_codes &) = default;
};

// Like the PC keyboard, Alt takes precedence over Ctrl and Ctrl over Shift.
tvx_key_codes tvx_named_key_codes(tvx_named_key key, uint8_t mods);
// The name a named key is shown with: "Up", "PgDn", "F1", "Backspace" ...
const char *tvx_named_key_name(tvx_named_key key);
// A character (Unicode) with modifiers: Alt gives its key's scan code after
// the prefix 0, Ctrl a letter's control code, Shift a capital letter; a
// character without modifiers its code page 437 code.
tvx_key_codes tvx_char_key_codes(char32_t ch, uint8_t mods);
