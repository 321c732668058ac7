// The device's descriptors and the terminal's modes: every descriptor at 3
// or above and close-on-exec, the async-signal-safe system calls tried again
// when a signal interrupts them, raw mode and the bytes that set and put back
// the terminal's modes, its size, mouse reporting.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "private.h"

namespace tvx_terminal {

// Writes all of data. EINTR is tried again at once and a full output buffer
// (EAGAIN) once there is room; false when the descriptor refuses for good
// (the terminal is gone). Async-signal-safe.
bool write_fully(int fd, const char *data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

// tcsetattr and dup2, tried again when a signal interrupts them (dup2 also
// on EBUSY, its other passing refusal on Linux). Async-signal-safe.
bool set_modes(int fd, int when, const termios &t) {
    while (tcsetattr(fd, when, &t) != 0)
        if (errno != EINTR) return false;
    return true;
}

bool dup_onto(int from, int to) {
    while (dup2(from, to) < 0)
        if (errno != EINTR && errno != EBUSY) return false;
    return true;
}

// ==== descriptors =====================================================================
// Every descriptor the device opens lies at 3 or above, close-on-exec: with
// standard input, output or error closed when the program started, the
// terminal or a pipe would otherwise take their number, and standard output's
// capture (or the program writing to what it thinks is its output) would
// take the terminal away.

namespace {

// fd moved to 3 or above (the original closed); -1 with errno when refused.
int above_standard(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int reason = errno;
    close(fd);
    errno = reason;
    return moved;
}

}  // namespace

// A close-on-exec pipe at 3 or above, with extra flags (O_NONBLOCK). False
// with errno when refused; then nothing is left open.
bool make_pipe(int fds[2], int flags) {
    int made[2];
    if (pipe2(made, O_CLOEXEC | flags) != 0) return false;
    fds[0] = above_standard(made[0]);
    fds[1] = above_standard(made[1]);
    if (fds[0] >= 0 && fds[1] >= 0) return true;
    const int reason = errno;
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0) close(fds[i]);
    fds[0] = fds[1] = -1;
    errno = reason;
    return false;
}

// A close that fails has closed the descriptor all the same (Linux): there
// is nothing to try again.
void close_fds() {
    for (int *fd : {&tvx_sig.tty_fd, &tvx_sig.wake_r, &tvx_sig.wake_w}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

int open_tty() {
    for (;;) {
        const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) return above_standard(fd);
        if (errno != EINTR) return fd;
    }
}

// ==== the terminal's modes ==========================================================

namespace {

// Keeps as much of bytes as `to` holds; returns the length kept.
template <std::size_t N>
std::size_t keep(char (&to)[N], const std::string &bytes) {
    const std::size_t n = std::min(bytes.size(), N);
    std::memcpy(to, bytes.data(), n);
    return n;
}

}  // namespace

// The modes set and put back (tvx_mode_bytes) for what the terminal has.
void prepare_mode_bytes(session_state &s, bool line_set) {
    const tvx_mode_bytes m = tvx_mode_bytes_for(s.caps, line_set);
    s.enter_length = keep(s.enter_bytes, m.enter);
    tvx_sig.restore_length = keep(tvx_sig.restore_bytes, m.restore);
    tvx_sig.mouse_on_length = keep(tvx_sig.mouse_on_bytes, m.mouse_on);
    tvx_sig.mouse_off_length = keep(tvx_sig.mouse_off_bytes, m.mouse_off);
    tvx_sig.shape_reset_length = keep(tvx_sig.shape_reset_bytes, m.shape_reset);
}

namespace {

termios raw_of(const termios &t) {
    termios raw = t;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // Reads return at once with what is there; waiting is done with poll.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

// Raw mode and the alternate screen. False (with errno) when the terminal
// refuses either; then its modes are as they were.
bool enter_raw_mode() {
    const session_state &s = tvx_term().session;
    const termios raw = raw_of(tvx_sig.original);
    if (!set_modes(tvx_sig.tty_fd, TCSADRAIN, raw)) return false;
    tvx_sig.raw_active = 1;
    if (write_fully(tvx_sig.tty_fd, s.enter_bytes, s.enter_length)) {
        // Back from a stop with reporting on: on again (a refusal is the
        // terminal going away, which the next read finds).
        if (tvx_sig.mouse_on) write_fully(tvx_sig.tty_fd, tvx_sig.mouse_on_bytes, tvx_sig.mouse_on_length);
        return true;
    }
    const int reason = errno;
    set_modes(tvx_sig.tty_fd, TCSANOW, tvx_sig.original);
    tvx_sig.raw_active = 0;
    errno = reason;
    return false;
}

void read_size(session_state &s) {
    winsize ws{};
    if (ioctl(tvx_sig.tty_fd, TIOCGWINSZ, &ws) == 0) {
        s.cols = ws.ws_col;
        s.rows = ws.ws_row;
    } else {
        s.cols = s.rows = 0;
    }
}

// Empties the wake-up pipe; what a signal interrupts is read on.
void drain_wake_pipe() {
    char buf[64];
    for (;;) {
        const ssize_t n = read(tvx_sig.wake_r, buf, sizeof buf);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        return;
    }
}

// Only a terminal whose description has a mouse is asked; the switch is
// noted first, so that a signal coming in between switches it off again.
void mouse_reporting_terminal(bool on) {
    const session_state &s = tvx_term().session;
    if (!s.open || !s.caps.mouse || (tvx_sig.mouse_on != 0) == on) return;
    // After what is queued, so that no frame is cut by the switch.
    if (on) {
        tvx_sig.mouse_on = 1;
        queue_bytes(tvx_sig.mouse_on_bytes, tvx_sig.mouse_on_length);
    } else {
        queue_bytes(tvx_sig.mouse_off_bytes, tvx_sig.mouse_off_length);
        tvx_sig.mouse_on = 0;
    }
}

}  // namespace tvx_terminal
