// Reading a key script into steps (the notation is in script.h).
#include "script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "screen/cp437.h"
#include "headless.h"
#include "tavolux_headless.h"

namespace {

using nk = tvx_named_key;

struct named_key {
    std::string_view name;
    nk key;
    char32_t ch;  // a key that is a character (Space), else 0
};

// clang-format off
constexpr named_key named_keys[] = {
    {"enter", nk::enter, 0},   {"tab", nk::tab, 0},   {"esc", nk::esc, 0},
    {"escape", nk::esc, 0},    {"backspace", nk::backspace, 0}, {"space", nk::esc, U' '},
    {"up", nk::up, 0},         {"down", nk::down, 0}, {"left", nk::left, 0},
    {"right", nk::right, 0},   {"home", nk::home, 0}, {"end", nk::end, 0},
    {"pgup", nk::pgup, 0},     {"pgdn", nk::pgdn, 0}, {"ins", nk::ins, 0},
    {"del", nk::del, 0},
};
// clang-format on

struct modifier {
    std::string_view prefix;
    uint8_t mod;
};
constexpr modifier modifiers[] = {{"alt+", tvx_mod_alt}, {"ctrl+", tvx_mod_ctrl}, {"shift+", tvx_mod_shift}};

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
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || n < 0) return std::nullopt;
    return n;
}

// The words of a script: blank-separated, a quoted word whole with its
// escapes undone (and marked by a leading quote).
std::optional<std::vector<std::string>> words_of(std::string_view script, std::string &error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[i]))) {
            ++i;
            continue;
        }
        if (script[i] != '"') {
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
            if (script[i] == '\\' && i + 1 < script.size()) ++i;
            word += script[i];
        }
        ++i;
        words.push_back(std::move(word));
    }
    return words;
}

// A key word: modifiers, then a key name or one character.
std::optional<tvx_script_step> key_step(std::string_view word) {
    tvx_script_step step;
    step.kind = tvx_script_step::key;
    int mods = 0;
    for (bool more = true; more;) {
        more = false;
        for (const modifier &m : modifiers)
            if (word.size() > m.prefix.size() && lower(word.substr(0, m.prefix.size())) == m.prefix) {
                mods |= m.mod;
                word.remove_prefix(m.prefix.size());
                more = true;
            }
    }
    step.mods = static_cast<uint8_t>(mods);
    const std::string name = lower(word);
    for (const named_key &k : named_keys)
        if (k.name == name) {
            step.named = k.key;
            if (k.ch) step.chars = k.ch;
            return step;
        }
    if (name.size() > 1 && name[0] == 'f')
        if (const auto n = number_before(std::string_view(name).substr(1), ""); n && *n >= 1 && *n <= 12) {
            step.named = static_cast<nk>(static_cast<int>(nk::f1) + *n - 1);
            return step;
        }
    const auto chars = tvx_utf8_decode(word);
    if (!chars || chars->size() != 1 || (*chars)[0] < 0x20 || (*chars)[0] == 0x7F) return std::nullopt;
    step.chars = *chars;
    return step;
}

tvx_script_step step_of(tvx_script_step::kind_t kind, int amount = 0, std::string path = {}, std::u32string chars = {}) {
    tvx_script_step s;
    s.kind = kind;
    s.amount = amount;
    s.path = std::move(path);
    s.chars = std::move(chars);
    return s;
}

}  // namespace

std::optional<std::u32string> tvx_utf8_decode(std::string_view text) {
    std::u32string out;
    while (!text.empty()) {
        const auto ch = tvx_utf8_take(text);
        if (!ch) return std::nullopt;
        out += *ch;
    }
    return out;
}

