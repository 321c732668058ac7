// The terminal device: the controlling terminal in raw mode on its alternate
// screen, the renderer behind present, the key decoder behind read_key, the
// console that standard output lands on, and the signal handling that never
// leaves a broken terminal behind.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <utility>

#include "../device.h"
#include "terminal.h"

namespace {

constexpr unsigned lone_esc_ms = 50;

// ==== time ==========================================================================

using instant = timespec;

instant now() {
    instant t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

instant later(instant t, unsigned ms) {
    t.tv_sec += ms / 1000;
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

// Nanoseconds from a to b (negative when b is earlier).
long long span_ns(instant a, instant b) {
    return (static_cast<long long>(b.tv_sec) - a.tv_sec) * 1000000000LL + (b.tv_nsec - a.tv_nsec);
}

// ==== what the signal handlers may touch ===============================================
// Plain data, set up before any handler is installed and only read by the
// handlers (but for the two flags they raise), with async-signal-safe calls:
// write, tcsetattr, dup2, sigaction, raise. A fresh record at every open,
// while no handler is installed.

constexpr int handled_signals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,  SIGFPE,  SIGABRT,
                                   SIGILL,  SIGTRAP, SIGSYS,  SIGTSTP, SIGCONT, SIGWINCH};

struct signal_side {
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
signal_side sig;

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

// fd moved to 3 or above (the original closed); -1 with errno when refused.
int above_standard(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int reason = errno;
    close(fd);
    errno = reason;
    return moved;
}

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

// Gives the user's terminal back, the cursor's shape only when a present set
// it. Async-signal-safe. Nothing is left to try when the terminal refuses: it
// is gone.
void restore_terminal() {
    if (!sig.raw_active || getpid() != sig.owner) return;
    if (sig.mouse_on) write_fully(sig.tty_fd, sig.mouse_off_bytes, sig.mouse_off_length);
    write_fully(sig.tty_fd, sig.restore_bytes, sig.restore_length);
    if (sig.shape_set) {
        write_fully(sig.tty_fd, sig.shape_reset_bytes, sig.shape_reset_length);
        sig.shape_set = 0;
    }
    set_modes(sig.tty_fd, TCSANOW, sig.original);
}

// A full wake-up pipe already holds a wake-up, so a refused write loses nothing.
void wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(sig.wake_w, &byte, 1);
}

bool is_program_handler(const struct sigaction &a) {
    return (a.sa_flags & SA_SIGINFO) ? a.sa_sigaction != nullptr
                                     : a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN;
}

// The handler the program had installed before start-up, with what it is
// owed: its own mask of blocked signals, and the signal's information.
void run_program_handler(int signo, siginfo_t *info, void *context) {
    const struct sigaction &p = sig.previous[signo];
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &p.sa_mask, &old);
    if (p.sa_flags & SA_SIGINFO)
        p.sa_sigaction(signo, info, context);
    else
        p.sa_handler(signo);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

/*
** A signal that ends the program. The terminal is given back first, then:
** - the program's own handler, installed before start-up, runs; when it
**   returns, the program goes on and the terminal is taken again as after a
**   stop (raw mode and the whole picture at the next present);
** - otherwise the signal's previous action is put back and the signal raised
**   again. It is blocked while this runs, so it arrives when the handler
**   returns: a real fault then dumps core at the instruction that caused it.
*/
void on_fatal(int signo, siginfo_t *info, void *context) {
    const int saved_errno = errno;
    restore_terminal();
    if (is_program_handler(sig.previous[signo])) {
        run_program_handler(signo, info, context);
        sig.resumed = 1;
        wake();
        errno = saved_errno;
        return;
    }
    if (sig.saved_stdout >= 0 && getpid() == sig.owner) dup_onto(sig.saved_stdout, STDOUT_FILENO);
    sigaction(signo, &sig.previous[signo], nullptr);
    raise(signo);
    errno = saved_errno;
}

// std::terminate ends the program as a fatal signal does: the terminal back,
// then the handler that was in force before start-up (by default abort,
// which SIGABRT's handler above sees with the terminal already given back).
std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void on_terminate() {
    restore_terminal();
    if (sig.saved_stdout >= 0 && getpid() == sig.owner) dup_onto(sig.saved_stdout, STDOUT_FILENO);
    if (previous_terminate) previous_terminate();
    std::abort();
}

// An outside stop: the terminal is given back before stopping; when the
// program goes on, raw mode and the picture come back (see apply_signals).
void on_stop(int) {
    const int saved_errno = errno;
    restore_terminal();
    struct sigaction ours, dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
    sig.resumed = 1;
    wake();
    errno = saved_errno;
}

// A continue or a resize: noted for the next present, which the wake-up
// brings at once to a program waiting for a key or in a pause.
template <volatile sig_atomic_t signal_side::*flag>
void note_and_wake(int) {
    const int saved_errno = errno;
    sig.*flag = 1;
    wake();
    errno = saved_errno;
}

// The action for a handled signal: the stop, the two notes, or an ending.
struct sigaction action_for(int signo) {
    struct sigaction act {};
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART | SA_ONSTACK;
    if (signo == SIGTSTP)
        act.sa_handler = on_stop;
    else if (signo == SIGCONT)
        act.sa_handler = note_and_wake<&signal_side::resumed>;
    else if (signo == SIGWINCH)
        act.sa_handler = note_and_wake<&signal_side::resized>;
    else {
        act.sa_sigaction = on_fatal;
        act.sa_flags |= SA_SIGINFO;
    }
    return act;
}

// A stack of its own for the handlers, so a stack overflow still restores.
alignas(16) char handler_stack[64 * 1024];

/*
** Installs the handlers. Without a stack of their own (sigaltstack refused)
** they run on the program's stack, which serves every signal but a stack
** overflow; a signal whose handler the system refuses keeps the action it
** had, and is not put back at close.
*/
void hook_signals() {
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours{};
        ours.ss_sp = handler_stack;
        ours.ss_size = sizeof handler_stack;
        sigaltstack(&ours, nullptr);
    }
    for (const int signo : handled_signals) {
        struct sigaction old;
        if (sigaction(signo, nullptr, &old) != 0) continue;
        // A signal the program was started with ignored stays ignored.
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
        const struct sigaction act = action_for(signo);
        sig.previous[signo] = old;
        sig.hooked[signo] = sigaction(signo, &act, nullptr) == 0;
    }
    previous_terminate = std::set_terminate(on_terminate);
}

void unhook_signals() {
    for (const int signo : handled_signals)
        if (sig.hooked[signo]) {
            sigaction(signo, &sig.previous[signo], nullptr);
            sig.hooked[signo] = false;
        }
    std::set_terminate(previous_terminate);
}

// ==== the terminal's modes ==========================================================

std::string enter_bytes;

// The modes set and put back (tvx_mode_bytes) for what the terminal has.
void prepare_mode_bytes(const tvx_term_caps &caps, bool line_set) {
    const tvx_mode_bytes m = tvx_mode_bytes_for(caps, line_set);
    enter_bytes = m.enter;
    sig.restore_length = std::min(m.restore.size(), sizeof sig.restore_bytes);
    std::memcpy(sig.restore_bytes, m.restore.data(), sig.restore_length);
    sig.mouse_on_length = std::min(m.mouse_on.size(), sizeof sig.mouse_on_bytes);
    std::memcpy(sig.mouse_on_bytes, m.mouse_on.data(), sig.mouse_on_length);
    sig.mouse_off_length = std::min(m.mouse_off.size(), sizeof sig.mouse_off_bytes);
    std::memcpy(sig.mouse_off_bytes, m.mouse_off.data(), sig.mouse_off_length);
    sig.shape_reset_length = std::min(m.shape_reset.size(), sizeof sig.shape_reset_bytes);
    std::memcpy(sig.shape_reset_bytes, m.shape_reset.data(), sig.shape_reset_length);
}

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

// Raw mode and the alternate screen. False (with errno) when the terminal
// refuses either; then its modes are as they were.
bool enter_raw_mode() {
    const termios raw = raw_of(sig.original);
    if (!set_modes(sig.tty_fd, TCSADRAIN, raw)) return false;
    sig.raw_active = 1;
    if (write_fully(sig.tty_fd, enter_bytes.data(), enter_bytes.size())) {
        // Back from a stop with reporting on: on again (a refusal is the
        // terminal going away, which the next read finds).
        if (sig.mouse_on) write_fully(sig.tty_fd, sig.mouse_on_bytes, sig.mouse_on_length);
        return true;
    }
    const int reason = errno;
    set_modes(sig.tty_fd, TCSANOW, sig.original);
    sig.raw_active = 0;
    errno = reason;
    return false;
}

// ==== the device's own state ===========================================================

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

// The terminal while it is open: a fresh record at every open.
struct session_state {
    bool open = false;
    tvx_term_caps caps;
    tvx_charset charset = tvx_charset::utf8;
    tvx_glyph_table glyphs;
    int cols = 0, rows = 0;                  // 0: not known, taken as large enough
    int notice_cols = -1, notice_rows = -1;  // the size the notice shows
    tvx_view view;                           // what the terminal shows of the screen
    uint16_t picture[tvx_screen_cells];      // the part shown, with its marks
    tvx_front front;
};

// Key input: bytes read and not yet decoded, the keys decoded and not read.
// Kept for the process, so keys typed before a close are read after the
// next open, as from the terminal itself.
struct key_input {
    uint8_t in[4096];
    std::size_t in_head = 0, in_tail = 0;
    instant last_byte{};
    bool skipping = false;  // inside an over-long sequence being dropped
    ring<key_entry, 1024> keys;
    uint8_t next_code = 0;  // within keys.front()
    tvx_key_bytes last_key{};
    ring<tvx_key_bytes, 64> dropped;
    unsigned refused_pending = 0;  // refused characters passed over, not yet reported
};

// Everything of the terminal device but what the signal handlers touch and
// the console capture, which holds a thread.
struct device_state {
    session_state session;
    key_input input;
    char out_data[tvx_render_capacity];  // one present's bytes
};
device_state &state() {
    static device_state s;
    return s;
}

// ==== console output capture ===========================================================
// Standard output becomes a pipe; a thread drains it into memory as it fills,
// so the program never blocks on it and loses nothing; each present moves
// what came onto the shadow screen. Nothing here throws: the thread is a
// POSIX thread (its failure is an errno value, and a forked child's exit
// finds no thread object to end it), the bytes wait in blocks from malloc.

// Bytes in a block that grows with malloc. A refused growth keeps what is
// held; the drain then leaves the rest in the pipe until a present takes it.
struct byte_store {
    char *data = nullptr;
    std::size_t size = 0, capacity = 0;
};

constexpr std::size_t store_start = 1 << 16;

bool store_make_room(byte_store &b, std::size_t wanted) {
    if (b.capacity - b.size >= wanted) return true;
    std::size_t capacity = b.capacity ? b.capacity : store_start;
    while (capacity - b.size < wanted) capacity *= 2;
    void *bigger = std::realloc(b.data, capacity);
    if (!bigger) return false;
    b.data = static_cast<char *>(bigger);
    b.capacity = capacity;
    return true;
}

void store_free(byte_store &b) {
    std::free(b.data);
    b = byte_store{};
}

struct capture_state {
    int read_end = -1;
    int stop_r = -1, stop_w = -1;
    pthread_t drain{};
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    byte_store pending;  // guarded by lock
    byte_store batch;    // the present's share, outside the lock
};
capture_state capture;

constexpr std::size_t pipe_read_size = 16384;

// Reads whatever the pipe holds, as far as there is room. With the lock
// held. False when the pipe holds more than memory can be found for.
bool take_from_pipe() {
    for (;;) {
        if (!store_make_room(capture.pending, pipe_read_size)) return false;
        byte_store &b = capture.pending;
        const ssize_t n = read(capture.read_end, b.data + b.size, b.capacity - b.size);
        if (n > 0)
            b.size += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return true;
    }
}

void *drain_loop(void *) {
    constexpr int retry_ms = 20;  // out of memory: a present empties the store meanwhile
    pollfd fds[2] = {{capture.read_end, POLLIN, 0}, {capture.stop_r, POLLIN, 0}};
    bool room = true;
    for (;;) {
        fds[0].events = room ? POLLIN : 0;
        if (poll(fds, 2, room ? -1 : retry_ms) < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ENOMEM) continue;
            return nullptr;  // cannot happen with two valid descriptors; presents still drain
        }
        if (fds[1].revents) return nullptr;
        if (!room || (fds[0].revents & POLLIN)) {
            pthread_mutex_lock(&capture.lock);
            room = take_from_pipe();
            pthread_mutex_unlock(&capture.lock);
        } else if (fds[0].revents) {
            return nullptr;  // no writer left
        }
    }
}

