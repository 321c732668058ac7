// Terminal key sequences to PC key codes. Two tables do the work: what the
// terminals send for each key (the sequence table), and which PC codes each
// key gives with each modifier (the PC key table). The parser in between only
// splits the bytes into sequences and their numbers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "terminal.h"

namespace {

// ==== the PC side ====================================================================

// clang-format off
enum class named : uint8_t {
    up, down, left, right, home, end, pgup, pgdn, ins, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    tab, enter, backspace, esc,
};
// clang-format on

// Modifier bits as the terminals number them: the parameter minus one.
constexpr uint8_t mod_shift = 1, mod_alt = 2, mod_ctrl = 4, mod_meta = 8;

constexpr tvx_pc_key grey(uint8_t code) { return {2, {TVX_KEY_PREFIX_GREY, code}}; }  // cursor pad
constexpr tvx_pc_key ext(uint8_t code) { return {2, {TVX_KEY_PREFIX, code}}; }        // function, Alt
constexpr tvx_pc_key one(uint8_t code) { return {1, {code, 0}}; }
constexpr tvx_pc_key no_key{};

struct pc_row {
    named key;
    const char *name;
    tvx_pc_key plain, shift, ctrl, alt;
};

// A function key's codes: alone and with Shift, Ctrl and Alt, all after
// the prefix 0.
constexpr pc_row fkey(named key, const char *name, uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    return {key, name, ext(plain), ext(shift), ext(ctrl), ext(alt)};
}

// A cursor-pad key's codes: Shift gives the key itself, Alt comes after the
// prefix 0.
constexpr pc_row pad(named key, const char *name, uint8_t plain, uint8_t ctrl, uint8_t alt) {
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

// ==== keys as the terminal names them ======================================================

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

// ==== the sequence table ===================================================================

enum class intro : uint8_t { csi, ss3, linux_fkey };  // ESC [, ESC O, ESC [ [
enum class only : uint8_t { any, not_linux, linux_console };

struct seq_row {
    intro in;
    uint16_t number;  // the first parameter of a ~ sequence; 0 for a letter one
    char final;
    named key;
    uint8_t mods = 0;  // modifiers the sequence itself stands for
    only when = only::any;
};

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
};
// clang-format on

// rxvt ends a ~ sequence with $ for Shift, ^ for Ctrl and @ for both.
struct suffix_row {
    char final;
    uint8_t mods;
};
constexpr suffix_row rxvt_suffixes[] = {
    {'~', 0}, {'$', mod_shift}, {'^', mod_ctrl}, {'@', mod_ctrl | mod_shift}};

const suffix_row *suffix_of(char final) {
    for (const auto &s : rxvt_suffixes)
        if (s.final == final) return &s;
    return nullptr;
}

bool row_applies(const seq_row &r, tvx_term_kind kind) {
    const bool linux = kind == tvx_term_kind::linux_console;
    return r.when == only::any || (r.when == only::linux_console) == linux;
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

// ==== the parser ==========================================================================

constexpr uint8_t esc = 0x1B;
constexpr std::size_t longest_sequence = 32;

struct parsed {
    tvx_parse_status status;
    std::size_t length;
    ident id{};
    bool is_mouse = false;
    tvx_mouse_report mouse{};
};

parsed more() { return {tvx_parse_status::more, 0}; }
parsed drop(std::size_t n) { return {tvx_parse_status::drop, n}; }
parsed key_of(std::size_t n, ident id) { return {tvx_parse_status::key, n, id}; }
parsed mouse_of(std::size_t n, tvx_mouse_report r) { return {tvx_parse_status::key, n, {}, true, r}; }

// A sequence that is well formed but stands for no key: dropped whole.
parsed unknown(std::size_t n) { return drop(n); }

uint8_t mods_of(unsigned param) { return param > 1 ? static_cast<uint8_t>((param - 1) & 0x0F) : 0; }

struct csi_body {
    bool private_marker = false, intermediate = false, bad_param = false;
    unsigned params[4] = {0, 0, 0, 0};
    int count = 0;  // parameters given
    char final = 0;
};

// Splits parameter bytes "1;5" into numbers; ':' and markers make it unknown.
csi_body split_params(std::span<const uint8_t> body, char final) {
    csi_body b;
    b.final = final;
    if (!body.empty()) b.count = 1;
    for (const uint8_t c : body) {
        if (c >= '0' && c <= '9') {
            unsigned &p = b.params[b.count - 1];
            p = std::min(p * 10 + (c - '0'), 100000u);
        } else if (c == ';') {
            if (b.count == 4)
                b.bad_param = true;
            else
                ++b.count;
        } else if (c >= '<' && c <= '?') {
            b.private_marker = true;
        } else if (c >= 0x20 && c <= 0x2F) {
            b.intermediate = true;
        } else {
            b.bad_param = true;  // ':'
        }
    }
    return b;
}

// The key of a complete CSI or SS3 sequence, if it is one we know.
bool interpret(intro in, const csi_body &b, tvx_term_kind kind, ident &out) {
    if (b.private_marker || b.intermediate || b.bad_param) return false;
    const unsigned p1 = b.params[0], p2 = b.params[1];
    if (in == intro::csi && (b.final == 'u' || (b.final == '~' && p1 == 27 && b.count == 3))) {
        const uint32_t code = b.final == 'u' ? p1 : b.params[2];
        const uint8_t mods = mods_of(b.final == 'u' ? p2 : p1 == 27 ? p2 : 0);
        if (code == 0 || code > 0x10FFFF) return false;
        out = codepoint_ident(code, mods);
        return true;
    }
    if (const suffix_row *s = in == intro::csi ? suffix_of(b.final) : nullptr) {
        const seq_row *r = b.count >= 1 ? find_seq(in, static_cast<uint16_t>(p1), '~', kind) : nullptr;
        if (!r || b.count > 2 || (s->mods && b.count > 1)) return false;
        out = named_key(r->key, static_cast<uint8_t>(r->mods | s->mods | mods_of(p2)));
        return true;
    }
    // Letter finals: CSI 1;mod X, and the old SS3 mod X.
    unsigned mod_param = 0;
    if (in == intro::ss3) {
        if (b.count > 1) return false;
        mod_param = p1;
    } else {
        if (b.count > 2 || (b.count >= 1 && p1 > 1)) return false;
        mod_param = p2;
    }
    const seq_row *r = find_seq(in, 0, b.final, kind);
    if (!r) return false;
    out = named_key(r->key, static_cast<uint8_t>(r->mods | mods_of(mod_param)));
    return true;
}

// ==== mouse reports ========================================================================

// The SGR report's button number: its low bits and 64 name the button or
// wheel, 4, 8 and 16 the keys held, 32 a move.
struct mouse_button_row {
    unsigned code;
    int16_t bit;
    bool can_release;  // the wheel has no release
};
// clang-format off
constexpr mouse_button_row mouse_buttons[] = {
    {0, TVX_MOUSE_LEFT, true},       {1, TVX_MOUSE_MIDDLE, true},
    {2, TVX_MOUSE_RIGHT, true},      {3, 0, false},  // a move with no button held
    {64, TVX_MOUSE_WHEEL_UP, false}, {65, TVX_MOUSE_WHEEL_DOWN, false},
};
// clang-format on
struct mouse_mod_row {
    unsigned code;
    int16_t bit;
};
constexpr mouse_mod_row mouse_mods[] = {
    {4, TVX_MOUSE_SHIFT}, {8, TVX_MOUSE_ALT}, {16, TVX_MOUSE_CTRL}, {32, TVX_MOUSE_MOTION}};
// No terminal is that large: a larger coordinate is no report.
constexpr unsigned largest_mouse_coordinate = 9999;

/*
** The parameters of CSI < b ; x ; y (M or m): exactly three numbers of
** digits, coordinates from 1, a known button. False for anything else.
*/
bool read_sgr_mouse(std::span<const uint8_t> body, bool release, tvx_mouse_report &out) {
    unsigned n[3] = {0, 0, 0};
    int count = 0;
    bool digits = false;
    for (std::size_t i = 1; i < body.size(); ++i) {
        const uint8_t c = body[i];
        if (c >= '0' && c <= '9' && count < 3) {
            n[count] = std::min(n[count] * 10 + (c - '0'), 100000u);
            digits = true;
        } else if (c == ';' && digits && count < 2) {
            ++count;
            digits = false;
        } else {
            return false;
        }
    }
    if (!digits || count != 2) return false;
    if (n[1] < 1 || n[2] < 1 || n[1] > largest_mouse_coordinate || n[2] > largest_mouse_coordinate)
        return false;
    unsigned rest = n[0];
    int16_t bits = 0;
    for (const mouse_mod_row &m : mouse_mods)
        if (rest & m.code) {
            bits = static_cast<int16_t>(bits | m.bit);
            rest &= ~m.code;
        }
    const mouse_button_row *button = nullptr;
    for (const mouse_button_row &b : mouse_buttons)
        if (b.code == rest) button = &b;
    if (!button) return false;
    const bool motion = bits & TVX_MOUSE_MOTION;
    if (release && (!button->can_release || motion)) return false;
    if (!button->bit && !motion) return false;  // "no button" only moves
    if (motion && (button->bit & (TVX_MOUSE_WHEEL_UP | TVX_MOUSE_WHEEL_DOWN))) return false;
    bits = static_cast<int16_t>(bits | button->bit | (release ? TVX_MOUSE_RELEASE : 0));
    out = {static_cast<int>(n[1]) - 1, static_cast<int>(n[2]) - 1, bits};
    return true;
}

bool is_sgr_mouse(intro in, std::span<const uint8_t> body, uint8_t final) {
    return in == intro::csi && !body.empty() && body[0] == '<' && (final == 'M' || final == 'm');
}

// The old report, CSI M and three bytes of any value: never asked for, and
// dropped whole should a terminal send it, so its bytes become no keys.
constexpr std::size_t x10_length = 6;
parsed drop_x10_mouse(std::span<const uint8_t> bytes, bool timed_out) {
    if (bytes.size() < x10_length) return timed_out ? drop(bytes.size()) : more();
    return drop(x10_length);
}

/*
** A control sequence from `start` (just past ESC [ or ESC O): parameter and
** intermediate bytes, then one final byte. A byte that cannot be in it ends
** it as malformed; a sequence that goes on too long is dropped and the rest
** of it skipped.
*/
parsed parse_control(std::span<const uint8_t> bytes, std::size_t start, intro in, bool timed_out,
                     tvx_term_kind kind) {
    for (std::size_t i = start; i < bytes.size(); ++i) {
        const uint8_t c = bytes[i];
        const bool final = (c >= 0x40 && c <= 0x7E) || (c == '$' && in == intro::csi);
        if (final) {
            const std::span<const uint8_t> body = bytes.subspan(start, i - start);
            if (is_sgr_mouse(in, body, c)) {
                tvx_mouse_report r;
                return read_sgr_mouse(body, c == 'm', r) ? mouse_of(i + 1, r) : unknown(i + 1);
            }
            ident id;
            const csi_body b = split_params(body, static_cast<char>(c));
            return interpret(in, b, kind, id) ? key_of(i + 1, id) : unknown(i + 1);
        }
        if (c < 0x20 || c > 0x7E) return drop(i);  // malformed: the byte starts anew
        if (i + 1 >= longest_sequence) return {tvx_parse_status::drop_rest, i + 1};
    }
    return timed_out ? drop(bytes.size()) : more();
}

// The Linux console's ESC [ [ letter.
parsed parse_linux_fkey(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind) {
    if (bytes.size() < 4) return timed_out ? drop(bytes.size()) : more();
    const uint8_t c = bytes[3];
    if (c < 0x20 || c > 0x7E) return drop(3);
    const seq_row *r = find_seq(intro::linux_fkey, 0, static_cast<char>(c), kind);
    return r ? key_of(4, named_key(r->key)) : unknown(4);
}

/*
** One UTF-8 character. A byte that cannot continue it ends it as malformed
** (that byte starts anew); overlong forms, surrogates and values past
** U+10FFFF are dropped whole.
*/
parsed parse_utf8(std::span<const uint8_t> bytes, std::size_t start, bool timed_out) {
    const uint8_t lead = bytes[start];
    std::size_t need;
    char32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        value = lead & 0x07;
    } else
        return drop(start + 1);
    for (std::size_t i = 1; i < need; ++i) {
        if (start + i >= bytes.size()) return timed_out ? drop(bytes.size()) : more();
        const uint8_t c = bytes[start + i];
        if ((c & 0xC0) != 0x80) return drop(start + i);
        value = (value << 6) | (c & 0x3F);
    }
    const char32_t least = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return drop(start + need);
    return key_of(start + need, char_key(value));
}

parsed parse_escape(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind);

/*
** ESC followed by more: the start of a CSI or SS3 sequence, Alt with a
** character or control key, or (rxvt) ESC before a whole cursor-pad sequence
** for Alt with it.
*/
parsed parse_after_esc(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind) {
    const uint8_t c = bytes[1];
    if (c == '[' || c == 'O') {
        if (bytes.size() == 2) return timed_out ? key_of(2, char_key(c, mod_alt)) : more();
        if (c == '[' && bytes[2] == '[') return parse_linux_fkey(bytes, timed_out, kind);
        if (c == '[' && bytes[2] == 'M') return drop_x10_mouse(bytes, timed_out);
        return parse_control(bytes, 2, c == '[' ? intro::csi : intro::ss3, timed_out, kind);
    }
    if (c == esc) {
        // ESC ESC [ or ESC ESC O: Alt and a whole sequence; else the first is Esc.
        if (bytes.size() == 2) return timed_out ? key_of(1, named_key(named::esc)) : more();
        if (bytes[2] != '[' && bytes[2] != 'O') return key_of(1, named_key(named::esc));
        if (bytes.size() == 3 && timed_out) return key_of(1, named_key(named::esc));
        parsed inner = parse_escape(bytes.subspan(1), timed_out, kind);
        if (inner.status == tvx_parse_status::more) return inner;
        if (inner.is_mouse) return drop(inner.length + 1);  // no Alt form of a report
        inner.length += 1;
        inner.id.mods |= mod_alt;
        return inner;
    }
    if (c >= 0x20 && c <= 0x7E) return key_of(2, char_key(c, mod_alt));
    if (c < 0x20 || c == 0x7F) {
        ident id = control_ident(c);
        id.mods |= mod_alt;
        return key_of(2, id);
    }
    parsed ch = parse_utf8(bytes, 1, timed_out);  // Alt with a non-ASCII character
    if (ch.status == tvx_parse_status::key) ch.id.mods |= mod_alt;
    return ch;
}

parsed parse_escape(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind) {
    if (bytes.size() == 1) return timed_out ? key_of(1, named_key(named::esc)) : more();
    return parse_after_esc(bytes, timed_out, kind);
}

parsed parse_any(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind) {
    const uint8_t b = bytes[0];
    if (b == esc) return parse_escape(bytes, timed_out, kind);
    if (b >= 0x20 && b <= 0x7E) return key_of(1, char_key(b));
    if (b < 0x20 || b == 0x7F) return key_of(1, control_ident(b));
    return parse_utf8(bytes, 0, timed_out);
}

}  // namespace

