// The key decoder: splits the bytes a terminal sends into keys (control
// sequences and their numbers, UTF-8 characters, Alt as a leading Esc, SGR
// mouse reports) and looks each up in the key tables of keymap.cpp.
#include <algorithm>

#include "private.h"

namespace tvx_keymap {

namespace {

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

}  // namespace tvx_keymap

// ==== interface ========================================================================

tvx_parse_result tvx_parse_key(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind) {
    using namespace tvx_keymap;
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
