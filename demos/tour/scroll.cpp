// Scrolling and view changes: the shrunk help window shows 38 x 9 of its
// 68 x 14 text, and its view travels over the rest.
#include "tour.h"

namespace {

constexpr const char *scroll_text[] = {
    "Tavolux consente lo scrolling del testo all'interno delle finestre.",
    "Con Tvx_scroll il testo scorre in modo istantaneo o graduale, in",
    "tutte e quattro le direzioni: su, giu', a sinistra e a destra.",
};
constexpr const char *view_text[] = {
    "E' possibile cambiare la regione di testo visibile quando la fine-",
    "stra e' piu' grande della sua parte visibile, con Tvx_view.",
    " ",
};
constexpr tour_section scrolling = {
    68, 6, 0x12, 0x1E, "Scrolling del testo finestre", FADEHORIZ, POS_CENTER, POS_CENTER, scroll_text};
static_assert(tour_text_fits(scrolling));
constexpr tour_section viewing = {68,        6,          0x12,       0x1E,     "Modifica del punto di vista",
                                  FADEHORIZ, POS_CENTER, POS_CENTER, view_text};
static_assert(tour_text_fits(viewing));
// Both texts have three lines on rows 0 to 2, so row 4 is free for the prompt. tour_text_fits
// would also pass a text of five lines, but the prompt would overwrite its last line and then
// blank it.
constexpr int16_t prompt_row = 4;

struct scroll_step {
    int16_t direction, amount;
};
// Each direction is followed by its opposite with the same amount, so a round ends where it began.
// No amount exceeds the 30 columns or 5 rows that the shrunk window hides.
constexpr scroll_step scrolls[] = {
    {DIR_RIGHT, 10},
    {DIR_LEFT, 10},
    {DIR_DOWN, 5},
    {DIR_UP, 5},
};
constexpr int rounds = 2;

struct view_place {
    int16_t col, row;
};
// Positions in the text, not offsets. With 38 x 9 of 68 x 14 visible, col can reach 30 and row 5;
// {10, 4} shows columns 10 to 47 and rows 4 to 12.
constexpr view_place views[] = {{10, 4}, {10, 0}, {0, 4}};

// The shrunk help window, centred by its visible size: column 20, row 7.
void open_small_help() {
    tour_shrink_help();
    Tvx_open(tour_help_slot, ISTANT, POS_CENTER_VIEW, POS_CENTER_VIEW);
}

}  // namespace

void tour_scroll() {
    const int16_t w = tour_section_begin(scrolling);
    tour_prompt_then_clear(scrolling, w, prompt_row);
    open_small_help();
    for (int round = 0; round < rounds; ++round)
        for (const scroll_step &s : scrolls) Tvx_scroll(tour_help_slot, s.direction, s.amount, MODE_GRADUAL);
    tour_prompt(scrolling, w, prompt_row);
    // Has to come before tour_section_end, which closes whichever window is topmost.
    tour_restore_help();
    tour_section_end(scrolling, w);
}

void tour_view() {
    const int16_t w = tour_section_begin(viewing);
    tour_prompt_then_clear(viewing, w, prompt_row);
    open_small_help();
    for (const view_place &v : views) {
        Tvx_view(tour_help_slot, v.col, v.row);
        tour_wait_key();
    }
    tour_prompt(viewing, w, prompt_row);
    tour_restore_help();
    tour_section_end(viewing, w);
}
