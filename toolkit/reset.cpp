// The one list of everything a headless reset puts back, in one place: here,
// above every subsystem, because it is the only code that needs to know them
// all. Each subsystem owns its state as one record and offers a reset that
// assigns a fresh one; this file calls them, lowest layer first, and nothing
// calls into this file but programs and tests (tvx_headless_reset is public).
//
// Not in the list, because they hold for the process: the device choice and
// whether the device is open (device.cpp), the exit handler registered once
// (state.cpp), and the terminal device's key input (the headless device is in
// use whenever this runs). The devices are reset through their tables.
#include "input/input.h"
#include "menu/menu.h"
#include "screen/device.h"
#include "screen/screen.h"
#include "tavolux_headless.h"
#include "window/window.h"

extern "C" void tvx_headless_reset(void) noexcept {
    TVX_REFUSE_WHILE_BUSY();
    tvx_screen_reset();
    tvx_terminal_device.reset();
    tvx_headless_device.reset();
    tvx_clear_start_failure();
    tvx_window_reset();
    tvx_input_reset();
    tvx_menu_reset();
    tvx_release_blocks();
}
