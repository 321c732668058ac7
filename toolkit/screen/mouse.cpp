// The mouse event behind the key read last: noted by the device as it hands
// out each key's first code, answered by Tvx_mouse. Reaches no device.
#include "screen.h"

void tvx_note_mouse(const tvx_mouse_event *event) {
    tvx_screen.mouse_read = event != nullptr;
    if (event) tvx_screen.mouse = *event;
}

int16_t Tvx_mouse(int16_t *col, int16_t *row, int16_t *buttons) noexcept {
    if (!tvx_screen.mouse_read) return TVX_NONE;
    const tvx_mouse_event &e = tvx_screen.mouse;
    if (col) *col = e.col;
    if (row) *row = e.row;
    if (buttons) *buttons = e.buttons;
    return TVX_OK;
}
