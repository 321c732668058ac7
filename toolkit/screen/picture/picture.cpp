// The picture writers: ANSI text, SVG and HTML from one cell form.
#include "picture.h"

#include <cstdio>

#include "screen/cp437.h"

namespace {

// ---- pieces every writer uses --------------------------------------------------------

void put_utf8(std::string &out, char32_t ch) {
    char buf[4];
    out.append(buf, tvx_utf8_encode(ch, buf));
}

// A glyph as markup text: the three characters XML reserves escaped, and
// control characters (which XML forbids) as blanks.
void put_markup_glyph(std::string &out, char32_t ch) {
    // Quotes need no escape, as glyphs are put only between tags and not into attribute values.
    switch (ch) {
        case U'&': out += "&amp;"; return;
        case U'<': out += "&lt;"; return;
        case U'>': out += "&gt;"; return;
        default: put_utf8(out, ch < 0x20 || ch == 0x7F ? U' ' : ch);
    }
}

std::string hex_colour(const tvx_colour &c) {
    char buf[8];
    // The mask keeps the number to six digits, so "#", digits and closing null fill the eight
    // bytes exactly: 0xAA becomes "#0000AA".
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c.rgb & 0xFFFFFF));
    return buf;
}

void put_number(std::string &out, long n) { out += std::to_string(n); }

// A run of cells of one row that look alike in what the writer draws.
struct run {
    int from, to;  // columns, to exclusive
};

// Splits a row into runs where same(a, b) holds between neighbours.
template <typename Same>
std::vector<run> runs_of(const tvx_picture &p, int row, Same same) {
    std::vector<run> runs;
    for (int col = 0; col < p.cols;) {
        // Starting one past col gives every run at least one cell, so the loop moves on. Each
        // further cell is compared with the run's first, which is why the writers may take the
        // look of the cell at from for the whole run.
        int end = col + 1;
        while (end < p.cols && same(p.at(col, row), p.at(end, row))) ++end;
        runs.push_back({col, end});
        col = end;
    }
    return runs;
}

bool same_look(const tvx_picture_cell &a, const tvx_picture_cell &b) {
    return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}

// ---- ANSI text ---------------------------------------------------------------------------

// The SGR parameters of a colour: a PC colour by its ANSI number (bright ones
// 90-97 / 100-107), any other as 24-bit colour.
void put_sgr_colour(std::string &out, const tvx_colour &c, bool background) {
    if (c.pc >= 0) {
        // Bright colours, 8 to 15, start at 90 and the others at 30, with 10 more for a
        // background. Colour 12 as a background gives 100 plus the table's entry for 12 & 7 = 4.
        // The table is needed because PC and ANSI number the colours differently: blue is 1 on the
        // PC and 4 in ANSI.
        const int base = (c.pc >= 8 ? 90 : 30) + (background ? 10 : 0);
        put_number(out, base + tvx_ansi_of_pc[c.pc & 7]);
        return;
    }
    // Red, green and blue follow in decimal: 0x123456 as a foreground is "38;2;18;52;86".
    out += background ? "48;2;" : "38;2;";
    put_number(out, (c.rgb >> 16) & 0xFF);
    out += ';';
    put_number(out, (c.rgb >> 8) & 0xFF);
    out += ';';
    put_number(out, c.rgb & 0xFF);
}

std::string write_ansi(const tvx_picture &p) {
    std::string out;
    for (int row = 0; row < p.rows; ++row) {
        for (const run r : runs_of(p, row, same_look)) {
            const tvx_picture_cell &look = p.at(r.from, row);
            // The leading 0 resets everything, since blink is only ever switched on below and
            // would otherwise carry over from the run before.
            out += "\x1b[0;";
            put_sgr_colour(out, look.fg, false);
            out += ';';
            put_sgr_colour(out, look.bg, true);
            if (look.blink) out += ";5";
            out += 'm';
            // A cell whose ch is 0 writes nothing, though its colours still take part in forming
            // the runs.
            for (int col = r.from; col < r.to; ++col)
                if (p.at(col, row).ch) put_utf8(out, p.at(col, row).ch);
        }
        // Resets before the line break so that the last background does not run on beyond the row.
        out += "\x1b[0m\n";
    }
    return out;
}

