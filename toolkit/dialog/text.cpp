// The text and button arithmetic of the dialogues: wrapping a text at the
// blanks between its words, and the row of buttons a "Si|No" spec gives. The
// texts are the program's, read cell by cell in its encoding; every width is
// counted in cells and every piece cut where a cell ends.
#include "dialog.h"

namespace {

constexpr uint8_t blank = ' ', bar = '|';

// The characters of s up to its first line feed (all of it when it has none).
// A line feed is one byte in either encoding and never part of another
// character, so the byte ends the paragraph where its cell does.
std::string_view up_to_line_feed(std::string_view s) { return s.substr(0, s.find('\n')); }

// The first cells of a piece of text, each with the bytes up to its end.
struct first_cells {
    uint8_t code[tvx_screen_cols + 1];
    std::size_t end[tvx_screen_cols + 1];
    int count = 0;

    first_cells(std::string_view piece, int most) {
        tvx_text t = tvx_program_text(piece);
        while (count < most && tvx_next_cell(t, &code[count])) end[count++] = piece.size() - t.rest.size();
    }
    // The bytes of the first n cells.
    std::size_t bytes(int n) const { return n ? end[n - 1] : 0; }
};

/*
** The next line of one paragraph (a piece without line feeds), starting at
** its first non-blank: as many whole words as fit in width, the blanks
** between them kept and those after the last dropped; a word longer than
** width is cut at width.
*/
tvx_text_line next_line(std::string_view para, int width) {
    const first_cells c(para, width + 1);
    if (c.count <= width) return {para, c.count};
    int end = width;
    while (end > 0 && c.code[end] != blank) --end;  // cell width blank: the words before it fit
    if (end == 0) return {para.substr(0, c.bytes(width)), width};  // one word longer than the line
    while (end > 0 && c.code[end - 1] == blank) --end;
    return {para.substr(0, c.bytes(end)), end};
}

std::string_view skip_blanks(std::string_view s) {
    for (;;) {
        tvx_text t = tvx_program_text(s);
        uint8_t code = 0;
        if (!tvx_next_cell(t, &code) || code != blank) return s;
        s = t.rest;
    }
}

std::string_view trim_end(std::string_view s) {
    tvx_text t = tvx_program_text(s);
    std::size_t kept = 0;
    for (uint8_t code = 0; tvx_next_cell(t, &code);)
        if (code != blank) kept = s.size() - t.rest.size();
    return s.substr(0, kept);
}

// The label before the first "|" cell of rest, and rest after that cell
// (empty when there is none).
std::string_view take_label(std::string_view &rest, bool *more) {
    tvx_text t = tvx_program_text(rest);
    for (;;) {
        const std::size_t at = rest.size() - t.rest.size();
        uint8_t code = 0;
        const bool has = tvx_next_cell(t, &code);
        *more = has && code == bar;
        if (!has || *more) {
            const std::string_view label = rest.substr(0, at);
            rest = t.rest;
            return label;
        }
    }
}

/*
** A label as a button: its cells, each of them plain, and its hot letter, its
** first capital or, with none, its first character in upper case. False for
** an empty label or one with a character that is not plain.
*/
bool take_button(std::string_view label, tvx_button_row &row) {
    const int i = row.count;
    row.labels[i] = {label, 0};
    row.hot_at[i] = -1;
    uint8_t first = 0;
    tvx_text t = tvx_program_text(label);
    for (uint8_t code = 0; tvx_next_cell(t, &code); ++row.labels[i].cells) {
        if (!tvx_is_plain_char(code)) return false;
        if (row.labels[i].cells == 0) first = code;
        if (row.hot_at[i] < 0 && tvx_cell_is_upper(code)) {
            row.hot_at[i] = row.labels[i].cells;
            row.hot[i] = static_cast<char>(code);
        }
    }
    if (row.labels[i].cells == 0) return false;
    if (row.hot_at[i] < 0) {
        row.hot_at[i] = 0;
        row.hot[i] = static_cast<char>(tvx_cell_upper(first));
    }
    ++row.count;
    return true;
}

}  // namespace

int tvx_wrap_text(std::string_view text, int width, std::span<tvx_text_line> out) {
    if (width < 1 || width > tvx_screen_cols) return -1;
    std::size_t n = 0;
    for (;;) {
        const std::string_view para_all = up_to_line_feed(text);
        std::string_view para = trim_end(para_all);
        // An empty paragraph is an empty line; a paragraph of words gives its lines.
        do {
            if (n == out.size()) return -1;
            const tvx_text_line line = next_line(para, width);
            out[n++] = line;
            para = skip_blanks(para.substr(line.text.size()));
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
    for (bool more = true; more;) {
        const std::string_view label = take_label(rest, &more);
        if (parsed.count == tvx_most_buttons || !take_button(label, parsed)) return false;
    }
    row = parsed;
    return true;
}

int tvx_buttons_width(const tvx_button_row &row) {
    int w = 0;
    for (int i = 0; i < row.count; ++i) w += row.labels[i].cells + 2;
    return w + tvx_button_gap * (row.count - 1);
}

int tvx_button_of_key(const tvx_button_row &row, int key) {
    if (!tvx_is_plain_char(key)) return -1;
    const auto wanted = static_cast<char>(tvx_cell_upper(static_cast<uint8_t>(key)));
    for (int i = 0; i < row.count; ++i)
        if (row.hot[i] == wanted) return i;
    return -1;
}
