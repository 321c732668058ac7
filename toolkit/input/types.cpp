// The rules of the input types: what each takes from the keyboard, how a
// field's value is prepared, tested, normalised and stored.
#include <algorithm>
#include <cstring>

#include "screen/text.h"
#include "input.h"

namespace {

// ---- character classes ---------------------------------------------------------------

// The codes above 127 a field may take: every glyph of the upper half (255
// shows as a blank), with the letters of code page 437 on (FIELD_LETTERS=PC,
// or TEXT=UTF8, where a program's texts hold them).
constexpr int first_high = 128, last_high = 254;
bool takes_high_codes() { return tvx_options.pc_letters != 0 || tvx_screen.text_utf8 != 0; }

bool is_printable(int ch) {
    return (ch >= 32 && ch <= 126) || (ch >= first_high && ch <= last_high && takes_high_codes());
}
constexpr bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }
constexpr bool is_hex_digit(int ch) {
    return is_digit(ch) || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

// The TVX_TAKES_ classes a printable character belongs to. One above 127 is
// a letter or a sign, never a digit, a blank, a sign or a separator of a
// number: the number types take what they took before.
uint8_t classes_of(int ch) {
    uint8_t c = TVX_TAKES_PRINTABLE;
    if (tvx_cell_is_letter(static_cast<uint8_t>(ch))) c |= TVX_TAKES_LETTER;
    if (ch >= first_high) return c;
    if (ch == ' ') c |= TVX_TAKES_BLANK;
    if (is_digit(ch)) c |= TVX_TAKES_DIGIT;
    if (is_hex_digit(ch)) c |= TVX_TAKES_HEX;
    if (ch == static_cast<uint8_t>(tvx_options.decimal_sep)) c |= TVX_TAKES_SEPARATOR;
    if (ch == '+' || ch == '-') c |= TVX_TAKES_SIGN;
    return c;
}

// ---- values --------------------------------------------------------------------------------

std::string_view trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view trim_left(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

void erase_front(tvx_value &v, int count) {
    std::memmove(v.text, v.text + count, static_cast<std::size_t>(v.n - count + 1));
    v.n -= count;
}

void empty_value(tvx_value &v) {
    v.n = 0;
    v.text[0] = '\0';
}

// Turns a value of a decimal type into its shown form.
void show_separators(tvx_value &v, const tvx_type_rule &rule) {
    if (rule.decimal_form) tvx_to_shown({v.text, static_cast<std::size_t>(v.n)});
}

// Makes v the type's empty form, in shown form.
void take_empty_form(tvx_value &v, const tvx_type_rule &rule) {
    tvx_set_value(v, rule.empty);
    show_separators(v, rule);
}

// ---- the tests on leaving ---------------------------------------------------------------

/*
** Completes the two-character group at g of a date or an hour: a blank first
** character becomes "0", then a lone first digit moves into the second place
** ("5 " and " 5" both become "05"). Returns the group's number, or -1 when it
** is not two digits even then (only an odd initial value can do that).
*/
int complete_group(char *g) {
    if (g[0] == ' ') g[0] = '0';
    if (g[1] == ' ') {
        g[1] = g[0];
        g[0] = '0';
    }
    if (!is_digit(g[0]) || !is_digit(g[1])) return -1;
    return (g[0] - '0') * 10 + (g[1] - '0');
}

int days_in_month(int month, int year) {
    constexpr int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0 && year != 0) return 29;  // the year 00 has no 29 February
    return days[month];
}

/*
** A date is tested on a copy whose groups are completed: a valid one takes
** the completed groups, a failed one stays as typed, as the screen shows it.
** The empty form means no date and is valid.
*/
bool check_date(tvx_value &v, const tvx_type_rule &rule, int) {
    if (tvx_chars(v) == rule.empty) return true;
    tvx_value t = v;
    const int d = complete_group(t.text), m = complete_group(t.text + 3), y = complete_group(t.text + 6);
    if (d < 1 || m < 1 || m > 12 || y < 0 || d > days_in_month(m, y)) return false;
    v = t;
    return true;
}

// An hour as a date: completed on a copy; 24 is taken as 00.
bool check_hour(tvx_value &v, const tvx_type_rule &rule, int) {
    if (tvx_chars(v) == rule.empty) return true;
    tvx_value t = v;
    int h = complete_group(t.text);
    const int m = complete_group(t.text + 3);
    if (h == 24) {
        h = 0;
        t.text[0] = t.text[1] = '0';
    }
    if (h < 0 || h > 23 || m < 0 || m > 59) return false;
    v = t;
    return true;
}

// A logical field is left only with an answer, in upper case.
bool check_logical(tvx_value &v, const tvx_type_rule &, int) {
    return tvx_chars(v) == "S" || tvx_chars(v) == "N";
}

/*
** A real number: a sign only at the front, at most one decimal point, and
** something besides the sign and the point. Empty is valid (it becomes "0").
*/
bool check_real(tvx_value &v, const tvx_type_rule &, int) {
    const std::string_view s = tvx_chars(v);
    if (s.empty()) return true;
    if (s.find_first_of("+-", 1) != std::string_view::npos) return false;
    const std::string_view body = (s[0] == '+' || s[0] == '-') ? s.substr(1) : s;
    const auto points = std::count(s.begin(), s.end(), tvx_options.decimal_sep);
    return points <= 1 && !body.empty() && body != std::string_view(&tvx_options.decimal_sep, 1);
}

/*
** A fixed-point number with d decimals: at most one point and an integer
** part of at most len - d - 1 characters. A valid value is rewritten as the
** integer part (or "0"), the point and exactly d decimals: missing ones are
** "0", further ones are cut off without rounding. The result fits len, since
** len is at least d + 2.
*/
bool check_fixed(tvx_value &v, const tvx_type_rule &rule, int len) {
    const std::string_view s = tvx_chars(v);
    if (std::count(s.begin(), s.end(), tvx_options.decimal_sep) > 1) return false;
    const std::size_t point = s.find(tvx_options.decimal_sep);
    const std::string_view whole = s.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
    const int d = rule.decimals;
    if (static_cast<int>(whole.size()) > len - d - 1) return false;

    char out[tvx_longest_field + 1 + 3];  // the integer part, the point, at most 3 decimals
    std::size_t n = 0;
    if (whole.empty()) out[n++] = '0';
    for (char c : whole) out[n++] = c;
    out[n++] = tvx_options.decimal_sep;
    for (int i = 0; i < d; ++i)
        out[n++] = i < static_cast<int>(decimals.size()) ? decimals[static_cast<std::size_t>(i)] : '0';
    tvx_set_value(v, {out, n});
    return true;
}

// ---- the type table ----------------------------------------------------------------------------

using enum tvx_padding;

constexpr uint8_t letters_and_blank = TVX_TAKES_LETTER | TVX_TAKES_BLANK;
constexpr uint8_t digits_and_blank = TVX_TAKES_DIGIT | TVX_TAKES_BLANK;
constexpr uint8_t fixed_chars = TVX_TAKES_DIGIT | TVX_TAKES_SEPARATOR;

// code, group, takes, upper, length, decimals, empty form, right, padding, decimal form, test
constexpr tvx_type_rule type_rules[] = {
    {IT_ALFANUM, TVX_GROUP_TEXT, TVX_TAKES_PRINTABLE, false, 0, 0, "", false, after, false, nullptr},
    {IT_ALFAB, TVX_GROUP_TEXT, letters_and_blank, false, 0, 0, "", false, after, false, nullptr},
    {IT_ALFABUPP, TVX_GROUP_TEXT, letters_and_blank, true, 0, 0, "", false, after, false, nullptr},
    {IT_INTEGER, TVX_GROUP_NUMERIC, TVX_TAKES_DIGIT, false, 0, 0, "0", true, before, false, nullptr},
    {IT_DATE, TVX_GROUP_DATE, digits_and_blank, false, 8, 0, "  /  /  ", false, none, false, check_date},
    {IT_LOGICAL, TVX_GROUP_LOGICAL, TVX_TAKES_PRINTABLE, true, 1, 0, " ", false, none, false, check_logical},
    {IT_ALFANUPP, TVX_GROUP_TEXT, TVX_TAKES_PRINTABLE, true, 0, 0, "", false, after, false, nullptr},
    {IT_REAL, TVX_GROUP_NUMERIC, fixed_chars | TVX_TAKES_SIGN, false, 0, 0, "0", true, before, true,
     check_real},
    {IT_HOUR, TVX_GROUP_HOUR, digits_and_blank, false, 5, 0, "  :  ", false, none, false, check_hour},
    {IT_HEX, TVX_GROUP_NUMERIC, TVX_TAKES_HEX, true, 0, 0, "0", true, before, false, nullptr},
    {IT_FIXED1, TVX_GROUP_NUMERIC, fixed_chars, false, 0, 1, "0.0", true, before, true, check_fixed},
    {IT_FIXED2, TVX_GROUP_NUMERIC, fixed_chars, false, 0, 2, "0.00", true, before, true, check_fixed},
    {IT_FIXED3, TVX_GROUP_NUMERIC, fixed_chars, false, 0, 3, "0.000", true, before, true, check_fixed},
    {IT_CODE, TVX_GROUP_CODE, TVX_TAKES_DIGIT, false, 0, 0, "", false, none, false, nullptr},
};

// ---- preparing ---------------------------------------------------------------------------------

// The fixed forms an initial value must have; a blank date or hour becomes
// the empty form first.
bool fixed_form_ok(const tvx_type_rule &rule, std::string_view &s) {
    switch (rule.group) {
        case TVX_GROUP_DATE:
        case TVX_GROUP_HOUR: {
            if (tvx_is_blank(s)) s = rule.empty;
            const std::string_view e = rule.empty;  // holds the separators in their places
            if (s.size() != e.size()) return false;
            for (std::size_t i = 0; i < e.size(); ++i)
                if (e[i] != ' ' && s[i] != e[i]) return false;
            return true;
        }
        case TVX_GROUP_LOGICAL: {
            const int c = tvx_upper(s[0]);
            return c == 'S' || c == 'N' || c == ' ';
        }
        default: return true;
    }
}

int start_cursor(const tvx_type_rule &rule, std::string_view s, int len) {
    if (rule.group == TVX_GROUP_CODE) return 0;
    if ((rule.group & TVX_GROUP_TEMPLATE) && s[0] == ' ') return 0;
    const int n = static_cast<int>(s.size());
    return n == len ? len - 1 : n;
}

// IT_CODE: the value moves to the right end, "0" before it.
void fill_code(tvx_value &v, int len) {
    const int zeros = len - v.n;
    if (zeros <= 0) return;
    std::memmove(v.text + zeros, v.text, static_cast<std::size_t>(v.n));
    std::memset(v.text, '0', static_cast<std::size_t>(zeros));
    v.n = len;
    v.text[v.n] = '\0';
}

// A number that is only shown: empty (or zero fixed point) shows its empty form.
void prepare_for_showing(const tvx_type_rule &rule, tvx_value &v) {
    if (rule.group == TVX_GROUP_NUMERIC && (v.n == 0 || (rule.decimals > 0 && tvx_is_zero(tvx_chars(v)))))
        tvx_set_value(v, rule.empty);
    show_separators(v, rule);
}

// A number to be edited: a zero starts as an empty field, with the cursor at 0.
void prepare_for_editing(const tvx_type_rule &rule, tvx_prepared &p) {
    tvx_value &v = p.value;
    show_separators(v, rule);
    if (rule.group != TVX_GROUP_NUMERIC) return;
    const bool zero = tvx_chars(v) == "0" || (rule.decimals > 0 && v.n > 1 && tvx_is_zero(tvx_chars(v)));
    if (zero) {
        empty_value(v);
        p.cursor = 0;
    }
}

}  // namespace