// ---- SVG -----------------------------------------------------------------------------------

constexpr int cell_w = 10, cell_h = 20;
constexpr int baseline = 15;  // from the top of the cell
constexpr int underline_h = 3;

constexpr char blink_style[] =
    "@keyframes tvx-blink{0%,49%{opacity:1}50%,100%{opacity:0}}"
    ".blink{animation:tvx-blink 1.07s step-end infinite}";

// The cursor as a rectangle in the colour of its cell's glyph.
void put_svg_cursor(std::string &out, const tvx_picture &p) {
    // The cursor's place comes from outside and may lie off the picture; p.at below needs a cell
    // that exists.
    if (!p.cursor_visible || p.cursor_col < 0 || p.cursor_col >= p.cols || p.cursor_row < 0 ||
        p.cursor_row >= p.rows)
        return;
    const int h = p.cursor_block ? cell_h : underline_h;
    out += "<rect class=\"cursor blink\" x=\"";
    put_number(out, p.cursor_col * cell_w);
    out += "\" y=\"";
    // Measured up from the bottom of the cell: in row 2 an underline starts at 2 * 20 + 20 - 3 =
    // 57, a block at 40.
    put_number(out, p.cursor_row * cell_h + cell_h - h);
    out += "\" width=\"";
    put_number(out, cell_w);
    out += "\" height=\"";
    put_number(out, h);
    out += "\" fill=\"" + hex_colour(p.at(p.cursor_col, p.cursor_row).fg) + "\"";
    out += p.cursor_block ? " opacity=\"0.7\"/>\n" : "/>\n";
}

std::string write_svg(const tvx_picture &p) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Ten units per column and twenty per row: 80 by 25 cells make 800 by 500.
    const std::string w = std::to_string(p.cols * cell_w), h = std::to_string(p.rows * cell_h);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    out +=
        "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;"
        "font-size:16px;white-space:pre}";
    out += blink_style;
    out += "</style>\n";
    // Backgrounds: one rectangle per run of a colour in a row.
    out += "<g class=\"background\" shape-rendering=\"crispEdges\">\n";
    // SVG paints in document order, so all backgrounds come first, then the glyphs, then the
    // cursor on top. Only bg splits a run here; a change of text colour within it needs no new
    // rectangle.
    for (int row = 0; row < p.rows; ++row)
        for (const run r : runs_of(p, row, [](auto &a, auto &b) { return a.bg == b.bg; })) {
            out += "<rect x=\"";
            put_number(out, r.from * cell_w);
            out += "\" y=\"";
            put_number(out, row * cell_h);
            out += "\" width=\"";
            put_number(out, (r.to - r.from) * cell_w);
            out += "\" height=\"";
            put_number(out, cell_h);
            out += "\" fill=\"" + hex_colour(p.at(r.from, row).bg) + "\"/>\n";
        }
    out += "</g>\n<g class=\"text\" xml:space=\"preserve\">\n";
    // Glyphs: one text per run of a colour and blink, every glyph placed at
    // its cell's column so that no font's widths move it.
    for (int row = 0; row < p.rows; ++row)
        for (const run r :
             runs_of(p, row, [](auto &a, auto &b) { return a.fg == b.fg && a.blink == b.blink; })) {
            std::string xs, glyphs;
            for (int col = r.from; col < r.to; ++col) {
                // Skipped before either string grows: xs must hold one position for each glyph, or
                // the later glyphs would slide to wrong columns. Columns 3 and 4 give "30 40". An
                // escaped character still counts as one, since the parser resolves it first.
                if (!p.at(col, row).ch) continue;
                if (!xs.empty()) xs += ' ';
                put_number(xs, col * cell_w);
                put_markup_glyph(glyphs, p.at(col, row).ch);
            }
            const tvx_picture_cell &look = p.at(r.from, row);
            out += "<text";
            if (look.blink) out += " class=\"blink\"";
            out += " x=\"" + xs + "\" y=\"";
            // y is the line the glyphs stand on, not the top of the cell: 55 for row 2.
            put_number(out, row * cell_h + baseline);
            out += "\" fill=\"" + hex_colour(look.fg) + "\">" + glyphs + "</text>\n";
        }
    out += "</g>\n";
    put_svg_cursor(out, p);
    out += "</svg>\n";
    return out;
}

