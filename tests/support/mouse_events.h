// Mouse events for the headless queue, as a terminal sends them: a click is
// a press and a release of the left button, the wheel one event a step.
#pragma once

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}

inline void click(int col, int row, int buttons = TVX_MOUSE_LEFT) {
    tvx_headless_mouse(col, row, buttons);
    tvx_headless_mouse(col, row, buttons | TVX_MOUSE_RELEASE);
}
// A press alone: the event a dialogue ends on (its release comes after and
// is the next reader's).
inline void press_at(int col, int row) { tvx_headless_mouse(col, row, TVX_MOUSE_LEFT); }
inline void wheel_up() { tvx_headless_mouse(40, 12, TVX_MOUSE_WHEEL_UP); }
inline void wheel_down() { tvx_headless_mouse(40, 12, TVX_MOUSE_WHEEL_DOWN); }
