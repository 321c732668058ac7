// The input types on arbitrary text, through the field editor.
//
// Input: type (one of the 14, by the byte modulo 14), field length, settings
// (bit 0 blank filling, bit 1 the comma as decimal separator, bits 2-3 the
// exit-key set), the initial value up to a zero byte, then the keys typed.
// When the keys run out the field is finished by keys that end any type's
// field with a valid value: Ctrl+Home and Ctrl+End (which empty a text or a
// number), Enter, then Home, "010100S" (a valid date, hour or logical answer)
// and Enter.
//
// What must hold: a refused field draws nothing; a field left with a key
// holds a value of its type's form (the date a real day, the hour a time of
// day, S or N, digits where only digits can be typed, exactly len digits for
// a code, d decimals for fixed point); the value written into the window is
// the value returned, in its shown form and alignment; the value returned,
// given again as the initial value and left with Enter at once, comes back
// unchanged and shows the same; shown only (INPUT_SHOW), it shows the same
// (these two for an initial value of characters the type takes).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}
#include "input/input.h"

namespace {

constexpr int16_t types[] = {IT_ALFANUM, IT_ALFAB,    IT_ALFABUPP, IT_INTEGER, IT_DATE,
                             IT_LOGICAL, IT_ALFANUPP, IT_REAL,     IT_HOUR,    IT_HEX,
                             IT_FIXED1,  IT_FIXED2,   IT_FIXED3,   IT_CODE};
constexpr int field_row = 1;  // the field's virtual row in the window
constexpr uint8_t show_attr = 0x1E;

std::string context;

[[noreturn]] void fail(const char *what, const std::string &value) {
    std::fprintf(stderr, "types invariant broken: %s (%s; value \"%s\")\n", what, context.c_str(),
                 value.c_str());
    std::abort();
}

int starves = 0;

void finish_field() {
    if (++starves > 3) {
        std::fputs("types: the field never ended\n", stderr);
        std::abort();
    }
    // A paste the input began ends first: nothing in a paste ends a field.
    for (int code : {0, TVX_KEY_PASTE_END, 0, 119, 0, 117, 13, 0, 71}) tvx_headless_key(code);
    tvx_headless_keys("010100S\r");
}

std::vector<uint16_t> screen() {
    std::vector<uint16_t> s;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) s.push_back(tvx_headless_cell(c, r));
    return s;
}

// The characters shown on the field's row of the window (frameless at 0, 0).
std::string shown_field(int len) {
    std::string s;
    for (int c = 0; c < len; ++c) {
        const uint16_t cell = tvx_headless_cell(c, field_row);
        if ((cell >> 8) != show_attr) fail("a shown cell not in the show attribute", s);
        s += static_cast<char>(cell & 0xFF);
    }
    return s;
}

bool all_of(const std::string &s, bool (*ok)(char)) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool upper_hex(char c) { return digit(c) || (c >= 'A' && c <= 'F'); }
bool no_lower(char c) { return !(c >= 'a' && c <= 'z'); }

