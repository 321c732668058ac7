// The renderer's bytes: the output buffer, the pen each attribute is drawn
// with and the shortest SGR change between two pens, and the cheapest cursor
// motion from where the terminal's cursor stands.
#include <algorithm>
#include <array>
#include <cstring>

#include "private.h"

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

namespace tvx_renderer {

namespace {

// ==== how an attribute looks ===================================================

// The PC palette (tvx_vga_palette) and the ANSI colour order (tvx_ansi_of_pc)
// are in cp437.h.

constexpr unsigned luminance(int colour) {
    const uint32_t rgb = tvx_vga_palette[colour];
    return 299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF);
}

// The pen that draws an attribute. Without colour: bold for high intensity,
// reverse where the background is the lighter colour (a highlight bar, a grey
// menu). With eight colours a bright foreground is its colour in bold.
constexpr tvx_pen pen_of(uint8_t attr, tvx_colour_mode mode) {
    const auto fg = static_cast<uint8_t>(attr & 0x0F), bg = static_cast<uint8_t>((attr >> 4) & 0x07);
    const bool blink = attr & 0x80;
    switch (mode) {
        case tvx_colour_mode::ansi8: return {static_cast<uint8_t>(fg & 7), bg, fg >= 8, blink};
        case tvx_colour_mode::mono:
            return {0, static_cast<uint8_t>(luminance(bg) > luminance(fg)), fg >= 8, blink};
        default: return {fg, bg, false, blink};
    }
}

// Without colour many attributes look alike: one stands for each look.
constexpr uint8_t mono_attr_of(const tvx_pen &p) {
    return static_cast<uint8_t>((p.bg ? 0x70 : 0x07) | (p.bold ? 0x08 : 0) | (p.blink ? 0x80 : 0));
}

constexpr mode_table table_for(tvx_colour_mode mode) {
    mode_table t{};
    const bool mono = mode == tvx_colour_mode::mono;
    for (int a = 0; a < 256; ++a) {
        const auto attr = static_cast<uint8_t>(a);
        t.pen[a] = pen_of(attr, mode);
        t.shown[a] = mono ? mono_attr_of(t.pen[a]) : attr;
    }
    return t;
}

static_assert(static_cast<int>(tvx_colour_mode::ansi) == 0 &&
              static_cast<int>(tvx_colour_mode::truecolor) == 1 &&
              static_cast<int>(tvx_colour_mode::mono) == 2 && static_cast<int>(tvx_colour_mode::ansi8) == 3);
constexpr mode_table mode_tables[] = {table_for(tvx_colour_mode::ansi), table_for(tvx_colour_mode::truecolor),
                                      table_for(tvx_colour_mode::mono), table_for(tvx_colour_mode::ansi8)};

// ==== the pen ======================================================================

// SGR parameters one after another.
struct sgr_list {
    piece p;
    bool any = false;
    void sep() {
        if (any) p.add(";");
        any = true;
    }
    void number(unsigned n) {
        sep();
        p.add_number(n);
    }
    void rgb(unsigned lead, int colour) {
        const uint32_t c = tvx_vga_palette[colour];
        number(lead);
        p.add(";2;");
        p.add_number(c >> 16);
        p.add(";");
        p.add_number((c >> 8) & 0xFF);
        p.add(";");
        p.add_number(c & 0xFF);
    }
};

void add_fg(sgr_list &l, uint8_t fg, tvx_colour_mode mode) {
    switch (mode) {
        case tvx_colour_mode::ansi: l.number((fg >= 8 ? 90u : 30u) + tvx_ansi_of_pc[fg & 7]); break;
        case tvx_colour_mode::ansi8: l.number(30u + tvx_ansi_of_pc[fg & 7]); break;
        case tvx_colour_mode::truecolor: l.rgb(38, fg); break;
        case tvx_colour_mode::mono: break;  // no colours: fg stays 0
    }
}

void add_bg(sgr_list &l, uint8_t bg, tvx_colour_mode mode) {
    switch (mode) {
        case tvx_colour_mode::ansi:
        case tvx_colour_mode::ansi8: l.number(40u + tvx_ansi_of_pc[bg]); break;
        case tvx_colour_mode::truecolor: l.rgb(48, bg); break;
        case tvx_colour_mode::mono: l.number(bg ? 7 : 27); break;
    }
}

// The parts of the pen that change.
sgr_list changed_parts(const tvx_pen &from, const tvx_pen &to, tvx_colour_mode mode) {
    sgr_list l;
    if (from.fg != to.fg) add_fg(l, to.fg, mode);
    if (from.bg != to.bg) add_bg(l, to.bg, mode);
    if (from.bold != to.bold) l.number(to.bold ? 1 : 22);
    if (from.blink != to.blink) l.number(to.blink ? 5 : 25);
    return l;
}

// A reset, then every part that is not the default. The reset is the empty
// first parameter ("CSI ;31;44m"), which every terminal reads as 0.
sgr_list from_reset(const tvx_pen &to, tvx_colour_mode mode) {
    sgr_list l;
    l.any = true;
    if (mode != tvx_colour_mode::mono) {
        add_fg(l, to.fg, mode);  // the default colours are none of the PC's
        add_bg(l, to.bg, mode);
    } else if (to.bg) {
        add_bg(l, to.bg, mode);
    }
    if (to.bold) l.number(1);
    if (to.blink) l.number(5);
    return l;
}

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

// ---- cursor motion, reckoned before it is written ----
// go_to weighs every way to a cell by its length alone and writes only the
// one it takes: a present moves the cursor once or twice per changed run.

constexpr std::size_t digits(unsigned n) {
    std::size_t d = 1;
    for (; n >= 10; n /= 10) ++d;
    return d;
}

// CSI n final, n = 1 left out.
constexpr std::size_t csi_length(unsigned n) { return 3 + (n != 1 ? digits(n) : 0); }

void put_csi(tvx_out &out, unsigned n, char final) {
    out.put("\x1b[");
    if (n != 1) out.put_number(n);
    out.put(final);
}

std::size_t cup_length(int col, int row) {
    return 3 + (row > 0 || col > 0 ? digits(static_cast<unsigned>(row + 1)) : 0) +
           (col > 0 ? 1 + digits(static_cast<unsigned>(col + 1)) : 0);
}

// The ways to the row, keeping the column: none, line feeds or CUD down, RI
// or CUU up, or VPA. (Outside a present's scroll the margins are the whole
// screen, so a line feed or RI inside the picture never scrolls.)
enum class vertical : uint8_t { none, line_feeds, down, reverse_index, up, absolute };
// The ways to the column on that row: none, CUF, backspaces, CUB, carriage
// return (with CUF), CHA.
enum class horizontal : uint8_t { stay, forward, backspaces, back, carriage_return, absolute };

struct row_move {
    vertical way;
    unsigned n;
    std::size_t length;
};

int row_moves(const tvx_front &front, int row, int term_row, row_move (&moves)[2]) {
    int count = 0;
    if (front.at_row >= 0) {
        const int down = row - front.at_row;
        const auto n = static_cast<unsigned>(down < 0 ? -down : down);
        if (down == 0)
            moves[count++] = {vertical::none, 0, 0};
        else if (down > 0 && down <= 4)
            moves[count++] = {vertical::line_feeds, n, n};
        else if (down > 0)
            moves[count++] = {vertical::down, n, csi_length(n)};
        else if (down == -1)
            moves[count++] = {vertical::reverse_index, 1, 2};
        else
            moves[count++] = {vertical::up, n, csi_length(n)};
    }
    if (count == 0 || moves[0].length > 3) {
        const auto n = static_cast<unsigned>(term_row + 1);
        moves[count++] = {vertical::absolute, n, csi_length(n)};
    }
    return count;
}

void put_row_move(tvx_out &out, const row_move &m) {
    switch (m.way) {
        case vertical::none: break;
        case vertical::line_feeds: out.put(std::string_view("\n\n\n\n", m.n)); break;
        case vertical::down: put_csi(out, m.n, 'B'); break;
        case vertical::reverse_index: out.put("\x1bM"); break;
        case vertical::up: put_csi(out, m.n, 'A'); break;
        case vertical::absolute: put_csi(out, m.n, 'd'); break;
    }
}

struct column_move {
    horizontal way;
    unsigned n;
    std::size_t length;
};

void put_column_move(tvx_out &out, const column_move &m) {
    switch (m.way) {
        case horizontal::stay: break;
        case horizontal::forward: put_csi(out, m.n, 'C'); break;
        case horizontal::backspaces: out.put(std::string_view("\b\b\b", m.n)); break;
        case horizontal::back: put_csi(out, m.n, 'D'); break;
        case horizontal::carriage_return:
            out.put('\r');
            if (m.n > 0) put_csi(out, m.n, 'C');
            break;
        case horizontal::absolute: put_csi(out, m.n, 'G'); break;
    }
}

}  // namespace