// ---- HTML ----------------------------------------------------------------------------------

std::string write_html(const tvx_picture &p) {
    std::string out =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>screen</title>\n<style>"
        "pre{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;font-size:16px;"
        "line-height:20px;display:inline-block;margin:0}"
        ".cursor{text-decoration:underline}.cursor.block{outline:2px solid currentColor}";
    out += blink_style;
    out += "</style></head>\n<body><pre>";
    for (int row = 0; row < p.rows; ++row) {
        for (int col = 0; col < p.cols; ++col) {
            const tvx_picture_cell &c = p.at(col, row);
            if (!c.ch) continue;
            // Compared with cells that are really visited, so a cursor off the picture matches
            // none and needs no range check.
            const bool cursor = p.cursor_visible && col == p.cursor_col && row == p.cursor_row;
            // A span opens at the start of a row, where the look changes, on the cursor's cell and
            // on the one after it. With the cursor in column 5, spans open at 5 and 6, so its
            // class covers a single cell.
            const bool opens = col == 0 || !same_look(p.at(col - 1, row), c) || cursor ||
                               (p.cursor_visible && row == p.cursor_row && col - 1 == p.cursor_col);
            if (opens) {
                // Closes the span of the cells before; at column 0 none is open, as the end of
                // each row closes its last one.
                if (col > 0) out += "</span>";
                out += "<span style=\"color:" + hex_colour(c.fg) + ";background:" + hex_colour(c.bg) + "\"";
                std::string classes = c.blink ? "blink" : "";
                // Classes add up: a blinking cell under a block cursor gets "blink cursor block".
                if (cursor)
                    classes += std::string(classes.empty() ? "" : " ") +
                               (p.cursor_block ? "cursor block" : "cursor");
                if (!classes.empty()) out += " class=\"" + classes + "\"";
                out += '>';
            }
            put_markup_glyph(out, c.ch);
        }
        // The line break lies outside the span and, within pre, starts the next row.
        out += "</span>\n";
    }
    out += "</pre></body></html>\n";
    return out;
}

}  // namespace

// Only the low four bits count, so 17 gives colour 1. The number is kept beside the RGB value,
// which lets the ANSI writer use the terminal's own colour instead of a 24-bit one.
tvx_colour tvx_pc_colour(int pc) { return {tvx_vga_palette[pc & 15], static_cast<int8_t>(pc & 15)}; }

tvx_picture tvx_picture_of_cells(std::span<const uint16_t, tvx_screen_cells> cells,
                                 const tvx_cursor_state &cursor) {
    tvx_picture p;
    p.cols = tvx_screen_cols;
    p.rows = tvx_screen_rows;
    p.cells.reserve(cells.size());
    for (const uint16_t cell : cells) {
        const uint8_t attr = tvx_cell_attr(cell);
        p.cells.push_back({tvx_cp437_glyph(tvx_cell_char(cell)), tvx_pc_colour(attr & 0x0F),
                           tvx_pc_colour((attr >> 4) & 0x07), (attr & 0x80) != 0});
    }
    p.cursor_col = cursor.col;
    p.cursor_row = cursor.row;
    p.cursor_visible = cursor.visible;
    // A shape whose first scan line is 0 fills the cell, as the terminal shows it.
    p.cursor_block = cursor.first_line == 0;
    return p;
}

std::string tvx_picture_write(const tvx_picture &picture, tvx_picture_format format) {
    switch (format) {
        case tvx_picture_format::ansi: return write_ansi(picture);
        case tvx_picture_format::svg: return write_svg(picture);
        case tvx_picture_format::html: return write_html(picture);
    }
    // Reached only by a value outside the three formats; the answer is then an empty text.
    return {};
}
