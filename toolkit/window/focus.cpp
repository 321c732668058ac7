// The screen layer's focus hint follows the topmost window.
#include "window.h"

void tvx_focus_on_top() {
    if (tvx_wm.top == TVX_NO_WINDOW || tvx_wm.open_count == 0) {
        tvx_set_focus(0, 0, 0, 0);
        return;
    }
    tvx_focus_on(tvx_wm.slots[tvx_wm.top]);
}

void tvx_focus_on(const WINDOW_DESC &w) {
    tvx_set_focus(w.col, w.row, tvx_outer_width(w), tvx_outer_height(w), tvx_frame_of(w));
}
