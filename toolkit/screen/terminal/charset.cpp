// The terminal's character set: which it is (from the locale), how each CP437
// glyph is sent in it, and how the bytes it sends are read back.
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "terminal.h"

namespace {

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (tvx_upper(a[i]) != tvx_upper(b[i])) return false;
    return true;
}

// The codeset part of a locale name ("de_DE.UTF-8@euro" gives "UTF-8").
std::string_view codeset_of_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    name.remove_prefix(dot + 1);
    return name.substr(0, name.find('@'));
}

// The first of LC_ALL, LC_CTYPE, LANG that is set, as the C library takes them.
const char *environment_locale() {
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *v = std::getenv(name);
        if (v && *v) return v;
    }
    return nullptr;
}

// ---- line drawing ----------------------------------------------------------------

// The Unicode glyphs the VT100 line-drawing names stand for; box drawing of
// every weight maps onto the single lines.
struct line_glyph {
    char32_t ch;
    char name;
};
constexpr line_glyph line_glyphs[] = {
    {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'}, {U'╔', 'l'}, {U'╒', 'l'}, {U'╓', 'l'},
    {U'┐', 'k'}, {U'╗', 'k'}, {U'╕', 'k'}, {U'╖', 'k'}, {U'└', 'm'}, {U'╚', 'm'}, {U'╘', 'm'}, {U'╙', 'm'},
    {U'┘', 'j'}, {U'╝', 'j'}, {U'╛', 'j'}, {U'╜', 'j'}, {U'├', 't'}, {U'╠', 't'}, {U'╞', 't'}, {U'╟', 't'},
    {U'┤', 'u'}, {U'╣', 'u'}, {U'╡', 'u'}, {U'╢', 'u'}, {U'┬', 'w'}, {U'╦', 'w'}, {U'╤', 'w'}, {U'╥', 'w'},
    {U'┴', 'v'}, {U'╩', 'v'}, {U'╧', 'v'}, {U'╨', 'v'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╪', 'n'}, {U'╫', 'n'},
    {U'▒', 'a'}, {U'░', 'a'}, {U'▓', 'a'}, {U'█', '0'}, {U'°', 'f'}, {U'±', 'g'}, {U'≤', 'y'}, {U'≥', 'z'},
    {U'π', '{'}, {U'£', '}'}, {U'·', '~'}, {U'∙', '~'}, {U'♦', '`'}, {U'↑', '-'}, {U'↓', '.'}, {U'←', ','},
    {U'→', '+'},
};

char line_name_of(char32_t ch) {
    for (const auto &g : line_glyphs)
        if (g.ch == ch) return g.name;
    return 0;
}

// ---- ASCII stand-ins ----------------------------------------------------------------
// One printable ASCII character for each CP437 glyph outside ASCII: the
// letter without its accent, the nearest shape for the rest. Arrays of
// their own, not views of a literal, so that they hold no pointer.
constexpr char low_stand_ins[] = " oo*****#o#mfdd*><|!PS_|^v><L-^v ";  // 0..32
constexpr char high_stand_ins[] =                                      // 127..255, sixteen a line from 128
    "^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||\""
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(sizeof low_stand_ins == 33 + 1 && sizeof high_stand_ins == 129 + 1);

tvx_glyph_bytes one_byte(char c, bool line_set = false) { return {{c, 0, 0, 0}, 1, line_set}; }

tvx_glyph_bytes glyph_in(tvx_charset charset, const tvx_line_map &lines, uint8_t code) {
    const char32_t ch = tvx_cp437_glyph(code);
    if (ch < 0x80) return one_byte(static_cast<char>(ch));
    if (charset == tvx_charset::latin1 && ch >= 0xA0 && ch <= 0xFF)
        return one_byte(static_cast<char>(static_cast<uint8_t>(ch)));
    const char name = line_name_of(ch);
    if (name && lines[static_cast<uint8_t>(name)]) return one_byte(lines[static_cast<uint8_t>(name)], true);
    return one_byte(tvx_ascii_stand_in(code));
}

// ---- reading bytes -----------------------------------------------------------------

constexpr uint8_t esc = 0x1B;

// The CP437 code of a byte 128..255 in a charset other than UTF-8, or -1.
int code_of_byte(tvx_charset charset, uint8_t b) {
    if (charset != tvx_charset::latin1 || b < 0xA0) return -1;
    return tvx_cp437_from_unicode(b);
}

// Alt with the byte's low seven bits, read as ESC and that byte.
tvx_parse_result meta_key(uint8_t b, tvx_term_kind kind) {
    const uint8_t seq[2] = {esc, static_cast<uint8_t>(b & 0x7F)};
    tvx_parse_result r = tvx_parse_key(seq, true, kind);
    if (r.status != tvx_parse_status::key) return {tvx_parse_status::drop, 1, {}};
    r.length = 1;
    return r;
}

// The length of the UTF-8 sequence a lead byte begins, 0 when it begins none.
std::size_t utf8_length(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

tvx_parse_result parse_utf8_start(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind) {
    const std::size_t need = utf8_length(bytes[0]);
    if (need == 0) return meta_key(bytes[0], kind);
    for (std::size_t i = 1; i < need; ++i) {
        if (i >= bytes.size())
            return timed_out ? meta_key(bytes[0], kind) : tvx_parse_result{tvx_parse_status::more, 0, {}};
        if ((bytes[i] & 0xC0) != 0x80) return meta_key(bytes[0], kind);
    }
    // A C1 control (U+0080..U+009F), which no key types, is the 8-bit meta
    // form of Alt with a control key as a terminal sends it in UTF-8: xterm's
    // Meta+Enter is 0x8D, U+008D.
    if (bytes[0] == 0xC2 && bytes[1] < 0xA0) {
        tvx_parse_result r = meta_key(bytes[1], kind);
        r.length = 2;
        return r;
    }
    return tvx_parse_key(bytes, timed_out, kind);
}

}  // namespace

tvx_charset tvx_charset_of_codeset(const char *codeset) {
    if (!codeset) return tvx_charset::ascii;
    const std::string_view c(codeset);
    if (same_letters(c, "UTF-8") || same_letters(c, "UTF8")) return tvx_charset::utf8;
    for (const std::string_view latin1 : {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1"})
        if (same_letters(c, latin1)) return tvx_charset::latin1;
    return tvx_charset::ascii;
}

/*
** setlocale(LC_CTYPE, nullptr) only asks. A program in the C locale may never
** have chosen one, so the environment's locale is opened apart (newlocale)
** and asked; when the system does not have that locale, its name's codeset
** part ("en_US.UTF-8") still says what the terminal speaks.
*/
tvx_charset tvx_locale_charset() {
    const char *current = setlocale(LC_CTYPE, nullptr);
    const bool program_chose =
        current && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0;
    if (program_chose) return tvx_charset_of_codeset(nl_langinfo(CODESET));
    const locale_t env = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (env != static_cast<locale_t>(0)) {
        const tvx_charset c = tvx_charset_of_codeset(nl_langinfo_l(CODESET, env));
        freelocale(env);
        return c;
    }
    const char *name = environment_locale();
    if (!name) return tvx_charset::ascii;
    const std::string codeset(codeset_of_name(name));
    return tvx_charset_of_codeset(codeset.c_str());
}

tvx_line_map tvx_dec_line_map() {
    tvx_line_map m{};
    // The VT100's own set: no arrows and no block (those get stand-ins).
    for (const char c : std::string_view("`afgjklmnqtuvwxyz{|}~")) m[static_cast<uint8_t>(c)] = c;
    return m;
}

tvx_line_map tvx_line_map_of(const char *acsc) {
    tvx_line_map m{};
    for (const char *p = acsc; p[0] && p[1]; p += 2)
        if (static_cast<uint8_t>(p[0]) < 128) m[static_cast<uint8_t>(p[0])] = p[1];
    return m;
}

char tvx_ascii_stand_in(uint8_t code) {
    if (code <= 32) return low_stand_ins[code];
    if (code >= 127) return high_stand_ins[code - 127];
    return static_cast<char>(code);
}

void tvx_build_glyphs(tvx_charset charset, const tvx_line_map &lines, tvx_glyph_table &out) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        if (charset == tvx_charset::utf8) {
            tvx_glyph_bytes g{};
            g.length = static_cast<uint8_t>(tvx_utf8_encode(tvx_cp437_glyph(c), g.bytes));
            out[c] = g;
        } else {
            out[c] = glyph_in(charset, lines, c);
        }
    }
}

tvx_parse_result tvx_parse_key_in(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind,
                                  tvx_charset charset) {
    const uint8_t b = bytes[0];
    if (b < 0x80) return tvx_parse_key(bytes, timed_out, kind);
    if (charset == tvx_charset::utf8) return parse_utf8_start(bytes, timed_out, kind);
    const int code = code_of_byte(charset, b);
    if (code < 0) return meta_key(b, kind);
    tvx_parse_result r{tvx_parse_status::key, 1, {}};
    r.key.count = 1;
    r.key.codes[0] = static_cast<uint8_t>(code);
    return r;
}

tvx_parse_result tvx_parse_pasted(std::span<const uint8_t> bytes, bool timed_out, tvx_charset charset) {
    static constexpr uint8_t end_mark[] = {esc, '[', '2', '0', '1', '~'};
    const std::size_t n = std::min(bytes.size(), sizeof end_mark);
    if (std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), end_mark)) {
        if (n == sizeof end_mark) return {tvx_parse_status::key, n, {2, {TVX_KEY_PREFIX, TVX_KEY_PASTE_END}}};
        if (!timed_out) return {tvx_parse_status::more, 0, {}};
    }
    tvx_parse_result r{tvx_parse_status::key, 1, {1, {bytes[0], 0}}};
    if (bytes[0] >= 0x80) r = tvx_parse_key_in(bytes, timed_out, tvx_term_kind::xterm, charset);
    if (r.status == tvx_parse_status::more) return r;
    const bool character = r.status == tvx_parse_status::key && r.key.count == 1;
    if (character && !tvx_is_key_prefix(r.key.codes[0])) return r;
    return {tvx_parse_status::drop, std::max<std::size_t>(r.length, 1), {}};
}
