// Device selection: the terminal by default, the headless device once asked
// for. The choice is made before start-up and holds for the process.
#include "device.h"
#include "screen.h"

namespace {
bool headless = false;
bool is_open = false;
}  // namespace

const tvx_device &tvx_dev() { return headless ? tvx_headless_device : tvx_terminal_device; }

void tvx_select_headless() { headless = true; }
bool tvx_headless_selected() { return headless; }

int tvx_device_open() {
    if (is_open) return 0;
    const int reason = tvx_dev().open();
    is_open = reason == 0;
    return reason;
}

void tvx_device_close() {
    if (!is_open) return;
    tvx_dev().close();
    is_open = false;
}

bool tvx_ignore_interrupt() { return tvx_dev().ignore_interrupt(); }
