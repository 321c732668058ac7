// Console key input over the device's key source, with one pushed-back code
// held ahead of everything the device supplies.
#include "device.h"
#include "screen.h"

namespace {

// A code pushed back is a key of its own, which is no mouse event, unless it
// is one of the two codes of the mouse event read last, pushed back to be
// read again (as Tvx_menu_run does with its key TVX_KEY_MOUSE).
bool is_mouse_code_again(int code) {
    return tvx_screen.mouse_read && (code == TVX_KEY_PREFIX || code == TVX_KEY_MOUSE);
}

}  // namespace

// Both present first, even when the pushed-back code answers: every key read
// and key test is a point where the person may be looking. A typed character
// the screen cannot hold is no key: it beeps, as a refused key does, and the
// wait goes on.
int Tvx_getch(void) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    tvx_present();
    if (tvx_screen.pushed_back != tvx_no_key) {
        const int code = tvx_screen.pushed_back;
        tvx_screen.pushed_back = tvx_no_key;
        if (!tvx_screen.pushed_back_mouse) tvx_note_mouse(nullptr);
        return code;
    }
    for (;;) {
        const int code = tvx_dev().read_key();
        if (code != tvx_key_refused) return code;
        Tvx_beep();
    }
}

int Tvx_kbhit(void) noexcept {
    TVX_REFUSE_WHILE_BUSY(0);
    tvx_present();
    if (tvx_screen.pushed_back != tvx_no_key) return 1;
    return tvx_dev().key_waiting() ? 1 : 0;
}

int Tvx_ungetch(int code) noexcept {
    TVX_REFUSE_WHILE_BUSY(-1);
    if (tvx_screen.pushed_back != tvx_no_key || code < 0 || code > 255) return -1;
    tvx_screen.pushed_back = code;
    tvx_screen.pushed_back_mouse = is_mouse_code_again(code);
    return code;
}
