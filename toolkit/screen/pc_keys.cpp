// The PC key table: for each named key its name and its codes alone and with
// Shift, Ctrl and Alt; and the rules for a character with modifiers.
#include "pc_keys.h"

#include <iterator>

#include "cp437.h"
#include "screen.h"

namespace {

constexpr tvx_key_codes grey(uint8_t code) { return {2, {TVX_KEY_PREFIX_GREY, code}}; }  // cursor pad
constexpr tvx_key_codes ext(uint8_t code) { return {2, {TVX_KEY_PREFIX, code}}; }        // function, Alt
constexpr tvx_key_codes one(uint8_t code) { return {1, {code, 0}}; }
constexpr tvx_key_codes no_key{};

// A key's name, held in its row so that the table holds no pointers.
struct key_label {
    char text[10] = {};
    consteval key_label(const char *s) {
        for (int i = 0; s[i] != '\0'; ++i) text[i] = s[i];
    }
};

struct pc_row {
    key_label name;
    tvx_key_codes plain, shift, ctrl, alt;
};

// A function key: every code after the prefix 0.
constexpr pc_row fkey(key_label name, uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    return {name, ext(plain), ext(shift), ext(ctrl), ext(alt)};
}
// A cursor-pad key: Shift gives the key itself, Alt comes after the prefix 0.
constexpr pc_row pad(key_label name, uint8_t plain, uint8_t ctrl, uint8_t alt) {
    return {name, grey(plain), grey(plain), grey(ctrl), ext(alt)};
}

// In the order of tvx_named_key.
// clang-format off
constexpr pc_row pc_rows[] = {
    pad("Up", TVX_KEY_UP, TVX_KEY_CTRL_UP, TVX_KEY_ALT_UP),
    pad("Down", TVX_KEY_DOWN, TVX_KEY_CTRL_DOWN, TVX_KEY_ALT_DOWN),
    pad("Left", TVX_KEY_LEFT, TVX_KEY_CTRL_LEFT, TVX_KEY_ALT_LEFT),
    pad("Right", TVX_KEY_RIGHT, TVX_KEY_CTRL_RIGHT, TVX_KEY_ALT_RIGHT),
    pad("Home", TVX_KEY_HOME, TVX_KEY_CTRL_HOME, TVX_KEY_ALT_HOME),
    pad("End", TVX_KEY_END, TVX_KEY_CTRL_END, TVX_KEY_ALT_END),
    pad("PgUp", TVX_KEY_PGUP, TVX_KEY_CTRL_PGUP, TVX_KEY_ALT_PGUP),
    pad("PgDn", TVX_KEY_PGDN, TVX_KEY_CTRL_PGDN, TVX_KEY_ALT_PGDN),
    pad("Ins", TVX_KEY_INS, TVX_KEY_CTRL_INS, TVX_KEY_ALT_INS),
    pad("Del", TVX_KEY_DEL, TVX_KEY_CTRL_DEL, TVX_KEY_ALT_DEL),
    fkey("F1", TVX_KEY_F1, TVX_KEY_SHIFT_F1, TVX_KEY_CTRL_F1, TVX_KEY_ALT_F1),
    fkey("F2", TVX_KEY_F2, TVX_KEY_SHIFT_F2, TVX_KEY_CTRL_F2, TVX_KEY_ALT_F2),
    fkey("F3", TVX_KEY_F3, TVX_KEY_SHIFT_F3, TVX_KEY_CTRL_F3, TVX_KEY_ALT_F3),
    fkey("F4", TVX_KEY_F4, TVX_KEY_SHIFT_F4, TVX_KEY_CTRL_F4, TVX_KEY_ALT_F4),
    fkey("F5", TVX_KEY_F5, TVX_KEY_SHIFT_F5, TVX_KEY_CTRL_F5, TVX_KEY_ALT_F5),
    fkey("F6", TVX_KEY_F6, TVX_KEY_SHIFT_F6, TVX_KEY_CTRL_F6, TVX_KEY_ALT_F6),
    fkey("F7", TVX_KEY_F7, TVX_KEY_SHIFT_F7, TVX_KEY_CTRL_F7, TVX_KEY_ALT_F7),
    fkey("F8", TVX_KEY_F8, TVX_KEY_SHIFT_F8, TVX_KEY_CTRL_F8, TVX_KEY_ALT_F8),
    fkey("F9", TVX_KEY_F9, TVX_KEY_SHIFT_F9, TVX_KEY_CTRL_F9, TVX_KEY_ALT_F9),
    fkey("F10", TVX_KEY_F10, TVX_KEY_SHIFT_F10, TVX_KEY_CTRL_F10, TVX_KEY_ALT_F10),
    fkey("F11", TVX_KEY_F11, TVX_KEY_SHIFT_F11, TVX_KEY_CTRL_F11, TVX_KEY_ALT_F11),
    fkey("F12", TVX_KEY_F12, TVX_KEY_SHIFT_F12, TVX_KEY_CTRL_F12, TVX_KEY_ALT_F12),
    {"Tab", one(TVX_KEY_TAB), ext(TVX_KEY_SHIFT_TAB), ext(TVX_KEY_CTRL_TAB), ext(TVX_KEY_ALT_TAB)},
    {"Enter", one(TVX_KEY_ENTER), one(TVX_KEY_ENTER), one(TVX_KEY_CTRL_ENTER), ext(TVX_KEY_ALT_ENTER)},
    {"Backspace", one(TVX_KEY_BACKSPACE), one(TVX_KEY_BACKSPACE), one(TVX_KEY_CTRL_BACKSPACE), ext(TVX_KEY_ALT_BACKSPACE)},
    {"Esc", one(TVX_KEY_ESC), one(TVX_KEY_ESC), one(TVX_KEY_ESC), ext(TVX_KEY_ALT_ESC)},
    {"Paste", ext(TVX_KEY_PASTE_START), {}, {}, {}},
    {"PasteEnd", ext(TVX_KEY_PASTE_END), {}, {}, {}},
};
// clang-format on
static_assert(std::size(pc_rows) == static_cast<std::size_t>(tvx_named_key::paste_end) + 1);

constexpr uint8_t control_code(char c) { return static_cast<uint8_t>(c & 0x1F); }

// Ctrl with a letter gives its control code, as do these few other keys
// (6 and - through ^ and _); the rest give none.
struct ctrl_row {
    char ch;
    tvx_key_codes ctrl;
};
// clang-format off
constexpr ctrl_row ctrl_rows[] = {
    {'2', ext(TVX_KEY_CTRL_2)},        {'6', one(control_code('^'))},
    {'-', one(control_code('_'))},     {'[', one(control_code('['))},
    {']', one(control_code(']'))},     {'\\', one(control_code('\\'))},
};
// The shifted characters of the US layout and their keys, for Alt with Shift.
constexpr char shifted_pairs[][2] = {
    {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'},
    {'*', '8'}, {'(', '9'}, {')', '0'}, {'_', '-'}, {'+', '='}, {'{', '['}, {'}', ']'},
    {'|', '\\'}, {':', ';'}, {'"', '\''}, {'~', '`'}, {'<', ','}, {'>', '.'}, {'?', '/'},
};
// clang-format on

// The unshifted character key of ch on the US layout; 0 outside ASCII.
char key_char_of(char32_t ch) {
    if (ch > 0x7E) return '\0';
    const char c = static_cast<char>(ch);
    if (tvx_is_upper(c)) return static_cast<char>(c - 'A' + 'a');
    for (const auto &p : shifted_pairs)
        if (p[0] == c) return p[1];
    return c;
}

tvx_key_codes alt_with(char32_t ch) {
    if (ch == U' ') return one(' ');
    const uint8_t scan = tvx_alt_scan_of(key_char_of(ch));
    return scan ? ext(scan) : no_key;
}

tvx_key_codes ctrl_with(char32_t ch) {
    const char c = key_char_of(ch);
    if (tvx_is_lower(c)) return one(control_code(c));
    for (const auto &r : ctrl_rows)
        if (r.ch == c) return r.ctrl;
    return no_key;
}

}  // namespace

tvx_key_codes tvx_named_key_codes(tvx_named_key key, uint8_t mods) {
    const pc_row &r = pc_rows[static_cast<int>(key)];
    return (mods & tvx_mod_alt) ? r.alt : (mods & tvx_mod_ctrl) ? r.ctrl : (mods & tvx_mod_shift) ? r.shift : r.plain;
}

const char *tvx_named_key_name(tvx_named_key key) { return pc_rows[static_cast<int>(key)].name.text; }

tvx_key_codes tvx_char_key_codes(char32_t ch, uint8_t mods) {
    if (mods & tvx_mod_alt) return alt_with(ch);
    if (mods & tvx_mod_ctrl) return ctrl_with(ch);
    if (mods & tvx_mod_shift) ch = static_cast<char32_t>(tvx_upper(static_cast<int>(ch)));
    if (ch >= 0x20 && ch <= 0x7E) return one(static_cast<uint8_t>(ch));
    const int code = tvx_cp437_from_unicode(ch);
    return code >= 0 ? one(static_cast<uint8_t>(code)) : no_key;
}