// Standard output is the controlling terminal (not a file, a pipe or some
// other terminal).
bool output_is_the_terminal() { return isatty(STDOUT_FILENO) && tcgetsid(STDOUT_FILENO) == getsid(0); }

void close_pair(int fds[2]) {
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0) close(fds[i]);
}

// The drain thread, with every signal blocked: signals go to the program's
// own thread, never to the drain. False (errno set) when no thread can be had.
bool start_drain() {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    const int refused = pthread_create(&capture.drain, nullptr, drain_loop, nullptr);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = refused;
    return refused == 0;
}

void forget_capture() {
    for (int *fd : {&capture.read_end, &capture.stop_r, &capture.stop_w}) *fd = -1;
    store_free(capture.pending);
    store_free(capture.batch);
}

/*
** Makes standard output a pipe that the drain thread empties, when it is the
** terminal. 0, or (with *step set) the errno value of the step refused;
** then standard output is as it was and nothing is left open.
*/
int start_capture(const char **step) {
    if (!output_is_the_terminal()) return 0;
    int out_pipe[2] = {-1, -1}, stop_pipe[2] = {-1, -1};
    const auto fail = [&](const char *what) {
        const int reason = errno != 0 ? errno : tvx_no_system_error;
        close_pair(out_pipe);
        close_pair(stop_pipe);
        *step = what;
        return reason;
    };
    if (!make_pipe(out_pipe, 0) || !make_pipe(stop_pipe, 0))
        return fail("cannot make the standard output pipe");
    // Reads of the pipe must never block: the drain and each present take
    // what is there.
    if (fcntl(out_pipe[0], F_SETFL, O_NONBLOCK) != 0) return fail("cannot set up the standard output pipe");
    // A larger pipe means fewer wake-ups; the default size works as well.
    [[maybe_unused]] const int size = fcntl(out_pipe[0], F_SETPIPE_SZ, 1 << 20);
    if (!store_make_room(capture.pending, store_start) || !store_make_room(capture.batch, store_start)) {
        forget_capture();
        errno = ENOMEM;
        return fail("cannot obtain memory for standard output");
    }
    std::fflush(stdout);
    const int saved = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0) {
        forget_capture();
        return fail("cannot keep standard output");
    }
    capture.read_end = out_pipe[0];
    capture.stop_r = stop_pipe[0];
    capture.stop_w = stop_pipe[1];
    if (!start_drain()) {
        const int reason = errno;
        close(saved);
        forget_capture();
        errno = reason;
        return fail("cannot start the standard output thread");
    }
    // The program's standard output, inheritable.
    if (!dup_onto(out_pipe[1], STDOUT_FILENO)) {
        const int reason = errno;
        write_fully(capture.stop_w, "", 1);
        pthread_join(capture.drain, nullptr);
        close(saved);
        forget_capture();
        errno = reason;
        return fail("cannot capture standard output");
    }
    close(out_pipe[1]);
    sig.saved_stdout = saved;
    return 0;
}