// ==== interface ========================================================================

tvx_term_kind tvx_term_kind_of(const char *term) {
    if (!term) return tvx_term_kind::xterm;
    if (std::strncmp(term, "linux", 5) == 0) return tvx_term_kind::linux_console;
    return tvx_term_kind::xterm;
}

tvx_parse_result tvx_parse_key(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind) {
    const parsed p = parse_any(bytes, timed_out, kind);
    if (p.status != tvx_parse_status::key) return {p.status, p.length, {}};
    if (p.is_mouse) return {tvx_parse_status::key, p.length, ext(TVX_KEY_MOUSE), true, p.mouse};
    const tvx_pc_key k = resolve(p.id);
    if (k.count == 0) {
        // A character typed alone that the screen cannot hold is refused
        // (the reader beeps); no PC key for a combination is merely none.
        const bool refused = !p.id.is_named && p.id.mods == 0 && p.id.ch > 0x7E;
        return {tvx_parse_status::drop, p.length, {}, false, {}, refused};
    }
    return {tvx_parse_status::key, p.length, k};
}

tvx_skip_result tvx_skip_sequence(std::span<const uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = bytes[i];
        if (c >= 0x40 && c <= 0x7E) return {i + 1, true};
        if (c < 0x20 || c > 0x7E) return {i, true};
    }
    return {bytes.size(), false};
}

/*
** Names come from the same tables that decode: control codes first (so 10 is
** Ctrl+J, not Ctrl+Enter), then the PC key table column by column, then the
** characters with Alt or Ctrl.
*/
bool tvx_key_name(const tvx_pc_key &key, char (&out)[24]) {
    static constexpr const char *prefixes[] = {"", "Shift+", "Ctrl+", "Alt+"};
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
                return std::snprintf(out, sizeof out, "%s%s", prefixes[column], r.name) > 0;
        }
    for (const auto &k : tvx_alt_keys)
        if (key == ext(k.scan))
            return std::snprintf(out, sizeof out, "Alt+%c", static_cast<char>(tvx_upper(k.ch))) > 0;
    for (const auto &r : ctrl_rows)
        if (key == r.ctrl) return std::snprintf(out, sizeof out, "Ctrl+%c", r.ch) > 0;
    if (key == ext(TVX_KEY_MOUSE)) return std::snprintf(out, sizeof out, "Mouse") > 0;
    return false;
}
