// The toolkit's state: every room's record, all of them members of one
// object, tvx_the_context, defined in context.cpp. Nothing else in the
// library keeps state from call to call but the terminal device, whose
// records are its own (screen/terminal/), and tables built on first use.
//
// This header holds data and nothing else: the records' types with their
// values before start-up. Each room names its own record in its own header
// (screen.h: tvx_screen; window.h: tvx_wm, tvx_options; menu.h: menus;
// dialog.h: tvx_dialogs) as a reference into the object, or reaches its
// member here from the one file that owns it (the seam, the blocks, the errors, the headless device, the
// field settings). It sits below every room's header, which may all include
// it, and includes nothing of any room but the screen's values (cells.h): a
// room sees the shape of a higher room's record, never its functions.
//
// A name for a record is a constexpr reference with external linkage (inline,
// in the inline namespace tvx): it is no object, and no compiler keeps one for
// it. A file's own name for its record goes in a named namespace of that
// file's, not in the anonymous one, where gcc keeps the reference as a
// pointer when it does not optimise.
//
// A headless reset assigns fresh rooms (tvx_rooms); what lasts for the
// process (tvx_lasting) it keeps.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/cells.h"
#include "tavolux.h"

// ==== the screen layer ===============================================================

// The program's idle hook (Tvx_idle) and when it is due next, in
// milliseconds of the device's clock. fn null: none.
struct tvx_idle_hook {
    void (*fn)(void *) = nullptr;
    void *ctx = nullptr;
    int32_t every_ms = 0;
    int64_t due_ms = 0;
};

// A wake-up asked for (Tvx_wake) and not yet handed out: raised from any
// thread or signal handler, so a lock-free atomic. A record holding it is
// copied with the flag's value (a reset assigns a fresh record).
struct tvx_wake_flag {
    std::atomic<bool> raised{false};
    constexpr tvx_wake_flag() = default;
    tvx_wake_flag(const tvx_wake_flag &other) : raised(other.raised.load()) {}
    tvx_wake_flag &operator=(const tvx_wake_flag &other) {
        raised.store(other.raised.load());
        return *this;
    }
};
static_assert(std::atomic<bool>::is_always_lock_free, "Tvx_wake must be async-signal-safe");

// Everything the screen layer keeps across calls, at its value before
// start-up. screen.cpp owns the cells, cursor and message line, pacing.cpp
// the speed and the beep switch, keys.cpp the pushed-back code, the key
// wait's own state and the idle hook, mouse.cpp the mouse event.
struct tvx_screen_state {
    std::array<uint16_t, tvx_screen_cells> shadow = tvx_blank_screen();
    tvx_cursor_state cursor;
    uint8_t msg_attr = 0;      // 0: no message-line attribute remembered
    int16_t adapter_code = 0;  // found at start-up; picks the cursor shapes
    int16_t speed_code = FAST;
    uint8_t beep_on_error = 0;
    int pushed_back = tvx_no_key;    // held ahead of the device's keys
    bool pushed_back_mouse = false;  // the held code gives the mouse event read last again
    int made_code = tvx_no_key;      // the scan code of a wake-up whose prefix was handed out
    bool after_prefix = false;       // the code handed out last was a prefix
    bool pasting = false;            // between the codes that start and end a paste
    tvx_idle_hook idle;
    tvx_wake_flag woken;
    // The message line as Tvx_message left it, while no clearing has wiped it.
    std::array<uint16_t, tvx_screen_cols> message{};
    bool message_written = false;
    uint8_t screen_place = 0;  // 0: centred in a larger terminal; 1: its top-left corner
    int program_calls = 0;     // above 0 while the program's own code runs (tvx_call_program)
    int idle_calls = 0;        // above 0 while the idle hook runs (tvx_run_idle_hook)
    uint8_t mouse_on = 0;      // MOUSE=YES: the device reports mouse events
    uint8_t text_utf8 = 0;     // TEXT=UTF8: the program's texts are UTF-8 (text.h)
    bool mouse_read = false;   // the last key read was the mouse event below
    tvx_mouse_event mouse;
};

// What a small terminal follows, as the window layer and the menu dialogue
// tell it through the screen layer's focus functions (screen/focus.cpp, the
// only file that touches this record).
struct tvx_focus_state {
    tvx_focus_area focus;  // the topmost window
    // The text the program wrote last where it shows on the screen, since the
    // focus was last set: what it asks the person to read now.
    tvx_screen_area written;
    tvx_held_focus held;                 // over the focus and the text written while it lasts
    bool window_on_message_row = false;  // an open window lies on the message line
};