// Puts what the program printed onto the shadow screen.
void show_console_output() {
    if (capture.read_end < 0) return;
    std::fflush(stdout);
    pthread_mutex_lock(&capture.lock);
    take_from_pipe();
    std::swap(capture.batch, capture.pending);
    pthread_mutex_unlock(&capture.lock);
    if (capture.batch.size == 0) return;
    tvx_console_write({reinterpret_cast<const uint8_t *>(capture.batch.data), capture.batch.size});
    capture.batch.size = 0;
}

// The stop byte goes into an empty pipe of our own, which cannot refuse it.
void stop_capture() {
    if (capture.read_end < 0) return;
    write_fully(capture.stop_w, "", 1);
    pthread_join(capture.drain, nullptr);
    show_console_output();  // onto the shadow screen, as everything before it
    dup_onto(sig.saved_stdout, STDOUT_FILENO);
    close(sig.saved_stdout);
    sig.saved_stdout = -1;
    for (int *fd : {&capture.read_end, &capture.stop_r, &capture.stop_w}) close(*fd);
    forget_capture();
}

// ==== hang-up ==================================================================

/*
** Nobody can type or see any more: the program ends as on a hang-up, with
** the terminal given back as far as it still exists. A program that ignores
** SIGHUP exits; its exit handler sends nothing more (the device is hung up).
*/
void terminal_gone() {
    if (sig.hung_up) return;
    sig.hung_up = 1;
    raise(SIGHUP);
    std::exit(128 + SIGHUP);
}

