// A real program running in a pseudo-terminal, seen and typed into through
// libvterm: the screen's characters, colours and cursor as a terminal
// emulator shows them, and key bytes as its keyboard encoder produces them.
// For the end-to-end tests of the toolkit and of the programs built on it, and
// for tvxshot.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How long a wait lasts before it fails. Generous: a wait ends as soon as its
// condition holds, and a loaded machine running sanitized programs is slow.
inline constexpr int pty_patience_ms = 15000;

// One cell as the emulator shows it.
struct pty_cell {
    char32_t ch;  // ' ' for an empty cell, 0 right of a double-width glyph
    VTermColor fg, bg;
    bool blink, bold, reverse;
};

class pty_terminal {
public:
    pty_terminal(int cols = 80, int rows = 25);
    ~pty_terminal();
    pty_terminal(const pty_terminal &) = delete;
    pty_terminal &operator=(const pty_terminal &) = delete;

    // Runs path with args in the terminal, in the foreground as a shell runs
    // a job. env entries ("NAME=value", or "NAME" to
    // unset) change the test's environment, in which TERM is xterm-256color,
    // LC_ALL is C.UTF-8 and COLORTERM, NO_COLOR, LANG and the other LC_ are unset. False when it cannot
    // start.
    bool start(const std::string &path, const std::vector<std::string> &args = {},
               const std::vector<std::string> &env = {});

    // ---- typing -----------------------------------------------------------
    void send(std::string_view bytes);  // all of them, reading output meanwhile
    // The bytes the emulator's keyboard encoder makes for a key / character.
    std::string key_bytes(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
    std::string char_bytes(uint32_t ch, VTermModifier mod = VTERM_MOD_NONE);
    void send_key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE) { send(key_bytes(key, mod)); }
    void send_char(uint32_t ch, VTermModifier mod = VTERM_MOD_NONE) { send(char_bytes(ch, mod)); }
    // What the emulator's mouse sends for a button (1 left, 2 middle, 3 right,
    // 4 and 5 the wheel) going down or up at the cell (col, row), in the
    // coordinates the program asked for. libvterm encodes it even when no
    // reporting was asked for (in the old form): mouse_mode() tells whether a
    // terminal would send it.
    std::string mouse_bytes(int col, int row, int button, bool pressed, VTermModifier mod = VTERM_MOD_NONE);
    // What the emulator sends for text pasted: the text, between the marks
    // of a bracketed paste while the program has asked for them.
    std::string paste_bytes(std::string_view text);
    // The program has asked for bracketed paste (DEC mode 2004).
    bool bracketed_paste() { return paste_bytes("") != ""; }
    void click(int col, int row) {
        send(mouse_bytes(col, row, 1, true));
        send(mouse_bytes(col, row, 1, false));
    }

    // ---- watching ---------------------------------------------------------
    // Shows bytes as if a program had written them (no program needed).
    void show(std::string_view bytes) { feed(bytes.data(), bytes.size()); }
    // Reads output until cond holds (true) or timeout_ms pass (false). cond is
    // asked again after each read and, with no output, every look_ms: less for
    // a cond that output does not change (a file the program writes).
    bool wait_until(const std::function<bool()> &cond, int timeout_ms = pty_patience_ms, int look_ms = 20);
    // Row text contains needle (UTF-8).
    bool wait_text(int row, std::string_view needle, int timeout_ms = pty_patience_ms);
    // Reads what output there is, waiting at most timeout_ms for the first.
    void pump(int timeout_ms = 0);

    // Everything the program writes, as it is read, before the emulator sees it.
    std::function<void(std::string_view)> on_output;

    // ---- a slow link --------------------------------------------------------
    // From now on the program's output is read no faster than bytes_per_second
    // (0: as fast as it comes), a few milliseconds' worth at a time, as a
    // serial line or a slow connection passes it on: what is not read yet
    // waits in the pseudo-terminal, and the program's writes find it full.
    void limit_rate(double bytes_per_second);
    // The bytes of output read so far.
    std::size_t bytes_read() const { return bytes_read_; }