int two(const std::string &s, std::size_t at) {
    if (!digit(s[at]) || !digit(s[at + 1])) return -1;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

bool real_day(const std::string &s) {
    static constexpr int days[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (s.size() != 8 || s[2] != '/' || s[5] != '/') return false;
    const int d = two(s, 0), m = two(s, 3), y = two(s, 6);
    if (m < 1 || m > 12 || d < 1 || y < 0) return false;
    const bool leap = y % 4 == 0 && y != 0;
    return d <= (m == 2 ? (leap ? 29 : 28) : days[m]);
}

bool time_of_day(const std::string &s) {
    const int h = two(s, 0), m = two(s, 3);
    return s.size() == 5 && s[2] == ':' && h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

bool fixed_form(const std::string &s, int decimals) {
    const std::size_t point = s.find('.');
    if (point == std::string::npos || point == 0) return false;
    if (s.size() - point - 1 != static_cast<std::size_t>(decimals)) return false;
    return all_of(s.substr(0, point), digit) && all_of(s.substr(point + 1), digit);
}

std::string trim(const std::string &s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The type's form of a returned value. printable: the initial value has only
// characters 32..126, as typing can add no other; clean: every character of
// it is one the type takes from the keyboard, so only taken characters can be
// in the value.
void check_form(int16_t type, const std::string &v, int len, bool printable, bool clean) {
    if (static_cast<int>(v.size()) > len) fail("a value longer than its field", v);
    for (char c : v)
        if (printable && (c < 32 || c > 126)) fail("a value with a character outside 32..126", v);
    const std::string t = trim(v);
    switch (type) {
        case IT_DATE:
            if (v != "  /  /  " && !real_day(v)) fail("a date that is no day", v);
            break;
        case IT_HOUR:
            if (v != "  :  " && !time_of_day(v)) fail("an hour that is no time of day", v);
            break;
        case IT_LOGICAL:
            if (v != "S" && v != "N") fail("a logical value other than S and N", v);
            break;
        case IT_FIXED1:
        case IT_FIXED2:
        case IT_FIXED3:
            if (clean && !fixed_form(t, type - IT_FIXED1 + 1))
                fail("a fixed-point value without its decimals", v);
            break;
        case IT_INTEGER:
            if (clean && !all_of(t, digit)) fail("an integer with a non-digit", v);
            break;
        case IT_HEX:
            if (clean && !all_of(t, upper_hex)) fail("a hex value with a non-hex digit", v);
            break;
        case IT_CODE:
            if (clean && (static_cast<int>(v.size()) != len || !all_of(v, digit)))
                fail("a code that is not exactly len digits", v);
            break;
        case IT_ALFABUPP:
        case IT_ALFANUPP:
            if (clean && !all_of(v, no_lower)) fail("an upper-case value with a small letter", v);
            break;
        default: break;
    }
}

// The value in the window as it is expected to show: separators in their
// shown form, numbers at the right of the field, blanks in the rest.
std::string expected_show(int16_t type, const std::string &v, int len) {
    const tvx_type_rule *rule = tvx_find_type(type);
    std::string s = rule->right ? trim(v) : v;
    if (rule->decimal_form) tvx_to_shown({s.data(), s.size()});
    const std::string blanks(static_cast<std::size_t>(len) - s.size(), ' ');
    return rule->right ? blanks + s : s + blanks;
}

void start(bool pad, bool comma, int exit_keys, int width) {
    tvx_headless_enable();
    tvx_headless_reset();
    tvx_headless_on_starve(finish_field);
    if (Tvx_init(1, 1, 2000) != TVX_OK) std::abort();
    Tvx_option(pad ? "PAD_FIELD=YES" : "PAD_FIELD=NO");
    if (comma) Tvx_option("DECIMAL_SEP=44");
    Tvx_input_setup(' ', 0x70, show_attr, static_cast<int16_t>(exit_keys));
    if (Tvx_define(0, static_cast<int16_t>(width), 3, FRAME_NONE, 7, 7, 7, static_cast<int16_t>(width), 3,
                   "") != TVX_OK ||
        Tvx_open(0, ISTANT, 0, 0) != TVX_OK)
        std::abort();
}

// One field; the result code, and the value in value.
int16_t run_field(int16_t type, int len, const std::string &initial, std::string &value) {
    char result[tvx_longest_field + 2];
    std::memset(result, 'Z', sizeof result);
    starves = 0;
    const int16_t r = Tvx_input(type, 0, field_row, static_cast<int16_t>(len), initial.c_str(), result);
    value = r >= TVX_NO_ROOM && r < 0 ? "" : std::string(result, strnlen(result, sizeof result));
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 3) return 0;
    const int16_t type = types[data[0] % 14];
    const tvx_type_rule *rule = tvx_find_type(type);
    const int asked = 1 + data[1] % 80;
    const int len = tvx_field_length(*rule, asked);
    const bool pad = data[2] & 1, comma = data[2] & 2;
    const int exit_keys = (data[2] >> 2) & 3;
    const char *rest = reinterpret_cast<const char *>(data + 3);
    const std::size_t rest_size = size - 3;
    const std::string initial(rest, strnlen(rest, rest_size));
    const std::string keys = initial.size() < rest_size
                                 ? std::string(rest + initial.size() + 1, rest_size - initial.size() - 1)
                                 : "";
    context = "type " + std::to_string(type) + ", len " + std::to_string(len) + ", initial of " +
              std::to_string(initial.size()) + " bytes \"" + initial + "\"";

    start(pad, comma, exit_keys, 80);
    const std::vector<uint16_t> before = screen();
    for (unsigned char k : keys) tvx_headless_key(k);
    std::string value;
    const int16_t r = run_field(type, asked, initial, value);
    if (r >= TVX_NO_ROOM && r < 0) {
        if (screen() != before) fail("a refused field drew something", "");
        tvx_headless_reset();
        return 0;
    }
    bool clean = true, printable = true;
    for (char c : initial) {
        clean =
            clean && tvx_accept_char(type, static_cast<unsigned char>(c)) == static_cast<unsigned char>(c);
        printable = printable && c >= 32 && c <= 126;
    }
    check_form(type, value, len, printable, clean);
    const std::string shown = shown_field(len);
    // A number given with blanks inside keeps them and shows them where they are.
    const bool comparable = rule->right ? clean : printable;
    if (comparable && shown != expected_show(type, value, len))
        fail("the window shows another value than returned", value);

    // Given back as the initial value: accepted, and unchanged by Enter. Only
    // for an initial value that typing could have made: a number given with
    // blanks inside loses them at the front when it is given again.
    if (!clean) {
        tvx_headless_reset();
        return 0;
    }
    start(pad, comma, exit_keys, 80);
    tvx_headless_key(13);
    std::string again;
    if (run_field(type, asked, value, again) != 0) fail("a returned value was not accepted again", value);
    // Blanks around a value that is not a template are no part of it (a text
    // keeps typed trailing blanks, an initial value loses them).
    const bool templ = rule->group & TVX_GROUP_TEMPLATE;
    if (templ ? again != value : trim(again) != trim(value))
        fail("a returned value came back changed", again);
    if (shown_field(len) != shown) fail("a returned value shows differently the second time", value);

    // Shown only, it shows as it did when it was left.
    start(pad, comma, exit_keys, 80);
    Tvx_input_mode(INPUT_SHOW);
    if (run_field(type, asked, value, again) != TVX_OK) fail("a returned value was not shown", value);
    if (shown_field(len) != shown) fail("a returned value shown only looks different", value);

    tvx_headless_reset();
    return 0;
}
