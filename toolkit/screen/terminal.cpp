// The terminal device. Until it is built, a program that does not select the
// headless device finds no display and start-up refuses with TVX_NO_ROOM.
#include "device.h"

namespace {
int open_terminal() { return 1; }
void nothing() {}
int no_key() { return 27; }
bool no_wait() { return false; }
void no_pause(unsigned) {}
void no_tone(unsigned, unsigned) {}
int vga() { return 3; }
bool yes() { return true; }
}  // namespace

const tvx_device tvx_terminal_device = {open_terminal, nothing, nothing, no_key, no_wait,
                                        no_pause, no_tone, vga, yes};