std::optional<std::vector<tvx_script_step>> tvx_parse_script(std::string_view script, std::string &error) {
    const auto words = words_of(script, error);
    if (!words) return std::nullopt;
    std::vector<tvx_script_step> steps;
    int position = 0;
    for (const std::string &word : *words) {
        ++position;
        const auto bad = [&](const std::string &why) {
            error = "key script, word " + std::to_string(position) + " \"" + word + "\": " + why;
            return std::nullopt;
        };
        if (word.starts_with('"')) {
            const auto chars = tvx_utf8_decode(std::string_view(word).substr(1));
            if (!chars) return bad("not UTF-8");
            steps.push_back(step_of(tvx_script_step::type, 0, {}, *chars));
        } else if (word.starts_with("wait:")) {
            const std::string_view amount = std::string_view(word).substr(5);
            auto ms = number_before(amount, "ms");
            if (!ms)
                if (const auto s = number_before(amount, "s"); s && *s <= 3600) ms = *s * 1000;
            if (!ms) return bad("a wait is wait:<number>ms or wait:<number>s");
            steps.push_back(step_of(tvx_script_step::wait, *ms));
        } else if (word.starts_with("frames:")) {
            const auto n = number_before(std::string_view(word).substr(7), "");
            if (!n || *n < 1) return bad("frames:<number> wants 1 or more");
            steps.push_back(step_of(tvx_script_step::frames, *n));
        } else if (word.starts_with("shot:")) {
            if (word.size() == 5) return bad("shot: wants a file name");
            steps.push_back(step_of(tvx_script_step::shot, 0, word.substr(5)));
        } else if (auto step = key_step(word)) {
            steps.push_back(std::move(*step));
        } else {
            return bad("not a key (a name such as Enter, F1, Alt+W, one character, or \"text\")");
        }
    }
    return steps;
}

// ==== the headless device's keys ========================================================

namespace {

tvx_key_codes codes_of_key(const tvx_script_step &s) {
    return s.chars.empty() ? tvx_named_key_codes(s.named, s.mods) : tvx_char_key_codes(s.chars[0], s.mods);
}

void append(std::vector<uint8_t> &out, const tvx_key_codes &k) { out.insert(out.end(), k.codes, k.codes + k.count); }

}  // namespace

std::optional<std::vector<tvx_script_part>> tvx_script_parts(std::string_view script, std::string &error) {
    const auto steps = tvx_parse_script(script, error);
    if (!steps) return std::nullopt;
    std::vector<tvx_script_part> parts(1);
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const tvx_script_step &s = (*steps)[i];
        const auto bad = [&](const std::string &why) {
            error = "key script, word " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        };
        switch (s.kind) {
            case tvx_script_step::type:
                for (const char32_t ch : s.chars) {
                    const tvx_key_codes k = tvx_char_key_codes(ch, 0);
                    if (k.count == 0) return bad("a character without a code page 437 code");
                    append(parts.back().codes, k);
                }
                break;
            case tvx_script_step::key: {
                const tvx_key_codes k = codes_of_key(s);
                if (k.count == 0) return bad("a key the PC keyboard has no code for");
                append(parts.back().codes, k);
                break;
            }
            case tvx_script_step::wait:
            case tvx_script_step::frames: break;  // the headless keys are there when asked for
            case tvx_script_step::shot:
                parts.back().point = s.path;
                parts.back().has_point = true;
                parts.emplace_back();
                break;
        }
    }
    return parts;
}

extern "C" int tvx_headless_script(const char *script) noexcept {
    if (!script) return TVX_SCRIPT_BAD;
    try {
        std::string error;
        const auto parts = tvx_script_parts(script, error);
        if (parts && parts->size() > 1) error = "key script: shot: points are for tvx_headless_run";
        if (!parts || parts->size() > 1) {
            std::fprintf(stderr, "headless: %s\n", error.c_str());
            return TVX_SCRIPT_BAD;
        }
        return tvx_headless_queue_codes(parts->front().codes) ? TVX_SCRIPT_OK : TVX_SCRIPT_NO_ROOM;
    } catch (...) {
        return TVX_SCRIPT_NO_ROOM;
    }
}
