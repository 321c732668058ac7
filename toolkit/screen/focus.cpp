// What a terminal smaller than the screen follows: hints for the device,
// which shows the shadow screen unchanged. The only file that touches the
// focus record; everyone else goes through the functions below.
#include <algorithm>

#include "screen.h"

inline namespace tvx {
namespace focus_hints {  // a named namespace, for the reason context.h gives
inline constexpr tvx_focus_state &hints = tvx_the_context.rooms.focus;
}  // namespace focus_hints
}  // namespace tvx
using tvx::focus_hints::hints;

void tvx_set_focus(int col, int row, int width, int height, int frame) {
    hints.focus =
        width > 0 && height > 0 ? tvx_focus_area{col, row, width, height, frame} : tvx_focus_area{};
    hints.written = {};
}

tvx_focus_area tvx_focus() { return hints.focus; }

void tvx_note_written(const tvx_screen_area &area) {
    if (area.width > 0 && area.height > 0) hints.written = area;
}

tvx_screen_area tvx_written() { return hints.written; }

void tvx_hold_focus(const tvx_screen_area &area, const tvx_screen_area &mark) {
    const auto some = [](const tvx_screen_area &a) { return a.width > 0 && a.height > 0; };
    hints.held = some(area) ? tvx_held_focus{area, some(mark) ? mark : tvx_screen_area{}} : tvx_held_focus{};
}

void tvx_release_focus() { hints.held = {}; }

tvx_held_focus tvx_held() { return hints.held; }

void tvx_note_window_on_message_row(bool on_it) { hints.window_on_message_row = on_it; }

// With no window on it, the row holds what the message line was given (a
// window closed puts back what lay under it). With one, the message written
// over it holds while the row keeps its cells: a window drawn again over the
// message, moved or opened, changes them.
bool tvx_message_shown() {
    if (!hints.window_on_message_row) return true;
    const auto row =
        tvx_screen.shadow.begin() + static_cast<std::ptrdiff_t>(tvx_cell_index(0, tvx_message_row));
    return tvx_screen.message_written &&
           std::equal(tvx_screen.message.begin(), tvx_screen.message.end(), row);
}
