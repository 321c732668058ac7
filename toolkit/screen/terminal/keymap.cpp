// The key tables: what the terminals send for each key (the sequence table)
// and which PC codes each key gives with each modifier (the PC key table),
// the lookups the decoder (keydecode.cpp) makes in them, and the names of
// keys that tvxkeys shows, read from the same tables.
#include <cstdio>
#include <cstring>

#include "private.h"

namespace tvx_keymap {

namespace {

// ==== the PC side ====================================================================

constexpr tvx_pc_key grey(uint8_t code) { return {2, {TVX_KEY_PREFIX_GREY, code}}; }  // cursor pad
constexpr tvx_pc_key one(uint8_t code) { return {1, {code, 0}}; }
constexpr tvx_pc_key no_key{};

// A key's name, held in its row so that the table holds no pointers.
struct key_label {
    char text[10] = {};
    consteval key_label(const char *s) {
        for (int i = 0; s[i] != '\0'; ++i) text[i] = s[i];
    }
};

struct pc_row {
    named key;
    key_label name;
    tvx_pc_key plain, shift, ctrl, alt;
};

// A function key's codes: alone and with Shift, Ctrl and Alt, all after
// the prefix 0.
constexpr pc_row fkey(named key, key_label name, uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    return {key, name, ext(plain), ext(shift), ext(ctrl), ext(alt)};
}

// A cursor-pad key's codes: Shift gives the key itself, Alt comes after the
// prefix 0.
constexpr pc_row pad(named key, key_label name, uint8_t plain, uint8_t ctrl, uint8_t alt) {
    return {key, name, grey(plain), grey(plain), grey(ctrl), ext(alt)};
}

// clang-format off
constexpr pc_row pc_rows[] = {
    pad(named::up, "Up", TVX_KEY_UP, TVX_KEY_CTRL_UP, TVX_KEY_ALT_UP),
    pad(named::down, "Down", TVX_KEY_DOWN, TVX_KEY_CTRL_DOWN, TVX_KEY_ALT_DOWN),
    pad(named::left, "Left", TVX_KEY_LEFT, TVX_KEY_CTRL_LEFT, TVX_KEY_ALT_LEFT),
    pad(named::right, "Right", TVX_KEY_RIGHT, TVX_KEY_CTRL_RIGHT, TVX_KEY_ALT_RIGHT),
    pad(named::home, "Home", TVX_KEY_HOME, TVX_KEY_CTRL_HOME, TVX_KEY_ALT_HOME),
    pad(named::end, "End", TVX_KEY_END, TVX_KEY_CTRL_END, TVX_KEY_ALT_END),
    pad(named::pgup, "PgUp", TVX_KEY_PGUP, TVX_KEY_CTRL_PGUP, TVX_KEY_ALT_PGUP),
    pad(named::pgdn, "PgDn", TVX_KEY_PGDN, TVX_KEY_CTRL_PGDN, TVX_KEY_ALT_PGDN),
    pad(named::ins, "Ins", TVX_KEY_INS, TVX_KEY_CTRL_INS, TVX_KEY_ALT_INS),
    pad(named::del, "Del", TVX_KEY_DEL, TVX_KEY_CTRL_DEL, TVX_KEY_ALT_DEL),
    fkey(named::f1, "F1", TVX_KEY_F1, TVX_KEY_SHIFT_F1, TVX_KEY_CTRL_F1, TVX_KEY_ALT_F1),
    fkey(named::f2, "F2", TVX_KEY_F2, TVX_KEY_SHIFT_F2, TVX_KEY_CTRL_F2, TVX_KEY_ALT_F2),
    fkey(named::f3, "F3", TVX_KEY_F3, TVX_KEY_SHIFT_F3, TVX_KEY_CTRL_F3, TVX_KEY_ALT_F3),
    fkey(named::f4, "F4", TVX_KEY_F4, TVX_KEY_SHIFT_F4, TVX_KEY_CTRL_F4, TVX_KEY_ALT_F4),
    fkey(named::f5, "F5", TVX_KEY_F5, TVX_KEY_SHIFT_F5, TVX_KEY_CTRL_F5, TVX_KEY_ALT_F5),
    fkey(named::f6, "F6", TVX_KEY_F6, TVX_KEY_SHIFT_F6, TVX_KEY_CTRL_F6, TVX_KEY_ALT_F6),
    fkey(named::f7, "F7", TVX_KEY_F7, TVX_KEY_SHIFT_F7, TVX_KEY_CTRL_F7, TVX_KEY_ALT_F7),
    fkey(named::f8, "F8", TVX_KEY_F8, TVX_KEY_SHIFT_F8, TVX_KEY_CTRL_F8, TVX_KEY_ALT_F8),
    fkey(named::f9, "F9", TVX_KEY_F9, TVX_KEY_SHIFT_F9, TVX_KEY_CTRL_F9, TVX_KEY_ALT_F9),
    fkey(named::f10, "F10", TVX_KEY_F10, TVX_KEY_SHIFT_F10, TVX_KEY_CTRL_F10, TVX_KEY_ALT_F10),
    fkey(named::f11, "F11", TVX_KEY_F11, TVX_KEY_SHIFT_F11, TVX_KEY_CTRL_F11, TVX_KEY_ALT_F11),
    fkey(named::f12, "F12", TVX_KEY_F12, TVX_KEY_SHIFT_F12, TVX_KEY_CTRL_F12, TVX_KEY_ALT_F12),
    {named::tab, "Tab", one(TVX_KEY_TAB), ext(TVX_KEY_SHIFT_TAB), ext(TVX_KEY_CTRL_TAB),
     ext(TVX_KEY_ALT_TAB)},
    {named::enter, "Enter", one(TVX_KEY_ENTER), one(TVX_KEY_ENTER), one(TVX_KEY_CTRL_ENTER),
     ext(TVX_KEY_ALT_ENTER)},
    {named::backspace, "Backspace", one(TVX_KEY_BACKSPACE), one(TVX_KEY_BACKSPACE),
     one(TVX_KEY_CTRL_BACKSPACE), ext(TVX_KEY_ALT_BACKSPACE)},
    {named::esc, "Esc", one(TVX_KEY_ESC), one(TVX_KEY_ESC), one(TVX_KEY_ESC), ext(TVX_KEY_ALT_ESC)},
    {named::paste_start, "Paste", ext(TVX_KEY_PASTE_START), no_key, no_key, no_key},
    {named::paste_end, "PasteEnd", ext(TVX_KEY_PASTE_END), no_key, no_key, no_key},
};
// clang-format on

const pc_row &row_of(named key) { return pc_rows[static_cast<int>(key)]; }

// Characters with Alt give 0 and the scan code of their key (the screen
// layer's table, which the menu bar reads too). With Ctrl a letter gives its
// control code, as do the few other characters below (6 and - through ^ and
// _, their shifted forms); the rest give none.
constexpr uint8_t control_code(char c) { return static_cast<uint8_t>(c & 0x1F); }

struct ctrl_row {
    char ch;
    tvx_pc_key ctrl;
};
// clang-format off
constexpr ctrl_row ctrl_rows[] = {
    {'2', ext(TVX_KEY_CTRL_2)},        {'6', one(control_code('^'))},
    {'-', one(control_code('_'))},     {'[', one(control_code('['))},
    {']', one(control_code(']'))},     {'\\', one(control_code('\\'))},
};
// clang-format on

// The shifted characters of the US layout, for Alt with Shift.
// clang-format off
constexpr char shifted_pairs[][2] = {
    {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'},
    {'*', '8'}, {'(', '9'}, {')', '0'}, {'_', '-'}, {'+', '='}, {'{', '['}, {'}', ']'},
    {'|', '\\'}, {':', ';'}, {'"', '\''}, {'~', '`'}, {'<', ','}, {'>', '.'}, {'?', '/'},
};
// clang-format on

char unshifted(char c) {
    if (tvx_is_upper(c)) return static_cast<char>(c - 'A' + 'a');
    for (const auto &p : shifted_pairs)
        if (p[0] == c) return p[1];
    return c;
}

// The unshifted character key of ch on the US layout; 0 outside ASCII.
char key_char_of(char32_t ch) { return ch > 0x7E ? '\0' : unshifted(static_cast<char>(ch)); }

tvx_pc_key alt_with(char32_t ch) {
    const uint8_t scan = tvx_alt_scan_of(key_char_of(ch));
    return scan ? ext(scan) : no_key;
}

tvx_pc_key ctrl_with(char32_t ch) {
    const char c = key_char_of(ch);
    if (tvx_is_lower(c)) return one(control_code(c));
    for (const auto &r : ctrl_rows)
        if (r.ch == c) return r.ctrl;
    return no_key;
}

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
    const bool alt = id.mods & (mod_alt | mod_meta), ctrl = id.mods & mod_ctrl, shift = id.mods & mod_shift;
    if (id.is_named) {
        const pc_row &r = row_of(id.key);
        return alt ? r.alt : ctrl ? r.ctrl : shift ? r.shift : r.plain;
    }
    if (alt) return id.ch == U' ' ? one(' ') : alt_with(id.ch);
    if (ctrl) return ctrl_with(id.ch);
    char32_t ch = id.ch;
    if (shift) ch = static_cast<char32_t>(tvx_upper(static_cast<int>(ch)));
    if (ch >= 0x20 && ch <= 0x7E) return one(static_cast<uint8_t>(ch));
    const int code = tvx_cp437_from_unicode(ch);
    return code >= 0 ? one(static_cast<uint8_t>(code)) : no_key;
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
** Ctrl+J, not Ctrl+Enter), then the PC key table column by column, then the
** characters with Alt or Ctrl.
*/
bool tvx_key_name(const tvx_pc_key &key, char (&out)[24]) {
    using namespace tvx_keymap;
    static constexpr char prefixes[][7] = {"", "Shift+", "Ctrl+", "Alt+"};
    if (key.count == 1) {
        const uint8_t c = key.codes[0];
        if (c == ' ') return std::snprintf(out, sizeof out, "Space") > 0;
        if (c >= control_code('a') && c <= control_code('z') && c != TVX_KEY_BACKSPACE && c != TVX_KEY_TAB &&
            c != TVX_KEY_ENTER)
            return std::snprintf(out, sizeof out, "Ctrl+%c", 'A' + c - 1) > 0;
    }
    for (int column = 0; column < 4; ++column)
        for (const auto &r : pc_rows) {
            const tvx_pc_key cols[] = {r.plain, r.shift, r.ctrl, r.alt};
            if (cols[column] == key)
                return std::snprintf(out, sizeof out, "%s%s", prefixes[column], r.name.text) > 0;
        }
    for (const auto &k : tvx_alt_keys)
        if (key == ext(k.scan))
            return std::snprintf(out, sizeof out, "Alt+%c", static_cast<char>(tvx_upper(k.ch))) > 0;
    for (const auto &r : ctrl_rows)
        if (key == r.ctrl) return std::snprintf(out, sizeof out, "Ctrl+%c", r.ch) > 0;
    if (key == ext(TVX_KEY_MOUSE)) return std::snprintf(out, sizeof out, "Mouse") > 0;
    if (key == ext(TVX_KEY_WAKE)) return std::snprintf(out, sizeof out, "Wake") > 0;
    return false;
}
