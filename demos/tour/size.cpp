// Resizing: the whole help window shrinks and grows back on every side,
// strip by strip.
#include "tour.h"

namespace {

constexpr const char *text[] = {
    "E' possibile modificare dinamicamente le dimensioni di una window.",
    "Con Tvx_size la si allarga o la si restringe, in modo istantaneo o",
    "graduale, su uno o piu' lati: alto, basso, sinistra, destra.",
};
constexpr tour_section sizing = {
    68, 6, 0x12, 0x1E, "Modifica delle dimensioni della finestra", FADEHORIZ, POS_CENTER, POS_CENTER, text};
static_assert(tour_text_fits(sizing));
constexpr int16_t prompt_row = 4;

struct resize_step {
    int16_t side, amount;
};
// Each step starts from the whole 68 x 14 window, so the amounts do not add up: the first leaves
// 68 - 30 = 38 columns, the second 14 - 5 = 9 rows.
constexpr resize_step resizes[] = {
    {SIDE_RIGHT, 30},      {SIDE_BOTTOM, 5},     {SIDE_LEFT, 30}, {SIDE_TOP, 5},
    {SIDE_LEFT_RIGHT, 20}, {SIDE_TOP_BOTTOM, 5}, {SIDE_ALL, 5},
};

}  // namespace

void tour_size() {
    const int16_t w = tour_section_begin(sizing);
    tour_prompt_then_clear(sizing, w, prompt_row);
    // Opened at full size, without tour_shrink_help, so a plain Tvx_close is enough at the end.
    Tvx_open(tour_help_slot, ISTANT, POS_CENTER_VIEW, POS_CENTER_VIEW);
    for (const resize_step &r : resizes) {
        Tvx_size(tour_help_slot, SIZE_SHRINK, r.side, r.amount, MODE_GRADUAL);
        // Must undo the shrink exactly, because slot 0 is the same window that tour_help and the
        // other sections open.
        Tvx_size(tour_help_slot, SIZE_GROW, r.side, r.amount, MODE_GRADUAL);
    }
    tour_prompt(sizing, w, prompt_row);
    Tvx_close(ISTANT);
    tour_section_end(sizing, w);
}
