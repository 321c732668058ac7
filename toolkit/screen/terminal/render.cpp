// The renderer: what to send a terminal so that it shows the shadow screen,
// given what it shows now. Cells that differ are sent with the shortest cursor
// motion and only the SGR parts that change.
#include <algorithm>
#include <cstring>

#include "terminal.h"

// ==== the output buffer ========================================================

void tvx_out::put(std::string_view s) {
    if (size + s.size() > capacity) {
        overflow = true;
        return;
    }
    std::memcpy(data + size, s.data(), s.size());
    size += s.size();
}

void tvx_out::put(char c) { put(std::string_view(&c, 1)); }

void tvx_out::put_number(unsigned n) {
    char digits[10];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    std::reverse(digits, digits + len);
    put(std::string_view(digits, len));
}

namespace {

// ==== colours =====================================================================

// The PC palette and the ANSI colour order are in cp437.h.
constexpr const auto &ansi_of_pc = tvx_ansi_of_pc;
constexpr const auto &vga_palette = tvx_vga_palette;

unsigned luminance(int colour) {
    const uint32_t rgb = vga_palette[colour];
    return 299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF);
}

// An attribute as the parts SGR sets: the colours (in mono mode, bold and
// reverse stand in their places) and blink.
struct sgr_parts {
    uint8_t fg, bg;
    bool blink;
    friend bool operator==(const sgr_parts &, const sgr_parts &) = default;
};

sgr_parts parts_of(uint8_t attr, tvx_colour_mode mode) {
    const uint8_t fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    const bool blink = attr & 0x80;
    if (mode != tvx_colour_mode::mono) return {fg, bg, blink};
    // Without colour: bold for high intensity, reverse where the background is
    // the lighter colour (a highlight bar, a grey menu).
    return {static_cast<uint8_t>(fg >= 8), static_cast<uint8_t>(luminance(bg) > luminance(fg)),
            blink};
}

void put_rgb(tvx_out &out, const char *lead, int colour) {
    const uint32_t rgb = vga_palette[colour];
    out.put(lead);
    out.put_number(rgb >> 16);
    out.put(';');
    out.put_number((rgb >> 8) & 0xFF);
    out.put(';');
    out.put_number(rgb & 0xFF);
}

void put_fg(tvx_out &out, uint8_t fg, tvx_colour_mode mode) {
    switch (mode) {
        case tvx_colour_mode::ansi: out.put_number((fg >= 8 ? 90u : 30u) + ansi_of_pc[fg & 7]); break;
        case tvx_colour_mode::truecolor: put_rgb(out, "38;2;", fg); break;
        case tvx_colour_mode::mono: out.put(fg ? "1" : "22"); break;
    }
}

void put_bg(tvx_out &out, uint8_t bg, tvx_colour_mode mode) {
    switch (mode) {
        case tvx_colour_mode::ansi: out.put_number(40u + ansi_of_pc[bg]); break;
        case tvx_colour_mode::truecolor: put_rgb(out, "48;2;", bg); break;
        case tvx_colour_mode::mono: out.put(bg ? "7" : "27"); break;
    }
}

/*
** Sets the pen to attr. From an unknown pen everything is reset and set;
** from a known one only the parts that differ are sent.
*/
void set_pen(tvx_out &out, tvx_front &front, uint8_t attr, tvx_colour_mode mode) {
    const sgr_parts to = parts_of(attr, mode);
    const bool known = front.pen >= 0;
    const sgr_parts from = known ? parts_of(static_cast<uint8_t>(front.pen), mode) : sgr_parts{};
    front.pen = attr;
    if (known && from == to) return;
    out.put("\x1b[");
    bool first = true;
    const auto sep = [&] {
        if (!first) out.put(';');
        first = false;
    };
    if (!known) {
        out.put('0');
        first = false;
    }
    if (!known ? (mode != tvx_colour_mode::mono || to.fg) : from.fg != to.fg) {
        sep();
        put_fg(out, to.fg, mode);
    }
    if (!known ? (mode != tvx_colour_mode::mono || to.bg) : from.bg != to.bg) {
        sep();
        put_bg(out, to.bg, mode);
    }
    if (!known ? to.blink : from.blink != to.blink) {
        sep();
        out.put(to.blink ? "5" : "25");
    }
    out.put('m');
}

