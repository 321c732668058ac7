// Standard output as a text console: a pipe in its place while the device
// is open, drained by a thread of its own, and the console writer that puts
// what came onto the shadow screen at the cursor at each present.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "screen/device.h"
#include "private.h"

namespace tvx_terminal {

// ==== console output capture ===========================================================
// Standard output becomes a pipe; a thread drains it into memory as it fills,
// so the program never blocks on it and loses nothing; each present moves
// what came onto the shadow screen. Nothing here throws: the thread is a
// POSIX thread (its failure is an errno value, and a forked child's exit
// finds no thread object to end it), the bytes wait in blocks from malloc.

namespace {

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

constexpr std::size_t pipe_read_size = 16384;

// Reads whatever the pipe holds, as far as there is room. With the lock
// held. False when the pipe holds more than memory can be found for.
bool take_from_pipe(capture_state &c) {
    for (;;) {
        if (!store_make_room(c.pending, pipe_read_size)) return false;
        byte_store &b = c.pending;
        const ssize_t n = read(c.read_end, b.data + b.size, b.capacity - b.size);
        if (n > 0)
            b.size += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return true;
    }
}

void *drain_loop(void *arg) {
    capture_state &c = *static_cast<capture_state *>(arg);
    constexpr int retry_ms = 20;  // out of memory: a present empties the store meanwhile
    pollfd fds[2] = {{c.read_end, POLLIN, 0}, {c.stop_r, POLLIN, 0}};
    bool room = true;
    for (;;) {
        fds[0].events = room ? POLLIN : 0;
        if (poll(fds, 2, room ? -1 : retry_ms) < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ENOMEM) continue;
            return nullptr;  // cannot happen with two valid descriptors; presents still drain
        }
        if (fds[1].revents) return nullptr;
        if (!room || (fds[0].revents & POLLIN)) {
            pthread_mutex_lock(&c.lock);
            room = take_from_pipe(c);
            pthread_mutex_unlock(&c.lock);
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
bool start_drain(capture_state &c) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    const int refused = pthread_create(&c.drain, nullptr, drain_loop, &c);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = refused;
    return refused == 0;
}

void forget_capture(capture_state &c) {
    for (int *fd : {&c.read_end, &c.stop_r, &c.stop_w}) *fd = -1;
    store_free(c.pending);
    store_free(c.batch);
}

}  // namespace

/*
** Makes standard output a pipe that the drain thread empties, when it is the
** terminal. 0, or (with *step set) the errno value of the step refused;
** then standard output is as it was and nothing is left open.
*/
int start_capture(const char **step) {
    if (!output_is_the_terminal()) return 0;
    capture_state &c = tvx_term().capture;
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
    if (!store_make_room(c.pending, store_start) || !store_make_room(c.batch, store_start)) {
        forget_capture(c);
        errno = ENOMEM;
        return fail("cannot obtain memory for standard output");
    }
    std::fflush(stdout);
    const int saved = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0) {
        forget_capture(c);
        return fail("cannot keep standard output");
    }
    c.read_end = out_pipe[0];
    c.stop_r = stop_pipe[0];
    c.stop_w = stop_pipe[1];
    if (!start_drain(c)) {
        const int reason = errno;
        close(saved);
        forget_capture(c);
        errno = reason;
        return fail("cannot start the standard output thread");
    }
    // The program's standard output, inheritable.
    if (!dup_onto(out_pipe[1], STDOUT_FILENO)) {
        const int reason = errno;
        write_fully(c.stop_w, "", 1);
        pthread_join(c.drain, nullptr);
        close(saved);
        forget_capture(c);
        errno = reason;
        return fail("cannot capture standard output");
    }
    close(out_pipe[1]);
    tvx_sig.saved_stdout = saved;
    return 0;
}

// Puts what the program printed onto the shadow screen.
void show_console_output() {
    capture_state &c = tvx_term().capture;
    if (c.read_end < 0) return;
    std::fflush(stdout);
    pthread_mutex_lock(&c.lock);
    take_from_pipe(c);
    std::swap(c.batch, c.pending);
    pthread_mutex_unlock(&c.lock);
    if (c.batch.size == 0) return;
    tvx_console_write({reinterpret_cast<const uint8_t *>(c.batch.data), c.batch.size});
    c.batch.size = 0;
}

// The stop byte goes into an empty pipe of our own, which cannot refuse it.
void stop_capture() {
    capture_state &c = tvx_term().capture;
    if (c.read_end < 0) return;
    write_fully(c.stop_w, "", 1);
    pthread_join(c.drain, nullptr);
    show_console_output();  // onto the shadow screen, as everything before it
    dup_onto(tvx_sig.saved_stdout, STDOUT_FILENO);
    close(tvx_sig.saved_stdout);
    tvx_sig.saved_stdout = -1;
    for (int *fd : {&c.read_end, &c.stop_r, &c.stop_w}) close(*fd);
    forget_capture(c);
}

}  // namespace tvx_terminal

// ==== the console ========================================================================

namespace {

using tvx_terminal::cell_place;

uint16_t &cell_at(int col, int row) { return tvx_shadow()[tvx_cell_index(col, row)]; }

// The screen moves up one row; the new bottom row is blank in attr.
void scroll_up(uint8_t attr) {
    auto s = tvx_shadow();
    std::copy(s.begin() + tvx_screen_cols, s.end(), s.begin());
    std::fill(s.end() - tvx_screen_cols, s.end(), tvx_cell(' ', attr));
}

// The next row, scrolling when the cursor stands on the bottom one.
void new_line(cell_place &at) {
    at.col = 0;
    if (at.row + 1 < tvx_screen_rows) {
        ++at.row;
        return;
    }
    scroll_up(tvx_cell_attr(cell_at(0, at.row)));
}

void put_char(cell_place &at, uint8_t ch) {
    if (at.col >= tvx_screen_cols) new_line(at);
    uint16_t &cell = cell_at(at.col, at.row);
    cell = tvx_cell(ch, tvx_cell_attr(cell));
    ++at.col;
}

}  // namespace

void tvx_console_reset() { tvx_term().console = tvx_terminal::console_state{}; }

/*
** A character written in the last column leaves the cursor past it, as a
** console does; the line wraps only when another character follows. The
** toolkit's cursor then shows at column 79.
*/
void tvx_console_write(std::span<const uint8_t> bytes) {
    tvx_terminal::console_state &console = tvx_term().console;
    const tvx_cursor_state &cursor = tvx_cursor();
    cell_place at{cursor.col, cursor.row};
    if (at.col == console.wrap_pending.col && at.row == console.wrap_pending.row) at.col = tvx_screen_cols;
    for (const uint8_t b : bytes) {
        switch (b) {
            case '\n': new_line(at); break;
            case '\r': at.col = 0; break;
            case '\t': at.col = std::min((at.col / 8 + 1) * 8, tvx_screen_cols - 1); break;
            case '\b':
                if (at.col > 0) at.col = std::min(at.col - 1, tvx_screen_cols - 2);
                break;
            default:
                if (b >= 0x20) put_char(at, b);
                break;
        }
    }
    console.wrap_pending =
        at.col == tvx_screen_cols ? cell_place{tvx_screen_cols - 1, at.row} : cell_place{-1, -1};
    tvx_set_cursor_place(std::min(at.col, tvx_screen_cols - 1), at.row);
}