// A write the terminal refused for good: a hung-up terminal ends the program.
void check_write_refusal() {
    if (errno == EIO || errno == EPIPE || errno == ENXIO) terminal_gone();
}

// ==== size and presenting ==========================================================

void read_size(session_state &s) {
    winsize ws{};
    if (ioctl(sig.tty_fd, TIOCGWINSZ, &ws) == 0) {
        s.cols = ws.ws_col;
        s.rows = ws.ws_row;
    } else {
        s.cols = s.rows = 0;
    }
}

// Raw mode back after a stop, the size after a resize: either way the
// terminal's picture is no longer known and is repainted in full.
void apply_signals(session_state &s) {
    if (sig.resumed) {
        sig.resumed = 0;
        if (enter_raw_mode()) s.front.valid = false;
        s.notice_cols = s.notice_rows = -1;
        read_size(s);
    }
    if (sig.resized) {
        sig.resized = 0;
        read_size(s);
        s.front.valid = false;
        s.notice_cols = s.notice_rows = -1;
    }
}

// Empties the wake-up pipe; what a signal interrupts is read on.
void drain_wake_pipe() {
    char buf[64];
    for (;;) {
        const ssize_t n = read(sig.wake_r, buf, sizeof buf);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        return;
    }
}

void discard_input(key_input &k);
bool read_bytes(key_input &k, bool hung_up);
bool suspends(const tvx_pc_key &key);

