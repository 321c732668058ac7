// Texts between the program and the cells: UTF-8 read into code page 437
// cells, and cells written back as UTF-8, in the encoding the TEXT option
// names.
#include "text.h"

#include <algorithm>
#include <cstring>

#include "cp437.h"

namespace {

// ---- letters code page 437 lacks ------------------------------------------------------
// The base letter of each accented Latin letter, by runs of code points; '.'
// marks a code point that has none (×, ÷, the thorn). Letters code page 437
// has are looked up there first, so their places here are never read.
struct base_run {
    char32_t first;
    std::string_view bases;
};
constexpr char no_base = '.';
constexpr base_run base_runs[] = {
    {0x00C0, "AAAAAAACEEEEIIII"},  // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    {0x00D0, "DNOOOOO.OUUUUY.s"},  // Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    {0x00E0, "aaaaaaaceeeeiiii"},  // à á â ã ä å æ ç è é ê ë ì í î ï
    {0x00F0, "dnooooo.ouuuuy.y"},  // ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    {0x0100, "AaAaAaCcCcCcCcDd"},  // Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    {0x0110, "DdEeEeEeEeEeGgGg"},  // Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    {0x0120, "GgGgHhHhIiIiIiIi"},  // Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    {0x0130, "IiIiJjKkkLlLlLlL"},  // İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    {0x0140, "lLlNnNnNnnNnOoOo"},  // ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    {0x0150, "OoOoRrRrRrSsSsSs"},  // Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    {0x0160, "SsTtTtTtUuUuUuUu"},  // Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    {0x0170, "UuUuWwYyYZzZzZzs"},  // Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ
    {0x0218, "SsTt"},              // Ș ș Ț ț
};

// The base letter of ch, or 0 when it is none of the letters above.
char base_letter(char32_t ch) {
    for (const base_run &r : base_runs)
        if (ch >= r.first && ch < r.first + r.bases.size()) {
            const char b = r.bases[ch - r.first];
            return b == no_base ? 0 : b;
        }
    return 0;
}

// The cell of one character: its code, its base letter, or the stand-in.
uint8_t cell_of(char32_t ch) {
    if (const int code = tvx_cp437_from_text(ch); code >= 0) return static_cast<uint8_t>(code);
    if (const char b = base_letter(ch)) return static_cast<uint8_t>(b);
    return tvx_stand_in;
}

// ---- characters without a cell ----------------------------------------------------------

struct code_range {
    char32_t first, last;
};
// Combining marks, then zero-width spaces, joiners, marks and selectors.
constexpr code_range combining_marks[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};
constexpr code_range zero_width[] = {{0x200B, 0x200F}, {0x2060, 0x2064}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}};

bool in_ranges(std::span<const code_range> ranges, char32_t ch) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [ch](code_range r) { return ch >= r.first && ch <= r.last; });
}

bool takes_no_cell(char32_t ch) { return in_ranges(combining_marks, ch) || in_ranges(zero_width, ch); }

// A plain letter and a combining mark as one letter: the marks code page 437
// has letters for, each with the letters it goes on and what they become.
struct composition {
    char32_t mark;
    std::u32string_view bases, composed;
};
constexpr composition compositions[] = {
    {0x0300, U"aeiouAEIOU", U"àèìòùÀÈÌÒÙ"},      // grave
    {0x0301, U"aeiouyAEIOUY", U"áéíóúýÁÉÍÓÚÝ"},  // acute
    {0x0302, U"aeiouAEIOU", U"âêîôûÂÊÎÔÛ"},      // circumflex
    {0x0303, U"anoANO", U"ãñõÃÑÕ"},              // tilde
    {0x0308, U"aeiouyAEIOUY", U"äëïöüÿÄËÏÖÜŸ"},  // diaeresis
    {0x030A, U"aA", U"åÅ"},                      // ring above
    {0x0327, U"cC", U"çÇ"},                      // cedilla
};

// The letter ch with mark on it, or 0 when the two make no letter.
char32_t compose(char32_t ch, char32_t mark) {
    for (const composition &c : compositions) {
        const std::size_t at = c.bases.find(ch);
        if (c.mark == mark && at != std::u32string_view::npos) return c.composed[at];
    }
    return 0;
}

}  // namespace

// ==== UTF-8 to cells ==============================================================================

/*
** Leading marks are skipped (they have nothing to go on); the cell's
** character is then read, and every mark after it is merged into it or
** dropped. `last` is the character the cell holds, so a second mark on a
** composed letter finds no composition and is dropped.
*/
tvx_utf8_cell tvx_take_utf8_cell(std::string_view text) {
    const std::size_t size = text.size();
    std::string_view rest = text;
    char32_t last = 0;
    uint8_t code = 0;
    for (;;) {
        if (rest.empty()) return {false, 0, size};
        const auto ch = tvx_utf8_take(rest);
        if (!ch) {
            rest.remove_prefix(1);
            code = tvx_stand_in;
            break;
        }
        if (takes_no_cell(*ch)) continue;
        last = *ch;
        code = cell_of(*ch);
        break;
    }
    for (;;) {
        std::string_view next = rest;
        const auto mark = tvx_utf8_take(next);
        if (!mark || !takes_no_cell(*mark)) break;
        rest = next;
        if (const char32_t letter = compose(last, *mark)) {
            if (const int composed = tvx_cp437_from_text(letter); composed >= 0) {
                last = letter;
                code = static_cast<uint8_t>(composed);
            }
        }
    }
    return {true, code, size - rest.size()};
}

