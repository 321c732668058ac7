// Screen layer (subsystem 1): the shadow screen every drawing operation
// writes to, the cursor, the message line, key input, pacing and sound, the
// memory blocks of start-up and the device seam. Everything above this folder
// reaches the display, the keyboard, the clock and the speaker only through
// this header; the devices themselves live in terminal/ and headless/ below
// it and are reached only through device.h.
//
// Inside the folder calls go one way: the devices use the shadow screen and
// the cursor (screen.cpp); the seam (device.cpp, keys.cpp, pacing.cpp,
// blocks.cpp, context.cpp) uses the devices; screen.cpp calls no device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "cells.h"
#include "context.h"
#include "tavolux.h"

// ---- cell operations -------------------------------------------------------
// Runs follow the screen row by row: past column 79 they go on at column 0 of
// the next row, and they are cut at the end of row 24. A count of 0 writes
// nothing, and so does a start off the screen (column above 79, row above 24).
void tvx_put_run(uint16_t col, uint16_t row, uint8_t ch, uint8_t attr, uint16_t count);
void tvx_put_text(uint16_t col, uint16_t row, const char *text, uint8_t attr);
void tvx_read_cells(uint16_t col, uint16_t row, uint16_t *buffer, uint16_t count);
void tvx_put_cells(uint16_t col, uint16_t row, const uint16_t *buffer, uint16_t count);
void tvx_fill_screen(uint8_t attr);

// The whole shadow screen, row by row, for the devices.
std::span<uint16_t, tvx_screen_cells> tvx_shadow();

// ---- key codes ------------------------------------------------------------------
// Tvx_getch answers a character code, or for an extended key one of the two
// prefixes followed by the key's scan code; the codes are the TVX_KEY_ names
// of tavolux.h.
constexpr bool tvx_is_key_prefix(int code) { return TVX_KEY_IS_PREFIX(code); }

// ---- letters ----------------------------------------------------------------------
// The toolkit's letter rules are ASCII alone, whatever the C locale says.
constexpr bool tvx_is_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool tvx_is_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr int tvx_upper(int c) { return tvx_is_lower(c) ? c - 'a' + 'A' : c; }

// ---- Alt with a character key ------------------------------------------------
// The scan code Alt gives with each character key of the US layout, letters
// in lower case. The key decoder and the menu bar's ALT+letter both read it.
struct tvx_alt_key {
    char ch;
    uint8_t scan;
};
inline namespace tvx {
inline constexpr tvx_alt_key tvx_alt_keys[] = {
    {'q', TVX_KEY_ALT_Q},        {'w', TVX_KEY_ALT_W},          {'e', TVX_KEY_ALT_E},
    {'r', TVX_KEY_ALT_R},        {'t', TVX_KEY_ALT_T},          {'y', TVX_KEY_ALT_Y},
    {'u', TVX_KEY_ALT_U},        {'i', TVX_KEY_ALT_I},          {'o', TVX_KEY_ALT_O},
    {'p', TVX_KEY_ALT_P},        {'a', TVX_KEY_ALT_A},          {'s', TVX_KEY_ALT_S},
    {'d', TVX_KEY_ALT_D},        {'f', TVX_KEY_ALT_F},          {'g', TVX_KEY_ALT_G},
    {'h', TVX_KEY_ALT_H},        {'j', TVX_KEY_ALT_J},          {'k', TVX_KEY_ALT_K},
    {'l', TVX_KEY_ALT_L},        {'z', TVX_KEY_ALT_Z},          {'x', TVX_KEY_ALT_X},
    {'c', TVX_KEY_ALT_C},        {'v', TVX_KEY_ALT_V},          {'b', TVX_KEY_ALT_B},
    {'n', TVX_KEY_ALT_N},        {'m', TVX_KEY_ALT_M},          {'1', TVX_KEY_ALT_1},
    {'2', TVX_KEY_ALT_2},        {'3', TVX_KEY_ALT_3},          {'4', TVX_KEY_ALT_4},
    {'5', TVX_KEY_ALT_5},        {'6', TVX_KEY_ALT_6},          {'7', TVX_KEY_ALT_7},
    {'8', TVX_KEY_ALT_8},        {'9', TVX_KEY_ALT_9},          {'0', TVX_KEY_ALT_0},
    {'-', TVX_KEY_ALT_MINUS},    {'=', TVX_KEY_ALT_EQUALS},     {'[', TVX_KEY_ALT_LBRACKET},
    {']', TVX_KEY_ALT_RBRACKET}, {'\\', TVX_KEY_ALT_BACKSLASH}, {';', TVX_KEY_ALT_SEMICOLON},
    {'\'', TVX_KEY_ALT_QUOTE},   {'`', TVX_KEY_ALT_BACKQUOTE},  {',', TVX_KEY_ALT_COMMA},
    {'.', TVX_KEY_ALT_PERIOD},   {'/', TVX_KEY_ALT_SLASH},
};
}  // namespace tvx