/*
** A terminal too small for even a part of the screen shows a notice; keys
** typed meanwhile are thrown away, never acted on unseen. A notice the
** terminal refused is sent again at the next present.
*/
void show_notice(session_state &s, key_input &k, std::span<char> buffer) {
    discard_input(k);
    if (s.notice_cols == s.cols && s.notice_rows == s.rows) return;
    tvx_notice_line lines[tvx_notice_max_lines];
    const int n = tvx_notice_lines(s.cols, s.rows, lines);
    tvx_out out{buffer.data(), buffer.size()};
    out.put("\x1b[?2026h");
    if (s.charset != tvx_charset::utf8) out.put(s.caps.line_off);
    out.put("\x1b[0m\x1b[?25l\x1b[2J");
    for (int i = 0; i < n; ++i) {
        out.put("\x1b[");
        out.put_number(static_cast<unsigned>(i + 1));
        out.put('H');
        out.put(std::string_view(lines[i].text, static_cast<std::size_t>(lines[i].length)));
    }
    out.put("\x1b[?2026l");
    s.front.valid = false;
    if (!write_fully(sig.tty_fd, out.data, out.size)) {
        check_write_refusal();
        return;
    }
    s.notice_cols = s.cols;
    s.notice_rows = s.rows;
}

// The picture the view shows: the shadow screen itself when it is shown whole.
tvx_picture picture_of(session_state &s) {
    const tvx_view &v = s.view;
    if (v.shown == tvx_view::kind::whole)
        return {tvx_shadow().data(), v.cols, v.rows, v.left, v.top, s.cols, s.rows};
    tvx_compose_view(v, tvx_shadow(), s.picture);
    return {s.picture, v.cols, v.rows, v.left, v.top, s.cols, s.rows};
}

/*
** Renders the changed cells and sends them in one write. What the terminal
** was not sent is not taken as shown: after a refused write, or bytes that
** did not fit the buffer, the front is unknown and the next present (or at
** once, for the buffer, a full repaint, which always fits) sends it all.
*/
void render_and_send(session_state &s, std::span<char> buffer) {
    const tvx_render_setup setup{s.caps.mode,
                                 s.caps.kind,
                                 s.caps.cursor_shape,
                                 &s.glyphs,
                                 s.charset == tvx_charset::utf8 ? "" : s.caps.line_on,
                                 s.charset == tvx_charset::utf8 ? "" : s.caps.line_off,
                                 s.caps.back_colour_erase};
    const tvx_picture picture = picture_of(s);
    const tvx_cursor_state cursor = tvx_view_cursor(s.view, tvx_cursor());
    tvx_out out{buffer.data(), buffer.size()};
    tvx_render_picture(s.front, picture, cursor, setup, out);
    if (out.overflow) {
        s.front = tvx_front{};
        out = tvx_out{buffer.data(), buffer.size()};
        tvx_render_picture(s.front, picture, cursor, setup, out);
    }
    // A front knows a shape once a render has sent it (every front starts
    // without one). Noted before the bytes go, for a signal coming meanwhile.
    if (setup.cursor_shape && s.front.shape >= 0) sig.shape_set = 1;
    if (out.size && !write_fully(sig.tty_fd, out.data, out.size)) {
        check_write_refusal();
        s.front.valid = false;
    }
}

