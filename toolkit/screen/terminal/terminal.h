// The terminal device's pieces: the CP437 glyph table, the key decoder, the
// renderer and the console that standard output writes to. terminal.cpp puts
// them behind the device table; they are separate here so that each can be
// driven on its own (tests, the benchmark, the tvxkeys diagnostic).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "../cp437.h"
#include "../screen.h"

// ==== keys =========================================================================

// What the terminal is, as far as its sequences differ (the Linux console's
// Shift+F1 and F2, its cursor shapes). Read from TERM; rxvt's and other
// terminals' key forms are told apart by their bytes alone.
enum class tvx_term_kind : uint8_t { xterm, linux_console };
tvx_term_kind tvx_term_kind_of(const char *term);

// One key in the two-code convention: count 1 (a plain code) or 2 (prefix 0
// or 224, then the scan code).
struct tvx_pc_key {
    uint8_t count = 0;
    uint8_t codes[2] = {0, 0};
    friend bool operator==(const tvx_pc_key &, const tvx_pc_key &) = default;
};

enum class tvx_parse_status : uint8_t {
    key,        // the first `length` bytes are one key
    drop,       // the first `length` bytes are malformed or unknown: drop them
    drop_rest,  // like drop, and the control sequence goes on past them: the
                // decoder discards its remaining parameter bytes and final byte
    more,       // the bytes so far begin a sequence that is not complete yet
};

struct tvx_parse_result {
    tvx_parse_status status;
    std::size_t length;  // bytes consumed (0 with `more`)
    tvx_pc_key key;      // with `key`
};

/*
** Reads the first key of bytes (which is not empty). With timed_out set, no
** further byte came within the lone-Esc time: the bytes so far are all there
** is, and the answer is never `more` (a lone ESC is Esc, ESC [ and ESC O are
** Alt+[ and Alt+O, a cut-off sequence is dropped).
*/
tvx_parse_result tvx_parse_key(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind);

// How many of bytes belong to the rest of a control sequence being dropped
// (parameter and intermediate bytes, then one final byte), and whether the
// final byte was among them.
struct tvx_skip_result {
    std::size_t length;
    bool ended;
};
tvx_skip_result tvx_skip_sequence(std::span<const uint8_t> bytes);

// The name of a key ("Up", "Shift+F1", "Ctrl+A", "Alt+X"), written to out,
// or false when the key has none (a plain printable character).
bool tvx_key_name(const tvx_pc_key &key, char (&out)[24]);

// ==== rendering ==========================================================================

enum class tvx_colour_mode : uint8_t {
    ansi,       // SGR 30-37 / 90-97 / 40-47
    truecolor,  // the VGA palette as 24-bit colour
    mono,       // NO_COLOR: bold, reverse and blink only
};

// What the terminal is known to show: the picture, the cursor, the pen and
// the place the terminal's own cursor stands.
struct tvx_front {
    uint16_t cells[tvx_screen_cells];
    bool valid = false;  // false: nothing is known, the next render repaints all
    int pen = -1;             // the attribute the terminal draws with; -1 unknown
    int at_col = -1, at_row = -1;  // the terminal cursor; -1 unknown
    int shape = -1;           // 0 block, 1 underline; -1 unknown
    bool shown = false;       // cursor visible (valid only with `valid`)
};

// A byte buffer that never grows: the renderer's output for one present.
struct tvx_out {
    char *data;
    std::size_t capacity;
    std::size_t size = 0;
    bool overflow = false;  // something did not fit (the caller sized it wrong)
    void put(std::string_view s);
    void put(char c);
    void put_number(unsigned n);
};

// Bytes enough for a full repaint in any mode.
inline constexpr std::size_t tvx_render_capacity = 192 * 1024;

/*
** Appends to out what makes the terminal show shadow and cursor when it shows
** front now, and updates front. Only cells that differ are sent; nothing at
** all when nothing differs. Drawing is wrapped in synchronized output with the
** cursor hidden. An invalid front is repainted in full (the screen is cleared
** first).
*/
void tvx_render(tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
                const tvx_cursor_state &cursor, tvx_colour_mode mode, tvx_term_kind kind,
                tvx_out &out);

// ==== console output ========================================================================

/*
** Writes bytes to the shadow screen at the cursor as a text console does:
** printable bytes as cells in the attribute under the cursor, newline to
** column 0 of the next row, carriage return, tab to the next multiple of 8,
** backspace; at the bottom the screen scrolls up. Other control bytes are
** ignored. The cursor moves along.
*/
void tvx_console_write(std::span<const uint8_t> bytes);

// ==== the terminal device's diagnostics (tvxkeys) ===========================================

inline constexpr std::size_t tvx_max_key_bytes = 24;

// The bytes of one key sequence as the terminal sent them; `dropped` when the
// decoder threw them away.
struct tvx_key_bytes {
    uint8_t bytes[tvx_max_key_bytes];
    uint8_t length = 0;
    bool cut = false;      // the sequence was longer than what is kept
    bool dropped = false;
};

// The bytes behind the key whose first code Tvx_getch returned last.
tvx_key_bytes tvx_terminal_last_key_bytes();
// Moves out the dropped sequences that key reading passed over since the last
// call, oldest first; returns how many. Those that do not fit stay for later.
std::size_t tvx_terminal_take_dropped(std::span<tvx_key_bytes> out);
