// The key tables: what the terminals send for each key (the sequence table),
// the lookups the decoder (keydecode.cpp) makes in it and in the PC key
// table (screen/pc_keys.h) that gives each key's PC codes, and the names of
// keys that tvxkeys shows, read from the same tables.
#include <cstdio>
#include <cstring>

#include "private.h"

namespace tvx_keymap {

namespace {

// ==== the sequence table ===================================================================

// clang-format off
constexpr seq_row seq_rows[] = {
    // cursor keys, Home and End: CSI and SS3 (application cursor mode)
    {intro::csi, 0, 'A', named::up},    {intro::csi, 0, 'B', named::down},
    {intro::csi, 0, 'C', named::right}, {intro::csi, 0, 'D', named::left},
    {intro::csi, 0, 'H', named::home},  {intro::csi, 0, 'F', named::end},
    {intro::ss3, 0, 'A', named::up},    {intro::ss3, 0, 'B', named::down},
    {intro::ss3, 0, 'C', named::right}, {intro::ss3, 0, 'D', named::left},
    {intro::ss3, 0, 'H', named::home},  {intro::ss3, 0, 'F', named::end},
    // rxvt: Shift+cursor as CSI a-d, Ctrl+cursor as SS3 a-d
    {intro::csi, 0, 'a', named::up, mod_shift},    {intro::csi, 0, 'b', named::down, mod_shift},
    {intro::csi, 0, 'c', named::right, mod_shift}, {intro::csi, 0, 'd', named::left, mod_shift},
    {intro::ss3, 0, 'a', named::up, mod_ctrl},     {intro::ss3, 0, 'b', named::down, mod_ctrl},
    {intro::ss3, 0, 'c', named::right, mod_ctrl},  {intro::ss3, 0, 'd', named::left, mod_ctrl},
    // F1-F4 and Shift+Tab
    {intro::ss3, 0, 'P', named::f1}, {intro::ss3, 0, 'Q', named::f2},
    {intro::ss3, 0, 'R', named::f3}, {intro::ss3, 0, 'S', named::f4},
    {intro::csi, 0, 'P', named::f1}, {intro::csi, 0, 'Q', named::f2},
    {intro::csi, 0, 'R', named::f3}, {intro::csi, 0, 'S', named::f4},
    {intro::csi, 0, 'Z', named::tab, mod_shift},
    // the Linux console's F1-F5
    {intro::linux_fkey, 0, 'A', named::f1}, {intro::linux_fkey, 0, 'B', named::f2},
    {intro::linux_fkey, 0, 'C', named::f3}, {intro::linux_fkey, 0, 'D', named::f4},
    {intro::linux_fkey, 0, 'E', named::f5},
    // the editing pad and the function keys: CSI number ~
    {intro::csi, 1, '~', named::home}, {intro::csi, 2, '~', named::ins},
    {intro::csi, 3, '~', named::del},  {intro::csi, 4, '~', named::end},
    {intro::csi, 5, '~', named::pgup}, {intro::csi, 6, '~', named::pgdn},
    {intro::csi, 7, '~', named::home}, {intro::csi, 8, '~', named::end},
    {intro::csi, 11, '~', named::f1},  {intro::csi, 12, '~', named::f2},
    {intro::csi, 13, '~', named::f3},  {intro::csi, 14, '~', named::f4},
    {intro::csi, 15, '~', named::f5},  {intro::csi, 17, '~', named::f6},
    {intro::csi, 18, '~', named::f7},  {intro::csi, 19, '~', named::f8},
    {intro::csi, 20, '~', named::f9},  {intro::csi, 21, '~', named::f10},
    {intro::csi, 23, '~', named::f11, 0, only::not_linux},
    {intro::csi, 24, '~', named::f12, 0, only::not_linux},
    // Shift+F1-F10 as the Linux console (and the vt220 F13-F20) send them
    {intro::csi, 23, '~', named::f1, mod_shift, only::linux_console},
    {intro::csi, 24, '~', named::f2, mod_shift, only::linux_console},
    {intro::csi, 25, '~', named::f3, mod_shift}, {intro::csi, 26, '~', named::f4, mod_shift},
    {intro::csi, 28, '~', named::f5, mod_shift}, {intro::csi, 29, '~', named::f6, mod_shift},
    {intro::csi, 31, '~', named::f7, mod_shift}, {intro::csi, 32, '~', named::f8, mod_shift},
    {intro::csi, 33, '~', named::f9, mod_shift}, {intro::csi, 34, '~', named::f10, mod_shift},
    // a bracketed paste begins and ends (the text between is read apart)
    {intro::csi, 200, '~', named::paste_start}, {intro::csi, 201, '~', named::paste_end},
};
// clang-format on

constexpr suffix_row rxvt_suffixes[] = {
    {'~', 0}, {'$', mod_shift}, {'^', mod_ctrl}, {'@', mod_ctrl | mod_shift}};

bool row_applies(const seq_row &r, tvx_term_kind kind) {
    const bool linux = kind == tvx_term_kind::linux_console;
    return r.when == only::any || (r.when == only::linux_console) == linux;
}

}  // namespace

tvx_pc_key resolve(const ident &id) {
    const auto mods = static_cast<uint8_t>((id.mods & (mod_shift | mod_alt | mod_ctrl)) |
                                           (id.mods & mod_meta ? mod_alt : 0));
    return id.is_named ? tvx_named_key_codes(id.key, mods) : tvx_char_key_codes(id.ch, mods);
}

const suffix_row *suffix_of(char final) {
    for (const auto &s : rxvt_suffixes)
        if (s.final == final) return &s;
    return nullptr;
}

const seq_row *find_seq(intro in, uint16_t number, char final, tvx_term_kind kind) {
    for (const auto &r : seq_rows)
        if (r.in == in && r.number == number && r.final == final && row_applies(r, kind)) return &r;
    return nullptr;
}

// Control codes with a key of their own; the rest of 1..31 are Ctrl+letter.
ident control_ident(uint8_t b) {
    switch (b) {
        case 0x08:
        case 0x7F: return named_key(named::backspace);
        case 0x09: return named_key(named::tab);
        case 0x0D: return named_key(named::enter);
        case 0x1B: return named_key(named::esc);
        case 0x00: return char_key(U'2', mod_ctrl);
        case 0x1C: return char_key(U'\\', mod_ctrl);
        case 0x1D: return char_key(U']', mod_ctrl);
        case 0x1E: return char_key(U'6', mod_ctrl);
        case 0x1F: return char_key(U'-', mod_ctrl);
        default: return char_key(U'a' + b - 1, mod_ctrl);
    }
}

// A key named by its character code, as the CSI u form and xterm's
// modifyOtherKeys send it.
ident codepoint_ident(uint32_t code, uint8_t mods) {
    if (code < 0x20 || code == 0x7F) {
        ident id = control_ident(static_cast<uint8_t>(code));
        id.mods |= mods;
        return id;
    }
    return char_key(code, mods);
}

}  // namespace tvx_keymap