// ==== cursor motion ================================================================

// A short escape sequence or run of bytes, built on the stack.
struct piece {
    char text[40];
    std::size_t len = 0;
    void add(std::string_view s) {
        std::memcpy(text + len, s.data(), s.size());
        len += s.size();
    }
    void add_number(unsigned n) {
        char buf[12];
        tvx_out o{buf, sizeof buf};
        o.put_number(n);
        add(std::string_view(buf, o.size));
    }
    void add_csi(unsigned n, char final) {  // CSI n final, n = 1 left out
        add("\x1b[");
        if (n != 1) add_number(n);
        add(std::string_view(&final, 1));
    }
    std::string_view view() const { return {text, len}; }
};

piece cup(int col, int row) {
    piece p;
    p.add("\x1b[");
    if (row > 0 || col > 0) p.add_number(static_cast<unsigned>(row + 1));
    if (col > 0) {
        p.add(";");
        p.add_number(static_cast<unsigned>(col + 1));
    }
    p.add("H");
    return p;
}

// The UTF-8 of a cell's glyph into buf; answers its length.
std::size_t glyph_bytes(uint16_t cell, char (&buf)[4]) {
    return tvx_utf8_encode(tvx_cp437_glyph(tvx_cell_char(cell)), buf);
}

std::size_t glyph_length(uint16_t cell) {
    char buf[4];
    return glyph_bytes(cell, buf);
}

void put_glyph(tvx_out &out, uint16_t cell) {
    char buf[4];
    out.put(std::string_view(buf, glyph_bytes(cell, buf)));
}

/*
** The cheapest way from where the terminal's cursor stands to (col, row): an
** absolute move, or line feeds and carriage return with a relative move. On
** the same row, rewriting the unchanged cells in between is cheaper still
** when they are short and in the pen's colours.
*/
void go_to(tvx_out &out, tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
           int col, int row, tvx_colour_mode mode) {
    if (front.at_row == row && front.at_col == col) return;
    piece best = cup(col, row);
    const auto consider = [&](const piece &p) {
        if (p.len < best.len) best = p;
    };
    const bool row_known = front.at_row >= 0, col_known = front.at_col >= 0;
    if (row_known && row >= front.at_row) {
        const int down = row - front.at_row;
        piece vertical;
        if (down > 0 && down <= 4) vertical.add(std::string_view("\n\n\n\n", down));
        else if (down > 4) vertical.add_csi(static_cast<unsigned>(down), 'B');
        const auto with = [&](auto &&horizontal) {
            piece p = vertical;
            horizontal(p);
            consider(p);
        };
        if (col_known && col == front.at_col) with([](piece &) {});
        if (col == 0) with([](piece &p) { p.add("\r"); });
        if (col > 0) with([&](piece &p) {
            p.add("\r");
            p.add_csi(static_cast<unsigned>(col), 'C');
        });
        if (col_known && col > front.at_col)
            with([&](piece &p) { p.add_csi(static_cast<unsigned>(col - front.at_col), 'C'); });
        if (col_known && col < front.at_col)
            with([&](piece &p) { p.add_csi(static_cast<unsigned>(front.at_col - col), 'D'); });
    }
    if (row_known && col_known && row == front.at_row && col > front.at_col && front.pen >= 0) {
        // Rewriting the cells in between: they are right on the terminal
        // already, so only their glyphs are needed, in the pen's colours.
        const sgr_parts pen = parts_of(static_cast<uint8_t>(front.pen), mode);
        std::size_t cost = 0;
        bool possible = true;
        for (int c = front.at_col; c < col && possible; ++c) {
            const uint16_t cell = shadow[row * tvx_screen_cols + c];
            possible = parts_of(tvx_cell_attr(cell), mode) == pen;
            cost += glyph_length(cell);
        }
        if (possible && cost < best.len) {
            for (int c = front.at_col; c < col; ++c) put_glyph(out, shadow[row * tvx_screen_cols + c]);
            front.at_col = col;
            return;
        }
    }
    out.put(best.view());
    front.at_col = col;
    front.at_row = row;
}

