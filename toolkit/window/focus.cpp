// The screen layer's hints follow the windows: the topmost window, and
// whether a window lies on the message line.
#include "window.h"

namespace {

bool on_message_row(const WINDOW_DESC &w) { return w.row + tvx_outer_height(w) > tvx_message_row; }

// w (about to open, or moving) or any window open now lies on the message line.
bool windows_on_message_row(const WINDOW_DESC *w) {
    if (w && on_message_row(*w)) return true;
    for (int i = 0; i < tvx_wm.count; ++i)
        if ((tvx_wm.slots[i].flags & FL_OPEN) && on_message_row(tvx_wm.slots[i])) return true;
    return false;
}

}  // namespace

void tvx_focus_on_top() {
    if (tvx_wm.top == TVX_NO_WINDOW || tvx_wm.open_count == 0) {
        tvx_note_window_on_message_row(windows_on_message_row(nullptr));
        tvx_set_focus(0, 0, 0, 0);
        return;
    }
    tvx_focus_on(tvx_wm.slots[tvx_wm.top]);
}

void tvx_focus_on(const WINDOW_DESC &w) {
    tvx_note_window_on_message_row(windows_on_message_row(&w));
    tvx_set_focus(w.col, w.row, tvx_outer_width(w), tvx_outer_height(w), tvx_frame_of(w));
}
