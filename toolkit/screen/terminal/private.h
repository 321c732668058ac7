// What the files of the terminal device share with each other and with nobody
// else: the renderer's pieces, the key tables the decoder reads, and the
// device's own state and the calls between its files. Everything outside
// this folder goes through terminal.h and the device table (screen/device.h).
#pragma once

#include <pthread.h>
#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <array>
#include <cstring>
#include <ctime>
#include <exception>
#include <string_view>
#include <type_traits>

#include "terminal.h"

// ==== the renderer (render.cpp, render_bytes.cpp, render_shift.cpp) ==================

namespace tvx_renderer {

/*
** Each colour mode's table of attributes: the pen, and the attribute a cell
** is kept in (without colour, the one that stands for its look).
**
** A blank keeps its whole attribute, though only its background shows: the
** terminal's cells are read back as they are (the screenshot tool, the
** end-to-end tests), so what it holds must be the shadow screen's attribute.
*/
struct mode_table {
    std::array<tvx_pen, 256> pen;
    std::array<uint8_t, 256> shown;
};
const mode_table &mode_table_of(tvx_colour_mode mode);

// Kept cells never hold this: code 0 shows as a blank in every character
// set, and every blank is kept as ' '.
inline constexpr uint16_t unknown_cell = tvx_cell(0, 0);

constexpr bool is_blank(uint16_t shown_cell) { return tvx_cell_char(shown_cell) == ' '; }

// An escape sequence or run of bytes, built on the stack.
struct piece {
    char text[64];
    std::size_t len = 0;
    void add(std::string_view s) {
        std::memcpy(text + len, s.data(), s.size());
        len += s.size();
    }
    void add_number(unsigned n) {
        char buf[12];
        tvx_out o{buf, sizeof buf};
        o.put_number(n);
        add(std::string_view(buf, o.size));
    }
    void add_csi(unsigned n, char final) {  // CSI n final, n = 1 left out
        add("\x1b[");
        if (n != 1) add_number(n);
        add(std::string_view(&final, 1));
    }
    std::string_view view() const { return {text, len}; }
};

inline piece csi(unsigned n, char final) {
    piece p;
    p.add_csi(n, final);
    return p;
}

// One present's fixed parts: the picture as it looks, its place, how glyphs
// are sent, what erasing gives.
struct frame {
    const tvx_picture &pic;
    const tvx_render_setup &setup;
    const mode_table &table;
    uint16_t want[tvx_screen_cells];  // the picture's cells as they look
    bool reaches_right;  // the picture ends at the terminal's right edge: EL erases its cells alone
    bool full_width;     // the picture spans the terminal's width: a scrolling region moves its rows alone

    int index(int col, int row) const { return row * pic.cols + col; }
    uint16_t cell(int col, int row) const { return want[index(col, row)]; }
    const tvx_glyph_bytes &glyph(uint16_t cell) const { return (*setup.glyphs)[tvx_cell_char(cell)]; }
    const tvx_pen &pen(uint16_t cell) const { return table.pen[tvx_cell_attr(cell)]; }
};

inline bool pen_draws(const tvx_front &front, const frame &f, uint16_t cell) {
    return front.pen_known && front.pen == f.pen(cell);
}

// ---- the bytes (render_bytes.cpp) ----

/*
** Sets the pen: the parts that differ, or a reset and what is not default,
** whichever is shorter. From an unknown pen, the reset. Nothing when the pen
** is the one the terminal has.
*/
void set_pen(tvx_out &out, tvx_front &front, const tvx_pen &to, tvx_colour_mode mode);
// The glyph, switching the line-drawing set on or off first where needed.
void put_glyph(tvx_out &out, tvx_front &front, const frame &f, uint16_t cell);
// Moves the terminal's cursor to the picture's (col, row) the cheapest way.
void go_to(tvx_out &out, tvx_front &front, const frame &f, int col, int row);
// The cell at the cursor, in its pen; the cursor moves on.
void put_cell(tvx_out &out, tvx_front &front, const frame &f, uint16_t cell);

// ---- the cells (render.cpp) ----

// What a cell erased with pen shows, as kept; unknown_cell when no picture
// cell is like that.
uint16_t erased_with(const tvx_pen &pen, const frame &f);
// What a cell erased now shows (unknown_cell while the pen is not known).
uint16_t erased_cell(const tvx_front &front, const frame &f);
bool row_differs(const tvx_front &front, const frame &f, int row);

// ---- rows that moved (render_shift.cpp) ----

// The blank that erasing can give which most cells of rows r0..r1 want, with
// how many cells want it; unknown_cell when erasing gives none of them.
struct blank_choice {
    uint16_t cell = unknown_cell;
    int count = 0;
};
blank_choice new_lines_blank(const frame &f, int r0, int r1);
// Moves the runs of a row that the front shows a few columns away, where
// that saves bytes.
void slide_row(tvx_out &out, tvx_front &front, const frame &f, int row);
// Scrolls the bands of rows that the front shows some rows away, where that
// saves bytes.
void scroll_bands(tvx_out &out, tvx_front &front, const frame &f);

}  // namespace tvx_renderer

