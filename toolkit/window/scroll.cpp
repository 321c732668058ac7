// Moving the view of a window over its virtual text area: by a number of
// cells (at once or one cell per step) or to a place.
#include "window.h"

namespace {

// The text area of the current open window at its present view, one row
// string per text row; frame and title stay as they are.
void redraw_text_area() {
    const WINDOW_DESC &w = *tvx_wm.current;
    const int f = tvx_frame_of(w);
    for (int k = 0; k < w.height; ++k) tvx_put_view_row(k, w.col + f, w.row + f + k);
    tvx_draw_bars();
}

void set_view(WINDOW_DESC &w, int vc, int vr) {
    w.view_col = static_cast<int8_t>(vc);
    w.view_row = static_cast<int8_t>(vr);
}

bool view_fits(const WINDOW_DESC &w, int vc, int vr) {
    return vc >= 0 && vc + w.width <= w.vwidth && vr >= 0 && vr + w.height <= w.vheight;
}

int toward(int now, int target) { return now + (target > now) - (target < now); }

// A view place: plain 0..80 (rows 0..25), or POS_CENTER, POS_BEGIN, POS_END
// reckoned from the room the view has in the virtual area; the view codes
// mean nothing for the view itself and are refused.
int16_t resolve_view_place(int16_t value, bool column, int room, int *out) {
    const auto place = [room](tvx_position p) {
        switch (p.anchor) {
            case tvx_anchor::center: return room / 2;
            case tvx_anchor::begin: return 0;
            case tvx_anchor::end: break;
        }
        return room;
    };
    return tvx_resolve_position(value, column, false, place, out);
}

}  // namespace

/*
** Refuses, in order: what taking hold of the window refuses (a covered window
** among it), a direction that is none, a view that would leave the virtual
** area, and, for an open window, a mode that is none. A closed window only
** stores the new view. A gradual scroll moves the view one cell per step,
** column and row together, and redraws the text area after each.
*/
int16_t Tvx_scroll(int16_t n, int16_t direction, int16_t amount, int16_t mode) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const int16_t state = tvx_set_current(n);
    if (state != TVX_OK) return state;
    WINDOW_DESC &w = *tvx_wm.current;
    int vc = w.view_col, vr = w.view_row;
    if (!tvx_shift(direction, amount, vc, vr)) return TVX_BAD_ARG;
    if (!view_fits(w, vc, vr)) return TVX_BAD_ARG;
    if (!(w.flags & FL_OPEN)) {
        set_view(w, vc, vr);
        return TVX_OK;
    }
    if (mode == MODE_INSTANT) {
        set_view(w, vc, vr);
        redraw_text_area();
        return TVX_OK;
    }
    if (mode != MODE_GRADUAL) return TVX_BAD_ARG;
    while (w.view_col != vc || w.view_row != vr) {
        set_view(w, toward(w.view_col, vc), toward(w.view_row, vr));
        redraw_text_area();
        tvx_delay(1);
    }
    return TVX_OK;
}

int16_t Tvx_view(int16_t n, int16_t col, int16_t row) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const int16_t state = tvx_set_current(n);
    if (state != TVX_OK) return state;
    WINDOW_DESC &w = *tvx_wm.current;
    int vc = 0, vr = 0;
    if (resolve_view_place(col, true, w.vwidth - w.width, &vc) != TVX_OK) return TVX_BAD_ARG;
    if (resolve_view_place(row, false, w.vheight - w.height, &vr) != TVX_OK) return TVX_BAD_ARG;
    if (!view_fits(w, vc, vr)) return TVX_BAD_ARG;
    set_view(w, vc, vr);
    if (w.flags & FL_OPEN) redraw_text_area();  // open here means topmost
    return TVX_OK;
}

void tvx_set_view(int vc, int vr) {
    WINDOW_DESC &w = *tvx_wm.current;
    set_view(w, vc, vr);
    if (w.flags & FL_OPEN) redraw_text_area();
}
