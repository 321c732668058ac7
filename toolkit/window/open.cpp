// Opening windows: the save pages and the open stack, the opening effects,
// reopening at the stored place, and putting back parts of the topmost page.
#include "window.h"

namespace {

// Indexed by effect code; 1 is not an effect.
constexpr tvx_effect_rule effect_rules[] = {
    {true, tvx_effect_shape::instant},        // ISTANT
    {true, tvx_effect_shape::instant},        // 1: refused by tvx_effect
    {true, tvx_effect_shape::toward_start},   // FADEUP
    {true, tvx_effect_shape::toward_end},     // FADEDOWN
    {false, tvx_effect_shape::toward_start},  // FADELEFT
    {false, tvx_effect_shape::toward_end},    // FADERIGHT
    {false, tvx_effect_shape::from_middle},   // FADEHORIZ
    {true, tvx_effect_shape::from_middle},    // FADEVERT
};

void body(bool rows, const tvx_line_span &s, int index) { tvx_body_line(rows, s.start + s.f + index, index); }

/*
** The window unrolls from its far edge toward its start (FADEUP, FADELEFT):
** a framed window first stands as an empty frame on its far edge; then each
** step moves the near edge one line outward and shows the text line that
** takes its old place, the last text line first. Frameless windows only show
** the text lines, one per step.
*/
void open_toward_start(bool rows) {
    const tvx_line_span s = tvx_lines_of(rows);
    if (s.f) {
        tvx_far_edge(rows, s.start + s.n + 1);
        tvx_near_edge(rows, s.start + s.n);
        tvx_delay(1);
    }
    for (int k = 1; k <= s.n; ++k) {
        tvx_near_edge(rows, s.start + s.n - k);
        body(rows, s, s.n - k);
        tvx_delay(1);
    }
}

// The mirror picture (FADEDOWN, FADERIGHT): the far edge moves outward from
// the near edge, the first text line first.
void open_toward_end(bool rows) {
    const tvx_line_span s = tvx_lines_of(rows);
    if (s.f) {
        tvx_near_edge(rows, s.start);
        tvx_far_edge(rows, s.start + 1);
        tvx_delay(1);
    }
    for (int k = 1; k <= s.n; ++k) {
        tvx_far_edge(rows, s.start + k + 1);
        body(rows, s, k - 1);
        tvx_delay(1);
    }
}

/*
** Growing both ways from the middle line m = n / 2 (FADEVERT, FADEHORIZ): step
** k puts the edges at m - k + 1 and n - m + k (screen lines from the start)
** and shows text lines m - k + 1 and n - m - 2 + k just inside them. In the
** first step of an even size a framed window's two edges touch with no line
** between; a frameless one shows its two middle lines twice.
*/
void open_from_middle(bool rows) {
    const tvx_line_span s = tvx_lines_of(rows);
    const int m = s.n / 2;
    for (int k = 1; k <= m + 1; ++k) {
        tvx_near_edge(rows, s.start + m - k + 1);
        tvx_far_edge(rows, s.start + s.n - m + k);
        if (!(s.f && k == 1 && s.n % 2 == 0)) {
            body(rows, s, m - k + 1);
            body(rows, s, s.n - m + k - 2);
        }
        tvx_delay(1);
    }
}

void draw_opening(const tvx_effect_rule &rule) {
    switch (rule.shape) {
        case tvx_effect_shape::instant: tvx_redraw(); break;
        case tvx_effect_shape::toward_start: open_toward_start(rule.rows); break;
        case tvx_effect_shape::toward_end: open_toward_end(rule.rows); break;
        case tvx_effect_shape::from_middle: open_from_middle(rule.rows); break;
    }
}

uint16_t *page(int k) { return tvx_wm.save_pages + k * tvx_screen_cells; }

}  // namespace

const tvx_effect_rule *tvx_effect(int16_t code) {
    if (code < ISTANT || code > FADEVERT || code == 1) return nullptr;
    return &effect_rules[code];
}

uint16_t *tvx_top_page() { return page(tvx_wm.open_count - 1); }

void tvx_restore_rect(int col, int row, int width, int rows) {
    const uint16_t *src = tvx_top_page();
    for (int i = 0; i < rows; ++i)
        tvx_put_cells(static_cast<uint16_t>(col), static_cast<uint16_t>(row + i),
                      src + tvx_cell_index(col, row + i), static_cast<uint16_t>(width));
}

void tvx_restore_window() {
    const WINDOW_DESC &w = *tvx_wm.current;
    tvx_restore_rect(w.col, w.row, tvx_outer_width(w), tvx_outer_height(w));
}

void tvx_restore_line(bool rows, int pos) {
    const WINDOW_DESC &w = *tvx_wm.current;
    if (rows)
        tvx_restore_rect(w.col, pos, tvx_outer_width(w), 1);
    else
        tvx_restore_rect(pos, w.row, 1, tvx_outer_height(w));
}

/*
** Refuses, in order: every save page in use (whatever the other arguments), a
** number out of range, an open window, an undefined window, a place that is
** neither a plain value nor a position code, a window that would not lie
** wholly on the screen, an effect that is none. Then saves the whole screen
** into the next page, draws the window with the effect, pushes the previous
** topmost window on the open stack and makes this one topmost; the title
** comes last, completing the effects that build the top edge from columns.
*/
int16_t Tvx_open(int16_t n, int16_t effect, int16_t col, int16_t row) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (tvx_wm.open_count == tvx_wm.max_open) return TVX_NO_ROOM;
    const int16_t state = tvx_set_current(n);
    if (state == TVX_BAD_ARG) return TVX_BAD_ARG;
    WINDOW_DESC &w = *tvx_wm.current;
    if (w.flags & FL_OPEN) return TVX_IS_OPEN;
    if (!(w.flags & FL_DEFINED)) return TVX_NOT_DEFINED;
    int c = 0, r = 0;
    if (tvx_place_window(w, col, row, &c, &r) != TVX_OK) return TVX_BAD_ARG;
    const tvx_effect_rule *rule = tvx_effect(effect);
    if (!rule) return TVX_BAD_ARG;

    tvx_set_glyphs(w.flags & FL_DOUBLE);
    tvx_read_cells(0, 0, page(tvx_wm.open_count), tvx_screen_cells);
    w.col = static_cast<int8_t>(c);
    w.row = static_cast<int8_t>(r);
    tvx_focus_on(w);
    draw_opening(*rule);

    if (tvx_wm.top != TVX_NO_WINDOW) tvx_wm.slots[tvx_wm.top].flags &= static_cast<uint16_t>(~FL_TOP);
    tvx_wm.open_stack[tvx_wm.open_count] = tvx_wm.top;
    ++tvx_wm.open_count;
    w.flags |= FL_OPEN | FL_TOP;
    tvx_wm.top = static_cast<uint8_t>(n);
    tvx_draw_title(c, r, w.width);
    tvx_draw_bars();
    return TVX_OK;
}

int16_t Tvx_reopen(int16_t n, int16_t effect) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (static_cast<uint16_t>(n) >= tvx_wm.count) return TVX_BAD_ARG;
    return Tvx_open(n, effect, tvx_wm.slots[n].col, tvx_wm.slots[n].row);
}
