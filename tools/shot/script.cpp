// Reading a key script into steps (the notation is in script.h).
#include "script.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "screen/cp437.h"

namespace {

// One row per spelling, so a key may have several (esc and escape). Names must be lower case:
// key_step lowers the word before comparing and would never match a capital.
struct named_key {
    std::string_view name;
    VTermKey key;
    char32_t ch;  // a key that is a character (Space), else 0
};

// clang-format off
constexpr named_key named_keys[] = {
    {"enter", VTERM_KEY_ENTER, 0},  {"tab", VTERM_KEY_TAB, 0},        {"esc", VTERM_KEY_ESCAPE, 0},
    {"escape", VTERM_KEY_ESCAPE, 0}, {"backspace", VTERM_KEY_BACKSPACE, 0}, {"space", VTERM_KEY_NONE, U' '},
    {"up", VTERM_KEY_UP, 0},        {"down", VTERM_KEY_DOWN, 0},      {"left", VTERM_KEY_LEFT, 0},
    {"right", VTERM_KEY_RIGHT, 0},  {"home", VTERM_KEY_HOME, 0},      {"end", VTERM_KEY_END, 0},
    {"pgup", VTERM_KEY_PAGEUP, 0},  {"pgdn", VTERM_KEY_PAGEDOWN, 0},  {"ins", VTERM_KEY_INS, 0},
    {"del", VTERM_KEY_DEL, 0},
};
// clang-format on

struct modifier {
    std::string_view prefix;
    VTermModifier mod;
};
// Each prefix carries its plus sign, so a bare "alt" is not taken for a modifier. These too must
// be lower case.
constexpr modifier modifiers[] = {
    {"alt+", VTERM_MOD_ALT}, {"ctrl+", VTERM_MOD_CTRL}, {"shift+", VTERM_MOD_SHIFT}};

// Works byte by byte; the unsigned char parameter keeps bytes above 0x7F from reaching tolower as
// negative values, which is undefined.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A whole number with nothing after it but the given suffix.
std::optional<int> number_before(std::string_view text, std::string_view suffix) {
    if (!text.ends_with(suffix)) return std::nullopt;
    text.remove_suffix(suffix.size());
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops quietly at the first non-digit, so the end check is what rejects "20x"; ec
    // catches no digits at all and a number too big for int.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || n < 0) return std::nullopt;
    return n;
}

// The words of a script: blank-separated, a quoted word whole with its
// escapes undone (and marked by a leading quote).
std::optional<std::vector<std::string>> words_of(std::string_view script, std::string &error) {
    // The leading quote left on quoted words lets shot_parse_script tell the text "wait:2s" from
    // the command wait:2s.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[i]))) {
            ++i;
            continue;
        }
        if (script[i] != '"') {
            // A quote inside an unquoted word is an ordinary character, so Alt+" stays one word.
            const std::size_t end = std::min(script.find_first_of(" \t\r\n", i), script.size());
            words.emplace_back(script.substr(i, end - i));
            i = end;
            continue;
        }
        std::string word = "\"";
        for (++i;; ++i) {
            if (i >= script.size()) {
                error = "a quoted text is not closed: " + std::string(script.substr(0, 40));
                return std::nullopt;
            }
            if (script[i] == '"') break;
            // A backslash makes the next character literal, whatever it is, so \" does not close
            // the text. As the last character of the script it is kept, and the next round reports
            // the unclosed quote.
            if (script[i] == '\\' && i + 1 < script.size()) ++i;
            word += script[i];
        }
        ++i;
        words.push_back(std::move(word));
    }
    return words;
}

