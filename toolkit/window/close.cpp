// Closing the topmost window: its picture taken away with an effect, the
// screen beneath put back from its save page, the window below made topmost.
#include "window.h"

namespace {

// Puts back count lines from pos, each across the whole window.
void restore_lines(bool rows, int pos, int count) {
    for (int i = 0; i < count; ++i) tvx_restore_line(rows, pos + i);
}

/*
** FADEUP / FADELEFT backwards: the near edge moves inward one line per step
** and the line it leaves is put back. A framed window ends as its last near
** edge lying on its far edge: those two lines go back without a pause.
*/
void close_toward_start(bool rows) {
    const tvx_line_span s = tvx_lines_of(rows);
    for (int k = 1; k <= s.n; ++k) {
        tvx_near_edge(rows, s.start + k);
        tvx_restore_line(rows, s.start + k - 1);
        tvx_delay(1);
    }
    restore_lines(rows, s.start + s.n, 2 * s.f);
}

// FADEDOWN / FADERIGHT backwards: the far edge moves toward the near one.
void close_toward_end(bool rows) {
    const tvx_line_span s = tvx_lines_of(rows);
    for (int k = 1; k <= s.n; ++k) {
        tvx_restore_line(rows, s.start + s.n - k + 2 * s.f);
        tvx_far_edge(rows, s.start + s.n - k + 1);
        tvx_delay(1);
    }
    restore_lines(rows, s.start, 2 * s.f);
}

/*
** FADEVERT / FADEHORIZ backwards: both edges move toward the middle, m = n / 2
** steps, each putting back the outermost line on either side. What is left,
** the middle line of an odd size and the two edges of a framed window, goes
** back without a pause.
*/
void close_to_middle(bool rows) {
    const tvx_line_span s = tvx_lines_of(rows);
    const int m = s.n / 2;
    for (int k = 1; k <= m; ++k) {
        tvx_near_edge(rows, s.start + k);
        tvx_far_edge(rows, s.start + s.n - k + 1);
        tvx_restore_line(rows, s.start + k - 1);
        tvx_restore_line(rows, s.start + s.n - k + 2 * s.f);
        tvx_delay(1);
    }
    restore_lines(rows, s.start + m, s.n % 2 + 2 * s.f);
}

void take_away(const tvx_effect_rule &rule) {
    switch (rule.shape) {
        case tvx_effect_shape::instant: tvx_restore_window(); break;
        case tvx_effect_shape::toward_start: close_toward_start(rule.rows); break;
        case tvx_effect_shape::toward_end: close_toward_end(rule.rows); break;
        case tvx_effect_shape::from_middle: close_to_middle(rule.rows); break;
    }
}

}  // namespace

/*
** Closes the topmost window. TVX_NONE when none is open; TVX_BAD_ARG for an
** effect that is none, with the window left open and on top (it has been made
** current and its glyph set loaded, nothing more). Then the effect, the pop of
** the open stack, and the window below made topmost and current.
*/
int16_t Tvx_close(int16_t effect) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (tvx_wm.open_count == 0) return TVX_NONE;
    WINDOW_DESC &w = tvx_take_top();
    const tvx_effect_rule *rule = tvx_effect(effect);
    if (!rule) return TVX_BAD_ARG;

    take_away(*rule);
    --tvx_wm.open_count;
    w.flags &= static_cast<uint16_t>(~(FL_OPEN | FL_TOP));
    tvx_wm.top = tvx_wm.open_stack[tvx_wm.open_count];
    if (tvx_wm.top != TVX_NO_WINDOW) {
        tvx_wm.slots[tvx_wm.top].flags |= FL_TOP;
        tvx_wm.current = &tvx_wm.slots[tvx_wm.top];
    }
    tvx_focus_on_top();
    return TVX_OK;
}
