// Console key input over the device's key source, with one pushed-back code
// held ahead of everything the device supplies.
#include "device.h"
#include "screen.h"

// Both present first, even when the pushed-back code answers: every key read
// and key test is a point where the person may be looking.
int Tvx_getch(void) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    tvx_present();
    if (tvx_screen.pushed_back != tvx_no_key) {
        const int code = tvx_screen.pushed_back;
        tvx_screen.pushed_back = tvx_no_key;
        return code;
    }
    return tvx_dev().read_key();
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
    return code;
}
