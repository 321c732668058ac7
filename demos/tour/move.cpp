// Moving a window: the shrunk help window travels between the corners and
// the middle of the screen, at once and step by step.
#include "tour.h"

namespace {

constexpr const char *text[] = {
    "Tavolux consente di muovere una finestra lungo lo schermo.",
    "Tvx_move la porta in una posizione assoluta, Tvx_move_rel la",
    "sposta di un certo numero di caselle in una direzione.",
    "Il movimento puo' essere istantaneo o graduale; quello graduale",
    "di Tvx_move va prima in orizzontale oppure prima in verticale.",
};
constexpr tour_section moving = {66,        8,          0x12,       0x1E, "Movimento finestre",
                                 FADEHORIZ, POS_CENTER, POS_CENTER, text};
static_assert(tour_text_fits(moving));
constexpr int16_t prompt_row = 6;

// With the 38 x 9 help window, POS_END_VIEW is column 40 or row 14,
// POS_BEGIN_VIEW column or row 0 and POS_CENTER_VIEW column 20.
struct move_step {
    int16_t col, row, mode;
};
constexpr move_step moves[] = {
    {POS_END_VIEW, POS_END_VIEW, ISTANT},      {POS_BEGIN_VIEW, POS_BEGIN_VIEW, ISTANT},
    {POS_END_VIEW, POS_END_VIEW, FADEHORIZ},   {POS_BEGIN_VIEW, POS_BEGIN_VIEW, FADEHORIZ},
    {POS_END_VIEW, POS_END_VIEW, FADEVERT},    {POS_BEGIN_VIEW, POS_BEGIN_VIEW, FADEVERT},
    {POS_END_VIEW, POS_BEGIN_VIEW, FADEHORIZ}, {POS_CENTER_VIEW, POS_BEGIN_VIEW, FADEHORIZ},
    {POS_CENTER_VIEW, POS_END_VIEW, FADEVERT}, {POS_END_VIEW, POS_BEGIN_VIEW, FADEVERT},
    {POS_END_VIEW, POS_END_VIEW, FADEVERT},
};

}  // namespace

void tour_move() {
    const int16_t w = tour_section_begin(moving);
    tour_prompt_then_clear(moving, w, prompt_row);
    tour_shrink_help();
    Tvx_open(tour_help_slot, ISTANT, 0, 0);
    for (const move_step &m : moves) Tvx_move(m.col, m.row, m.mode);
    tour_prompt(moving, w, prompt_row);
    tour_restore_help();
    tour_section_end(moving, w);
}
