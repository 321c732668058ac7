// The selection list: choose from ten elements until the last one is taken.
#include <iterator>

#include "tour.h"

namespace {

constexpr uint8_t text_attr = 0x5E, choice_attr = 0x5B;
// clang-format off
constexpr const char *text[] = {
    "Un esempio della funzione Tvx_select che consente di selezionare",
    "un elemento da una lista finita, anche piu' lunga della finestra",
    "che la mostra: la lista scorre con i tasti cursore su e giu'.",
    "Per le liste il cui numero di elementi si conosce solo durante",
    "l'esecuzione del programma esiste la variante Tvx_ext_sel.",
    "Scegliendo \"Fine delle risate\" si torna al menu.",
};
// clang-format on
constexpr tour_section selecting = {66,        10,         0x41,       text_attr, "Funzione select",
                                    FADEHORIZ, POS_CENTER, POS_CENTER, text};
static_assert(tour_text_fits(selecting));

// clang-format off
constexpr const char *list[] = {
    "la Stampatrice", "il Monitore",        "il Modulo",
    "le Diskette",    "il Minidisco",       "l'Adattatore telematico",
    "il tasto Immis", "l'Unita' di puntamento", "Che belle traduzioni!",
    "Fine delle risate",
};
// clang-format on
constexpr int16_t list_count = static_cast<int16_t>(std::size(list));
constexpr int16_t last = list_count - 1;

// The list window: at column 10, row 13, five rows, single frame.
constexpr int16_t list_col = 10, list_row = 13, list_rows = 5;
constexpr int16_t list_frame_attr = 0x14, list_text_attr = 0x1F, list_high_attr = 0x79;

constexpr int16_t chosen_row = 8, prompt_row = 9;

}  // namespace

/*
** Each round starts on the element chosen last. Esc in the list gives that
** element back, so only choosing the last element ends the section. A list
** the toolkit refuses ends it as well, since no choice can come from it.
*/
void tour_select() {
    const int16_t w = tour_section_begin(selecting);
    int16_t s = 0;
    do {
        const int16_t r = Tvx_select(list_col, list_row, list_rows, s, list_count, list, FRAME_SINGLE,
                                     list_frame_attr, list_text_attr, list_high_attr, ISTANT);
        if (r < 0) break;
        s = r;
        Tvx_write(w, 0, chosen_row, "Hai scelto : ", text_attr);
        Tvx_write(w, 0, prompt_row, tour_continue, text_attr);
        Tvx_write(w, 13, chosen_row, list[s], choice_attr);
        tour_wait_key();
        tour_clear_row(selecting, w, chosen_row);
        tour_clear_row(selecting, w, prompt_row);
    } while (s != last);
    tour_section_end(selecting, w);
}