// The memory blocks of start-up (blocks.cpp): a fixed list, so that keeping a
// block can never fail after it was obtained. Start-up asks for four blocks
// (save pages, window table, text pool, open stack) and the menus for one;
// room to spare beyond that.
inline namespace tvx {
inline constexpr std::size_t tvx_most_blocks = 8;
}  // namespace tvx
struct tvx_block_list {
    std::array<void *, tvx_most_blocks> held{};
    std::size_t count = 0;
};

// Why the last start-up failed for want of room (errors.cpp).
struct tvx_start_failure {
    const char *step = nullptr;  // null: the last start-up did not fail for want of room
    int error = 0;               // the errno value behind it; 0: no system error
};

// A code in the headless device's key queue; the first code of a mouse
// event's key carries the event. An entry with pass_ms above 0 is no code
// but that much time passing.
struct tvx_queued_code {
    unsigned char code;
    bool mouse = false;
    tvx_mouse_event event{};
    bool wake = false;  // the first code of a wake-up
    unsigned pass_ms = 0;
};

// The headless device's key queue, recorders and failure switches
// (headless/headless.cpp). The queue's codes from next on are still to be read.
struct tvx_headless_state {
    std::vector<tvx_queued_code> keys;
    std::size_t next = 0;
    void (*on_starve)() = nullptr;
    void (*on_pause)(unsigned, void *) = nullptr;
    void *pause_ctx = nullptr;
    unsigned long pauses = 0, paused_ms = 0;
    unsigned long long clock_ms = 0;  // the device's time: pauses, tones, key waits
    unsigned long tones = 0;
    unsigned last_freq = 0, last_dur = 0;
    int adapter = 3;
    int fail_alloc_in = 0;  // the request that is to fail, counted from 1
    bool refuse_signal = false;
    bool after_mouse_prefix = false;  // the code read last was a mouse event's prefix
    unsigned long failed_checks = 0;  // snapshot checks that did not answer SAME
};

// ==== the window layer ===============================================================

// A thumb held by a press of the left button on a scroll bar: it follows the
// mouse until the button comes up. owner is the window whose bar it is
// (TVX_NO_WINDOW where a dialogue keeps the drag of its own bar).
struct tvx_bar_drag {
    bool active = false;
    bool vertical = true;
    int grab = 0;  // the thumb's cell the press landed on
    uint8_t owner = TVX_NO_WINDOW;
};

// The window manager (window/state.cpp). All of it has its value from before
// start-up until Tvx_init succeeds.
struct tvx_window_state {
    uint8_t count = 0;               // slots; 0: the toolkit is not started
    uint8_t max_open = 0;            // save pages: the most windows open at once
    uint16_t buffer_cells = 0;       // cells of every slot's text buffer
    WINDOW_DESC *slots = nullptr;    // the window table
    uint16_t *text_pool = nullptr;   // count * buffer_cells cells
    uint16_t *save_pages = nullptr;  // max_open screens of tvx_screen_cells cells
    uint8_t *open_stack = nullptr;   // max_open + 1 window numbers
    uint8_t open_count = 0;          // windows open now
    uint8_t top = TVX_NO_WINDOW;     // topmost open window, or TVX_NO_WINDOW
    WINDOW_DESC *current = nullptr;  // the slot most recently taken hold of
    int16_t cpu_code = 0;            // processor model written in hex digits
    int16_t glyph_style = 1;         // the frame glyph set loaded: 0 single, 1 double
    uint8_t glyphs[6] = {};          // indexed by tvx_glyph (frame.cpp loads them)
    std::array<uint8_t, 256> bars{};  // per slot: 1 when Tvx_scrollbar turned its bars on
    tvx_bar_drag drag;               // a window's thumb held with the mouse (scrollbar.cpp)
};

// Option values, set by Tvx_set_options and read by the windows' titles, the
// input types and the menus (the beep switch lives in the screen layer, which
// plays the beep). All 0 before start-up; start-up sets tvx_started_options.
struct tvx_option_values {
    uint8_t left_title = 0;   // before the title; 0: horizontal glyph
    uint8_t right_title = 0;  // after the title; 0: horizontal glyph
    char decimal_sep = 0;     // decimal separator shown in number fields
    char group_sep = 0;       // shown where a stored number has ","
    uint8_t enable_char = 0;  // mark beside enabled menu items
    uint8_t pad_field = 0;    // 1: input results padded with blanks
    uint8_t list_bars = 0;    // 1: the selection lists show a scroll bar (SCROLLBAR=YES)
    uint8_t pc_letters = 0;   // 1: text fields take code page 437's letters and symbols above 127
};