// A key word: modifiers, then a key name or one character.
std::optional<shot_step> key_step(std::string_view word) {
    shot_step step;
    step.kind = shot_step::key;
    int mods = VTERM_MOD_NONE;
    // Passes repeat until one strips nothing, so modifiers may come in any order. Ctrl+Alt+Del
    // loses ctrl+ in the first pass and alt+ in the second, leaving Del.
    for (bool more = true; more;) {
        more = false;
        for (const modifier &m : modifiers)
            if (word.size() > m.prefix.size() && lower(word.substr(0, m.prefix.size())) == m.prefix) {
                mods |= m.mod;
                word.remove_prefix(m.prefix.size());
                more = true;
            }
    }
    step.mod = static_cast<VTermModifier>(mods);
    const std::string name = lower(word);
    for (const named_key &k : named_keys)
        if (k.name == name) {
            step.named = k.key;
            // Space leaves named at VTERM_KEY_NONE and travels as a character, like any typed one.
            if (k.ch) step.chars = k.ch;
            return step;
        }
    // A lone f is the letter. F13 fails the range, falls through and is refused below as three
    // characters.
    if (name.size() > 1 && name[0] == 'f')
        if (const auto n = number_before(std::string_view(name).substr(1), ""); n && *n >= 1 && *n <= 12) {
            step.named = static_cast<VTermKey>(VTERM_KEY_FUNCTION(*n));
            return step;
        }
    // Decodes word, not name, so the case survives: Alt+W gives W, not w. Control characters are
    // refused here.
    const auto chars = shot_utf8_decode(word);
    if (!chars || chars->size() != 1 || (*chars)[0] < 0x20 || (*chars)[0] == 0x7F) return std::nullopt;
    step.chars = *chars;
    return step;
}

shot_step step_of(shot_step::kind_t kind, int amount = 0, std::string path = {}, std::u32string chars = {}) {
    shot_step s;
    s.kind = kind;
    s.amount = amount;
    s.path = std::move(path);
    s.chars = std::move(chars);
    return s;
}

}  // namespace

std::optional<std::u32string> shot_utf8_decode(std::string_view text) {
    std::u32string out;
    while (!text.empty()) {
        // The loop ends because each call takes the bytes it decoded off the front of text.
        const auto ch = tvx_utf8_take(text);
        if (!ch) return std::nullopt;
        out += *ch;
    }
    return out;
}

std::optional<std::vector<shot_step>> shot_parse_script(std::string_view script, std::string &error) {
    const auto words = words_of(script, error);
    if (!words) return std::nullopt;
    std::vector<shot_step> steps;
    int position = 0;
    for (const std::string &word : *words) {
        ++position;
        // Returns nullopt so that a caller can set the error and leave in one statement. Positions
        // count from 1.
        const auto bad = [&](const std::string &why) {
            error = "key script, word " + std::to_string(position) + " \"" + word + "\": " + why;
            return std::nullopt;
        };
        // Quoted text must be tested first and key_step last, since the latter takes whatever no
        // prefix has claimed. An empty "" gives a type step with no characters.
        if (word.starts_with('"')) {
            const auto chars = shot_utf8_decode(std::string_view(word).substr(1));
            if (!chars) return bad("not UTF-8");
            steps.push_back(step_of(shot_step::type, 0, {}, *chars));
        } else if (word.starts_with("wait:")) {
            const std::string_view amount = std::string_view(word).substr(5);
            auto ms = number_before(amount, "ms");
            // For 200ms the first call already succeeds; 2s fails it and becomes 2000 here. The
            // cap of 3600 seconds keeps the product well inside int.
            if (!ms)
                if (const auto s = number_before(amount, "s"); s && *s <= 3600) ms = *s * 1000;
            if (!ms) return bad("a wait is wait:<number>ms or wait:<number>s");
            steps.push_back(step_of(shot_step::wait, *ms));
        } else if (word.starts_with("frames:")) {
            const auto n = number_before(std::string_view(word).substr(7), "");
            if (!n || *n < 1) return bad("frames:<number> wants 1 or more");
            steps.push_back(step_of(shot_step::frames, *n));
        } else if (word.starts_with("shot:")) {
            if (word.size() == 5) return bad("shot: wants a file name");
            // The path is the rest of the word, so it cannot contain a blank.
            steps.push_back(step_of(shot_step::shot, 0, word.substr(5)));
        } else if (auto step = key_step(word)) {
            steps.push_back(std::move(*step));
        } else {
            return bad("not a key (a name such as Enter, F1, Alt+W, one character, or \"text\")");
        }
    }
    return steps;
}
