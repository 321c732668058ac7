// The picture the end-to-end program shows, drawn through the public API so
// that a test can draw it headless too and compare every cell.
#pragma once

#include <cstdint>

// Starts the toolkit and draws: a framed, titled window holding every CP437
// code, each in the attribute of the same number (so every colour, intensity
// and blink occurs); a second framed window over it; a message; the cursor as
// a block at (e2e_cursor_col, e2e_cursor_row). 0, or the failing result.
int e2e_draw_picture();

// On the picture: a small window (10 x 3 inside, framed) opened with effect
// at speed and closed at once; the speed is FAST again after it.
int e2e_paced_effect(int16_t speed, int16_t effect);

// The same, opened FADEDOWN at SLOW.
int e2e_slow_effect();

// On the picture: a window opened at once at the bottom right, from column
// e2e_new_col to 77 and row 14 to 23, around the cursor, and a new message.
int e2e_open_window();
constexpr int e2e_new_col = 56;

// The picture, then at VERYFAST a large window opened with every gradual
// effect in turn, moved step by step and closed with the same effect; the
// last one stays open. 0, or the failing result.
int e2e_effect_run();

constexpr int e2e_cursor_col = 61, e2e_cursor_row = 20;
// Where the grid of codes starts: code c is at (col + c % 16, row + c / 16).
constexpr int e2e_grid_col = 3, e2e_grid_row = 3;
