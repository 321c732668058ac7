// The record browser's bytes on the terminal: paging through a million rows
// must cost no more than painting its window afresh, and moving the
// highlight one row no more than twice painting the two rows that change.
// The browser runs headless; after each key the screen goes through the
// terminal device's renderer, and what it would send is counted. Also the
// cells fetched per screen and the heap in use while browsing, the same for a
// thousand rows as for a million.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "screen/terminal/terminal.h"
#include "tavolux.h"
#include "tavolux_headless.h"

namespace {

constexpr int data_rows = 20, first_data_row = 2 + 1 + 1;  // corner at row 2, the heading, then the rows

struct source {
    int32_t count;
    unsigned long fetched = 0;
};

void row_text(void *ctx, int32_t row, int16_t col, char *out, int16_t size) {
    auto *s = static_cast<source *>(ctx);
    ++s->fetched;
    static const char *const cities[] = {"Roma", "Milano", "Napoli", "Torino", "Palermo", "Genova", "Bologna"};
    switch (col) {
        case 0: std::snprintf(out, static_cast<std::size_t>(size), "%07d", static_cast<int>(row)); break;
        case 1: std::snprintf(out, static_cast<std::size_t>(size), "Cliente numero %d", static_cast<int>(row)); break;
        case 2: std::snprintf(out, static_cast<std::size_t>(size), "%s", cities[row % 7]); break;
        default: std::snprintf(out, static_cast<std::size_t>(size), "%d,%02d", static_cast<int>(row % 9973), static_cast<int>(row % 100));
    }
}

const TVX_BROWSE_COLUMN columns[] = {
    {"Codice", 7, IT_CODE}, {"Ragione sociale", 30, IT_ALFANUM}, {"Citta'", 12, IT_ALFANUM}, {"Saldo", 10, IT_FIXED2}};

// The renderer's bytes for the screen now, from what front shows; front follows.
std::vector<char> out_buffer(tvx_render_capacity);
std::size_t render_bytes(tvx_front &front) {
    tvx_out out{out_buffer.data(), out_buffer.size()};
    tvx_cursor_state hidden;
    hidden.visible = false;
    std::array<uint16_t, tvx_screen_cells> shadow;
    for (int r = 0; r < tvx_screen_rows; ++r)
        for (int c = 0; c < tvx_screen_cols; ++c) shadow[tvx_cell_index(c, r)] = tvx_headless_cell(c, r);
    tvx_render(front, shadow, hidden, tvx_colour_mode::ansi, tvx_term_kind::xterm, out);
    return out.size;
}

// A front that shows what it shows but knows nothing of rows [from, from + n).
tvx_front forgetting_rows(const tvx_front &front, int from, int n) {
    tvx_front f = front;
    for (int r = from; r < from + n; ++r)
        for (int c = 0; c < tvx_screen_cols; ++c) f.cells[tvx_cell_index(c, r)] = f.given[tvx_cell_index(c, r)] = 0xFFFF;
    return f;
}

struct measures {
    std::size_t window = 0;    // painting the browser's window over the screen beneath
    std::size_t page = 0;      // the most one PgDn sent
    std::size_t step = 0;      // the most one Down inside the window sent
    std::size_t two_rows = 0;  // painting those two rows afresh, for the worst step
    unsigned long fetched_per_page = 0;
    std::size_t heap = 0;  // the most heap in use at a key wait, above what was in use before
};

struct run_state {
    source *src;
    tvx_front beneath, live;
    measures m;
    int wait = 0;
    unsigned long fetched_before = 0;
    int cur_row = 0;  // the highlight's window row before the last Down
    std::size_t heap_before = 0;
};

std::size_t heap_in_use() { return mallinfo2().uordblks; }
run_state *running;

constexpr int pages = 40, steps = 18;

/*
** Each wait for a key: measure what the key before sent, then queue the next.
** Wait 0: the browser has just opened. Waits 1..pages follow a PgDn, the
** next steps a Down each (the highlight from the window's first row down),
** then Esc.
*/
void on_wait() {
    run_state &s = *running;
    const std::size_t heap = heap_in_use();
    s.m.heap = std::max(s.m.heap, heap > s.heap_before ? heap - s.heap_before : 0);
    if (s.wait == 0) {
        tvx_front from_beneath = s.beneath;
        s.m.window = render_bytes(from_beneath);
        render_bytes(s.live);
    } else if (s.wait <= pages) {
        s.m.page = std::max(s.m.page, render_bytes(s.live));
        s.m.fetched_per_page = std::max(s.m.fetched_per_page, s.src->fetched - s.fetched_before);
    } else if (s.wait == pages + 1) {
        render_bytes(s.live);  // the Home
    } else {
        const std::size_t sent = render_bytes(s.live);
        tvx_front fresh = forgetting_rows(s.live, first_data_row + s.cur_row, 2);
        const std::size_t rows = render_bytes(fresh);
        // The step that comes closest to its bound is the one kept.
        if (s.m.step == 0 || sent * s.m.two_rows > s.m.step * rows) {
            s.m.step = sent;
            s.m.two_rows = rows;
        }
        ++s.cur_row;
    }
    s.fetched_before = s.src->fetched;
    ++s.wait;
    if (s.wait <= pages) {
        tvx_headless_key(224);
        tvx_headless_key(TVX_KEY_PGDN);
    } else if (s.wait == pages + 1) {
        tvx_headless_key(224);  // Home: the highlight to the first row, the window's first
        tvx_headless_key(TVX_KEY_HOME);
        s.cur_row = 0;
    } else if (s.wait <= pages + 1 + steps) {
        tvx_headless_key(224);
        tvx_headless_key(TVX_KEY_DOWN);
    } else {
        tvx_headless_key(27);
    }
}

measures run(int32_t count) {
    tvx_headless_enable();
    tvx_headless_reset();
    Tvx_init(4, 3, 2000);
    for (int r = 0; r < tvx_screen_rows; ++r)
        for (int c = 0; c < tvx_screen_cols; ++c)
            tvx_headless_set_cell(c, r, static_cast<unsigned short>('.' | 0x17 << 8));
    source src{count};
    run_state s;
    s.src = &src;
    render_bytes(s.beneath);
    s.live = s.beneath;
    running = &s;
    TVX_BROWSE_DESC d{};
    d.title = "Clienti";
    d.col = POS_CENTER;
    d.row = 2;
    d.rows = data_rows;
    d.columns = 4;
    d.column = columns;
    d.row_count = count;
    d.row_text = row_text;
    d.ctx = &src;
    d.search_column = -1;
    d.frame = FRAME_DOUBLE;
    d.frame_attr = 0x1B;
    d.text_attr = 0x1E;
    d.head_attr = 0x1F;
    d.hi_attr = 0x70;
    d.cell_attr = 0x4F;
    tvx_headless_on_starve([] {
        on_wait();
    });
    s.heap_before = heap_in_use();
    Tvx_browse(&d);
    tvx_headless_on_starve(nullptr);
    return s.m;
}

}  // namespace

