// The option string: KEY=VALUE items separated by ";", applied one by one.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "window/window.h"

namespace {

constexpr std::size_t longest_options = 80;

// The words a word key takes; the value set is the word's place in its list.
// Fixed arrays rather than pointers, so that the lists are read-only data.
struct option_word {
    char text[8];
};
constexpr option_word yes_no[] = {{"NO"}, {"YES"}};
constexpr option_word places[] = {{"CENTER"}, {"CORNER"}};
constexpr option_word encodings[] = {{"CP437"}, {"UTF8"}};
constexpr option_word letter_sets[] = {{"ASCII"}, {"PC"}};

struct option_rule {
    std::string_view key;
    std::span<const option_word> words;  // empty: the value is a character code
    bool zero_char_ok;                        // character keys: whether a value whose low byte is 0 may stand
    void (*set)(uint8_t value);
};

constexpr std::span<const option_word> character{};

// In the order the keys are tried; no key begins with another.
constexpr option_rule option_rules[] = {
    {"BEEP_ON_ERROR", yes_no, false, [](uint8_t v) { tvx_screen.beep_on_error = v; }},
    {"PAD_FIELD", yes_no, false, [](uint8_t v) { tvx_options.pad_field = v; }},
    {"DECIMAL_SEP", character, false, [](uint8_t v) { tvx_options.decimal_sep = static_cast<char>(v); }},
    {"ENABLE_CHAR", character, false, [](uint8_t v) { tvx_options.enable_char = v; }},
    // 0 draws the horizontal frame glyph in place of a title character.
    {"LEFT_TITLE", character, true, [](uint8_t v) { tvx_options.left_title = v; }},
    {"RIGHT_TITLE", character, true, [](uint8_t v) { tvx_options.right_title = v; }},
    // Where the screen stands in a terminal larger than it: 0 centred, 1 top-left.
    {"SCREEN_PLACE", places, false, [](uint8_t v) { tvx_screen.screen_place = v; }},
    // Mouse events as keys, where the terminal has a mouse.
    {"MOUSE", yes_no, false, [](uint8_t v) { tvx_set_mouse_reporting(v != 0); }},
    // How the program's texts are read and its field values written: code
    // page 437 bytes or UTF-8 (screen/text.h).
    {"TEXT", encodings, false, [](uint8_t v) { tvx_screen.text_utf8 = v; }},
    // Whether the text fields take the letters and symbols above 127 with
    // code page 437 text (with UTF-8 they always do).
    {"FIELD_LETTERS", letter_sets, false, [](uint8_t v) { tvx_options.pc_letters = v; }},
    {"SCROLLBAR", yes_no, false, [](uint8_t v) { tvx_options.list_bars = v; }},
};

bool begins_with(std::string_view s, std::string_view word) {
    if (s.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (tvx_upper(s[i]) != word[i]) return false;
    return true;
}

const option_rule *find_option(std::string_view item) {
    for (const auto &rule : option_rules)
        if (begins_with(item, rule.key)) return &rule;
    return nullptr;
}

/*
** Reads a number as the C library's string-to-integer conversion of a 16-bit
** run-time does: blanks and tabs skipped, an optional sign, the digits up to
** the first other character, the result taken modulo 65536.
*/
uint16_t read_number(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    uint16_t n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        n = static_cast<uint16_t>(n * 10u + static_cast<unsigned>(s[i] - '0'));
    return negative ? static_cast<uint16_t>(0u - n) : n;
}

// The value of one item for its rule, or -1 when the value is refused.
int read_value(const option_rule &rule, std::string_view value) {
    if (!rule.words.empty()) {
        for (std::size_t i = 0; i < rule.words.size(); ++i)
            if (begins_with(value, rule.words[i].text)) return static_cast<int>(i);
        return -1;
    }
    const uint16_t n = read_number(value);
    if (n == 0 || ((n & 0xFF) == 0 && !rule.zero_char_ok)) return -1;
    return n & 0xFF;
}

// Applies one KEY=VALUE item; false when it is refused (nothing changes).
bool apply_item(std::string_view item) {
    const option_rule *rule = find_option(item);
    if (!rule || item.size() <= rule->key.size() || item[rule->key.size()] != '=') return false;
    const int value = read_value(*rule, item.substr(rule->key.size() + 1));
    if (value < 0) return false;
    rule->set(static_cast<uint8_t>(value));
    return true;
}

}  // namespace

/*
** Reads at most the first 80 characters and applies the items in order,
** skipping empty ones. Refuses a toolkit not started, a null or empty string,
** and stops at the first refused item: the items before it keep their effect.
*/
int16_t Tvx_option(const char *options) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (tvx_wm.count == 0 || !options) return TVX_BAD_ARG;
    std::string_view rest(options, strnlen(options, longest_options));
    if (rest.empty()) return TVX_BAD_ARG;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view item = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!item.empty() && !apply_item(item)) return TVX_BAD_ARG;
    }
    return TVX_OK;
}
