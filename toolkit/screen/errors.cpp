// The texts of the result codes, and the reason the last start-up failed.
#include <cstdio>
#include <cstring>

#include "screen.h"

namespace {

struct code_text {
    int16_t code;
    char text[44];  // the longest with room to spare
};
constexpr code_text code_texts[] = {
    {TVX_OK, "done"},
    {TVX_BAD_ARG, "an argument is out of range"},
    {TVX_NOT_DEFINED, "not defined or not set up"},
    {TVX_IS_OPEN, "open or covered"},
    {TVX_ALREADY, "already started or already defined"},
    {TVX_NONE, "no window to work on or no free slot"},
    {TVX_NO_ROOM, "no room"},
    {TVX_BUSY, "called from inside a call of the toolkit"},
    {TVX_SYS_BAD_ROW, "cursor row off the screen"},
    {TVX_SYS_BAD_COL, "cursor column off the screen"},
    {TVX_SYS_BAD_FREQUENCY, "tone frequency outside 37..32767 Hz"},
    {INPUT_UP, "input left with Up"},
    {INPUT_DOWN, "input left with Down"},
    {INPUT_PGUP, "input left with PgUp"},
    {INPUT_PGDN, "input left with PgDn"},
    {INPUT_ESC, "input left with Esc"},
    {INPUT_CTRL_PGUP, "input left with Ctrl+PgUp"},
    {INPUT_CTRL_PGDN, "input left with Ctrl+PgDn"},
};
constexpr char unknown_text[] = "unknown result code";

}  // namespace

inline namespace tvx {
namespace result_texts {  // a named namespace, for the reason context.h gives
inline constexpr tvx_start_failure &failure = tvx_the_context.rooms.start_failure;
inline constexpr auto &no_room_text = tvx_the_context.lasting.no_room_text;
}  // namespace result_texts
}  // namespace tvx
using tvx::result_texts::failure;
using tvx::result_texts::no_room_text;

namespace {

const char *text_of(int16_t code) {
    for (const code_text &c : code_texts)
        if (c.code == code) return c.text;
    return unknown_text;
}

}  // namespace

void tvx_note_start_failure(const char *step, int error) { failure = {step, error}; }

void tvx_clear_start_failure() { failure = {}; }

const char *Tvx_error_text(int16_t code) noexcept {
    const char *text = text_of(code);
    if (code != TVX_NO_ROOM || !failure.step) return text;
    if (failure.error != 0)
        std::snprintf(no_room_text, sizeof no_room_text, "%s: %s: %s", text, failure.step,
                      std::strerror(failure.error));
    else
        std::snprintf(no_room_text, sizeof no_room_text, "%s: %s", text, failure.step);
    return no_room_text;
}