// ==== interface ========================================================================

tvx_term_kind tvx_term_kind_of(const char *term) {
    if (!term) return tvx_term_kind::xterm;
    if (std::strncmp(term, "linux", 5) == 0) return tvx_term_kind::linux_console;
    return tvx_term_kind::xterm;
}

/*
** Names come from the same tables that decode: control codes first (so 10 is
** Ctrl+J, not Ctrl+Enter), then the PC key table modifier by modifier, then
** the characters with Alt or Ctrl.
*/
bool tvx_key_name(const tvx_pc_key &key, char (&out)[24]) {
    using namespace tvx_keymap;
    const auto control_code = [](char c) { return static_cast<uint8_t>(c & 0x1F); };
    if (key.count == 1) {
        const uint8_t c = key.codes[0];
        if (c == ' ') return std::snprintf(out, sizeof out, "Space") > 0;
        if (c >= control_code('a') && c <= control_code('z') && c != TVX_KEY_BACKSPACE && c != TVX_KEY_TAB &&
            c != TVX_KEY_ENTER)
            return std::snprintf(out, sizeof out, "Ctrl+%c", 'A' + c - 1) > 0;
    }
    static constexpr struct {
        uint8_t mods;
        char prefix[7];
    } columns[] = {{0, ""}, {mod_shift, "Shift+"}, {mod_ctrl, "Ctrl+"}, {mod_alt, "Alt+"}};
    for (const auto &column : columns)
        for (int k = 0; k <= static_cast<int>(named::paste_end); ++k) {
            const auto n = static_cast<named>(k);
            if (tvx_named_key_codes(n, column.mods) == key)
                return std::snprintf(out, sizeof out, "%s%s", column.prefix, tvx_named_key_name(n)) > 0;
        }
    for (const auto &k : tvx_alt_keys)
        if (key == ext(k.scan))
            return std::snprintf(out, sizeof out, "Alt+%c", static_cast<char>(tvx_upper(k.ch))) > 0;
    // Ctrl with a character other than a letter (those came above). A key's
    // unshifted character comes before its shifted one in ASCII wherever
    // Ctrl gives a code ('-' before '_', '6' before '^'), so the first
    // character found names the key.
    for (char32_t ch = U'!'; ch <= U'~'; ++ch)
        if (!tvx_is_upper(static_cast<char>(ch)) && !tvx_is_lower(static_cast<char>(ch)) &&
            tvx_char_key_codes(ch, mod_ctrl) == key)
            return std::snprintf(out, sizeof out, "Ctrl+%c", static_cast<char>(ch)) > 0;
    if (key == ext(TVX_KEY_MOUSE)) return std::snprintf(out, sizeof out, "Mouse") > 0;
    if (key == ext(TVX_KEY_WAKE)) return std::snprintf(out, sizeof out, "Wake") > 0;
    return false;
}