// The Alt scan code of an unshifted character key (a letter in either case),
// 0 for a character without one.
constexpr uint8_t tvx_alt_scan_of(int c) {
    const int wanted = tvx_is_upper(c) ? c - 'A' + 'a' : c;
    for (const tvx_alt_key &k : tvx_alt_keys)
        if (k.ch == wanted) return k.scan;
    return 0;
}

// The letter, in upper case, whose key gives scan with Alt; 0 when scan is
// no letter's (a digit's or punctuation's included).
constexpr char tvx_alt_letter_of(int scan) {
    for (const tvx_alt_key &k : tvx_alt_keys)
        if (k.scan == scan && tvx_is_lower(k.ch)) return static_cast<char>(tvx_upper(k.ch));
    return 0;
}

// ---- the screen layer's state ------------------------------------------------
// Its record in the context (context.h): the shadow screen, cursor,
// message line, adapter, speed, beep switch, pushed-back key, the key wait's
// state, idle hook and wake-up flag, screen place, re-entry depth, mouse
// event and the TEXT switch.
inline namespace tvx {
inline constexpr tvx_screen_state &tvx_screen = tvx_the_context.rooms.screen;
}  // namespace tvx

// ---- calls from the program's own code -------------------------------------------
// The toolkit runs code of the program's from inside its own calls: the
// headless device's hooks, a list's element function, the idle hook.
// Meanwhile the toolkit is in the middle of a change, so every public entry
// that changes anything or reads a key begins with
// TVX_REFUSE_WHILE_BUSY(result): while program code runs, it returns result
// (TVX_BUSY, or nothing in a function without a result) and so changes
// nothing. Calls the toolkit makes to its own public functions are never
// refused: they are not made from program code. Queries answer as always.
//
// The idle hook runs while a key is awaited, between two keys of a dialogue,
// where drawing disturbs nothing: the entries that only draw (into windows,
// the message line, the screen, the cursor) begin with
// TVX_REFUSE_WHILE_BUSY_BUT_IDLE instead, which lets the idle hook through.
// Reading keys and opening or closing a window stay refused there.
#define TVX_REFUSE_WHILE_BUSY(...)                                                         \
    do {                                                                                   \
        if (tvx_screen.program_calls != 0 || tvx_screen.idle_calls != 0) return __VA_ARGS__; \
    } while (0)
#define TVX_REFUSE_WHILE_BUSY_BUT_IDLE(...)                    \
    do {                                                       \
        if (tvx_screen.program_calls != 0) return __VA_ARGS__; \
    } while (0)

// Runs the program's code call() and answers what it answers.
template <typename Call>
auto tvx_call_program(Call call) {
    ++tvx_screen.program_calls;
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        --tvx_screen.program_calls;
    } else {
        const auto answer = call();
        --tvx_screen.program_calls;
        return answer;
    }
}

// ---- waiting for keys (keys.cpp) ----------------------------------------------------
// The one key wait of the toolkit: Tvx_getch, Tvx_getch_wait and every
// dialogue read their codes through it, and it alone calls the idle hook.

// The next code, as Tvx_getch gives it, within ms milliseconds (negative:
// without a limit); tvx_no_key when they passed with none. Presents first.
int tvx_next_code(int32_t ms);

// A key as a dialogue of the toolkit's reads it.
enum class tvx_key_kind : uint8_t {
    plain,      // a character code
    extended,   // the scan code of an extended key (a prefix came first)
    pasted,     // a character of a paste
    paste_end,  // a paste has ended (after its last character)
};
struct tvx_key {
    tvx_key_kind kind;
    uint8_t code;  // plain, extended, pasted
};

/*
** The next key for a dialogue (the field editor, the lists, the menus): a
** wake-up is no key, it calls the idle hook (when there is one) and the wait
** goes on. A paste comes as pasted characters and paste_end when takes_paste;
** otherwise it is dropped whole. No key comes from inside a paste.
*/
tvx_key tvx_read_key(bool takes_paste);