// ==== values and the table ======================================================================

void tvx_set_value(tvx_value &v, std::string_view s) {
    v.n = static_cast<int>(std::min<std::size_t>(s.size(), tvx_longest_field));
    std::memcpy(v.text, s.data(), static_cast<std::size_t>(v.n));
    v.text[v.n] = '\0';
}

const tvx_type_rule *tvx_find_type(int16_t type) {
    for (const auto &rule : type_rules)
        if (rule.code == type) return &rule;
    return nullptr;
}

int tvx_field_length(const tvx_type_rule &rule, int len) { return rule.length ? rule.length : len; }

int tvx_shortest_field(const tvx_type_rule &rule) { return rule.decimals ? rule.decimals + 2 : 1; }

// ==== the rules ===================================================================================

/*
** Prepares a field's starting value in the order of its rules: cut to len,
** trailing blanks dropped (not for the templates), leading blanks dropped for
** numbers, empty forms, the fixed-form test, the cursor start, the zeros of
** IT_CODE, then the forms for showing or for editing. Refuses before building
** anything: unknown type, null initial, len out of range, a broken fixed form.
*/
std::optional<tvx_prepared> tvx_prepare_value(int16_t type, const char *initial, int len, bool editing) {
    const tvx_type_rule *rule = tvx_find_type(type);
    if (!rule || !initial || len < 1 || len > tvx_longest_field) return std::nullopt;
    std::string_view s(initial, strnlen(initial, static_cast<std::size_t>(len)));
    if (!(rule->group & TVX_GROUP_TEMPLATE)) s = trim_right(s);
    if (rule->group == TVX_GROUP_NUMERIC) s = trim_left(s);
    if (s.empty() && (rule->group & (TVX_GROUP_TEMPLATE | TVX_GROUP_LOGICAL))) s = rule->empty;
    if (!fixed_form_ok(*rule, s)) return std::nullopt;

    tvx_prepared p;
    p.cursor = start_cursor(*rule, s, len);
    tvx_set_value(p.value, s);
    if (rule->group == TVX_GROUP_CODE) fill_code(p.value, len);
    if (editing)
        prepare_for_editing(*rule, p);
    else
        prepare_for_showing(*rule, p.value);
    return p;
}

