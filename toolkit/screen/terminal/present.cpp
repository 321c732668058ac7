// Presenting: the part of the screen the terminal's size allows (or the
// notice), what a stop or a resize changed, the renderer's bytes queued and
// written as the terminal takes them; and the pauses and the bell, which
// present first and let time pass with a resize or a return from a stop shown
// at once and the queue going out meanwhile.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "private.h"

namespace tvx_terminal {

namespace {

// ---- the queue ----

std::size_t queued(const output_queue &q) { return q.size - q.head; }

void empty_queue(output_queue &q) {
    q.head = q.size = q.frame_start = 0;
    q.frame_whole = false;
}

/*
** Nothing queued is sent any more: the terminal's picture is unknown and
** repainted in full. A frame cut off part-way leaves at most an escape
** sequence begun, which the repaint's first ESC ends.
*/
void forget_queue(session_state &s) {
    empty_queue(s.out);
    s.front.valid = false;
}

/*
** Writes what the terminal takes now. A refusal for good (a hang-up) ends the
** program; any other loses the queue and the terminal's picture with it.
*/
void send_queued(session_state &s, const char *queue) {
    output_queue &q = s.out;
    while (q.head < q.size) {
        const ssize_t n = write(tvx_sig.tty_fd, queue + q.head, q.size - q.head);
        if (n > 0) {
            q.head += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            check_write_refusal();
            forget_queue(s);
            return;
        }
    }
    if (q.head > q.frame_start) q.frame_whole = false;  // the frame has begun: it goes whole
    if (q.head == q.size) empty_queue(q);
}

// What the terminal has not taken yet: what its driver holds (a serial
// line's buffer; a pseudo-terminal tells nothing) and what the queue holds.
std::size_t backlog(const session_state &s) {
    int held = 0;
    if (ioctl(tvx_sig.tty_fd, TIOCOUTQ, &held) != 0 || held < 0) held = 0;
    return static_cast<std::size_t>(held) + queued(s.out);
}

// The terminal is more than about a frame behind.
bool behind(const session_state &s) { return backlog(s) > s.out.frame_bytes; }

/*
** Makes room for a frame after what is queued: the queue holds at most the
** rest of a begun frame and one more, so a full repaint always fits. A
** frame queued whole is taken back, the front as it was before it.
*/
void open_frame(session_state &s, char *queue) {
    output_queue &q = s.out;
    if (q.frame_whole) {
        q.size = q.frame_start;
        s.front = q.before_frame;
        q.frame_whole = false;
    }
    if (q.head > 0) {
        std::memmove(queue, queue + q.head, queued(q));
        q.size -= q.head;
        q.head = 0;
    }
    q.frame_start = q.size;
    q.before_frame = s.front;
}

// Raw mode back after a stop, the size after a resize: either way the
// terminal's picture is no longer known and is repainted in full.
void apply_signals(session_state &s) {
    if (tvx_sig.resumed) {
        tvx_sig.resumed = 0;
        if (enter_raw_mode()) forget_queue(s);
        s.notice_cols = s.notice_rows = -1;
        read_size(s);
    }
    if (tvx_sig.resized) {
        tvx_sig.resized = 0;
        read_size(s);
        forget_queue(s);
        s.notice_cols = s.notice_rows = -1;
    }
}

/*
** A terminal too small for even a part of the screen shows a notice; keys
** typed meanwhile are thrown away, never acted on unseen. A notice the
** terminal refused is sent again at the next present.
*/
void show_notice(session_state &s, key_input &k, std::span<char> buffer) {
    discard_input(k);
    if (s.notice_cols == s.cols && s.notice_rows == s.rows) return;
    finish_output();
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
    if (!write_fully(tvx_sig.tty_fd, out.data, out.size)) {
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
** Renders the changed cells into the queue and sends what the terminal
** takes. Bytes that did not fit the render (a buffer sized wrong) leave the
** front unknown: at once a full repaint, which always fits, is rendered.
*/
void render_and_queue(tvx_terminal_state &d) {
    session_state &s = d.session;
    const tvx_render_setup setup{s.caps.mode,
                                 s.caps.kind,
                                 s.caps.cursor_shape,
                                 &s.glyphs,
                                 s.charset == tvx_charset::utf8 ? "" : s.caps.line_on,
                                 s.charset == tvx_charset::utf8 ? "" : s.caps.line_off,
                                 s.caps.back_colour_erase};
    const tvx_picture picture = picture_of(s);
    const tvx_cursor_state cursor = tvx_view_cursor(s.view, tvx_cursor());
    const auto render = [&] {
        tvx_out out{d.queue + s.out.size, sizeof d.queue - s.out.size};
        tvx_render_picture(s.front, picture, cursor, setup, out);
        return out;
    };
    tvx_out out = render();
    if (out.overflow) {
        s.front = tvx_front{};
        out = render();
    }
    // A front knows a shape once a render has sent it (every front starts
    // without one). Noted before the bytes go, for a signal coming meanwhile.
    if (setup.cursor_shape && s.front.shape >= 0) tvx_sig.shape_set = 1;
    s.out.size += out.size;
    s.out.frame_whole = out.size > 0;
    if (out.size > 0) s.out.frame_bytes = out.size;
    send_queued(s, d.queue);
}

/*
** Presents the shadow screen. An effect step's present (step) is put off
** while the terminal is more than about a frame behind: the pause still
** passes, the shadow screen goes on changing, and the next present sends
** what differs then. Every other present is drawn; a frame of it not begun
** yet gives way to the next picture.
*/
void present(bool step) {
    tvx_terminal_state &d = tvx_term();
    session_state &s = d.session;
    // A forked child draws nothing on its parent's terminal, nor does anyone
    // on a terminal that has hung up.
    if (!s.open || tvx_sig.hung_up || getpid() != tvx_sig.owner) return;
    apply_signals(s);
    show_console_output();
    send_queued(s, d.queue);
    s.out.step_owed = step && behind(s);
    if (s.out.step_owed) return;
    open_frame(s, d.queue);
    const tvx_view view =
        tvx_choose_view(s.cols, s.rows, s.view, tvx_follows_now(), tvx_screen.screen_place == 1);
    if (view != s.view) s.front.valid = false;  // another part or place: drawn afresh
    s.view = view;
    if (view.shown == tvx_view::kind::notice) {
        show_notice(s, d.input, d.out_data);
        return;
    }
    s.notice_cols = s.notice_rows = -1;
    render_and_queue(d);
}

}  // namespace

void present_now() { present(false); }

bool output_waiting() { return queued(tvx_term().session.out) > 0; }

void send_waiting_output() {
    tvx_terminal_state &d = tvx_term();
    send_queued(d.session, d.queue);
}

void queue_bytes(const char *bytes, std::size_t length) {
    tvx_terminal_state &d = tvx_term();
    output_queue &q = d.session.out;
    if (sizeof d.queue - q.size < length) finish_output();
    std::memcpy(d.queue + q.size, bytes, length);
    q.size += length;
    q.frame_whole = false;
    send_queued(d.session, d.queue);
}

void finish_output() {
    tvx_terminal_state &d = tvx_term();
    output_queue &q = d.session.out;
    if (queued(q) > 0 && !write_fully(tvx_sig.tty_fd, d.queue + q.head, queued(q))) check_write_refusal();
    empty_queue(q);
}

// ==== pauses and the bell ===========================================================

namespace {

// How long a pause waits before it looks again at a terminal behind.
constexpr long long look_again_ns = resend_ms * 1000000LL;

/*
** Lets time pass until the deadline, repainting on a resize or a return
** from a stop meanwhile; a hang-up ends the program at once. The queue goes
** out as the terminal takes it, and a step put off is drawn as soon as the
** terminal has caught up.
*/
void wait_until(instant deadline) {
    for (;;) {
        tvx_terminal_state &d = tvx_term();
        session_state &s = d.session;
        if (s.out.step_owed && !behind(s)) present(true);
        long long left = span_ns(now(), deadline);
        if (left <= 0) return;
        const bool sending = queued(s.out) > 0;
        // What a serial line's driver holds drains unseen; a pseudo-terminal
        // does not always wake a writer when room comes.
        if (s.out.step_owed || sending) left = std::min(left, look_again_ns);
        const timespec t{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
        // Under the notice keys typed during the pause are thrown away too;
        // a hang-up is reported whatever is asked for.
        const bool notice = s.view.shown == tvx_view::kind::notice;
        const short events = static_cast<short>((notice ? POLLIN : 0) | (sending ? POLLOUT : 0));
        pollfd p[2] = {{tvx_sig.wake_r, POLLIN, 0}, {tvx_sig.tty_fd, events, 0}};
        const bool ready = ppoll(p, 2, &t, nullptr) > 0;
        if (sending) send_queued(s, d.queue);
        if (ready) {
            if (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) terminal_gone();
            if (p[1].revents & POLLIN) discard_input(d.input);
            if (p[0].revents) {
                drain_wake_pipe();
                present_now();
            }
        }
    }
}

}  // namespace

void pause_terminal(unsigned ms) {
    const instant start = now();
    present(true);
    wait_until(later(start, ms));
    tvx_term().session.out.step_owed = false;  // passed over: the next present shows what differs
}

// No tone generator: the terminal's bell rings after what is queued, and
// the tone's time passes. The bell is never taken back with a frame.
void tone_terminal(unsigned, unsigned dur) {
    const instant start = now();
    if (getpid() != tvx_sig.owner || !tvx_term().session.open) {
        write_fully(tvx_sig.tty_fd, "\a", 1);
    } else if (!tvx_sig.hung_up) {
        queue_bytes("\a", 1);
    }
    wait_until(later(start, dur));
}

}  // namespace tvx_terminal
