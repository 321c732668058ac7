/* A program built against an installed Tavolux: starts headless, opens a
 * framed window and checks the corner it drew. Exit status 0 when it did. */
#include <stdio.h>

#include <tavolux.h>
#include <tavolux_headless.h>

int main(void) {
    tvx_headless_enable();
    if (Tvx_init(2, 2, 200) != TVX_OK) return 1;
    if (Tvx_define(0, 10, 3, FRAME_SINGLE, 0x1F, 0x1E, 0x1C, 10, 3, "") != TVX_OK) return 2;
    if (Tvx_open(0, ISTANT, 5, 4) != TVX_OK) return 3;
    /* The single frame's top-left corner, CP437 218, in the frame attribute. */
    if (tvx_headless_cell(5, 4) != (218 | 0x1F << 8)) return 4;
    if (Tvx_version() != TAVOLUX_VERSION) return 5;
    puts("installed Tavolux: window drawn");
    return 0;
}
