// Rows and runs that only moved: the search for bands of rows the terminal
// shows some rows away (moved with a scrolling region and DL or IL), and for
// runs of a row it shows a few columns away (moved with DCH and ICH), each
// taken only where it saves more bytes than it costs.
#include <algorithm>
#include <cstring>

#include "private.h"

namespace tvx_renderer {

namespace {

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

/*
** A run gains only with more changed cells than the slide's own bytes, so
** it is longer than slide_bytes: only every (slide_bytes + 1)-th column can
** begin the search for one, which then widens to the whole stretch of cells
** that match. Each stretch is taken from its first changed cell to its end.
*/
constexpr int least_run = slide_bytes + 1;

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
            const int start = std::max(0, -by), end = std::min(cols, cols - by);
            const auto matches = [&](int c) { return want[c] == shown[c + by]; };
            for (int p = start + least_run - 1; p < end; p += least_run) {
                if (!matches(p)) continue;
                int first = p, last = p;
                while (first > start && matches(first - 1)) --first;
                while (last + 1 < end && matches(last + 1)) ++last;
                const int stretch_end = last;
                p = stretch_end;  // the next stretch begins past this one
                while (first <= last && want[first] == shown[first]) ++first;
                if (first > last || last - first + 1 < k) continue;
                row_slide s{first, last, by, 0};
                int gained = 0;
                for (int c = first; c <= last; ++c) gained += want[c] != shown[c];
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

}  // namespace

void slide_row(tvx_out &out, tvx_front &front, const frame &f, int row) {
    for (int i = 0; i < most_slides; ++i) {
        const row_slide s = best_slide(front, f, row);
        if (s.gain <= 0) return;
        slide_cells(out, front, f, row, s);
    }
}

// ==== scrolling a band of rows ============================================================

namespace {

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

}  // namespace

// The blank that erasing can give which most cells of rows r0..r1 want (the
// one to scroll them in as, or to clear the screen in), with how many cells
// want it; unknown_cell when erasing gives none of them.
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

namespace {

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

}  // namespace

void scroll_bands(tvx_out &out, tvx_front &front, const frame &f) {
    if (!f.full_width || f.pic.rows < 2) return;
    for (int i = 0; i < most_scrolls; ++i) {
        const band_shift s = best_shift(front, f);
        if (s.gain <= 0) return;
        scroll_band(out, front, f, s);
    }
}

}  // namespace tvx_renderer