const mode_table &mode_table_of(tvx_colour_mode mode) { return mode_tables[static_cast<int>(mode)]; }

/*
** Sets the pen: the parts that differ, or a reset and what is not default,
** whichever is shorter (a reset is shorter when blink goes off and both
** colours change). From an unknown pen, the reset. Nothing when the pen is
** the one the terminal has.
*/
void set_pen(tvx_out &out, tvx_front &front, const tvx_pen &to, tvx_colour_mode mode) {
    if (front.pen_known && front.pen == to) return;
    out.put("\x1b[");
    const tvx_pen &from = front.pen;
    // Only turning something off (blink, bold, reverse) can make the reset shorter.
    const bool turns_off = (from.blink && !to.blink) || (from.bold && !to.bold) ||
                           (mode == tvx_colour_mode::mono && from.bg && !to.bg);
    if (!front.pen_known) {
        out.put(from_reset(to, mode).p.view());
    } else if (!turns_off) {
        out.put(changed_parts(from, to, mode).p.view());
    } else {
        const sgr_list reset = from_reset(to, mode), diff = changed_parts(from, to, mode);
        out.put((diff.p.len < reset.p.len ? diff : reset).p.view());
    }
    out.put('m');
    front.pen = to;
    front.pen_known = true;
}

// ==== glyphs and cursor motion =========================================================

