// Code page 437 and Unicode: the glyph each code shows, and the way back for
// the characters 128..254 a terminal may send as UTF-8.
#include <algorithm>
#include <array>

#include "cp437.h"

namespace {

// Codes 0..31 show the PC's graphic characters; 0 and 255 show as a blank.
constexpr char32_t glyphs[256] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•',  U'◘', U'○', U'◙', U'♂', U'♀',  U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨',  U'↑', U'↓', U'→', U'←', U'∟',  U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',  U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  U'8', U'9', U':', U';', U'<',  U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',  U'H', U'I', U'J', U'K', U'L',  U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',  U'h', U'i', U'j', U'k', U'l',  U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',  U'x', U'y', U'z', U'{', U'|',  U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',  U'ê', U'ë', U'è', U'ï', U'î',  U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',  U'ÿ', U'Ö', U'Ü', U'¢', U'£',  U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',  U'¿', U'⌐', U'¬', U'½', U'¼',  U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',  U'╕', U'╣', U'║', U'╗', U'╝',  U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',  U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',  U'╪', U'┘', U'┌', U'█', U'▄',  U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',  U'Φ', U'Θ', U'Ω', U'δ', U'∞',  U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',  U'°', U'∙', U'·', U'√', U'ⁿ',  U'²', U'■', U' ',
};

struct back_entry {
    char32_t ch;
    uint8_t code;
};
// Code 255 stays out because its glyph is a blank, like that of code 0; with it in the table, an
// ordinary space would be found and come back as 255.
constexpr int first_high = 128, last_high = 254;
constexpr int high_count = last_high - first_high + 1;

// The upper half sorted by Unicode value, for the way back.
constexpr std::array<back_entry, high_count> make_back_table() {
    std::array<back_entry, high_count> t{};
    for (int i = 0; i < high_count; ++i)
        t[i] = {glyphs[first_high + i], static_cast<uint8_t>(first_high + i)};
    // The lookup is a binary search, so the entries must be in rising Unicode order; code 173
    // (U+00A1) comes first although 128 was filled in first.
    std::sort(t.begin(), t.end(), [](back_entry a, back_entry b) { return a.ch < b.ch; });
    return t;
}
// Built during compilation, so the table is ready before any run-time initialisation and costs no
// sorting at start-up.
constexpr auto back_table = make_back_table();

}  // namespace

char32_t tvx_cp437_glyph(uint8_t code) { return glyphs[code]; }

int tvx_cp437_from_unicode(char32_t ch) {
    // The search yields the first entry not below ch, which may be a larger character or the end,
    // so both are tested before its code is used. For 'A' it stops at the first entry, U+00A1,
    // which differs, and the result is -1.
    const auto *it = std::lower_bound(back_table.begin(), back_table.end(), ch,
                                      [](back_entry e, char32_t c) { return e.ch < c; });
    return it != back_table.end() && it->ch == ch ? it->code : -1;
}

int tvx_cp437_from_text(char32_t ch) {
    if (ch < 0x80) return static_cast<int>(ch);
    if (const int high = tvx_cp437_from_unicode(ch); high >= 0) return high;
    if (ch == U'\u00A0') return 255;  // shown as a blank, held as the no-break space
    constexpr int del = 127;
    if (ch == glyphs[del]) return del;
    for (int code = 1; code < 32; ++code)
        if (ch == glyphs[code]) return code;
    return -1;
}

// No closing zero is written; the returned length is the only sign of where the bytes end.
std::size_t tvx_utf8_encode(char32_t ch, char *out) {
    const auto byte = [](char32_t v) { return static_cast<char>(v); };
    if (ch < 0x80) {
        out[0] = byte(ch);
        return 1;
    }
    if (ch < 0x800) {
        out[0] = byte(0xC0 | (ch >> 6));
        out[1] = byte(0x80 | (ch & 0x3F));
        return 2;
    }
    // U+2592 takes this branch: its top 4 bits, middle 6 and low 6 give E2 96 92.
    if (ch < 0x10000) {
        out[0] = byte(0xE0 | (ch >> 12));
        out[1] = byte(0x80 | ((ch >> 6) & 0x3F));
        out[2] = byte(0x80 | (ch & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (ch >> 18));
    out[1] = byte(0x80 | ((ch >> 12) & 0x3F));
    out[2] = byte(0x80 | ((ch >> 6) & 0x3F));
    out[3] = byte(0x80 | (ch & 0x3F));
    return 4;
}

std::optional<char32_t> tvx_utf8_take(std::string_view &text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || text.size() < static_cast<std::size_t>(length)) return std::nullopt;
    char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        ch = ch << 6 | (next & 0x3F);
    }
    // The least value each length stands for: a smaller one is an overlong form.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < least[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(length));
    return ch;
}