// Calls the idle hook now, as the program's code (see TVX_REFUSE_WHILE_BUSY),
// and presents what it drew. Nothing without a hook.
void tvx_run_idle_hook();

// ---- what a small terminal follows -----------------------------------------------
// The focus is the topmost window; setting it forgets the text written before.
void tvx_set_focus(int col, int row, int width, int height, int frame = 0);
tvx_focus_area tvx_focus();
// Text the program wrote, where it reached the screen (area: its cells there).
void tvx_note_written(const tvx_screen_area &area);
tvx_screen_area tvx_written();
// A dialogue drawn over the windows (it reads keys until it is done) holds
// the focus on what it shows, updated as that changes: a small terminal then
// follows it alone, not the window under it, the cursor or the text written
// before. Releasing it gives the part back to the focus and the text written,
// which the hold left as they were.
void tvx_hold_focus(const tvx_screen_area &area, const tvx_screen_area &mark);
void tvx_release_focus();
tvx_held_focus tvx_held();
// The window layer tells whether a window lies on the message line.
void tvx_note_window_on_message_row(bool on_it);
// The message line holds a message (written from column 0) rather than a
// window's cells: no window lies on it, or the last message was written over
// the window and nothing has changed it since.
bool tvx_message_shown();

// ---- the mouse ---------------------------------------------------------------------
// A device notes, as it hands out the first code of each key, the mouse event
// behind it (null: the key is none), for Tvx_mouse.
void tvx_note_mouse(const tvx_mouse_event *event);
// Turns the device's mouse reporting on or off (the MOUSE option).
void tvx_set_mouse_reporting(bool on);
// A press of a button or a step of the wheel: what the dialogues act on
// (releases and moves do nothing there).
constexpr bool tvx_mouse_presses(int16_t buttons) {
    return !(buttons & (TVX_MOUSE_RELEASE | TVX_MOUSE_MOTION)) &&
           (buttons & (TVX_MOUSE_LEFT | TVX_MOUSE_MIDDLE | TVX_MOUSE_RIGHT | TVX_MOUSE_WHEEL_UP |
                       TVX_MOUSE_WHEEL_DOWN));
}

const tvx_cursor_state &tvx_cursor();

// The cursor as the program had it when a dialogue began, given back (place,
// shape, visibility) when the dialogue ends.
class tvx_kept_cursor {
public:
    tvx_kept_cursor() : saved_(tvx_cursor()) {}
    tvx_kept_cursor(const tvx_kept_cursor &) = delete;
    tvx_kept_cursor &operator=(const tvx_kept_cursor &) = delete;
    ~tvx_kept_cursor() {
        Tvx_cursor_shape(saved_.first_line == 0 ? 1 : 0);
        if (!saved_.visible) Tvx_cursor_off();
        Tvx_cursor_pos(static_cast<int16_t>(saved_.col), static_cast<int16_t>(saved_.row));
    }

private:
    tvx_cursor_state saved_;
};
void tvx_set_cursor_place(int col, int row);  // for console output

// ---- presenting, pacing, sound -------------------------------------------------
void tvx_present();
void tvx_delay(unsigned units);

// ---- the device seam -----------------------------------------------------------
// Opens / closes the selected device. Open is 0, or not 0 with the reason
// kept for Tvx_error_text.
int tvx_device_open();
void tvx_device_close();
// The adapter code: the device's OS/2 type, with type 3 (VGA) turned into 5.
int16_t tvx_adapter();
// Asks that Ctrl+C and Ctrl+Break not end the program. False if refused.
bool tvx_ignore_interrupt();

// ---- why start-up failed (errors.cpp) ------------------------------------------
// The reason behind the TVX_NO_ROOM of the last start-up, for Tvx_error_text:
// what was being done and the errno value behind it (0: no system error).
// Tvx_init clears it when it begins.
void tvx_note_start_failure(const char *step, int error);
void tvx_clear_start_failure();

// ---- blocks (blocks.cpp) -------------------------------------------------------
// A zeroed block of memory for the life of the toolkit, or null when the
// request fails (the headless device can make the n-th request fail).
void *tvx_obtain_block(std::size_t bytes);
// Gives back every block obtained (after a failed start-up, none but its
// own exist; a headless reset gives back everything).
void tvx_release_blocks();
