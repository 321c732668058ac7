// Moving the topmost window, at once or one cell at a time, over the screen
// its save page holds.
#include "window.h"

namespace {

void move_at_once(WINDOW_DESC &w, int col, int row) {
    tvx_restore_window();
    w.col = static_cast<int8_t>(col);
    w.row = static_cast<int8_t>(row);
    tvx_focus_on(w);
    tvx_redraw();
}

/*
** One step of one cell toward the target along the columns (columns true) or
** the rows. The outer line the window leaves behind, its old first line when
** it moves toward higher numbers and its old last line otherwise, is put
** back from the topmost save page, and the window is drawn whole at its new
** place. Nothing happens when that coordinate is already at the target.
*/
bool step_toward(WINDOW_DESC &w, int target, bool columns) {
    const int now = columns ? w.col : w.row;
    if (now == target) return false;
    const int d = target > now ? 1 : -1;
    const int extent = columns ? tvx_outer_width(w) : tvx_outer_height(w);
    const int left_behind = d > 0 ? now : now + extent - 1;
    (columns ? w.col : w.row) = static_cast<int8_t>(now + d);
    tvx_focus_on(w);
    tvx_restore_line(!columns, left_behind);  // a column left behind, or a row
    tvx_redraw();
    return true;
}

// All the steps along one axis, a pause after each.
void slide(WINDOW_DESC &w, int target, bool columns) {
    while (step_toward(w, target, columns)) tvx_delay(1);
}

}  // namespace

/*
** Refuses, in order: no window open, a place that is neither a plain value nor
** a position code, a place that puts the window partly off the screen, a mode
** other than ISTANT, FADEHORIZ (columns first) and FADEVERT (rows first).
*/
int16_t Tvx_move(int16_t col, int16_t row, int16_t mode) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (tvx_wm.open_count == 0) return TVX_NONE;
    const WINDOW_DESC &top = tvx_wm.slots[tvx_wm.top];
    int c = 0, r = 0;
    if (tvx_place_window(top, col, row, &c, &r) != TVX_OK) return TVX_BAD_ARG;
    if (mode != ISTANT && mode != FADEHORIZ && mode != FADEVERT) return TVX_BAD_ARG;

    WINDOW_DESC &w = tvx_take_top();
    if (mode == ISTANT) {
        move_at_once(w, c, r);
    } else {
        const bool columns_first = mode == FADEHORIZ;
        slide(w, columns_first ? c : r, columns_first);
        slide(w, columns_first ? r : c, !columns_first);
    }
    return TVX_OK;
}

/*
** Refuses, in order: no window open, a direction that is none, a target that
** puts the window partly off the screen, a mode that is none. A gradual move
** makes passes of one column step and one row step, each pass one pause.
*/
int16_t Tvx_move_rel(int16_t direction, int16_t distance, int16_t mode) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (tvx_wm.open_count == 0) return TVX_NONE;
    const WINDOW_DESC &top = tvx_wm.slots[tvx_wm.top];
    int c = top.col, r = top.row;
    if (!tvx_shift(direction, distance, c, r)) return TVX_BAD_ARG;
    if (!tvx_fits_screen(top, c, r)) return TVX_BAD_ARG;
    if (mode != MODE_INSTANT && mode != MODE_GRADUAL) return TVX_BAD_ARG;

    WINDOW_DESC &w = tvx_take_top();
    if (mode == MODE_INSTANT) {
        move_at_once(w, c, r);
        return TVX_OK;
    }
    while (w.col != c || w.row != r) {
        step_toward(w, c, true);
        step_toward(w, r, false);
        tvx_delay(1);
    }
    return TVX_OK;
}