void put_cell(tvx_out &out, tvx_front &front, uint16_t cell, tvx_colour_mode mode) {
    set_pen(out, front, tvx_cell_attr(cell), mode);
    put_glyph(out, cell);
    // Past column 79 the terminal's cursor stands at 79 or 80, by its width.
    front.at_col = front.at_col + 1 < tvx_screen_cols ? front.at_col + 1 : -1;
}

void put_shape(tvx_out &out, int shape, tvx_term_kind kind) {
    if (kind == tvx_term_kind::linux_console) out.put(shape == 0 ? "\x1b[?6c" : "\x1b[?2c");
    else out.put(shape == 0 ? "\x1b[1 q" : "\x1b[3 q");
}

bool row_differs(const tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
                 int row) {
    const std::size_t at = static_cast<std::size_t>(row) * tvx_screen_cols;
    return std::memcmp(front.cells + at, shadow.data() + at, tvx_screen_cols * sizeof(uint16_t)) != 0;
}

void render_cells(tvx_out &out, tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
                  tvx_colour_mode mode) {
    for (int row = 0; row < tvx_screen_rows; ++row) {
        if (!row_differs(front, shadow, row)) continue;
        for (int col = 0; col < tvx_screen_cols; ++col) {
            const int i = row * tvx_screen_cols + col;
            if (front.cells[i] == shadow[i]) continue;
            go_to(out, front, shadow, col, row, mode);
            put_cell(out, front, shadow[i], mode);
            front.cells[i] = shadow[i];
        }
    }
}

// 0 for a block cursor (it starts at the cell's top line), 1 for an underline.
int shape_of(const tvx_cursor_state &cursor) { return cursor.first_line == 0 ? 0 : 1; }

bool cursor_differs(const tvx_front &front, const tvx_cursor_state &cursor) {
    if (cursor.visible != front.shown) return true;
    return cursor.visible && (front.at_col != cursor.col || front.at_row != cursor.row ||
                              front.shape != shape_of(cursor));
}

}  // namespace

// ==== rendering a present ===============================================================

void tvx_render(tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
                const tvx_cursor_state &cursor, tvx_colour_mode mode, tvx_term_kind kind,
                tvx_out &out) {
    const bool repaint = !front.valid;
    const bool cells_differ = repaint || std::memcmp(front.cells, shadow.data(), sizeof front.cells) != 0;
    if (!cells_differ && !cursor_differs(front, cursor)) return;

    out.put("\x1b[?2026h");
    if (cells_differ && (front.shown || repaint)) out.put("\x1b[?25l");
    if (repaint) {
        out.put("\x1b[0m\x1b[2J");
        front = tvx_front{};
        front.valid = true;
        // The terminal shows none of the picture now: every cell is sent.
        for (int i = 0; i < tvx_screen_cells; ++i) front.cells[i] = static_cast<uint16_t>(~shadow[i]);
    }
    const bool was_shown = front.shown && !cells_differ;
    render_cells(out, front, shadow, mode);

    if (cursor.visible) {
        const int shape = shape_of(cursor);
        go_to(out, front, shadow, cursor.col, cursor.row, mode);
        if (front.shape != shape) put_shape(out, shape, kind);
        front.shape = shape;
        if (!was_shown) out.put("\x1b[?25h");
    } else if (front.shown && !cells_differ) {
        out.put("\x1b[?25l");
    }
    front.shown = cursor.visible;
    out.put("\x1b[?2026l");
}
