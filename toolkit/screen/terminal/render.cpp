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
        case tvx_colour_mode::ansi8:  // high intensity as bold
            out.put(fg >= 8 ? "1;" : "22;");
            out.put_number(30u + ansi_of_pc[fg & 7]);
            break;
        case tvx_colour_mode::truecolor: put_rgb(out, "38;2;", fg); break;
        case tvx_colour_mode::mono: out.put(fg ? "1" : "22"); break;
    }
}

void put_bg(tvx_out &out, uint8_t bg, tvx_colour_mode mode) {
    switch (mode) {
        case tvx_colour_mode::ansi:
        case tvx_colour_mode::ansi8: out.put_number(40u + ansi_of_pc[bg]); break;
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

// One present's fixed parts: the picture, its place, how glyphs are sent.
struct frame {
    const tvx_picture &pic;
    const tvx_render_setup &setup;
    int index(int col, int row) const { return row * pic.cols + col; }
    uint16_t cell(int col, int row) const { return pic.cells[index(col, row)]; }
};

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

piece cup(int col, int row) {  // terminal coordinates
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

const tvx_glyph_bytes &glyph_of(const frame &f, uint16_t cell) { return (*f.setup.glyphs)[tvx_cell_char(cell)]; }

// The glyph, switching the line-drawing set on or off first where needed.
void put_glyph(tvx_out &out, tvx_front &front, const frame &f, uint16_t cell) {
    const tvx_glyph_bytes &g = glyph_of(f, cell);
    if (g.line_set != front.line_set) {
        out.put(g.line_set ? f.setup.line_on : f.setup.line_off);
        front.line_set = g.line_set;
    }
    out.put(std::string_view(g.bytes, g.length));
}

/*
** The cheapest way from where the terminal's cursor stands to (col, row): an
** absolute move, or line feeds and carriage return with a relative move. On
** the same row, rewriting the unchanged cells in between is cheaper still
** when they are short and in the pen's colours.
*/
void go_to(tvx_out &out, tvx_front &front, const frame &f, int col, int row) {
    if (front.at_row == row && front.at_col == col) return;
    const tvx_colour_mode mode = f.setup.mode;
    const int term_col = col + f.pic.left;  // carriage return goes to the terminal's column 0
    piece best = cup(term_col, row + f.pic.top);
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
        if (term_col == 0) with([](piece &p) { p.add("\r"); });
        if (term_col > 0) with([&](piece &p) {
            p.add("\r");
            p.add_csi(static_cast<unsigned>(term_col), 'C');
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
            const uint16_t cell = f.cell(c, row);
            possible = parts_of(tvx_cell_attr(cell), mode) == pen && glyph_of(f, cell).line_set == front.line_set;
            cost += glyph_of(f, cell).length;
        }
        if (possible && cost < best.len) {
            for (int c = front.at_col; c < col; ++c) put_glyph(out, front, f, f.cell(c, row));
            front.at_col = col;
            return;
        }
    }
    out.put(best.view());
    front.at_col = col;
    front.at_row = row;
}

void put_cell(tvx_out &out, tvx_front &front, const frame &f, uint16_t cell) {
    set_pen(out, front, tvx_cell_attr(cell), f.setup.mode);
    put_glyph(out, front, f, cell);
    // Past the picture's last column the terminal's cursor may stand on it
    // still (at the terminal's right edge), so its place is not known.
    front.at_col = front.at_col + 1 < f.pic.cols ? front.at_col + 1 : -1;
}

void put_shape(tvx_out &out, int shape, tvx_term_kind kind) {
    if (kind == tvx_term_kind::linux_console) out.put(shape == 0 ? "\x1b[?6c" : "\x1b[?2c");
    else out.put(shape == 0 ? "\x1b[1 q" : "\x1b[3 q");
}

bool row_differs(const tvx_front &front, const frame &f, int row) {
    const int at = f.index(0, row);
    return std::memcmp(front.cells + at, f.pic.cells + at, static_cast<std::size_t>(f.pic.cols) * sizeof(uint16_t)) != 0;
}

void render_cells(tvx_out &out, tvx_front &front, const frame &f) {
    for (int row = 0; row < f.pic.rows; ++row) {
        if (!row_differs(front, f, row)) continue;
        for (int col = 0; col < f.pic.cols; ++col) {
            const int i = f.index(col, row);
            if (front.cells[i] == f.pic.cells[i]) continue;
            go_to(out, front, f, col, row);
            put_cell(out, front, f, f.pic.cells[i]);
            front.cells[i] = f.pic.cells[i];
        }
    }
}

std::size_t picture_bytes(const tvx_picture &pic) {
    return static_cast<std::size_t>(pic.cols * pic.rows) * sizeof(uint16_t);
}

const tvx_glyph_table &utf8_glyphs() {
    static const tvx_glyph_table table = [] {
        tvx_glyph_table t{};
        tvx_build_glyphs(tvx_charset::utf8, tvx_line_map{}, t);
        return t;
    }();
    return table;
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

void tvx_render_picture(tvx_front &front, const tvx_picture &pic, const tvx_cursor_state &cursor,
                        const tvx_render_setup &setup, tvx_out &out) {
    const frame f{pic, setup};
    const bool repaint = !front.valid;
    const bool cells_differ = repaint || std::memcmp(front.cells, pic.cells, picture_bytes(pic)) != 0;
    if (!cells_differ && !cursor_differs(front, cursor)) return;

    out.put("\x1b[?2026h");
    if (cells_differ && (front.shown || repaint)) out.put("\x1b[?25l");
    if (repaint) {
        // The line-drawing set is left off whatever it was: its state is not known.
        if (!setup.line_off.empty()) out.put(setup.line_off);
        out.put("\x1b[0m\x1b[2J");
        front = tvx_front{};
        front.valid = true;
        // The terminal shows none of the picture now: every cell is sent.
        for (int i = 0; i < pic.cols * pic.rows; ++i) front.cells[i] = static_cast<uint16_t>(~pic.cells[i]);
    }
    const bool was_shown = front.shown && !cells_differ;
    render_cells(out, front, f);

    if (cursor.visible) {
        const int shape = shape_of(cursor);
        go_to(out, front, f, cursor.col, cursor.row);
        if (front.shape != shape && setup.cursor_shape) put_shape(out, shape, setup.kind);
        front.shape = shape;
        if (!was_shown) out.put("\x1b[?25h");
    } else if (front.shown && !cells_differ) {
        out.put("\x1b[?25l");
    }
    front.shown = cursor.visible;
    out.put("\x1b[?2026l");
}

void tvx_render(tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
                const tvx_cursor_state &cursor, tvx_colour_mode mode, tvx_term_kind kind,
                tvx_out &out) {
    const tvx_picture pic{shadow.data(), tvx_screen_cols, tvx_screen_rows};
    const tvx_render_setup setup{mode, kind, true, &utf8_glyphs(), {}, {}};
    tvx_render_picture(front, pic, cursor, setup, out);
}
