// The renderer: what to send a terminal so that it shows the shadow screen,
// given what it shows now. Cells are compared as they look (every blank code
// is one blank); what differs is sent with the cheapest cursor motion,
// the shortest SGR change, erasing for long runs of blanks and, where rows
// only moved, a scroll of a band of rows.
#include <algorithm>
#include <array>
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

// ==== how an attribute looks ===================================================

// The PC palette and the ANSI colour order are in cp437.h.
constexpr const auto &ansi_of_pc = tvx_ansi_of_pc;
constexpr const auto &vga_palette = tvx_vga_palette;

constexpr unsigned luminance(int colour) {
    const uint32_t rgb = vga_palette[colour];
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

/*
** Each mode's table of attributes: the pen, and the attribute a cell is kept
** in (without colour, the one that stands for its look).
**
** A blank keeps its whole attribute, though only its background shows: the
** terminal's cells are read back as they are (the screenshot tool, the
** end-to-end tests), so what it holds must be the shadow screen's attribute.
*/
struct mode_table {
    std::array<tvx_pen, 256> pen;
    std::array<uint8_t, 256> shown;
};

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

// Kept cells never hold this: code 0 shows as a blank in every character
// set, and every blank is kept as ' '.
constexpr uint16_t unknown_cell = tvx_cell(0, 0);

constexpr bool is_blank(uint16_t shown_cell) { return tvx_cell_char(shown_cell) == ' '; }

// ==== short sequences ==============================================================

// An escape sequence or run of bytes, built on the stack.
struct piece {
    char text[64];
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

piece csi(unsigned n, char final) {
    piece p;
    p.add_csi(n, final);
    return p;
}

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
        const uint32_t c = vga_palette[colour];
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
        case tvx_colour_mode::ansi: l.number((fg >= 8 ? 90u : 30u) + ansi_of_pc[fg & 7]); break;
        case tvx_colour_mode::ansi8: l.number(30u + ansi_of_pc[fg & 7]); break;
        case tvx_colour_mode::truecolor: l.rgb(38, fg); break;
        case tvx_colour_mode::mono: break;  // no colours: fg stays 0
    }
}