// ==== controlled input =================================================================

// The field settings (input/editor.cpp): toolkit-wide, kept from one field to
// the next; start-up does not touch them.
struct tvx_input_settings {
    uint8_t fill = ' ';               // shown in the empty cells of a field being edited
    uint8_t edit_attr = 112;          // a field being edited
    uint8_t show_attr = 7;            // the final value in the window
    uint16_t exit_keys = EXIT_ENTER;  // which keys end a field
    uint16_t mode = INPUT_EDIT;
    uint16_t insert = 0;  // 1: insert mode; cleared at the start of every field
    bool esc_leaves = false;  // Esc ends a field whatever its value (the browser's cells)
};

// ==== the menus ==========================================================================

inline namespace tvx {
inline constexpr uint8_t menu_none = 255;  // no menu, submenu or item
inline constexpr std::size_t menu_pad_size = 80;
}  // namespace tvx

// The layout of submenu k's window; high_row is -1 (nothing highlighted).
struct menu_layout {
    int item_count;    // items up to the first empty (or null) entry
    int widest;        // length of the longest item
    int left;          // screen column of the item rows' first cell
    int top;           // screen row of the first item row
    int visible;       // item rows shown: the smaller of rows and item_count
    int16_t high_row;  // highlighted row of the window, -1 for none
};

// All of it has its value from before start-up until Tvx_menu_init succeeds;
// menu/tables.cpp sets up the slots, draw.cpp keeps the open submenu's
// geometry, run.cpp the count of titles.
struct menu_state {
    uint8_t slot_count = 0;                 // 0: the module is not set up
    uint8_t active = menu_none;             // the menu whose bar is shown, or menu_none
    MENU_DESC *table = nullptr;             // slot_count records
    uint16_t *bar_save = nullptr;           // what lies under the bar: row r from cell tvx_screen_cols * r
    uint16_t *sub_save = nullptr;           // what lies under the open submenu, rows packed
    menu_layout geo = {0, 0, 0, 0, 0, -1};  // geometry of the open submenu
    int16_t titled_count = 0;               // titles before the first null title
    char pad[menu_pad_size] = {};           // Tvx_pad's answer
    int16_t disabled_attr = -1;             // disabled items' rows; -1: the item attribute
};

// ==== the dialogues =======================================================================

// The look the message and input boxes are drawn with (dialog/box.cpp,
// Tvx_dialog_setup).
struct tvx_dialog_look {
    uint8_t frame = FRAME_DOUBLE;
    uint8_t frame_attr = 0x70;   // the frame and the title's delimiters
    uint8_t text_attr = 0x70;    // the text, the blank area, the title
    uint8_t button_attr = 0x30;  // a button
    uint8_t hi_attr = 0x1F;      // the highlighted button
    uint8_t hot_attr = 0x34;     // a button's hot letter (on the highlighted one: its colour on hi_attr's ground)
    uint8_t field_attr = 0x1E;   // an input box's field while it is edited
    int16_t effect = ISTANT;     // opening and closing
};

// Everything the dialogues keep across calls: the look.
struct tvx_dialog_state {
    tvx_dialog_look look;
};

// ==== the whole ==========================================================================

// What a headless reset puts back: one record per room, at its value before
// start-up.
struct tvx_rooms {
    tvx_screen_state screen;
    tvx_focus_state focus;
    tvx_block_list blocks;
    tvx_start_failure start_failure;
    tvx_headless_state headless;
    tvx_window_state wm;
    tvx_option_values options;
    tvx_input_settings input;
    menu_state menus;
    tvx_dialog_state dialogs;
};

// The texts the snapshot functions hand out (headless/snapshot.cpp): each
// lasts until the next snapshot call. Made on first use, as a string cannot
// be made at compile time with every compiler the toolkit is built with, and
// the whole context is.
struct tvx_snapshot_texts {
    std::string text, report;
};

// The device chosen and whether it is open (screen/device.cpp).
struct tvx_seam_state {
    bool headless = false;
    bool open = false;
};

// What holds for the process, which a headless reset leaves alone.
struct tvx_lasting {
    tvx_seam_state seam;
    bool exit_handler = false;  // Tvx_init registered its exit handler (once per process)
    // "no room: <step>: <system text>", kept until the next one is asked for
    // (screen/errors.cpp).
    char no_room_text[256] = {};
    std::optional<tvx_snapshot_texts> snapshot;
};

struct tvx_context {
    tvx_lasting lasting;
    tvx_rooms rooms;
};

inline namespace tvx {
extern tvx_context tvx_the_context;
}  // namespace tvx