int tvx_accept_char(int16_t type, int ch) {
    const tvx_type_rule *rule = tvx_find_type(type);
    if (!rule || !is_printable(ch) || !(classes_of(ch) & rule->takes)) return -1;
    const auto c = static_cast<uint8_t>(ch);
    return rule->upper ? tvx_cell_upper(c) : c;
}

bool tvx_check_value(int16_t type, tvx_value &v, int len) {
    const tvx_type_rule *rule = tvx_find_type(type);
    return rule && (!rule->check || rule->check(v, *rule, len));
}

/*
** A number after a successful test: zero becomes the empty form; otherwise a
** point at the end goes, a point at the front gets a "0" (when there is room)
** and leading zeros go, though never the one before the point. Signs stay.
*/
void tvx_finish_value(int16_t type, tvx_value &v, int len) {
    const tvx_type_rule *rule = tvx_find_type(type);
    if (!rule || rule->group != TVX_GROUP_NUMERIC) return;
    const char point = tvx_options.decimal_sep;
    if (v.n > 0 && tvx_is_zero(tvx_chars(v))) {
        empty_value(v);
    } else if (v.n > 0) {
        if (v.text[v.n - 1] == point) v.text[--v.n] = '\0';
        if (v.n > 0 && v.text[0] == point && v.n < len) {
            std::memmove(v.text + 1, v.text, static_cast<std::size_t>(v.n + 1));
            v.text[0] = '0';
            ++v.n;
        }
        while (v.n >= 2 && v.text[0] == '0' && v.text[1] != point) erase_front(v, 1);
    }
    if (v.n == 0) take_empty_form(v, *rule);
}

