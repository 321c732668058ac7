// The terminal device: the controlling terminal in raw mode on its alternate
// screen, behind the device table. This file opens and closes it and holds
// its state; the signal handlers, the modes, the console capture, the key
// input and presenting have files of their own (see private.h).
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "private.h"
#include "screen/device.h"

tvx_terminal_state &tvx_term() {
    static tvx_terminal_state s;
    return s;
}

namespace tvx_terminal {

namespace {

/*
** What the terminal can do, the locale's glyphs and the bytes that set and
** put back its modes: the one part of opening that asks the heap (the
** terminal description, the texts built from it), and so the one place where
** memory running out becomes a refusal (false, errno ENOMEM).
*/
bool describe_terminal(session_state &s) noexcept {
    try {
        s.caps = tvx_caps_from_environment(tvx_sig.tty_fd);
        s.charset = tvx_locale_charset();
        tvx_build_glyphs(s.charset, s.caps.line_map, s.glyphs);
        prepare_mode_bytes(s, s.charset != tvx_charset::utf8);
        return true;
    } catch (...) {
        errno = ENOMEM;
        return false;
    }
}

/*
** Takes hold of the controlling terminal. Fails with the errno value and
** the step (*step) when there is none, it refuses raw mode or standard output
** cannot be captured; then nothing is changed.
*/
int open_terminal(const char **step) {
    tvx_terminal_state &d = tvx_term();
    tvx_sig = tvx_signal_side{};
    d.session = session_state{};
    session_state &s = d.session;
    // error: the errno value the refusing system call left, 0 for none.
    const auto fail = [&](const char *what, int error) {
        close_fds();
        *step = what;
        return error != 0 ? error : tvx_no_system_error;
    };
    tvx_sig.tty_fd = open_tty();
    if (tvx_sig.tty_fd < 0) return fail("cannot open /dev/tty", errno);
    if (tcgetattr(tvx_sig.tty_fd, &tvx_sig.original) != 0)
        return fail("cannot read the terminal's modes", errno);
    // Writes never wait for a slow terminal: what it does not take waits in
    // the device's queue (present.cpp).
    const int flags = fcntl(tvx_sig.tty_fd, F_GETFL);
    if (flags < 0 || fcntl(tvx_sig.tty_fd, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail("cannot set up the terminal's descriptor", errno);
    int wake_pipe[2];
    if (!make_pipe(wake_pipe, O_NONBLOCK)) return fail("cannot make the wake-up pipe", errno);
    tvx_sig.wake_r = wake_pipe[0];
    tvx_sig.wake_w = wake_pipe[1];
    if (!describe_terminal(s)) return fail("cannot obtain memory for the terminal's description", ENOMEM);
    // A terminal that cannot place the cursor is no screen: refused before
    // any mode is set, so it stays exactly as it was. No system call refused.
    if (!s.caps.addressable) return fail("the terminal TERM names cannot place the cursor", 0);
    tvx_sig.owner = getpid();
    std::fflush(stdout);  // what was printed before shows on the user's screen
    hook_signals();
    if (!enter_raw_mode()) {
        const int error = errno;
        unhook_signals();
        return fail("cannot set the terminal's raw mode", error);
    }
    read_size(s);
    if (const int reason = start_capture(step); reason != 0) {
        restore_terminal();
        tvx_sig.raw_active = 0;
        unhook_signals();
        close_fds();
        return reason;
    }
    s.open = true;
    return 0;
}

void close_terminal() {
    session_state &s = tvx_term().session;
    if (!s.open || getpid() != tvx_sig.owner) return;
    stop_capture();
    finish_output();  // the last picture whole, then the terminal given back
    restore_terminal();
    tvx_sig.raw_active = 0;
    unhook_signals();
    close_fds();
    s.open = false;
}

int adapter_vga() { return 3; }

bool refuse_no_block() { return false; }

// What a headless reset puts back: the console's held wrap, which the
// console writer keeps whichever device is in use. The key input is kept
// for the process.
void reset_terminal() { tvx_console_reset(); }

}  // namespace

}  // namespace tvx_terminal

inline namespace tvx {
const tvx_device tvx_terminal_device = {
    tvx_terminal::open_terminal,
    tvx_terminal::close_terminal,
    tvx_terminal::present_now,
    tvx_terminal::read_key_terminal,
    tvx_terminal::key_waiting_terminal,
    tvx_terminal::pause_terminal,
    tvx_terminal::tone_terminal,
    tvx_terminal::adapter_vga,
    tvx_terminal::ignore_interrupt_terminal,
    tvx_terminal::refuse_no_block,
    tvx_terminal::mouse_reporting_terminal,
    tvx_terminal::reset_terminal,
};
}  // namespace tvx
