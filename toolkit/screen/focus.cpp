// What a terminal smaller than the screen follows: hints for the device,
// which shows the shadow screen unchanged.
#include "screen.h"

void tvx_set_focus(int col, int row, int width, int height, int frame) {
    tvx_screen.focus =
        width > 0 && height > 0 ? tvx_focus_area{col, row, width, height, frame} : tvx_focus_area{};
    tvx_screen.written = {};
}

tvx_focus_area tvx_focus() { return tvx_screen.focus; }

void tvx_note_written(const tvx_screen_area &area) {
    if (area.width > 0 && area.height > 0) tvx_screen.written = area;
}

tvx_screen_area tvx_written() { return tvx_screen.written; }

void tvx_hold_focus(const tvx_screen_area &area, const tvx_screen_area &mark) {
    const auto some = [](const tvx_screen_area &a) { return a.width > 0 && a.height > 0; };
    tvx_screen.held =
        some(area) ? tvx_held_focus{area, some(mark) ? mark : tvx_screen_area{}} : tvx_held_focus{};
}

void tvx_release_focus() { tvx_screen.held = {}; }

tvx_held_focus tvx_held() { return tvx_screen.held; }
