// The opening and closing effects, shown one by one on the help window.
#include "tour.h"

namespace {

constexpr uint8_t frame_attr = 0x12, text_attr = 0x1E, name_attr = 0x1B;

struct named_effect {
    const char *name;
    int16_t code;
};
constexpr named_effect effects[] = {
    {"ISTANT", ISTANT},       {"FADEUP", FADEUP},       {"FADEDOWN", FADEDOWN}, {"FADELEFT", FADELEFT},
    {"FADERIGHT", FADERIGHT}, {"FADEHORIZ", FADEHORIZ}, {"FADEVERT", FADEVERT},
};

constexpr const char *opening_text[] = {
    "Adesso potremo osservare tutti gli effetti con i quali e' possibile",
    "aprire una Window.",
    "Ci serviamo della finestra di Help come campione.",
};
constexpr const char *closing_text[] = {
    "Adesso potremo osservare tutti gli effetti con i quali e' possibile",
    "chiudere una Window.",
    "Ci serviamo della finestra di Help come campione.",
};

// Both windows stand in the bottom left corner of the screen, below the
// help window, which opens with its corner at column 10, row 4.
constexpr tour_section opening = {67,     6,         frame_attr, text_attr,   "Effetti di apertura",
                                  ISTANT, POS_BEGIN, POS_END,    opening_text};
static_assert(tour_text_fits(opening));
constexpr tour_section closing = {67,     6,         frame_attr, text_attr,   "Effetti di chiusura",
                                  ISTANT, POS_BEGIN, POS_END,    closing_text};
static_assert(tour_text_fits(closing));
constexpr int16_t help_col = POS_END, help_row = 4;

constexpr int16_t name_row = 4, prompt_row = 5;

void prompt_and_wait(const tour_section &s, int16_t w) {
    Tvx_write(w, 0, prompt_row, "Premi un tasto", text_attr);
    tour_wait_key();
    tour_clear_row(s, w, prompt_row);
}

// Names each effect, then opens and closes the help window over the
// section's window: with the effect on opening or on closing, ISTANT on the
// other side.
void show_effects(const tour_section &s, bool on_opening) {
    const int16_t w = tour_section_begin(s);
    for (const named_effect &e : effects) {
        Tvx_write(w, 0, name_row, "Effetto :", text_attr);
        Tvx_write(w, 10, name_row, e.name, name_attr);
        prompt_and_wait(s, w);
        Tvx_open(tour_help_slot, on_opening ? e.code : ISTANT, help_col, help_row);
        prompt_and_wait(s, w);
        Tvx_close(on_opening ? ISTANT : e.code);
        tour_clear_row(s, w, name_row);
    }
    tour_wait_key();
    tour_section_end(s, w);
}

}  // namespace

void tour_open_effects() { show_effects(opening, true); }

void tour_close_effects() { show_effects(closing, false); }