void add_bg(sgr_list &l, uint8_t bg, tvx_colour_mode mode) {
    switch (mode) {
        case tvx_colour_mode::ansi:
        case tvx_colour_mode::ansi8: l.number(40u + ansi_of_pc[bg]); break;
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

// ==== one present's picture ==========================================================

// One present's fixed parts: the picture as it looks, its place, how glyphs
// are sent, what erasing gives.
struct frame {
    const tvx_picture &pic;
    const tvx_render_setup &setup;
    const mode_table &table;
    uint16_t want[tvx_screen_cells];  // the picture's cells as they look
    bool reaches_right;  // the picture ends at the terminal's right edge: EL erases its cells alone
    bool full_width;     // the picture spans the terminal's width: a scrolling region moves its rows alone

    int index(int col, int row) const { return row * pic.cols + col; }
    uint16_t cell(int col, int row) const { return want[index(col, row)]; }
    const tvx_glyph_bytes &glyph(uint16_t cell) const { return (*setup.glyphs)[tvx_cell_char(cell)]; }
    const tvx_pen &pen(uint16_t cell) const { return table.pen[tvx_cell_attr(cell)]; }
};

/*
** Fills in the picture as it looks: every code that shows as a blank becomes
** ' ' in its attribute. A row given as it was at the last present
** looks as the front shows it (every present leaves the front showing the
** whole picture), so only rows given anew are looked at cell by cell.
*/
void take_picture(frame &f, const tvx_front &front) {
    std::array<bool, 256> blank;
    for (int c = 0; c < 256; ++c) {
        const tvx_glyph_bytes &g = (*f.setup.glyphs)[c];
        blank[c] = g.length == 1 && g.bytes[0] == ' ' && !g.line_set;
    }
    const auto row_bytes = static_cast<std::size_t>(f.pic.cols) * sizeof(uint16_t);
    for (int r = 0; r < f.pic.rows; ++r) {
        const int at = f.index(0, r);
        if (front.valid && std::memcmp(front.given + at, f.pic.cells + at, row_bytes) == 0) {
            std::memcpy(f.want + at, front.cells + at, row_bytes);
            continue;
        }
        for (int i = at; i < at + f.pic.cols; ++i) {
            const uint16_t c = f.pic.cells[i];
            const uint8_t attr = tvx_cell_attr(c);
            f.want[i] = tvx_cell(blank[tvx_cell_char(c)] ? ' ' : tvx_cell_char(c), f.table.shown[attr]);
        }
    }
}

bool pen_draws(const tvx_front &front, const frame &f, uint16_t cell) {
    return front.pen_known && front.pen == f.pen(cell);
}

/*
** What a cell erased now shows, as kept (unknown_cell when no picture cell
** is like that). An erased cell is a blank in the pen's colours where the
** terminal erases in them (bce), else in the default colours, which are no
** PC colour; without colour, a plain blank when reverse video is off.
*/
uint16_t erased_with(const tvx_pen &pen, const frame &f) {
    // Emulators differ in whether erased cells take the pen's bold and
    // blink; with neither on, they all give the same cell.
    if (pen.bold || pen.blink) return unknown_cell;
    if (f.setup.mode == tvx_colour_mode::mono) return pen.bg ? unknown_cell : tvx_cell(' ', 0x07);
    return f.setup.back_colour_erase ? tvx_cell(' ', static_cast<uint8_t>(pen.fg | pen.bg << 4))
                                     : unknown_cell;
}

uint16_t erased_cell(const tvx_front &front, const frame &f) {
    return front.pen_known ? erased_with(front.pen, f) : unknown_cell;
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

// The ways to the row, keeping the column: none, line feeds or CUD down, RI
// or CUU up, or VPA. (Outside a present's scroll the margins are the whole
// screen, so a line feed or RI inside the picture never scrolls.)
int row_moves(const tvx_front &front, int row, int term_row, piece (&moves)[2]) {
    int n = 0;
    if (front.at_row >= 0) {
        const int down = row - front.at_row;
        piece p;
        if (down > 0 && down <= 4)
            p.add(std::string_view("\n\n\n\n", static_cast<std::size_t>(down)));
        else if (down > 0)
            p.add_csi(static_cast<unsigned>(down), 'B');
        else if (down == -1)
            p.add("\x1bM");
        else if (down < 0)
            p.add_csi(static_cast<unsigned>(-down), 'A');
        moves[n++] = p;
    }
    if (n == 0 || moves[0].len > 3) moves[n++] = csi(static_cast<unsigned>(term_row + 1), 'd');
    return n;
}

/*
** The cheapest way from where the terminal's cursor stands to (col, row):
** CUP, or a way to the row and then one to the column (carriage return,
** with CUF, CUF or CUB or backspaces from the column it is on, CHA). On the
** same row, rewriting the unchanged cells in between is cheaper still when
** they are few and the pen draws them.
*/
void go_to(tvx_out &out, tvx_front &front, const frame &f, int col, int row) {
    if (front.at_row == row && front.at_col == col) return;
    const int term_col = col + f.pic.left, term_row = row + f.pic.top;
    piece best = cup(term_col, term_row);
    const auto consider = [&](const piece &v, const piece &h) {
        if (v.len + h.len < best.len) {
            best = v;
            best.add(h.view());
        }
    };
    piece rows[2];
    const int n_rows = row_moves(front, row, term_row, rows);
    piece stay, cr, cr_cuf, rel, cha = csi(static_cast<unsigned>(term_col + 1), 'G');
    cr.add("\r");
    cr_cuf.add("\r");
    if (term_col > 0) cr_cuf.add_csi(static_cast<unsigned>(term_col), 'C');
    const int from = front.at_col, back = from - col;
    if (from >= 0 && col > from) rel.add_csi(static_cast<unsigned>(col - from), 'C');
    if (from >= 0 && back > 0 && back <= 3)
        rel.add(std::string_view("\b\b\b", static_cast<std::size_t>(back)));
    if (from >= 0 && back > 3) rel.add_csi(static_cast<unsigned>(back), 'D');
    for (int i = 0; i < n_rows; ++i) {
        if (from == col) consider(rows[i], stay);
        if (from >= 0 && from != col) consider(rows[i], rel);
        consider(rows[i], term_col == 0 ? cr : cr_cuf);
        consider(rows[i], cha);
    }
    if (front.at_row == row && from >= 0 && col > from && static_cast<std::size_t>(col - from) < best.len) {
        // The cells in between are right on the terminal already: their
        // glyphs again, when the pen draws them, may be shorter.
        std::size_t cost = 0;
        bool possible = true;
        for (int c = from; c < col && possible; ++c) {
            const uint16_t cell = f.cell(c, row);
            possible = pen_draws(front, f, cell) && f.glyph(cell).line_set == front.line_set;
            cost += f.glyph(cell).length;
        }
        if (possible && cost < best.len) {
            for (int c = from; c < col; ++c) put_glyph(out, front, f, f.cell(c, row));
            front.at_col = col;
            return;
        }
    }
    out.put(best.view());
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

// ==== drawing the cells ================================================================

/*
** A run of like blanks from col on, erased when that is shorter than writing
** its changed cells: to the line's end (EL) where the picture ends at the
** terminal's edge, else n cells (ECH, which leaves the cursor where it was,
** so the motion past the run is counted in). Returns the column drawing goes
** on from: col when nothing was erased.
*/
int erase_run(tvx_out &out, tvx_front &front, const frame &f, int col, int row) {
    const uint16_t cell = f.cell(col, row);
    int end = col, last = col;
    for (; end < f.pic.cols && f.cell(end, row) == cell; ++end)
        if (front.cells[f.index(end, row)] != cell) last = end;
    const auto n = static_cast<std::size_t>(last - col + 1);
    const bool to_edge = end == f.pic.cols && f.reaches_right && n > 3;
    const piece ech = csi(static_cast<unsigned>(n), 'X');
    if (!to_edge && ech.len + csi(static_cast<unsigned>(n), 'C').len >= n) return col;
    if (erased_with(f.pen(cell), f) != cell) return col;  // erasing with the pen the blanks need
    go_to(out, front, f, col, row);
    set_pen(out, front, f.pen(cell), f.setup.mode);
    out.put(to_edge ? std::string_view("\x1b[K") : ech.view());
    const int stop = to_edge ? f.pic.cols : last + 1;
    for (int c = col; c < stop; ++c) front.cells[f.index(c, row)] = cell;
    return stop;
}

bool row_differs(const tvx_front &front, const frame &f, int row) {
    const int at = f.index(0, row);
    return std::memcmp(front.cells + at, f.want + at,
                       static_cast<std::size_t>(f.pic.cols) * sizeof(uint16_t)) != 0;
}

void draw_row(tvx_out &out, tvx_front &front, const frame &f, int row) {
    for (int col = 0; col < f.pic.cols;) {
        const int i = f.index(col, row);
        const uint16_t cell = f.want[i];
        if (front.cells[i] == cell) {
            ++col;
            continue;
        }
        if (is_blank(cell)) {
            const int next = erase_run(out, front, f, col, row);
            if (next != col) {
                col = next;
                continue;
            }
        }
        go_to(out, front, f, col, row);
        put_cell(out, front, f, cell);
        front.cells[i] = cell;
        ++col;
    }
}

// ==== sliding cells along a row ===========================================================

/*
** Cells first..last of a row show what the front has `by` columns to their
** right (by < 0: to their left): a window moved sideways, a view scrolled
** across. Deleting by cells (DCH) and inserting as many (ICH) moves them and
** leaves the rest of the line, past the picture too, as it was: for a move
** left, DCH at first pulls the line left and ICH after last pushes what
** follows the run back; for a move right, DCH just before the run's end
** makes room and ICH before it pushes the run right. Either way the line's
** end comes back whole (what DCH erased there is pushed off the edge) and
** the by cells ICH inserted are the ones the run leaves.
*/
struct row_slide {
    int first = 0, last = -1, by = 0;
    int gain = 0;  // cells fewer to draw, less the slide's own bytes
    int left_open() const { return by > 0 ? last + 1 : first + by; }  // the cells ICH inserts
};

constexpr int slide_bytes = 16;               // about: two moves, DCH and ICH
constexpr int most_slide = 4;                 // columns a slide moves at most
constexpr int slide_worth = slide_bytes + 4;  // changed cells a row needs before slides are looked for

row_slide best_slide(const tvx_front &front, const frame &f, int row) {
    const uint16_t *want = f.want + f.index(0, row), *shown = front.cells + f.index(0, row);
    const int cols = f.pic.cols;
    int changed = 0;
    for (int c = 0; c < cols; ++c) changed += want[c] != shown[c];
    row_slide best;
    if (changed < slide_worth) return best;
    const uint16_t erased = erased_cell(front, f);
    for (int k = 1; k <= most_slide; ++k)
        for (const int by : {k, -k}) {
            const int end = std::min(cols, cols - by);
            for (int c = std::max(0, -by); c < end;) {
                if (want[c] == shown[c] || want[c] != shown[c + by]) {
                    ++c;
                    continue;
                }
                row_slide s{c, c, by, 0};
                int gained = 0;
                for (; c < end && want[c] == shown[c + by]; ++c) gained += want[c] != shown[c];
                s.last = c - 1;
                if (s.last - s.first + 1 < k) continue;
                // The cells ICH inserts are erased: those right now are lost.
                for (int o = s.left_open(); o < s.left_open() + k; ++o)
                    gained -= want[o] == shown[o] && want[o] != erased;
                s.gain = gained - slide_bytes;
                if (s.gain > best.gain) best = s;
            }
        }
    return best;
}

void slide_cells(tvx_out &out, tvx_front &front, const frame &f, int row, const row_slide &s) {
    const int k = s.by > 0 ? s.by : -s.by;
    const int delete_at = s.by > 0 ? s.first : s.last - k + 1;
    go_to(out, front, f, delete_at, row);
    out.put(csi(static_cast<unsigned>(k), 'P').view());
    go_to(out, front, f, s.left_open(), row);
    out.put(csi(static_cast<unsigned>(k), '@').view());
    uint16_t *line = front.cells + f.index(0, row);
    if (s.by > 0)
        std::memmove(line + s.first, line + s.first + k, static_cast<std::size_t>(s.last - s.first + 1) * 2);
    else
        std::memmove(line + s.first, line + s.first - k, static_cast<std::size_t>(s.last - s.first + 1) * 2);
    std::fill(line + s.left_open(), line + s.left_open() + k, erased_cell(front, f));
}

// A row may hold two runs that moved (a window's two edges over a moved view).
constexpr int most_slides = 2;

void slide_row(tvx_out &out, tvx_front &front, const frame &f, int row) {
    for (int i = 0; i < most_slides; ++i) {
        const row_slide s = best_slide(front, f, row);
        if (s.gain <= 0) return;
        slide_cells(out, front, f, row, s);
    }
}

// ==== scrolling a band of rows ============================================================

// Four cells at a time: only equal rows need equal hashes.
uint64_t row_hash(const uint16_t *cells, int cols) {
    uint64_t h = 1469598103934665603ULL;
    int c = 0;
    for (; c + 4 <= cols; c += 4) {
        uint64_t four;
        std::memcpy(&four, cells + c, sizeof four);
        h = (h ^ four) * 1099511628211ULL;
    }
    for (; c < cols; ++c) h = (h ^ cells[c]) * 1099511628211ULL;
    return h;
}

int differing_cells(const uint16_t *a, const uint16_t *b, int cols) {
    int n = 0;
    for (int c = 0; c < cols; ++c) n += a[c] != b[c];
    return n;
}

// The blank that erasing can give which most cells of rows r0..r1 want (the
// one to scroll them in as, or to clear the screen in), with how many cells
// want it; unknown_cell when erasing gives none of them.
struct blank_choice {
    uint16_t cell = unknown_cell;
    int count = 0;
};
blank_choice new_lines_blank(const frame &f, int r0, int r1) {
    const bool mono = f.setup.mode == tvx_colour_mode::mono;
    if (!mono && !f.setup.back_colour_erase) return {};
    int counts[256] = {};
    for (int i = f.index(0, r0); i < f.index(0, r1 + 1); ++i)
        if (is_blank(f.want[i])) ++counts[tvx_cell_attr(f.want[i])];
    // Erased cells neither blink nor take bold.
    const auto erasable = [&](int attr) {
        return mono ? attr == 0x07
                    : !(attr & 0x80) && (f.setup.mode != tvx_colour_mode::ansi8 || !(attr & 0x08));
    };
    int best = -1;
    for (int a = 0; a < 256; ++a)
        if (erasable(a) && (best < 0 || counts[a] > counts[best])) best = a;
    return {tvx_cell(' ', static_cast<uint8_t>(best)), counts[best]};
}

// Rows top..bottom of the picture move up by `by` rows (down for by < 0);
// the rows they leave are new lines.
struct band_shift {
    int top = 0, bottom = 0, by = 0;
    int gain = 0;  // cells fewer to draw, less the scroll's own bytes
    int new_top() const { return by > 0 ? bottom - by + 1 : top; }
    int new_bottom() const { return by > 0 ? bottom : top - by - 1; }
};

// About what a scroll costs itself: the region set and reset, the moves and
// the line deletion or insertion.
constexpr int scroll_bytes = 24;

/*
** The shift that saves most: for each distance, each run of rows that the
** front shows that far below (or above) gives a band (the run and the new
** lines); its gain is the cells that differ in the band now, less those of
** its new lines that scrolled-in blanks will not give. Rows are compared
** by hash first.
*/
band_shift best_shift(const tvx_front &front, const frame &f) {
    const int rows = f.pic.rows, cols = f.pic.cols;
    uint64_t want_hash[tvx_screen_rows], front_hash[tvx_screen_rows];
    int diff_before[tvx_screen_rows + 1] = {};  // differing cells of the rows above each
    for (int r = 0; r < rows; ++r) {
        want_hash[r] = row_hash(f.want + f.index(0, r), cols);
        front_hash[r] = row_hash(front.cells + f.index(0, r), cols);
        const int differ = row_differs(front, f, r)
                               ? differing_cells(f.want + f.index(0, r), front.cells + f.index(0, r), cols)
                               : 0;
        diff_before[r + 1] = diff_before[r] + differ;
    }
    const auto shows = [&](int r, int from) {
        return want_hash[r] == front_hash[from] &&
               std::memcmp(f.want + f.index(0, r), front.cells + f.index(0, from),
                           static_cast<std::size_t>(cols) * 2) == 0;
    };
    // Cheap first: some changed row must show a row the front has elsewhere.
    bool any = false;
    for (int r = 0; r < rows && !any; ++r)
        if (diff_before[r + 1] != diff_before[r])
            for (int from = 0; from < rows && !any; ++from) any = from != r && shows(r, from);
    band_shift best;
    if (!any) return best;
    int blanks_before[tvx_screen_rows + 1] = {};  // blank cells of the rows above each
    for (int r = 0; r < rows; ++r) {
        int n = 0;
        for (int i = f.index(0, r); i < f.index(0, r + 1); ++i) n += is_blank(f.want[i]);
        blanks_before[r + 1] = blanks_before[r] + n;
    }
    for (int by = 1 - rows; by < rows; ++by) {
        if (by == 0) continue;
        const int end = std::min(rows, rows - by);
        for (int r = std::max(0, -by); r < end;) {
            if (!shows(r, r + by)) {
                ++r;
                continue;
            }
            const int first = r;
            while (r < end && shows(r, r + by)) ++r;
            band_shift s{by > 0 ? first : first + by, by > 0 ? r - 1 + by : r - 1, by, 0};
            const int now_differ = diff_before[s.bottom + 1] - diff_before[s.top];
            if (now_differ - scroll_bytes <= best.gain) continue;  // cannot beat the best
            const int fresh = s.new_bottom() - s.new_top() + 1;
            // At best every blank of the new lines comes with the scroll.
            const int fresh_blanks = blanks_before[s.new_bottom() + 1] - blanks_before[s.new_top()];
            if (now_differ - (fresh * cols - fresh_blanks) - scroll_bytes <= best.gain) continue;
            const blank_choice b = new_lines_blank(f, s.new_top(), s.new_bottom());
            s.gain = now_differ - (fresh * cols - b.count) - scroll_bytes;
            if (s.gain > best.gain) best = s;
        }
    }
    return best;
}

// The terminal's cursor after DECSTBM, which puts it at the screen's home.
void cursor_home(tvx_front &front, const frame &f) {
    front.at_col = 0;
    front.at_row = f.pic.top == 0 ? 0 : -1;
}

/*
** Moves the band's rows with a scrolling region (DECSTBM, left out when the
** band ends at the terminal's last row) and deleting (DL) or inserting (IL)
** lines at its top; DL and IL, unlike SU and SD, are known to every terminal
** the device meets, the Linux console included. The new lines are erased in
** the pen's background on a terminal with bce, so the pen's background is set
** first to the one most of them want; elsewhere they are unknown and drawn in
** full. The region is reset to the whole screen before anything else is sent.
*/
void scroll_band(tvx_out &out, tvx_front &front, const frame &f, const band_shift &s) {
    const blank_choice b = new_lines_blank(f, s.new_top(), s.new_bottom());
    if (b.cell != unknown_cell) set_pen(out, front, f.pen(b.cell), f.setup.mode);
    const int term_top = f.pic.top + s.top, term_bottom = f.pic.top + s.bottom;
    const bool region = term_bottom != f.pic.term_rows - 1;
    if (region) {
        piece p;
        p.add("\x1b[");
        p.add_number(static_cast<unsigned>(term_top + 1));
        p.add(";");
        p.add_number(static_cast<unsigned>(term_bottom + 1));
        p.add("r");
        out.put(p.view());
        cursor_home(front, f);
    }
    go_to(out, front, f, 0, s.top);
    const int k = s.by > 0 ? s.by : -s.by;
    out.put(csi(static_cast<unsigned>(k), s.by > 0 ? 'M' : 'L').view());
    front.at_col = 0;  // some terminals put the cursor at the margin's left
    if (region) {
        out.put("\x1b[r");
        cursor_home(front, f);
    }
    const int cols = f.pic.cols, moved = s.bottom - s.top + 1 - k;
    uint16_t *band = front.cells + f.index(0, s.top);
    if (s.by > 0)
        std::memmove(band, band + k * cols, static_cast<std::size_t>(moved * cols) * 2);
    else
        std::memmove(band + k * cols, band, static_cast<std::size_t>(moved * cols) * 2);
    std::fill(front.cells + f.index(0, s.new_top()), front.cells + f.index(0, s.new_bottom() + 1),
              erased_cell(front, f));
}

// A few bands may move apart (a pager and a list beside it cannot: a band is
// the whole width).
constexpr int most_scrolls = 3;

void scroll_bands(tvx_out &out, tvx_front &front, const frame &f) {
    if (!f.full_width || f.pic.rows < 2) return;
    for (int i = 0; i < most_scrolls; ++i) {
        const band_shift s = best_shift(front, f);
        if (s.gain <= 0) return;
        scroll_band(out, front, f, s);
    }
}

// ==== what a present changes ================================================================

/*
** The rows that change, and on a single changed row its first and last
** changed columns.
*/
struct change_extent {
    int rows = 0;
    int first_row = -1;
    int first_col = 0, last_col = -1;
};

change_extent changes(const tvx_front &front, const frame &f) {
    change_extent e;
    for (int r = 0; r < f.pic.rows; ++r) {
        if (!row_differs(front, f, r)) continue;
        if (e.rows++ == 0)
            e.first_row = r;
        else
            return e;  // two rows: enough to know
    }
    if (e.rows == 1) {
        const uint16_t *want = f.want + f.index(0, e.first_row),
                       *shown = front.cells + f.index(0, e.first_row);
        e.first_col = 0;
        while (want[e.first_col] == shown[e.first_col]) ++e.first_col;
        e.last_col = f.pic.cols - 1;
        while (want[e.last_col] == shown[e.last_col]) --e.last_col;
    }
    return e;
}

/*
** A short run is at most this many cells on one row, from the first changed
** cell to the last.
**
** Synchronized output (16 bytes) and hiding the cursor while drawing (12
** bytes) are there so that a picture drawn over many rows is never seen half
** done, and the cursor is not seen racing over it. A present that changes one
** short run on one row (a keystroke's echo, a clock, a cell) is a handful of
** bytes in one write: the terminal takes them in one read, there is no half
** picture to see and the cursor goes no further than along that run. Such a
** present is sent bare; every other one, or any repaint, is wrapped.
*/
constexpr int short_run = 16;

bool is_small(const change_extent &e, bool repaint) {
    return !repaint && (e.rows == 0 || (e.rows == 1 && e.last_col - e.first_col < short_run));
}

/*
** The screen cleared, the front as clearing leaves it. When the picture
** covers the whole terminal and erasing gives blanks it can use, the screen
** is cleared in the background most of its blanks have, with the foreground
** most of the cells on it have, so those blanks cost nothing; otherwise in
** the default colours, which show around a picture smaller than the terminal.
*/
void clear_screen(tvx_out &out, tvx_front &front, const frame &f) {
    // The line-drawing set is left off whatever it was: its state is not known.
    if (!f.setup.line_off.empty()) out.put(f.setup.line_off);
    front = tvx_front{};
    front.valid = true;
    const tvx_picture &p = f.pic;
    const bool covers = p.left == 0 && p.top == 0 && p.cols == p.term_cols && p.rows == p.term_rows;
    const blank_choice b = covers ? new_lines_blank(f, 0, p.rows - 1) : blank_choice{};
    if (b.cell != unknown_cell) {
        set_pen(out, front, f.pen(b.cell), f.setup.mode);
    } else {
        out.put("\x1b[m");
        // Default colours are no PC colour; without colour they are the plain pen.
        front.pen_known = f.setup.mode == tvx_colour_mode::mono;
    }
    out.put("\x1b[2J");
    std::fill(front.cells, front.cells + p.cols * p.rows, erased_cell(front, f));
}

void put_shape(tvx_out &out, int shape, tvx_term_kind kind) {
    if (kind == tvx_term_kind::linux_console)
        out.put(shape == 0 ? "\x1b[?6c" : "\x1b[?2c");
    else
        out.put(shape == 0 ? "\x1b[1 q" : "\x1b[3 q");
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
    return cursor.visible &&
           (front.at_col != cursor.col || front.at_row != cursor.row || front.shape != shape_of(cursor));
}

}  // namespace

// ==== rendering a present ===============================================================

void tvx_render_picture(tvx_front &front, const tvx_picture &pic, const tvx_cursor_state &cursor,
                        const tvx_render_setup &setup, tvx_out &out) {
    const tvx_picture &p = pic;
    frame f{pic,
            setup,
            mode_tables[static_cast<int>(setup.mode)],
            {},
            p.left + p.cols == p.term_cols,
            p.left == 0 && p.cols == p.term_cols};
    take_picture(f, front);
    const bool repaint = !front.valid;
    const change_extent extent = repaint ? change_extent{p.rows} : changes(front, f);
    const bool cells_differ = extent.rows > 0;
    if (!cells_differ && !cursor_differs(front, cursor)) return;

    const bool wrapped = !is_small(extent, repaint);
    if (wrapped) out.put("\x1b[?2026h");
    // A cursor the terminal may show is hidden while cells are drawn.
    const bool hide = wrapped && cells_differ && (front.shown || repaint);
    if (hide) out.put("\x1b[?25l");
    if (repaint) clear_screen(out, front, f);
    const bool still_shown = front.shown && !hide;
    if (extent.rows > 1) scroll_bands(out, front, f);
    for (int row = 0; row < p.rows; ++row) {
        if (!row_differs(front, f, row)) continue;
        if (!repaint) slide_row(out, front, f, row);
        draw_row(out, front, f, row);
    }

    if (cursor.visible) {
        const int shape = shape_of(cursor);
        go_to(out, front, f, cursor.col, cursor.row);
        if (front.shape != shape && setup.cursor_shape) put_shape(out, shape, setup.kind);
        front.shape = shape;
        if (!still_shown) out.put("\x1b[?25h");
    } else if (still_shown) {
        out.put("\x1b[?25l");
    }
    front.shown = cursor.visible;
    std::memcpy(front.given, p.cells, static_cast<std::size_t>(p.cols * p.rows) * sizeof(uint16_t));
    if (wrapped) out.put("\x1b[?2026l");
}

void tvx_render(tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
                const tvx_cursor_state &cursor, tvx_colour_mode mode, tvx_term_kind kind, tvx_out &out) {
    const tvx_picture pic{shadow.data(),   tvx_screen_cols, tvx_screen_rows, 0, 0,
                          tvx_screen_cols, tvx_screen_rows};
    // xterm and the Linux console erase in the pen's background.
    const tvx_render_setup setup{mode, kind, true, &utf8_glyphs(), {}, {}, true};
    tvx_render_picture(front, pic, cursor, setup, out);
}