void present_now() {
    device_state &d = state();
    session_state &s = d.session;
    // A forked child draws nothing on its parent's terminal, nor does anyone
    // on a terminal that has hung up.
    if (!s.open || sig.hung_up || getpid() != sig.owner) return;
    apply_signals(s);
    show_console_output();
    const tvx_view view =
        tvx_choose_view(s.cols, s.rows, s.view, tvx_follows_now(), tvx_screen.screen_place == 1);
    if (view != s.view) s.front.valid = false;  // another part or place: drawn afresh
    s.view = view;
    if (view.shown == tvx_view::kind::notice) {
        show_notice(s, d.input, d.out_data);
        return;
    }
    s.notice_cols = s.notice_rows = -1;
    render_and_send(s, d.out_data);
}

// ==== keys =========================================================================

void push_entry(key_input &k, const tvx_pc_key &key, std::size_t length, bool cut,
                const tvx_mouse_event *event = nullptr, bool refused = false) {
    key_entry e{};
    e.key = key;
    e.refused = refused;
    e.mouse = event != nullptr;
    if (event) e.event = *event;
    const std::size_t kept = std::min(length, tvx_max_key_bytes);
    std::memcpy(e.raw.bytes, k.in + k.in_head, kept);
    e.raw.length = static_cast<uint8_t>(kept);
    e.raw.cut = cut || kept < length;
    e.raw.dropped = key.count == 0;
    k.keys.push(e);
    k.in_head += length;
}

/*
** A mouse report becomes an event in screen cells, through the part of the
** screen the terminal shows: a cell that shows none (the surround, a mark) is
** off the screen. A report that comes while reporting is off (sent before the
** terminal took the switch) is dropped.
*/
void push_mouse(key_input &k, const session_state &s, const tvx_parse_result &r) {
    if (!sig.mouse_on) {
        push_entry(k, tvx_pc_key{}, r.length, false);
        return;
    }
    tvx_mouse_event e;
    e.buttons = r.mouse.buttons;
    int col = 0, row = 0;
    if (tvx_view_point(s.view, r.mouse.col, r.mouse.row, &col, &row)) {
        e.col = static_cast<int16_t>(col);
        e.row = static_cast<int16_t>(row);
    }
    push_entry(k, r.key, r.length, false, &e);
}

bool esc_time_passed(const key_input &k) {
    return span_ns(k.last_byte, now()) >= static_cast<long long>(lone_esc_ms) * 1000000LL;
}

/*
** Turns the bytes read into keys, as far as they go and as long as there is
** room for them. A sequence that is not complete waits for its next byte, or
** is read as it stands once the lone-Esc time has passed.
*/
void decode(key_input &k, const session_state &s) {
    if (s.view.shown == tvx_view::kind::notice) {
        discard_input(k);
        return;
    }
    while (!k.keys.full() && k.in_head < k.in_tail) {
        const std::span<const uint8_t> pending(k.in + k.in_head, k.in_tail - k.in_head);
        if (k.skipping) {
            const tvx_skip_result r = tvx_skip_sequence(pending);
            k.in_head += r.length;
            k.skipping = !r.ended;
            continue;
        }
        const tvx_parse_result r = tvx_parse_key_in(pending, esc_time_passed(k), s.caps.kind, s.charset);
        if (r.status == tvx_parse_status::more) break;
        if (r.status == tvx_parse_status::key && suspends(r.key)) {
            k.in_head += r.length;
            raise(SIGTSTP);  // on_stop gives the terminal back; the picture returns on fg
            continue;
        }
        if (r.is_mouse) {
            push_mouse(k, s, r);
            continue;
        }
        const bool rest_follows = r.status == tvx_parse_status::drop_rest;
        push_entry(k, r.status == tvx_parse_status::key ? r.key : tvx_pc_key{}, r.length, rest_follows,
                   nullptr, r.refused);
        k.skipping = rest_follows;
    }
    if (k.in_head == k.in_tail) k.in_head = k.in_tail = 0;
}

// Ctrl+Z stops the program as the terminal's own suspend key would, unless
// it was started with stops ignored (then Ctrl+Z is a key like any other).
bool suspends(const tvx_pc_key &key) { return key.count == 1 && key.codes[0] == 26 && sig.hooked[SIGTSTP]; }

