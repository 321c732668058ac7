// Screen layer: the shadow screen every drawing operation writes to, the
// cursor, the message line, key input, pacing and sound, the memory blocks
// of start-up and the device selection. Everything above this folder reaches
// the display, the keyboard, the clock and the speaker only through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "tavolux.h"

inline constexpr int tvx_screen_cols = 80;
inline constexpr int tvx_screen_rows = 25;
inline constexpr int tvx_screen_cells = tvx_screen_cols * tvx_screen_rows;
inline constexpr int tvx_message_row = 24;

// A cell from a character and an attribute.
constexpr uint16_t tvx_cell(uint8_t ch, uint8_t attr) {
    return static_cast<uint16_t>(ch | (attr << 8));
}
constexpr uint8_t tvx_cell_char(uint16_t cell) { return cell & 0xFF; }
constexpr uint8_t tvx_cell_attr(uint16_t cell) { return cell >> 8; }

// ---- cell operations -------------------------------------------------------
// Runs follow the screen row by row: past column 79 they go on at column 0 of
// the next row, and they are cut at the end of row 24. A count of 0 writes
// nothing, and so does a start off the screen (column above 79, row above 24).
void tvx_put_run(uint16_t col, uint16_t row, uint8_t ch, uint8_t attr, uint16_t count);
void tvx_put_text(uint16_t col, uint16_t row, const char *text, uint8_t attr);
void tvx_read_cells(uint16_t col, uint16_t row, uint16_t *buffer, uint16_t count);
void tvx_put_cells(uint16_t col, uint16_t row, const uint16_t *buffer, uint16_t count);
void tvx_fill_screen(uint8_t attr);

// The adapter code: the device's OS/2 type, with type 3 (VGA) turned into 5.
int16_t tvx_adapter();

// The whole shadow screen, row by row, for the devices.
std::span<uint16_t, tvx_screen_cells> tvx_shadow();

// ---- key codes ------------------------------------------------------------------
// Tvx_getch answers a character code, or for an extended key one of the two
// prefixes 0 and 224 followed by the key's scan code.
inline constexpr int tvx_key_enter = 13, tvx_key_esc = 27;
constexpr bool tvx_is_key_prefix(int code) { return code == 0 || code == 224; }

// ---- letters ----------------------------------------------------------------------
// The toolkit's letter rules are ASCII alone, whatever the C locale says.
constexpr bool tvx_is_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool tvx_is_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr int tvx_upper(int c) { return tvx_is_lower(c) ? c - 'a' + 'A' : c; }

// ---- cursor and message line ----------------------------------------------
struct tvx_cursor_state {
    int col, row;
    bool visible;
    int first_line, last_line;  // scan lines of the cell: the cursor's shape
};
const tvx_cursor_state &tvx_cursor();
void tvx_set_cursor_place(int col, int row);  // for console output

extern uint8_t tvx_msg_attr;      // 0: no message-line attribute remembered
extern int16_t tvx_adapter_code;  // found at start-up; picks the cursor shapes

// ---- what a small terminal follows, where a large one places the screen --------
// The part of the screen the person works on (the topmost window, frame
// included); width 0: none. Set by the window layer, read by a device that
// shows only part of the screen.
struct tvx_focus_area {
    int col, row, width, height;
};
void tvx_set_focus(int col, int row, int width, int height);
tvx_focus_area tvx_focus();
// 0: the screen centred in a larger terminal; 1: in its top-left corner.
extern uint8_t tvx_screen_place;

// ---- presenting, pacing, sound -------------------------------------------------
void tvx_present();
void tvx_delay(unsigned units);
extern int16_t tvx_speed_code;
extern uint8_t tvx_beep_on_error;

// ---- devices and blocks ------------------------------------------------------
// Selects the headless device; sticks for the life of the process.
void tvx_select_headless();
bool tvx_headless_selected();

// Opens / closes the selected device. Open is 0 or a reason.
int tvx_device_open();
void tvx_device_close();
// Asks that Ctrl+C and Ctrl+Break not end the program. False if refused.
bool tvx_ignore_interrupt();

// A zeroed block of memory for the life of the toolkit, or null when the
// request fails (the headless device can make the n-th request fail).
void *tvx_obtain_block(std::size_t bytes);
// Gives back every block obtained (after a failed start-up, none but its
// own exist; a headless reset gives back everything).
void tvx_release_blocks();
// True when the headless failure switch says this request is to fail.
bool tvx_headless_alloc_fails();

// ---- resetting ---------------------------------------------------------------
// Each file whose state lives across calls registers a function that puts it
// back to its value before start-up; the headless reset runs them all.
using tvx_reset_fn = void (*)();
bool tvx_on_reset(tvx_reset_fn fn);
void tvx_reset_all();