// The glyph, switching the line-drawing set on or off first where needed.
void put_glyph(tvx_out &out, tvx_front &front, const frame &f, uint16_t cell) {
    const tvx_glyph_bytes &g = f.glyph(cell);
    if (g.line_set != front.line_set) {
        out.put(g.line_set ? f.setup.line_on : f.setup.line_off);
        front.line_set = g.line_set;
    }
    out.put(std::string_view(g.bytes, g.length));
}

/*
** The cheapest way from where the terminal's cursor stands to (col, row):
** CUP, or a way to the row and then one to the column (carriage return,
** with CUF, CUF or CUB or backspaces from the column it is on, CHA). On the
** same row, rewriting the unchanged cells in between is cheaper still when
** they are few and the pen draws them. Of ways as long, the first weighed.
*/
void go_to(tvx_out &out, tvx_front &front, const frame &f, int col, int row) {
    if (front.at_row == row && front.at_col == col) return;
    const int term_col = col + f.pic.left, term_row = row + f.pic.top;
    std::size_t best = cup_length(term_col, term_row);
    int best_row = -1;  // -1: CUP
    column_move best_column{};
    row_move rows[2];
    const int n_rows = row_moves(front, row, term_row, rows);
    const int from = front.at_col, back = from - col;
    column_move rel{horizontal::stay, 0, 0};
    if (from >= 0 && col > from) {
        const auto n = static_cast<unsigned>(col - from);
        rel = {horizontal::forward, n, csi_length(n)};
    } else if (from >= 0 && back > 0 && back <= 3) {
        rel = {horizontal::backspaces, static_cast<unsigned>(back), static_cast<std::size_t>(back)};
    } else if (from >= 0 && back > 3) {
        rel = {horizontal::back, static_cast<unsigned>(back), csi_length(static_cast<unsigned>(back))};
    }
    const auto n_cr = static_cast<unsigned>(term_col);
    const column_move cr{horizontal::carriage_return, n_cr, 1 + (n_cr > 0 ? csi_length(n_cr) : 0)};
    const column_move cha{horizontal::absolute, static_cast<unsigned>(term_col + 1),
                          csi_length(static_cast<unsigned>(term_col + 1))};
    const auto consider = [&](int i, const column_move &h) {
        if (rows[i].length + h.length < best) {
            best = rows[i].length + h.length;
            best_row = i;
            best_column = h;
        }
    };
    for (int i = 0; i < n_rows; ++i) {
        if (from >= 0) consider(i, rel);  // from == col: staying costs nothing
        consider(i, cr);
        consider(i, cha);
    }
    if (front.at_row == row && from >= 0 && col > from && static_cast<std::size_t>(col - from) < best) {
        // The cells in between are right on the terminal already: their
        // glyphs again, when the pen draws them, may be shorter.
        std::size_t cost = 0;
        bool possible = true;
        for (int c = from; c < col && possible; ++c) {
            const uint16_t cell = f.cell(c, row);
            possible = pen_draws(front, f, cell) && f.glyph(cell).line_set == front.line_set;
            cost += f.glyph(cell).length;
        }
        if (possible && cost < best) {
            for (int c = from; c < col; ++c) put_glyph(out, front, f, f.cell(c, row));
            front.at_col = col;
            return;
        }
    }
    if (best_row < 0) {
        out.put(cup(term_col, term_row).view());
    } else {
        put_row_move(out, rows[best_row]);
        put_column_move(out, best_column);
    }
    front.at_col = col;
    front.at_row = row;
}

void put_cell(tvx_out &out, tvx_front &front, const frame &f, uint16_t cell) {
    set_pen(out, front, f.pen(cell), f.setup.mode);
    put_glyph(out, front, f, cell);
    // Past the picture's last column the terminal's cursor may stand on it
    // still (at the terminal's right edge), so its place is not known.
    front.at_col = front.at_col + 1 < f.pic.cols ? front.at_col + 1 : -1;
}

}  // namespace tvx_renderer
