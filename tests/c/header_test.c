/* The public headers from plain C: start headless, define a window, open
 * nothing, and look at a cell. Exit status 0 when all went as documented. */
#include <stdio.h>

#include "tavolux.h"
#include "tavolux_headless.h"

static int failures = 0;

static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

int main(void) {
    WINDOW_DESC probe;
    tvx_headless_enable();
    expect(Tvx_init(4, 3, 2000) == TVX_OK, "Tvx_init");
    expect(Tvx_define(0, 10, 3, FRAME_SINGLE, attrib(7, 1, 1, 0), 0x1E, 0x1F, 10, 3, "C") ==
               TVX_OK,
           "Tvx_define");
    expect(Tvx_define(0, 10, 3, FRAME_SINGLE, 7, 7, 7, 10, 3, "") == TVX_ALREADY,
           "second Tvx_define");
    expect(Tvx_first_free() == 1, "Tvx_first_free");
    expect(Tvx_version() == 131, "Tvx_version");
    expect(tvx_headless_cell(0, 0) == (' ' | 7 << 8), "blank screen");
    expect(reverse(attrib(1, 1, 6, 1)) == attrib(6, 1, 1, 1), "reverse");
    probe.flags = FL_DEFINED | FL_FRAMED;
    expect(probe.flags == 0x22, "WINDOW_DESC flags");
    if (failures == 0) puts("1 passed, 0 failed");
    return failures ? 1 : 0;
}