// ==== texts the program gives =====================================================================

tvx_text tvx_program_text(const char *text) {
    return tvx_program_text(text ? std::string_view(text) : std::string_view());
}

tvx_text tvx_program_text(std::string_view piece) { return {piece, tvx_screen.text_utf8 != 0}; }

bool tvx_next_cell(tvx_text &t, uint8_t *code) {
    if (t.rest.empty()) return false;
    if (!t.utf8) {
        *code = static_cast<uint8_t>(t.rest.front());
        t.rest.remove_prefix(1);
        return true;
    }
    const tvx_utf8_cell c = tvx_take_utf8_cell(t.rest);
    t.rest.remove_prefix(c.bytes);
    *code = c.code;
    return c.has_cell;
}

std::size_t tvx_cells_left(tvx_text t, std::size_t limit) {
    if (!t.utf8) return std::min(t.rest.size(), limit);
    std::size_t n = 0;
    uint8_t code = 0;
    while (n < limit && tvx_next_cell(t, &code)) ++n;
    return n;
}

std::size_t tvx_text_cells(const char *text, std::size_t limit) {
    return tvx_cells_left(tvx_program_text(text), limit);
}

std::size_t tvx_take_cells(tvx_text t, std::span<char> out) {
    std::size_t n = 0;
    uint8_t code = 0;
    while (n + 1 < out.size() && tvx_next_cell(t, &code)) out[n++] = static_cast<char>(code);
    out[n] = '\0';
    return n;
}

std::size_t tvx_text_to_cells(const char *text, std::span<char> out) {
    return tvx_take_cells(tvx_program_text(text), out);
}

bool tvx_is_plain_char(int code) {
    constexpr int first_glyph = 128, last_glyph = 254;  // 255 shows as a blank
    return (code >= 32 && code <= 126) || (tvx_screen.text_utf8 && code >= first_glyph && code <= last_glyph);
}

std::size_t tvx_text_buffer_size(std::size_t cells) {
    return cells * (tvx_screen.text_utf8 ? tvx_utf8_longest : 1) + 1;
}

// ==== the letters of code page 437 ================================================================
// Above 127 the set's letters are those of Latin-1's letter block, U+00C0 to
// U+00FF without × and ÷; there a lower-case letter is its capital + 0x20,
// but for ÿ, whose capital lies beyond (and ß, which has none there).

namespace {

constexpr char32_t latin_capitals = 0x00C0, latin_smalls = 0x00E0, latin_end = 0x00FF;
constexpr char32_t latin_case_step = latin_smalls - latin_capitals;
constexpr char32_t times_sign = 0x00D7, division_sign = 0x00F7;
constexpr char32_t sharp_s = 0x00DF;  // the one small letter before the smalls

bool latin_letter(char32_t ch) {
    return ch >= latin_capitals && ch <= latin_end && ch != times_sign && ch != division_sign;
}

}  // namespace

bool tvx_cell_is_letter(uint8_t code) {
    return tvx_is_lower(code) || tvx_is_upper(code) || (code > 127 && latin_letter(tvx_cp437_glyph(code)));
}

bool tvx_cell_is_upper(uint8_t code) {
    if (code < 128) return tvx_is_upper(code);
    const char32_t ch = tvx_cp437_glyph(code);
    return latin_letter(ch) && ch < sharp_s;
}

uint8_t tvx_cell_upper(uint8_t code) {
    if (code < 128) return static_cast<uint8_t>(tvx_upper(code));
    const char32_t ch = tvx_cp437_glyph(code);
    if (!latin_letter(ch) || ch < latin_smalls || ch == latin_end) return code;
    const int capital = tvx_cp437_from_text(ch - latin_case_step);
    return capital >= 0 ? static_cast<uint8_t>(capital) : code;
}

// ==== texts handed back ===========================================================================

std::size_t tvx_cell_utf8(uint8_t code, char out[4]) {
    constexpr uint8_t no_break_space = 255;
    return tvx_utf8_encode(code == no_break_space ? U'\u00A0' : tvx_cp437_glyph(code), out);
}

std::size_t tvx_cells_text_bytes(std::string_view cells) {
    if (tvx_screen.text_utf8 == 0) return cells.size();
    std::size_t bytes = 0;
    char buf[4];
    for (const char c : cells) bytes += tvx_cell_utf8(static_cast<uint8_t>(c), buf);
    return bytes;
}

std::size_t tvx_cells_to_text(std::string_view cells, char *out, std::size_t size) {
    std::size_t n = 0;
    for (const char c : cells) {
        char buf[4] = {c};
        const std::size_t len = tvx_screen.text_utf8 ? tvx_cell_utf8(static_cast<uint8_t>(c), buf) : 1;
        if (n + len >= size) break;
        std::memcpy(out + n, buf, len);
        n += len;
    }
    out[n] = '\0';
    return n;
}