/*
** Throws away every key typed and not yet read, except the rest of one whose
** first code the program has taken (it waits for the scan code).
*/
void discard_input(key_input &k) {
    while (read_bytes(k, false) && k.in_tail > 0) k.in_head = k.in_tail = 0;
    k.in_head = k.in_tail = 0;
    k.skipping = false;
    k.refused_pending = 0;
    while (k.keys.count > (k.next_code ? 1u : 0u)) {
        if (k.next_code) {
            key_entry held = k.keys.front();
            k.keys.pop();
            while (!k.keys.empty()) k.keys.pop();
            k.keys.push(held);
            break;
        }
        k.keys.pop();
    }
}

// Reads what the terminal has. False when it has hung up.
bool read_bytes(key_input &k, bool hung_up) {
    if (k.in_head > 0) {
        std::memmove(k.in, k.in + k.in_head, k.in_tail - k.in_head);
        k.in_tail -= k.in_head;
        k.in_head = 0;
    }
    if (k.in_tail == sizeof k.in) return true;  // full: the rest waits in the terminal
    const ssize_t n = read(sig.tty_fd, k.in + k.in_tail, sizeof k.in - k.in_tail);
    if (n > 0) {
        k.in_tail += static_cast<std::size_t>(n);
        k.last_byte = now();
        return true;
    }
    return !(hung_up || (n < 0 && errno == EIO));
}

