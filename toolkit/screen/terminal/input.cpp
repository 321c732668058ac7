// The key input: bytes read from the terminal, decoded into keys (mouse
// reports into events through the part of the screen shown), the keys
// waiting to be read and those the decoder dropped, and the key wait, which
// a signal's wake-up interrupts to present the change at once.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "private.h"
#include "screen/device.h"

namespace tvx_terminal {

namespace {

constexpr unsigned lone_esc_ms = 50;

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
    if (!tvx_sig.mouse_on) {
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

// Ctrl+Z stops the program as the terminal's own suspend key would, unless
// it was started with stops ignored (then Ctrl+Z is a key like any other).
bool suspends(const tvx_pc_key &key) {
    return key.count == 1 && key.codes[0] == 26 && tvx_sig.hooked[SIGTSTP];
}

// Reads what the terminal has. False when it has hung up.
bool read_bytes(key_input &k, bool hung_up) {
    if (k.in_head > 0) {
        std::memmove(k.in, k.in + k.in_head, k.in_tail - k.in_head);
        k.in_tail -= k.in_head;
        k.in_head = 0;
    }
    if (k.in_tail == sizeof k.in) return true;  // full: the rest waits in the terminal
    const ssize_t n = read(tvx_sig.tty_fd, k.in + k.in_tail, sizeof k.in - k.in_tail);
    if (n > 0) {
        k.in_tail += static_cast<std::size_t>(n);
        k.last_byte = now();
        return true;
    }
    return !(hung_up || (n < 0 && errno == EIO));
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

/*
** Waits at most timeout_ms (-1: no limit) for bytes from the terminal or a
** signal's wake-up, reads what came and decodes it. Output still queued goes
** out meanwhile, as the terminal takes it: keys are never kept waiting for it.
** A resize or a return from a stop repaints at once, so a program waiting for
** a key shows the change. A poll a signal interrupts comes round again with
** the caller's loop.
*/
void pump(tvx_terminal_state &d, int timeout_ms) {
    key_input &k = d.input;
    decode(k, d.session);  // a sequence whose time ran out goes first
    const bool sending = output_waiting();
    // A pseudo-terminal does not always wake a writer when room comes: while
    // output waits, the terminal is tried again every few milliseconds.
    if (sending && (timeout_ms < 0 || timeout_ms > resend_ms)) timeout_ms = resend_ms;
    const short out = sending ? POLLOUT : 0;
    pollfd fds[2] = {{tvx_sig.tty_fd, static_cast<short>(POLLIN | out), 0}, {tvx_sig.wake_r, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    if (sending) send_waiting_output();
    if (ready > 0 && fds[1].revents) {
        drain_wake_pipe();
        present_now();
    }
    if (ready > 0 && (fds[0].revents & ~POLLOUT) &&
        !read_bytes(k, fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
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

}  // namespace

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

int read_key_terminal() {
    tvx_terminal_state &d = tvx_term();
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
    tvx_terminal_state &d = tvx_term();
    pump(d, 0);
    pass_dropped(d.input);
    return !d.input.keys.empty();
}

}  // namespace tvx_terminal

// ==== diagnostics ======================================================================

tvx_key_bytes tvx_terminal_last_key_bytes() { return tvx_term().input.last_key; }

std::size_t tvx_terminal_take_dropped(std::span<tvx_key_bytes> out) {
    tvx_terminal::key_input &k = tvx_term().input;
    std::size_t n = 0;
    while (n < out.size() && !k.dropped.empty()) {
        out[n++] = k.dropped.front();
        k.dropped.pop();
    }
    return n;
}
