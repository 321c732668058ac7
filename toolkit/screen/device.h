// The device table: the one seam between the screen layer and whatever shows
// the shadow screen to a person, supplies keys, keeps time and plays tones.
// One device is chosen before start-up; nothing else in the toolkit reaches
// a terminal, a clock, a tone generator or a key source.
//
// Calls go one way: the seam (device.cpp, keys.cpp, pacing.cpp, blocks.cpp,
// context.cpp) calls a device through this table; a device calls nothing of
// the seam, only the shadow part: the shadow screen, the cursor, the focus
// hints and the mouse event of screen.h, the glyphs, the PC key codes.
#pragma once

#include <cstdint>

// What open answers for a refusal that no system call made (a terminal that
// cannot place the cursor): no errno value is negative.
enum : int { tvx_no_system_error = -1 };

// What read_key answers for a typed character it dropped: no key code.
enum : int { tvx_key_refused = -2 };

struct tvx_device {
    // Takes hold of the display. 0; or, with *step set to what it was doing
    // ("cannot open /dev/tty"), the errno value of the system call that
    // failed, or tvx_no_system_error; then nothing is changed.
    int (*open)(const char **step);
    // Gives back everything open changed. Safe to call when not open.
    void (*close)();
    // Makes the person see the shadow screen and the cursor as they are now.
    void (*present)();
    // Waits at most ms milliseconds (negative: without a limit) for the next
    // PC key code 0..255 and returns it (an extended key is two codes:
    // prefix 0 or 224, then the scan code); tvx_no_key when the time passed
    // first, or once no code is there when a wake-up is raised
    // (tvx_screen.woken); or tvx_key_refused when a typed character the
    // screen cannot hold was dropped: the seam beeps and reads on.
    // may_time_out says whether the caller's own wait has a limit; without
    // one it waits on past every time-out (the idle hook's calls), and only
    // a key or a wake-up can end it.
    int (*read_key_within)(int ms, bool may_time_out);
    // True when read_key_within would return a code at once. Never blocks.
    bool (*key_waiting)();
    // Milliseconds on the device's clock, which only goes forward.
    int64_t (*now_ms)();
    // Makes a key wait under way return (read_key_within). Called from any
    // thread and from signal handlers: async-signal-safe.
    void (*wake_up)();
    // Presents, then lets ms milliseconds pass counted from the start of the
    // present, so the present is part of the pause.
    void (*pause)(unsigned ms);
    // Plays a tone of freq Hz for dur ms and returns when it has ended.
    void (*tone)(unsigned freq, unsigned dur);
    // The adapter type in the OS/2 numbering (0 MDA, 1 CGA, 2 EGA, 3 VGA).
    int (*adapter_type)();
    // Asks that Ctrl+C and Ctrl+Break not end the program. False if refused.
    bool (*ignore_interrupt)();
    // True when this block request is to fail (the headless failure switch).
    bool (*refuse_block)();
    // Turns the reporting of mouse events (as keys, see screen.h) on or off.
    void (*mouse_reporting)(bool on);
    // Puts what the device keeps across start-ups back to its value before
    // the first (a headless reset, which resets every device, open or not).
    void (*reset)();
};

// The device in use: the terminal unless the headless one was selected.
const tvx_device &tvx_dev();

inline namespace tvx {
extern const tvx_device tvx_terminal_device;
extern const tvx_device tvx_headless_device;
}  // namespace tvx
