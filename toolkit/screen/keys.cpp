// Console key input over the device's key source, with one pushed-back code
// held ahead of everything the device supplies; the one key wait that every
// reader goes through, with the program's idle hook and its wake-ups; and the
// keys as the toolkit's dialogues read them.
#include <algorithm>
#include <climits>

#include "device.h"
#include "screen.h"

namespace {

// A code pushed back is a key of its own, which is no mouse event, unless it
// is one of the two codes of the mouse event read last, pushed back to be
// read again (as Tvx_menu_run does with its key TVX_KEY_MOUSE).
bool is_mouse_code_again(int code) {
    return tvx_screen.mouse_read && (code == TVX_KEY_PREFIX || code == TVX_KEY_MOUSE);
}

// ==== the idle hook ================================================================

bool idle_hook_due(int64_t now) { return tvx_screen.idle.fn && now >= tvx_screen.idle.due_ms; }

// The next call is due a period after the one due now; one that is late by
// more than a period (the program was busy elsewhere) is not made up for.
void schedule_next_idle(int64_t now) {
    tvx_idle_hook &h = tvx_screen.idle;
    h.due_ms += h.every_ms;
    if (h.due_ms <= now) h.due_ms = now + h.every_ms;
}

void run_idle_hook_if_due() {
    const int64_t now = tvx_dev().now_ms();
    if (!idle_hook_due(now)) return;
    schedule_next_idle(now);
    tvx_run_idle_hook();
}

// ==== handing codes out ==============================================================

// Every code handed out passes here, so that the screen layer knows where a
// paste begins and ends whoever reads it: the scan code after a prefix says.
int hand_out(int code) {
    if (tvx_screen.after_prefix && code == TVX_KEY_PASTE_START) tvx_screen.pasting = true;
    if (tvx_screen.after_prefix && code == TVX_KEY_PASTE_END) tvx_screen.pasting = false;
    tvx_screen.after_prefix = !tvx_screen.after_prefix && tvx_is_key_prefix(code);
    return code;
}

// A raised wake-up becomes the two codes of TVX_KEY_WAKE, once however
// often it was raised since it was last handed out.
bool take_wake_up() {
    if (!tvx_screen.woken.raised.exchange(false)) return false;
    tvx_note_mouse(nullptr);
    tvx_screen.made_code = TVX_KEY_WAKE;
    return true;
}

// How long the device may wait now: until the caller's deadline or the idle
// hook's next call, whichever comes first; -1 for no limit.
int wait_limit(bool bounded, int64_t deadline, int64_t now) {
    int64_t until = bounded ? deadline : INT64_MAX;
    if (tvx_screen.idle.fn) until = std::min(until, tvx_screen.idle.due_ms);
    if (until == INT64_MAX) return -1;
    return static_cast<int>(std::clamp<int64_t>(until - now, 0, INT_MAX));
}

// The device's code within ms; a typed character the screen cannot hold is
// no key: it beeps, as a refused key does, and the wait goes on.
int device_code(const tvx_device &dev, int ms, bool bounded) {
    for (;;) {
        const int code = dev.read_key_within(ms, bounded);
        if (code != tvx_key_refused) return code;
        Tvx_beep();
    }
}

/*
** Waits for the device's next code. A code already there comes first, so a
** scan code follows its prefix at once and typed keys are never held up;
** with none, the idle hook runs when due and a wake-up is handed out, and
** then the device waits until a code, the deadline or the hook's next call.
*/
int device_code_within(int32_t ms) {
    const tvx_device &dev = tvx_dev();
    const bool bounded = ms >= 0;
    const int64_t deadline = bounded ? dev.now_ms() + ms : 0;
    for (;;) {
        if (const int code = device_code(dev, 0, true); code != tvx_no_key) return code;
        run_idle_hook_if_due();
        if (take_wake_up()) return TVX_KEY_PREFIX;
        const int64_t now = dev.now_ms();
        if (bounded && now >= deadline) return tvx_no_key;
        const int limit = wait_limit(bounded, deadline, now);
        if (const int code = device_code(dev, limit, bounded); code != tvx_no_key) return code;
    }
}

// A wake-up between two keys of a dialogue is a call of the idle hook.
bool is_wake_up(const tvx_key &k) { return k.kind == tvx_key_kind::extended && k.code == TVX_KEY_WAKE; }

// One key, its scan code read after its prefix.
tvx_key next_key() {
    const int c = tvx_next_code(-1);
    if (!tvx_is_key_prefix(c)) return {tvx_key_kind::plain, static_cast<uint8_t>(c)};
    return {tvx_key_kind::extended, static_cast<uint8_t>(tvx_next_code(-1))};
}

}  // namespace

