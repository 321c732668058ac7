#include "picture.h"

#include <initializer_list>

extern "C" {
#include "tavolux.h"
}

int e2e_draw_picture() {
    int r = Tvx_init(3, 3, 2000);
    if (r != TVX_OK) return r;
    Tvx_cls(0x07);
    Tvx_define(0, 16, 16, FRAME_DOUBLE, 0x1E, 0x07, 0x4F, 16, 16, "CP437");
    Tvx_define(1, 30, 5, FRAME_SINGLE, 0x3F, 0x30, 0x3E, 30, 5, "Second window");
    // Code 201 lands at column 201 % 16 = 9, row 201 / 16 = 12 of window 0.
    for (int code = 0; code < 256; ++code)
        Tvx_fill(0, static_cast<int16_t>(code % 16), static_cast<int16_t>(code / 16),
                 static_cast<int16_t>(code), static_cast<int16_t>(code), 1);
    Tvx_write(1, 1, 1, "Box \xC9\xCD\xBB \xB0\xB1\xB2\xDB and \x81\x82\x84\xE1", 0x30);
    Tvx_write(1, 1, 3, "blinking red on grey", 0xF4);
    // The frame takes one cell, so opening one column left and one row up puts code 0 exactly at
    // the grid's start.
    if ((r = Tvx_open(0, ISTANT, e2e_grid_col - 1, e2e_grid_row - 1)) != TVX_OK) return r;
    if ((r = Tvx_open(1, ISTANT, 40, 6)) != TVX_OK) return r;
    Tvx_message(" end-to-end picture ", 0x70);
    Tvx_cursor_pos(e2e_cursor_col, e2e_cursor_row);
    Tvx_cursor_shape(1);
    return TVX_OK;
}

int e2e_paced_effect(int16_t speed, int16_t effect) {
    Tvx_define(2, 10, 3, FRAME_SINGLE, 0x5F, 0x50, 0x5E, 10, 3, "slow");
    Tvx_speed(speed);
    int r = Tvx_open(2, effect, 60, 14);
    if (r == TVX_OK) r = Tvx_close(ISTANT);
    Tvx_speed(FAST);
    return r;
}

int e2e_slow_effect() { return e2e_paced_effect(SLOW, FADEDOWN); }

int e2e_open_window() {
    Tvx_define(2, 20, 8, FRAME_SINGLE, 0x2F, 0x20, 0x2E, 20, 8, "opened");
    Tvx_write(2, 1, 1, "a window opened", 0x2F);
    const int r = Tvx_open(2, ISTANT, e2e_new_col, 14);
    Tvx_message(" window opened ", 0x70);
    Tvx_cursor_pos(e2e_cursor_col, e2e_cursor_row);
    return r;
}

int e2e_effect_run() {
    int r = e2e_draw_picture();
    if (r != TVX_OK) return r;
    Tvx_define(2, 44, 12, FRAME_DOUBLE, 0x1F, 0x1E, 0x4E, 44, 12, "effects");
    for (int16_t row = 0; row < 12; ++row)
        Tvx_fill(2, 0, row, static_cast<int16_t>('a' + row), static_cast<int16_t>(0x12 + row * 0x10), 44);
    Tvx_speed(VERYFAST);
    for (const int16_t effect : {FADEUP, FADEDOWN, FADELEFT, FADERIGHT, FADEHORIZ, FADEVERT}) {
        if ((r = Tvx_open(2, effect, 10, 4)) != TVX_OK) return r;
        if ((r = Tvx_move(24, 8, FADEHORIZ)) != TVX_OK) return r;
        if ((r = Tvx_move_rel(DIR_LEFT, 10, MODE_GRADUAL)) != TVX_OK) return r;
        if (effect != FADEVERT && (r = Tvx_close(effect)) != TVX_OK) return r;
    }
    return TVX_OK;
}
