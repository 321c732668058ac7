// The one object of the toolkit's state, and the headless reset, which puts
// back every room's record at once.
#include "context.h"

#include "screen/device.h"
#include "screen/screen.h"
#include "tavolux_headless.h"

// Made at compile time, so that it holds its values before any code of the
// program's runs, a constructor of its own static objects included.
inline namespace tvx {
constinit tvx_context tvx_the_context;
}  // namespace tvx

// Besides the fresh rooms: the blocks go back to the heap (the rooms forget
// them) and each device puts back what it keeps of its own (the terminal:
// its console of captured output). What lasts for the process stays: the device chosen and
// whether it is open, the exit handler registered, the texts handed out.
extern "C" void tvx_headless_reset(void) noexcept {
    TVX_REFUSE_WHILE_BUSY();
    tvx_release_blocks();
    tvx_terminal_device.reset();
    tvx_headless_device.reset();
    tvx_the_context.rooms = tvx_rooms{};
}