// Both present first, even when the pushed-back code answers: every key read
// and key test is a point where the person may be looking.
int tvx_next_code(int32_t ms) {
    tvx_present();
    if (tvx_screen.pushed_back != tvx_no_key) {
        const int code = tvx_screen.pushed_back;
        tvx_screen.pushed_back = tvx_no_key;
        if (!tvx_screen.pushed_back_mouse) tvx_note_mouse(nullptr);
        return hand_out(code);
    }
    if (tvx_screen.made_code != tvx_no_key) {
        const int code = tvx_screen.made_code;
        tvx_screen.made_code = tvx_no_key;
        return hand_out(code);
    }
    const int code = device_code_within(ms);
    return code == tvx_no_key ? code : hand_out(code);
}

void tvx_run_idle_hook() {
    const tvx_idle_hook h = tvx_screen.idle;
    if (!h.fn) return;
    ++tvx_screen.idle_calls;
    h.fn(h.ctx);
    --tvx_screen.idle_calls;
    tvx_present();
}

/*
** The paste's own two keys say where it is; every character between them is
** pasted, and an extended key there (none comes from a terminal) is dropped
** with the paste.
*/
tvx_key tvx_read_key(bool takes_paste) {
    for (;;) {
        const tvx_key k = next_key();
        if (is_wake_up(k)) {
            tvx_run_idle_hook();
            continue;
        }
        if (k.kind == tvx_key_kind::extended && k.code == TVX_KEY_PASTE_START) continue;
        if (k.kind == tvx_key_kind::extended && k.code == TVX_KEY_PASTE_END) {
            if (takes_paste) return {tvx_key_kind::paste_end, 0};
            continue;
        }
        if (!tvx_screen.pasting) return k;
        if (takes_paste && k.kind == tvx_key_kind::plain) return {tvx_key_kind::pasted, k.code};
    }
}

// ==== the public key input ===========================================================

int Tvx_getch(void) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    return tvx_next_code(-1);
}

int Tvx_getch_wait(int32_t ms) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const int code = tvx_next_code(ms);
    return code == tvx_no_key ? TVX_NONE : code;
}

int Tvx_kbhit(void) noexcept {
    TVX_REFUSE_WHILE_BUSY(0);
    tvx_present();
    if (tvx_screen.pushed_back != tvx_no_key || tvx_screen.made_code != tvx_no_key) return 1;
    return tvx_dev().key_waiting() || tvx_screen.woken.raised.load() ? 1 : 0;
}

int Tvx_ungetch(int code) noexcept {
    TVX_REFUSE_WHILE_BUSY(-1);
    if (tvx_screen.pushed_back != tvx_no_key || code < 0 || code > 255) return -1;
    tvx_screen.pushed_back = code;
    tvx_screen.pushed_back_mouse = is_mouse_code_again(code);
    return code;
}

/*
** The hook's first call is due at once, unless the hook itself sets one (it
** is that call): then a period from now, so a hook that sets itself again
** is not called again and again.
*/
int16_t Tvx_idle(void (*fn)(void *ctx), void *ctx, int32_t ms) noexcept {
    TVX_REFUSE_WHILE_BUSY_BUT_IDLE(TVX_BUSY);
    if (fn && ms <= 0) return TVX_BAD_ARG;
    if (!fn) {
        tvx_screen.idle = tvx_idle_hook{};
        return TVX_OK;
    }
    const int64_t now = tvx_dev().now_ms();
    tvx_screen.idle = {fn, ctx, ms, tvx_screen.idle_calls ? now + ms : now};
    return TVX_OK;
}

// Only the atomic flag and the device's async-signal-safe wake-up: no
// refusal, no lock, nothing else of the toolkit's state.
void Tvx_wake(void) noexcept {
    tvx_screen.woken.raised.store(true);
    tvx_dev().wake_up();
}