// ==== the key tables and the decoder (keymap.cpp, keydecode.cpp) ==========================

namespace tvx_keymap {

// The named keys of the PC key table (screen/pc_keys.h).
using named = tvx_named_key;

// Modifier bits as the terminals number them: the parameter minus one. The
// first three are the PC key table's; Meta counts as Alt there.
inline constexpr uint8_t mod_shift = tvx_mod_shift, mod_alt = tvx_mod_alt, mod_ctrl = tvx_mod_ctrl, mod_meta = 8;

constexpr tvx_pc_key ext(uint8_t code) { return {2, {TVX_KEY_PREFIX, code}}; }  // function, Alt

// A key before it becomes PC codes: a named key or a character, with modifiers.
struct ident {
    bool is_named;
    named key;
    char32_t ch;
    uint8_t mods;
};
constexpr ident named_key(named k, uint8_t mods = 0) { return {true, k, 0, mods}; }
constexpr ident char_key(char32_t c, uint8_t mods = 0) { return {false, named::esc, c, mods}; }

/*
** The PC codes of a key, from the PC key table (Meta as Alt). Like the PC
** keyboard, Alt takes precedence over Ctrl and Ctrl over Shift; a
** combination the PC has no code for gives none.
*/
tvx_pc_key resolve(const ident &id);

enum class intro : uint8_t { csi, ss3, linux_fkey };  // ESC [, ESC O, ESC [ [
enum class only : uint8_t { any, not_linux, linux_console };

// A row of the sequence table.
struct seq_row {
    intro in;
    uint16_t number;  // the first parameter of a ~ sequence; 0 for a letter one
    char final;
    named key;
    uint8_t mods = 0;  // modifiers the sequence itself stands for
    only when = only::any;
};
// The row for a sequence, or null for one that stands for no key.
const seq_row *find_seq(intro in, uint16_t number, char final, tvx_term_kind kind);

// rxvt ends a ~ sequence with $ for Shift, ^ for Ctrl and @ for both.
struct suffix_row {
    char final;
    uint8_t mods;
};
const suffix_row *suffix_of(char final);

// Control codes with a key of their own; the rest of 1..31 are Ctrl+letter.
ident control_ident(uint8_t b);
// A key named by its character code, as the CSI u form and xterm's
// modifyOtherKeys send it.
ident codepoint_ident(uint32_t code, uint8_t mods);

}  // namespace tvx_keymap

// ==== the device: its state ===============================================================
// The device's files: terminal.cpp opens and closes it and puts it behind the
// device table; signals.cpp the signal handlers and the exit path; modes.cpp
// the descriptors and the terminal's modes; console.cpp standard output's
// capture and the console it lands on; input.cpp the key input; present.cpp
// presenting, pauses and the bell.

/*
** What the signal handlers touch: plain data, set up before any handler is
** installed and only read by the handlers (but for the flags they raise),
** with async-signal-safe calls: write, tcsetattr, dup2, sigaction, raise. A
** fresh record at every open, while no handler is installed.
*/
struct tvx_signal_side {
    int tty_fd = -1;
    pid_t owner = 0;  // a forked child must not take the parent's terminal back
    termios original{};
    volatile sig_atomic_t raw_active = 0;
    int saved_stdout = -1;  // the program's standard output while it is captured
    int wake_r = -1, wake_w = -1;
    volatile sig_atomic_t resized = 0, resumed = 0;
    volatile sig_atomic_t hung_up = 0;  // the terminal is gone: nothing more is sent
    char restore_bytes[128] = {};
    std::size_t restore_length = 0;
    // Mouse reporting: on while mouse_on, switched off before the rest of
    // the terminal is given back and on again when raw mode comes back.
    volatile sig_atomic_t mouse_on = 0;
    char mouse_on_bytes[32] = {}, mouse_off_bytes[32] = {};
    std::size_t mouse_on_length = 0, mouse_off_length = 0;
    // The cursor's shape: set by a present since the terminal was last given
    // back, and the bytes that give the terminal's own back (none: empty).
    volatile sig_atomic_t shape_set = 0;
    char shape_reset_bytes[16] = {};
    std::size_t shape_reset_length = 0;
    struct sigaction previous[NSIG] = {};
    bool hooked[NSIG] = {};
};
inline namespace tvx {
// Defined in signals.cpp: the one object of this folder that is not reached
// through tvx_term(), since a handler may come at any moment.
extern tvx_signal_side tvx_sig;
}  // namespace tvx

