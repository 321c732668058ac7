// What a terminal smaller than the screen follows, and where a larger one
// places it: hints for the device, which shows the shadow screen unchanged.
#include "screen.h"

uint8_t tvx_screen_place = 0;

namespace {

tvx_focus_area focus_area{0, 0, 0, 0};

}  // namespace

void tvx_set_focus(int col, int row, int width, int height) {
    focus_area = width > 0 && height > 0 ? tvx_focus_area{col, row, width, height}
                                         : tvx_focus_area{0, 0, 0, 0};
}

tvx_focus_area tvx_focus() { return focus_area; }
