// Presenting: the part of the screen the terminal's size allows (or the
// notice), what a stop or a resize changed, the renderer's bytes sent in one
// write; and the pauses and the bell, which present first and let time pass
// with a resize or a return from a stop shown at once.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "private.h"

namespace tvx_terminal {

namespace {

// Raw mode back after a stop, the size after a resize: either way the
// terminal's picture is no longer known and is repainted in full.
void apply_signals(session_state &s) {
    if (tvx_sig.resumed) {
        tvx_sig.resumed = 0;
        if (enter_raw_mode()) s.front.valid = false;
        s.notice_cols = s.notice_rows = -1;
        read_size(s);
    }
    if (tvx_sig.resized) {
        tvx_sig.resized = 0;
        read_size(s);
        s.front.valid = false;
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
    if (setup.cursor_shape && s.front.shape >= 0) tvx_sig.shape_set = 1;
    if (out.size && !write_fully(tvx_sig.tty_fd, out.data, out.size)) {
        check_write_refusal();
        s.front.valid = false;
    }
}

}  // namespace

void present_now() {
    tvx_terminal_state &d = tvx_term();
    session_state &s = d.session;
    // A forked child draws nothing on its parent's terminal, nor does anyone
    // on a terminal that has hung up.
    if (!s.open || tvx_sig.hung_up || getpid() != tvx_sig.owner) return;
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

// ==== pauses and the bell ===========================================================

namespace {

// Lets time pass until the deadline, repainting on a resize or a return
// from a stop meanwhile; a hang-up ends the program at once.
void wait_until(instant deadline) {
    for (;;) {
        const long long left = span_ns(now(), deadline);
        if (left <= 0) return;
        const timespec t{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
        tvx_terminal_state &d = tvx_term();
        // Under the notice keys typed during the pause are thrown away too;
        // a hang-up is reported whatever is asked for.
        const bool notice = d.session.view.shown == tvx_view::kind::notice;
        pollfd p[2] = {{tvx_sig.wake_r, POLLIN, 0},
                       {tvx_sig.tty_fd, static_cast<short>(notice ? POLLIN : 0), 0}};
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

}  // namespace

void pause_terminal(unsigned ms) {
    const instant start = now();
    present_now();
    wait_until(later(start, ms));
}

// No tone generator: the terminal's bell rings and the tone's time passes
// (a bell the terminal refuses leaves nothing to show).
void tone_terminal(unsigned, unsigned dur) {
    const instant start = now();
    write_fully(tvx_sig.tty_fd, "\a", 1);
    wait_until(later(start, dur));
}

}  // namespace tvx_terminal