/*
** Waits at most timeout_ms (-1: no limit) for bytes from the terminal or a
** signal's wake-up, reads what came and decodes it. A resize or a return from
** a stop repaints at once, so a program waiting for a key shows the change.
** A poll a signal interrupts comes round again with the caller's loop.
*/
void pump(device_state &d, int timeout_ms) {
    key_input &k = d.input;
    decode(k, d.session);  // a sequence whose time ran out goes first
    pollfd fds[2] = {{sig.tty_fd, POLLIN, 0}, {sig.wake_r, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    if (ready > 0 && fds[1].revents) {
        drain_wake_pipe();
        present_now();
    }
    if (ready > 0 && fds[0].revents && !read_bytes(k, fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
        terminal_gone();
    decode(k, d.session);
}

void pass_dropped(key_input &k) {
    while (!k.keys.empty() && k.keys.front().key.count == 0) {
        if (k.keys.front().refused) ++k.refused_pending;
        if (k.dropped.full()) k.dropped.pop();
        k.dropped.push(k.keys.front().raw);
        k.keys.pop();
    }
}

// How long a key read may wait: for ever, or until a sequence begun is
// taken as it stands.
int wait_ms(const key_input &k) {
    if (k.in_head == k.in_tail || k.skipping) return -1;
    const long long left = static_cast<long long>(lone_esc_ms) * 1000000LL - span_ns(k.last_byte, now());
    return left <= 0 ? 0 : static_cast<int>((left + 999999) / 1000000);
}

int read_key_terminal() {
    device_state &d = state();
    key_input &k = d.input;
    for (;;) {
        pass_dropped(k);
        if (k.next_code == 0 && k.refused_pending > 0) {
            --k.refused_pending;
            return tvx_key_refused;
        }
        if (!k.keys.empty()) break;
        pump(d, wait_ms(k));
    }
    key_entry &e = k.keys.front();
    if (k.next_code == 0) {
        k.last_key = e.raw;
        tvx_note_mouse(e.mouse ? &e.event : nullptr);
    }
    const int code = e.key.codes[k.next_code++];
    if (k.next_code == e.key.count) {
        k.keys.pop();
        k.next_code = 0;
    }
    return code;
}

bool key_waiting_terminal() {
    device_state &d = state();
    pump(d, 0);
    pass_dropped(d.input);
    return !d.input.keys.empty();
}

// ==== pauses and tones ==============================================================

// Lets time pass until the deadline, repainting on a resize or a return
// from a stop meanwhile; a hang-up ends the program at once.
void wait_until(instant deadline) {
    for (;;) {
        const long long left = span_ns(now(), deadline);
        if (left <= 0) return;
        const timespec t{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
        device_state &d = state();
        // Under the notice keys typed during the pause are thrown away too;
        // a hang-up is reported whatever is asked for.
        const bool notice = d.session.view.shown == tvx_view::kind::notice;
        pollfd p[2] = {{sig.wake_r, POLLIN, 0}, {sig.tty_fd, static_cast<short>(notice ? POLLIN : 0), 0}};
        if (ppoll(p, 2, &t, nullptr) > 0) {
            if (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) terminal_gone();
            if (p[1].revents) discard_input(d.input);
            if (p[0].revents) {
                drain_wake_pipe();
                present_now();
            }
        }
    }
}

void pause_terminal(unsigned ms) {
    const instant start = now();
    present_now();
    wait_until(later(start, ms));
}

// No tone generator: the terminal's bell rings and the tone's time passes
// (a bell the terminal refuses leaves nothing to show).
void tone_terminal(unsigned, unsigned dur) {
    const instant start = now();
    write_fully(sig.tty_fd, "\a", 1);
    wait_until(later(start, dur));
}

// ==== opening and closing ===========================================================

// A close that fails has closed the descriptor all the same (Linux): there
// is nothing to try again.
void close_fds() {
    for (int *fd : {&sig.tty_fd, &sig.wake_r, &sig.wake_w}) {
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

/*
** What the terminal can do, the locale's glyphs and the bytes that set and
** put back its modes: the one part of opening that asks the heap (the
** terminal description, the texts built from it), and so the one place where
** memory running out becomes a refusal (false, errno ENOMEM).
*/
bool describe_terminal(session_state &s) noexcept {
    try {
        s.caps = tvx_caps_from_environment(sig.tty_fd);
        s.charset = tvx_locale_charset();
        tvx_build_glyphs(s.charset, s.caps.line_map, s.glyphs);
        prepare_mode_bytes(s.caps, s.charset != tvx_charset::utf8);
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
    device_state &d = state();
    sig = signal_side{};
    d.session = session_state{};
    session_state &s = d.session;
    // error: the errno value the refusing system call left, 0 for none.
    const auto fail = [&](const char *what, int error) {
        close_fds();
        *step = what;
        return error != 0 ? error : tvx_no_system_error;
    };
    sig.tty_fd = open_tty();
    if (sig.tty_fd < 0) return fail("cannot open /dev/tty", errno);
    if (tcgetattr(sig.tty_fd, &sig.original) != 0) return fail("cannot read the terminal's modes", errno);
    int wake_pipe[2];
    if (!make_pipe(wake_pipe, O_NONBLOCK)) return fail("cannot make the wake-up pipe", errno);
    sig.wake_r = wake_pipe[0];
    sig.wake_w = wake_pipe[1];
    if (!describe_terminal(s)) return fail("cannot obtain memory for the terminal's description", ENOMEM);
    // A terminal that cannot place the cursor is no screen: refused before
    // any mode is set, so it stays exactly as it was. No system call refused.
    if (!s.caps.addressable) return fail("the terminal TERM names cannot place the cursor", 0);
    sig.owner = getpid();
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
        sig.raw_active = 0;
        unhook_signals();
        close_fds();
        return reason;
    }
    s.open = true;
    return 0;
}

void close_terminal() {
    session_state &s = state().session;
    if (!s.open || getpid() != sig.owner) return;
    stop_capture();
    restore_terminal();
    sig.raw_active = 0;
    unhook_signals();
    close_fds();
    s.open = false;
}

int adapter_vga() { return 3; }

bool ignore_interrupt_terminal() {
    struct sigaction act {};
    act.sa_handler = SIG_IGN;
    sigemptyset(&act.sa_mask);
    return sigaction(SIGINT, &act, nullptr) == 0;
}

bool refuse_no_block() { return false; }

// Only a terminal whose description has a mouse is asked; the switch is
// noted first, so that a signal coming in between switches it off again.
void mouse_reporting_terminal(bool on) {
    const session_state &s = state().session;
    if (!s.open || !s.caps.mouse || (sig.mouse_on != 0) == on) return;
    if (on) {
        sig.mouse_on = 1;
        write_fully(sig.tty_fd, sig.mouse_on_bytes, sig.mouse_on_length);
    } else {
        write_fully(sig.tty_fd, sig.mouse_off_bytes, sig.mouse_off_length);
        sig.mouse_on = 0;
    }
}

}  // namespace

inline namespace tvx {
const tvx_device tvx_terminal_device = {
    open_terminal,
    close_terminal,
    present_now,
    read_key_terminal,
    key_waiting_terminal,
    pause_terminal,
    tone_terminal,
    adapter_vga,
    ignore_interrupt_terminal,
    refuse_no_block,
    mouse_reporting_terminal,
};
}  // namespace tvx

// ==== diagnostics ======================================================================

tvx_key_bytes tvx_terminal_last_key_bytes() { return state().input.last_key; }

std::size_t tvx_terminal_take_dropped(std::span<tvx_key_bytes> out) {
    key_input &k = state().input;
    std::size_t n = 0;
    while (n < out.size() && !k.dropped.empty()) {
        out[n++] = k.dropped.front();
        k.dropped.pop();
    }
    return n;
}
