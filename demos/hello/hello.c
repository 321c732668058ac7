#include "tavolux.h"

int main(void) {
    if (Tvx_init(1, 1, 400) != TVX_OK) /* 1 window, 1 open at a time, 400 text cells */
        return 1;
    Tvx_define(0, 30, 3, FRAME_DOUBLE, 0x1F, 0x1E, 0x1C, 30, 3, "Hello");
    Tvx_write(0, POS_CENTER, 1, "Press any key", 0x1E);
    Tvx_open(0, FADEDOWN, POS_CENTER, POS_CENTER);
    Tvx_getch();
    Tvx_close(FADEUP);
    return 0; /* Tvx_end, registered by Tvx_init, gives the terminal back */
}
