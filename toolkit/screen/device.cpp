// Device selection: the terminal by default, the headless device once asked
// for. The choice is made before start-up and holds for the process, and so
// does whether the device is open: a headless reset leaves both alone.
#include "device.h"

#include "screen.h"
#include "tavolux_headless.h"

inline namespace tvx {
namespace device_seam {  // a named namespace, for the reason context.h gives
inline constexpr tvx_seam_state &seam = tvx_the_context.lasting.seam;
}  // namespace device_seam
}  // namespace tvx
using tvx::device_seam::seam;

const tvx_device &tvx_dev() { return seam.headless ? tvx_headless_device : tvx_terminal_device; }

int tvx_device_open() {
    if (seam.open) return 0;
    const char *step = "cannot open the display";
    const int reason = tvx_dev().open(&step);
    seam.open = reason == 0;
    if (reason != 0) tvx_note_start_failure(step, reason == tvx_no_system_error ? 0 : reason);
    return reason;
}

void tvx_device_close() {
    if (!seam.open) return;
    tvx_dev().close();
    seam.open = false;
}

// The record says what was asked; a device that is not open takes it up
// when it opens (and start-up sets it back to off).
void tvx_set_mouse_reporting(bool on) {
    tvx_screen.mouse_on = on ? 1 : 0;
    if (seam.open) tvx_dev().mouse_reporting(on);
}

bool tvx_ignore_interrupt() { return tvx_dev().ignore_interrupt(); }

int16_t tvx_adapter() {
    const int type = tvx_dev().adapter_type();
    return static_cast<int16_t>(type == 3 ? 5 : type);
}

extern "C" void tvx_headless_enable(void) noexcept { seam.headless = true; }