/*
** Copies the value and its zero; with blank filling on, text is padded with
** blanks after it and numbers with blanks before it, to exactly len; last,
** the decimal forms turn back to ".". Only the value's own characters are
** turned: with the blank chosen as decimal separator the padding stays blank.
*/
void tvx_store_value(int16_t type, const tvx_value &v, int len, char *buffer) {
    const tvx_type_rule *rule = tvx_find_type(type);
    if (!rule) return;
    const int n = std::min(v.n, len);
    const int blanks = tvx_options.pad_field == 1 && rule->padding != tvx_padding::none ? len - n : 0;
    const int at = rule->padding == tvx_padding::before ? blanks : 0;
    std::memset(buffer, ' ', static_cast<std::size_t>(n + blanks));
    std::memcpy(buffer + at, v.text, static_cast<std::size_t>(n));
    buffer[n + blanks] = '\0';
    if (rule->decimal_form) tvx_to_stored({buffer + at, static_cast<std::size_t>(n)});
}

std::size_t tvx_stored_bytes(int16_t type, const tvx_value &v) {
    const tvx_type_rule *rule = tvx_find_type(type);
    tvx_value stored = v;
    if (rule && rule->decimal_form) tvx_to_stored({stored.text, static_cast<std::size_t>(stored.n)});
    return tvx_cells_text_bytes(tvx_chars(stored));
}

bool tvx_is_zero(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return c != '0' && is_hex_digit(c); });
}

bool tvx_is_blank(std::string_view s) { return trim_right(s).empty(); }

// A separator of 0 is no character (the options are all 0 after a start-up
// whose request to ignore Ctrl+C was refused): the conversions then leave the
// character alone, so that a value is never cut short by a zero inside it.
void tvx_to_shown(std::span<char> s) {
    for (char &c : s) {
        if (c == '.' && tvx_options.decimal_sep != 0)
            c = tvx_options.decimal_sep;
        else if (c == ',' && tvx_options.group_sep != 0)
            c = tvx_options.group_sep;
    }
}

void tvx_to_stored(std::span<char> s) {
    for (char &c : s) {
        if (c == tvx_options.decimal_sep)
            c = '.';
        else if (c == tvx_options.group_sep)
            c = ',';
    }
}