int main() {
    run(1000);  // what the toolkit makes once, on first use, is made here
    const measures small = run(1000), big = run(1000000);
    std::printf("browser over 1 000 000 rows, %d rows shown, 4 columns:\n", data_rows);
    std::printf("  painting its window:            %6zu bytes\n", big.window);
    std::printf("  one PgDn at most:               %6zu bytes  %s\n", big.page,
                big.page <= big.window ? "pass" : "falls short");
    std::printf("  one Down at most:               %6zu bytes, two rows afresh %zu: %s\n", big.step, big.two_rows,
                big.step <= 2 * big.two_rows ? "pass (at most twice)" : "falls short");
    std::printf("  cells fetched per page:         %6lu (1 000 rows: %lu) %s\n", big.fetched_per_page,
                small.fetched_per_page,
                big.fetched_per_page == small.fetched_per_page ? "pass: the same for any count" : "falls short");
    // The benchmark's own queue of keys is the same in both runs; the browser
    // keeps nothing per row.
    const bool heap_same = big.heap <= small.heap;
    std::printf("  heap in use while browsing:     %6zu bytes (1 000 rows: %zu) %s\n", big.heap, small.heap,
                heap_same ? "pass: no more for a million rows" : "falls short");
    return big.page <= big.window && big.step <= 2 * big.two_rows &&
                   big.fetched_per_page == small.fetched_per_page && heap_same
               ? 0
               : 1;
}
