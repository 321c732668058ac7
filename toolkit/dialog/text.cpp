// The text and button arithmetic of the dialogues: wrapping a text at the
// blanks between its words, and the row of buttons a "Si|No" spec gives.
#include <cstring>

#include "dialog.h"

namespace {

constexpr bool is_blank(char c) { return c == ' '; }

// The characters of s up to its first line feed (all of it when it has none).
std::string_view up_to_line_feed(std::string_view s) { return s.substr(0, s.find('\n')); }

/*
** The next line of one paragraph (a piece without line feeds), starting at
** its first non-blank: as many whole words as fit in width, the blanks
** between them kept and those after the last dropped; a word longer than
** width is cut at width.
*/
std::string_view next_line(std::string_view para, int width) {
    const auto w = static_cast<std::size_t>(width);
    if (para.size() <= w) return para;
    std::size_t end = w;
    while (end > 0 && !is_blank(para[end])) --end;  // para[w] blank: the words before it fit
    if (end == 0) return para.substr(0, w);         // one word longer than the line
    while (end > 0 && is_blank(para[end - 1])) --end;
    return para.substr(0, end);
}

std::string_view skip_blanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i])) ++i;
    return s.substr(i);
}

std::string_view trim_end(std::string_view s) {
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

/*
** A label's hot letter: its first capital A..Z, or, with none, its first
** character in upper case.
*/
char hot_letter(std::string_view label) {
    for (char c : label)
        if (tvx_is_upper(c)) return c;
    return static_cast<char>(tvx_upper(label[0]));
}

}  // namespace

int tvx_wrap_text(std::string_view text, int width, std::span<tvx_text_line> out) {
    if (width < 1) return -1;
    std::size_t n = 0;
    for (;;) {
        const std::string_view para_all = up_to_line_feed(text);
        std::string_view para = trim_end(para_all);
        // An empty paragraph is an empty line; a paragraph of words gives its lines.
        do {
            if (n == out.size()) return -1;
            const std::string_view line = next_line(para, width);
            out[n++] = {line};
            para = skip_blanks(para.substr(line.size()));
        } while (!para.empty());
        if (para_all.size() == text.size()) break;
        text.remove_prefix(para_all.size() + 1);
    }
    return static_cast<int>(n);
}

bool tvx_parse_buttons(const char *spec, tvx_button_row &row) {
    if (!spec || !*spec) return false;
    tvx_button_row parsed;
    std::string_view rest = spec;
    for (;;) {
        const std::size_t bar = rest.find('|');
        const std::string_view label = rest.substr(0, bar);
        if (label.empty() || parsed.count == tvx_most_buttons) return false;
        for (char c : label)
            if (c < 32 || c > 126) return false;
        parsed.labels[parsed.count] = {label};
        parsed.hot[parsed.count] = hot_letter(label);
        ++parsed.count;
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    row = parsed;
    return true;
}

int tvx_buttons_width(const tvx_button_row &row) {
    int w = 0;
    for (int i = 0; i < row.count; ++i) w += static_cast<int>(row.labels[i].text.size()) + 2;
    return w + tvx_button_gap * (row.count - 1);
}

int tvx_button_of_key(const tvx_button_row &row, int key) {
    if (key <= 0 || key > 126) return -1;
    const int wanted = tvx_upper(key);
    for (int i = 0; i < row.count; ++i)
        if (row.hot[i] == wanted) return i;
    return -1;
}