    // ---- frames ---------------------------------------------------------------
    // Synchronized updates (DEC mode 2026) the program has ended so far: one
    // for each picture it draws, for a program that draws that way.
    int frames() const { return frames_; }
    // Once frame n has ended, the emulator shows no more: what comes after is
    // kept (and still read, so the program goes on) until release().
    void hold_at_frame(int n) { hold_at_ = n; }
    bool held() const { return held_; }
    void release();

    std::string row_text(int row) const;  // UTF-8, trailing blanks kept
    pty_cell cell(int col, int row) const;
    VTermColor rgb_of(VTermColor colour) const;  // an indexed colour as the emulator shows it
    VTermPos cursor() const;
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
    bool alt_screen() const { return alt_screen_; }
    int mouse_mode() const { return mouse_mode_; }  // VTERM_PROP_MOUSE_*: what it reports
    int bells() const { return bells_; }
    int cols() const { return cols_; }
    int rows() const { return rows_; }

    // ---- the terminal and the process ----------------------------------------
    void resize(int cols, int rows);  // the pty and the emulator, with SIGWINCH
    termios modes() const;            // the pty's modes now
    const termios &original_modes() const { return original_; }
    void signal(int sig);
    // Bytes typed that the program has not read yet.
    int unread_input() const;
    // The wait status once the program has ended, reading its output to the end.
    std::optional<int> wait_exit(int timeout_ms = pty_patience_ms);
    // True once the program is stopped (job control).
    bool wait_stopped(int timeout_ms = pty_patience_ms);
    // Closes the terminal as a terminal window closing does.
    void hang_up();
    pid_t pid() const { return pid_; }

private:
    static int on_prop(VTermProp prop, VTermValue *val, void *user);
    static int on_bell(void *user);
    void feed(const char *data, std::size_t n);
    void show_now(const char *data, std::size_t n);
    void answer();  // sends what the emulator has to say back
    void take(const char *data, std::size_t n);
    void pump_limited(int timeout_ms);

    int cols_, rows_;
    VTerm *vt_ = nullptr;
    VTermScreen *screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    int master_ = -1;
    pid_t pid_ = -1;     // the program
    pid_t leader_ = -1;  // the session leader that waits for it
    bool reaped_ = false;
    termios original_{};
    bool cursor_visible_ = true, alt_screen_ = false;
    int mouse_mode_ = VTERM_PROP_MOUSE_NONE;
    int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
    int bells_ = 0;
    int frames_ = 0, hold_at_ = 0;
    std::size_t frame_end_matched_ = 0;  // bytes of the frame-end sequence seen so far
    bool held_ = false;
    std::string kept_;  // output held back
    std::string cut_;  // the start of a character the last read cut off
    std::size_t bytes_read_ = 0;
    double rate_ = 0, allowance_ = 0;  // bytes per second; bytes that may be read now
    std::chrono::steady_clock::time_point allowed_at_{};
};

// True while the process's main thread is blocked waiting for input with no
// time limit: in poll, ppoll, select or pselect with none, epoll_wait with -1,
// or a read of standard input. (A pause, the lone-Esc wait and a key test all
// poll or sleep with a limit.) Read from /proc.
bool pty_waiting_for_key(pid_t pid);

// The same, or blocked in poll or epoll_wait with a limit of min_limit_ms
// or more: a program that keeps a clock on the screen waits for a key so.
bool pty_waiting_for_input(pid_t pid, int min_limit_ms);

// How many times the process's main thread has gone to sleep of its own
// accord (-1 when unknown): a change after a key was typed shows that the
// program woke up for it and waits again.
long pty_sleeps(pid_t pid);

// The UTF-8 of one character.
std::string pty_utf8(char32_t ch);
