// The headless device: the shadow screen is the display, keys come from a
// scripted queue, pauses and tones are recorded. Also the public control API
// of tavolux_headless.h, but for tvx_headless_enable (the seam's selection,
// device.cpp), tvx_headless_reset (the fresh context, screen/context.cpp),
// the snapshots and pictures (snapshot.cpp), tvx_headless_script (script.cpp)
// and tvx_headless_run (run.cpp).
//
// Reached by the seam through the device table and by programs and tests
// through tavolux_headless.h; calls only the shadow screen and the cursor.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "headless.h"
#include "screen/device.h"
#include "screen/screen.h"
#include "tavolux_headless.h"

inline namespace tvx {
namespace headless_device {  // a named namespace, for the reason context.h gives
inline constexpr tvx_headless_state &rec = tvx_the_context.rooms.headless;
}  // namespace headless_device
}  // namespace tvx
using tvx::headless_device::rec;

namespace {

// ---- the key queue: codes in order from rec.next on -------------------------------
std::size_t keys_left() { return rec.keys.size() - rec.next; }

// The queue's one growth, where memory running out loses the code instead
// of throwing out of the public API.
void queue(const tvx_queued_code &q) noexcept {
    try {
        rec.keys.push_back(q);
    } catch (...) {
    }
}

// Takes the first code off the queue, which has one. The codes read go when
// the queue runs dry or they are the larger part of it, so that a script fed
// as fast as it is read keeps no more than it holds unread.
tvx_queued_code take_key() {
    const tvx_queued_code q = rec.keys[rec.next++];
    if (rec.next == rec.keys.size()) {
        rec.keys.clear();
        rec.next = 0;
    } else if (rec.next > rec.keys.size() / 2) {
        rec.keys.erase(rec.keys.begin(), rec.keys.begin() + static_cast<std::ptrdiff_t>(rec.next));
        rec.next = 0;
    }
    return q;
}

bool on_screen(int col, int row) {
    return col >= 0 && col < tvx_screen_cols && row >= 0 && row < tvx_screen_rows;
}

bool woken() { return tvx_screen.woken.raised.load(); }

// Reading from an empty queue: the hook may queue more, or (from another
// thread) wake the wait up; with neither the read cannot go on.
void starve() {
    if (rec.on_starve) tvx_call_program(rec.on_starve);
    if (keys_left() != 0 || woken()) return;
    std::fputs("headless: no key left to read\n", stderr);
    std::abort();
}

bool is_time(const tvx_queued_code &q) { return q.pass_ms > 0; }

// The entry to be read next is time passing, not a code.
bool time_first() { return keys_left() != 0 && is_time(rec.keys[rec.next]); }
bool code_first() { return keys_left() != 0 && !is_time(rec.keys[rec.next]); }

/*
** Lets ms milliseconds of the device's clock pass, and with them the time
** queued first, as far as it goes.
*/
void let_time_pass(unsigned long long ms) {
    rec.clock_ms += ms;
    while (ms > 0 && time_first()) {
        tvx_queued_code &q = rec.keys[rec.next];
        const unsigned taken = static_cast<unsigned>(std::min<unsigned long long>(q.pass_ms, ms));
        q.pass_ms -= taken;
        ms -= taken;
        if (q.pass_ms == 0) take_key();
    }
}

// ---- the device ------------------------------------------------------------------
int open_headless(const char **) { return 0; }
void close_headless() {}
void present_headless() {}

/*
** The codes of a queued mouse event say what it was; any other code is taken
** as a key of its own, but for the scan code that follows a mouse event's
** prefix, which leaves the event noted.
*/
int take_code() {
    const tvx_queued_code q = take_key();
    if (q.mouse)
        tvx_note_mouse(&q.event);
    else if (!rec.after_mouse_prefix)
        tvx_note_mouse(nullptr);
    rec.after_mouse_prefix = q.mouse;
    return q.code;
}

/*
** The clock moves instead of sleeping: the time queued first passes, then a
** code is read. With the queue empty a wait that may time out lets its whole
** time pass; one that may not starves, as a plain read does.
*/
int read_key_within(int ms, bool may_time_out) {
    for (;;) {
        if (code_first()) return take_code();
        if (ms == 0 || woken()) return tvx_no_key;
        if (time_first()) {
            const unsigned queued = rec.keys[rec.next].pass_ms;
            if (ms > 0 && static_cast<unsigned>(ms) < queued) {
                let_time_pass(static_cast<unsigned>(ms));
                return tvx_no_key;
            }
            let_time_pass(queued);
            if (ms > 0) ms -= static_cast<int>(queued);
            continue;
        }
        if (ms > 0 && may_time_out) {
            let_time_pass(static_cast<unsigned>(ms));
            return tvx_no_key;
        }
        starve();
    }
}

bool key_waiting() { return code_first(); }

int64_t now_headless() { return static_cast<int64_t>(rec.clock_ms); }

// The device never sleeps: a wake-up is seen at the next read.
void wake_up_headless() {}

void pause_headless(unsigned ms) {
    ++rec.pauses;
    rec.paused_ms += ms;
    let_time_pass(ms);
    if (rec.on_pause) tvx_call_program([ms] { rec.on_pause(ms, rec.pause_ctx); });
}

void tone_headless(unsigned freq, unsigned dur) {
    ++rec.tones;
    rec.last_freq = freq;
    rec.last_dur = dur;
    let_time_pass(dur);
}

int adapter_type() { return rec.adapter; }
bool ignore_interrupt() { return !rec.refuse_signal; }

bool refuse_block() {
    if (rec.fail_alloc_in == 0) return false;
    return --rec.fail_alloc_in == 0;
}

// Whether events are queued is read from the screen layer's record when one
// is queued; the memory screen has nothing to switch.
void mouse_reporting_headless(bool) {}

// The key queue, the recorders and the switches are a room of the context,
// which a headless reset puts back whole: nothing of the device's own.
void reset_headless() {}

// The buttons a terminal could send: a known bit set, at most one button or
// wheel direction.
int16_t kept_buttons(int buttons) {
    constexpr int known = TVX_MOUSE_LEFT | TVX_MOUSE_MIDDLE | TVX_MOUSE_RIGHT | TVX_MOUSE_WHEEL_UP |
                          TVX_MOUSE_WHEEL_DOWN | TVX_MOUSE_RELEASE | TVX_MOUSE_MOTION | TVX_MOUSE_SHIFT |
                          TVX_MOUSE_ALT | TVX_MOUSE_CTRL;
    return static_cast<int16_t>(buttons & known);
}

}  // namespace

