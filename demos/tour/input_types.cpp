// The input types: one field of each type in a column, walked up and down
// with the cursor keys.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "tour.h"

namespace {

constexpr uint8_t text_attr = 0x1E;
constexpr const char *text[] = {
    "Qui di seguito un esempio con i possibili tipi di input ammessi",
    "da Tvx_input. Con i tasti cursore su e giu' si passa da un campo",
    "all'altro; RETURN conferma il campo e passa a quello successivo.",
    "",
    "--Nome--      --Descrizione input--                        --Input--",
};
constexpr tour_section types = {70,        20,         0x12,       text_attr, "Tipi di input possibili",
                                FADEHORIZ, POS_CENTER, POS_CENTER, text};
static_assert(tour_text_fits(types));

struct field {
    const char *label;
    int16_t type, length;
};
constexpr field fields[] = {
    {"IT_ALFANUM    Tutti i caratteri Ascii .................. :", IT_ALFANUM, 10},
    {"IT_ALFANUPP   Come ALFANUM, ma con conversione maiuscole :", IT_ALFANUPP, 10},
    {"IT_ALFAB      Solo i caratteri alfabetici .............. :", IT_ALFAB, 10},
    {"IT_ALFABUPP   Come ALFAB, ma con conversione maiuscole.. :", IT_ALFABUPP, 10},
    {"IT_INTEGER    Solo numeri interi ....................... :", IT_INTEGER, 6},
    {"IT_CODE       Come INTEGER ma con fill di 0 ............ :", IT_CODE, 6},
    {"IT_FIXED1     Virgola fissa 1 decimale ................. :", IT_FIXED1, 8},
    {"IT_FIXED2     Virgola fissa 2 decimali ................. :", IT_FIXED2, 8},
    {"IT_FIXED3     Virgola fissa 3 decimali ................. :", IT_FIXED3, 8},
    {"IT_REAL       Virgola mobile ........................... :", IT_REAL, 9},
    {"IT_DATE       Giorno/Mese/Anno ......................... :", IT_DATE, 8},
    {"IT_HOUR       Ore:Minuti ............................... :", IT_HOUR, 5},
    {"IT_HEX        Numero esadecimale ....................... :", IT_HEX, 4},
    {"IT_LOGICAL    S oppure N ............................... :", IT_LOGICAL, 1},
};
constexpr int field_count = static_cast<int>(std::size(fields));
constexpr int16_t first_row = 5, field_col = 59;
constexpr std::size_t value_size = 11;

constexpr bool fields_fit() {
    for (const field &f : fields)
        if (std::string_view(f.label).size() >= field_col || f.length >= int16_t{value_size} ||
            field_col + f.length > types.width)
            return false;
    return first_row + field_count <= types.height;
}
static_assert(fields_fit());

// The toolkit's own refusals (TVX_BAD_ARG .. TVX_NO_ROOM), as opposed to the
// keys that leave a field.
bool refused(int16_t result) { return result <= TVX_BAD_ARG && result >= TVX_NO_ROOM; }

// The next field after leaving field i with result r: Enter and Down go on,
// Up goes back (not above the first), every other key edits field i again.
int next_field(int i, int16_t r) {
    if (r == 0 || r == INPUT_DOWN) return i + 1;
    if (r == INPUT_UP) return std::max(i - 1, 0);
    return i;
}

}  // namespace

/*
** Every field starts empty and keeps its value while the user moves around,
** since one buffer is its initial value and its result. The walk ends when
** the last field is left with Enter or Down; a field the toolkit refuses
** ends it too, as there is nothing left to edit.
*/
void tour_input_types() {
    char values[field_count][value_size] = {};
    const int16_t w = tour_section_begin(types);
    for (int i = 0; i < field_count; ++i)
        Tvx_write(w, 0, static_cast<int16_t>(first_row + i), fields[i].label, text_attr);

    Tvx_input_setup(' ', 0x39, 0x1B, EXIT_MOVE);
    Tvx_input_mode(INPUT_EDIT);
    for (int i = 0; i < field_count;) {
        const field &f = fields[i];
        const int16_t r =
            Tvx_input(f.type, field_col, static_cast<int16_t>(first_row + i), f.length, values[i], values[i]);
        if (refused(r)) break;
        i = next_field(i, r);
    }
    tour_wait_key();
    tour_section_end(types, w);
}