namespace tvx_terminal {

using instant = timespec;

inline instant now() {
    instant t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

inline instant later(instant t, unsigned ms) {
    t.tv_sec += ms / 1000;
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

// Nanoseconds from a to b (negative when b is earlier).
inline long long span_ns(instant a, instant b) {
    return (static_cast<long long>(b.tv_sec) - a.tv_sec) * 1000000000LL + (b.tv_nsec - a.tv_nsec);
}

/*
** What has been rendered and not yet handed to the terminal: the bytes
** [head, size) of the device's queue (tvx_terminal_state::queue), written
** without blocking as the terminal takes them. The last frame queued, while
** none of it has gone, is taken back and drawn afresh when a newer picture
** comes; once it has begun it goes whole, and the front counts it as shown.
*/
struct output_queue {
    std::size_t head = 0, size = 0;
    std::size_t frame_start = 0;  // where the last frame's bytes begin
    bool frame_whole = false;     // the last frame is queued and none of it has gone
    tvx_front before_frame;       // the front as it was before that frame
    std::size_t frame_bytes = 0;  // the last frame's size: what "one frame behind" is
    // An effect step's present was put off while the terminal was behind:
    // drawn when the terminal catches up within the pause, else passed over.
    bool step_owed = false;
};

// The terminal while it is open: a fresh record at every open.
struct session_state {
    bool open = false;
    tvx_term_caps caps;
    tvx_charset charset = tvx_charset::utf8;
    tvx_glyph_table glyphs;
    char enter_bytes[128] = {};  // what sets the terminal's modes (tvx_mode_bytes)
    std::size_t enter_length = 0;
    int cols = 0, rows = 0;                  // 0: not known, taken as large enough
    int notice_cols = -1, notice_rows = -1;  // the size the notice shows
    tvx_view view;                           // what the terminal shows of the screen
    uint16_t picture[tvx_screen_cells];      // the part shown, with its marks
    tvx_front front;                         // what the terminal shows once the queue has gone
    output_queue out;
};

struct key_entry {
    tvx_pc_key key;  // count 0: a dropped sequence
    tvx_key_bytes raw;
    bool mouse = false;  // the key is a mouse event's
    tvx_mouse_event event{};
    bool refused = false;  // dropped: a typed character code page 437 lacks
};

template <typename T, std::size_t N>
struct ring {
    T items[N];
    std::size_t head = 0, count = 0;
    bool full() const { return count == N; }
    bool empty() const { return count == 0; }
    T &front() { return items[head]; }
    void push(const T &t) {
        items[(head + count) % N] = t;
        ++count;
    }
    void pop() {
        head = (head + 1) % N;
        --count;
    }
};

// Key input: bytes read and not yet decoded, the keys decoded and not read.
// Kept for the process, so keys typed before a close are read after the
// next open, as from the terminal itself.
struct key_input {
    uint8_t in[4096];
    std::size_t in_head = 0, in_tail = 0;
    instant last_byte{};
    bool skipping = false;  // inside an over-long sequence being dropped
    bool in_paste = false;  // the bytes are a bracketed paste's text
    // The start of a paste has been handed out and its end not yet: what a
    // discard must not leave open.
    bool paste_open = false;
    ring<key_entry, 1024> keys;
    uint8_t next_code = 0;  // within keys.front()
    tvx_key_bytes last_key{};
    ring<tvx_key_bytes, 64> dropped;
    unsigned refused_pending = 0;  // refused characters passed over, not yet reported
};

// Bytes in a block that grows with malloc. A refused growth keeps what is
// held; the drain then leaves the rest in the pipe until a present takes it.
struct byte_store {
    char *data = nullptr;
    std::size_t size = 0, capacity = 0;
};

// Standard output's capture: the pipe, the thread that drains it and what
// it has taken.
struct capture_state {
    int read_end = -1;
    int stop_r = -1, stop_w = -1;
    pthread_t drain{};
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    byte_store pending;  // guarded by lock
    byte_store batch;    // the present's share, outside the lock
};

struct cell_place {
    int col, row;
};

// What the console keeps between writes: where it left the cursor after a
// character in column 79. The line wraps when the next character comes, if
// the cursor is still there.
struct console_state {
    cell_place wrap_pending{-1, -1};
};

}  // namespace tvx_terminal

// Everything of the terminal device but what the signal handlers touch.
struct tvx_terminal_state {
    tvx_terminal::session_state session;
    tvx_terminal::key_input input;
    tvx_terminal::capture_state capture;
    tvx_terminal::console_state console;
    // What std::terminate did before start-up (signals.cpp).
    std::terminate_handler previous_terminate = nullptr;
    // A stack of its own for the signal handlers, so a stack overflow still
    // gives the terminal back.
    alignas(16) char handler_stack[64 * 1024];
    char out_data[tvx_render_capacity];  // the notice's bytes
    // The bytes rendered and not yet taken (session.out): the rest of a
    // frame begun, a frame that has not, and a bell.
    char queue[2 * tvx_render_capacity + 16];
};

// Nothing to destroy: the program's exit handler closes the device after the
// destructors of objects made after it was registered have run.
static_assert(std::is_trivially_destructible_v<tvx_terminal_state>);

// The terminal device's state, for the process (terminal.cpp).
tvx_terminal_state &tvx_term();

// ==== the device: the calls between its files =============================================

namespace tvx_terminal {

// signals.cpp
void hook_signals();
void unhook_signals();
// Gives the user's terminal back. Async-signal-safe.
void restore_terminal();
// The terminal has hung up: the program ends as on SIGHUP.
void terminal_gone();
// After a write the terminal refused for good (errno): a hung-up terminal
// ends the program.
void check_write_refusal();
bool ignore_interrupt_terminal();
// Ends a key wait or a pause under way: a byte into the wake-up pipe.
// Async-signal-safe, from any thread.
void wake_up_terminal();

// modes.cpp
// Async-signal-safe writes, mode changes and descriptor copies, tried again
// while a signal interrupts them; false when refused for good.
bool write_fully(int fd, const char *data, std::size_t length);
bool set_modes(int fd, int when, const termios &t);
bool dup_onto(int from, int to);
// A close-on-exec pipe at 3 or above, with extra flags (O_NONBLOCK). False
// with errno when refused; then nothing is left open.
bool make_pipe(int fds[2], int flags);
// The controlling terminal, at 3 or above; -1 with errno when refused.
int open_tty();
// Closes the terminal. The wake-up pipe stays for the process (see
// open_wake_pipe).
void close_fds();
// The wake-up pipe: made at the first open and kept for the process, so
// that a Tvx_wake from another thread, which may come at any moment (while
// the device closes, after it has closed), never writes into a descriptor
// given to another file since. False with errno when it cannot be made.
bool open_wake_pipe();
// The modes set and put back (tvx_mode_bytes) for what the terminal has.
void prepare_mode_bytes(session_state &s, bool line_set);
// Raw mode and the alternate screen. False (with errno) when the terminal
// refuses either; then its modes are as they were.
bool enter_raw_mode();
void read_size(session_state &s);
// Empties the wake-up pipe that signal handlers write to.
void drain_wake_pipe();
void mouse_reporting_terminal(bool on);

// console.cpp
// Makes standard output a pipe that a thread drains, when it is the
// terminal. 0, or (with *step set) the errno value of the step refused.
int start_capture(const char **step);
void stop_capture();
// Puts what the program printed onto the shadow screen.
void show_console_output();

// input.cpp
// Throws away every key typed and not yet read.
void discard_input(key_input &k);
int read_key_within_terminal(int ms, bool may_time_out);
bool key_waiting_terminal();
// The monotonic clock in milliseconds.
int64_t now_ms_terminal();

// present.cpp
void present_now();
void pause_terminal(unsigned ms);
void tone_terminal(unsigned freq, unsigned dur);
// Bytes waiting in the queue for the terminal, and how often a wait tries
// them again.
bool output_waiting();
inline constexpr int resend_ms = 10;
// Hands the terminal what it takes now, without waiting.
void send_waiting_output();
// Queues bytes that must follow what is queued (the bell, the mouse
// switch), never taken back with a frame, and sends what the terminal takes.
void queue_bytes(const char *bytes, std::size_t length);
// Writes everything queued, waiting as long as the terminal takes (before
// the notice and the restore, which are written straight).
void finish_output();

}  // namespace tvx_terminal