inline namespace tvx {
const tvx_device tvx_headless_device = {
    open_headless,
    close_headless,
    present_headless,
    read_key_within,
    key_waiting,
    now_headless,
    wake_up_headless,
    pause_headless,
    tone_headless,
    adapter_type,
    ignore_interrupt,
    refuse_block,
    mouse_reporting_headless,
    reset_headless,
};
}  // namespace tvx

bool tvx_headless_queue_codes(std::span<const uint8_t> codes) noexcept {
    const std::size_t before = rec.keys.size();
    try {
        for (const uint8_t code : codes) rec.keys.push_back({code});
        return true;
    } catch (...) {
        rec.keys.resize(before);  // shrinking allocates nothing
        return false;
    }
}

void tvx_headless_note_check(int result) noexcept {
    if (result != TVX_SNAPSHOT_SAME) ++rec.failed_checks;
}

unsigned long tvx_headless_failed_checks() noexcept { return rec.failed_checks; }

// ==== public control API ============================================================

extern "C" {

unsigned short tvx_headless_cell(int col, int row) noexcept {
    return on_screen(col, row) ? tvx_shadow()[tvx_cell_index(col, row)] : 0;
}

void tvx_headless_set_cell(int col, int row, unsigned short cell) noexcept {
    if (on_screen(col, row)) tvx_shadow()[tvx_cell_index(col, row)] = cell;
}

void tvx_headless_row_text(int row, char out[81]) noexcept {
    int n = 0;
    if (row >= 0 && row < tvx_screen_rows)
        for (; n < tvx_screen_cols; ++n) {
            const uint8_t ch = tvx_cell_char(tvx_shadow()[tvx_cell_index(n, row)]);
            out[n] = static_cast<char>(ch ? ch : ' ');
        }
    out[n] = '\0';
}

void tvx_headless_key(int code) noexcept { queue({static_cast<unsigned char>(code)}); }

void tvx_headless_keys(const char *text) noexcept {
    if (!text) return;
    for (; *text; ++text) queue({static_cast<unsigned char>(*text)});
}

void tvx_headless_mouse(int col, int row, int buttons) noexcept {
    if (!tvx_screen.mouse_on) return;
    tvx_mouse_event e;
    if (on_screen(col, row)) {
        e.col = static_cast<int16_t>(col);
        e.row = static_cast<int16_t>(row);
    }
    e.buttons = kept_buttons(buttons);
    queue({TVX_KEY_PREFIX, true, e});
    queue({TVX_KEY_MOUSE});
}

void tvx_headless_wake(void) noexcept {
    const bool behind_one = keys_left() >= 2 && rec.keys[rec.keys.size() - 2].wake;
    if (behind_one) return;  // the same batch: one wake-up
    queue({TVX_KEY_PREFIX, false, {}, true});
    queue({TVX_KEY_WAKE});
}

// The two codes that are a paste's own cannot stand for a character: its
// characters are all plain codes.
void tvx_headless_paste(const char *text) noexcept {
    if (!text) return;
    queue({TVX_KEY_PREFIX});
    queue({TVX_KEY_PASTE_START});
    for (; *text; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (!tvx_is_key_prefix(c)) queue({c});
    }
    queue({TVX_KEY_PREFIX});
    queue({TVX_KEY_PASTE_END});
}

void tvx_headless_pass_time(unsigned ms) noexcept {
    if (ms > 0) queue({0, false, {}, false, ms});
}

unsigned long long tvx_headless_clock_ms(void) noexcept { return rec.clock_ms; }

// The time queued is no code.
int tvx_headless_keys_left(void) noexcept {
    return static_cast<int>(std::count_if(rec.keys.begin() + static_cast<std::ptrdiff_t>(rec.next), rec.keys.end(),
                                          [](const tvx_queued_code &q) { return !is_time(q); }));
}

void tvx_headless_on_starve(void (*fn)(void)) noexcept { rec.on_starve = fn; }

void tvx_headless_on_pause(void (*fn)(unsigned ms, void *ctx), void *ctx) noexcept {
    rec.on_pause = fn;
    rec.pause_ctx = ctx;
}

unsigned long tvx_headless_pause_count(void) noexcept { return rec.pauses; }
unsigned long tvx_headless_paused_ms(void) noexcept { return rec.paused_ms; }
unsigned long tvx_headless_tone_count(void) noexcept { return rec.tones; }

void tvx_headless_last_tone(unsigned *freq, unsigned *dur) noexcept {
    if (freq) *freq = rec.last_freq;
    if (dur) *dur = rec.last_dur;
}

void tvx_headless_cursor(int *col, int *row, int *visible, int *first_line, int *last_line) noexcept {
    const tvx_cursor_state &c = tvx_cursor();
    if (col) *col = c.col;
    if (row) *row = c.row;
    if (visible) *visible = c.visible ? 1 : 0;
    if (first_line) *first_line = c.first_line;
    if (last_line) *last_line = c.last_line;
}

void tvx_headless_set_adapter(int os2_type) noexcept { rec.adapter = os2_type; }

void tvx_headless_fail_alloc(int n) noexcept { rec.fail_alloc_in = n > 0 ? n : 0; }

void tvx_headless_refuse_signal(int on) noexcept { rec.refuse_signal = on != 0; }

}  // extern "C"
