// What the live sections share: their own window around an explanation, and
// the help window made smaller than its text for the sections that move its
// view or the window itself.
#include "tour.h"

namespace {

constexpr int16_t section_title_attr = 0x1C;

// The help window loses 30 columns on the right and 5 rows at the bottom:
// 38 x 9 of its 68 x 14 text stay visible.
constexpr int16_t help_narrower = 30, help_lower = 5;

}  // namespace

int16_t tour_section_begin(const tour_section &s) {
    const int16_t w = Tvx_first_free();
    Tvx_define(w, s.width, s.height, FRAME_DOUBLE, s.frame_attr, s.text_attr, section_title_attr, s.width,
               s.height, s.title);
    for (std::size_t row = 0; row < s.text.size(); ++row)
        Tvx_write(w, 0, static_cast<int16_t>(row), s.text[row], s.text_attr);
    Tvx_open(w, s.effect, s.col, s.row);
    return w;
}

void tour_section_end(const tour_section &s, int16_t w) {
    Tvx_close(s.effect);
    Tvx_delete(w);
}

void tour_clear_row(const tour_section &s, int16_t w, int16_t row) {
    Tvx_fill(w, 0, row, ' ', s.text_attr, static_cast<uint16_t>(s.width));
}

void tour_prompt(const tour_section &s, int16_t w, int16_t row) {
    Tvx_write(w, 0, row, tour_continue, s.text_attr);
    tour_wait_key();
}

void tour_prompt_then_clear(const tour_section &s, int16_t w, int16_t row) {
    tour_prompt(s, w, row);
    tour_clear_row(s, w, row);
}

// Done while the help window is closed, so only its stored size changes.
void tour_shrink_help() {
    Tvx_size(tour_help_slot, SIZE_SHRINK, SIDE_RIGHT, help_narrower, MODE_INSTANT);
    Tvx_size(tour_help_slot, SIZE_SHRINK, SIDE_BOTTOM, help_lower, MODE_INSTANT);
}

/*
** Needs the shrunk help window open and topmost. Its view goes back to the
** start of its text and it returns to the corner of the screen before it is
** closed, so that the full 68 x 14 window it grows into fits on the screen.
*/
void tour_restore_help() {
    Tvx_view(tour_help_slot, 0, 0);
    Tvx_move(0, 0, ISTANT);
    Tvx_close(ISTANT);
    Tvx_size(tour_help_slot, SIZE_GROW, SIDE_RIGHT, help_narrower, MODE_INSTANT);
    Tvx_size(tour_help_slot, SIZE_GROW, SIDE_BOTTOM, help_lower, MODE_INSTANT);
}
