/*
 * form.c - a form with a field of every input type.
 *
 * The fields are walked like a paper form: Enter or Down goes to the next
 * field, Up to the one before, PgUp and PgDn to the first and the last.
 * Enter on the last field saves the record (here: says so on the message
 * line and waits for a key); Esc leaves without saving.
 *
 * The program is form_main, which main.c calls and form_test.c runs headless
 * with tvx_headless_run.
 */
#include <string.h>

#include "tavolux.h"

#define FIELD_COUNT 14
#define LABEL_COL   2
#define FIELD_COL   22

struct field {
    const char *label;
    int16_t type;
    int16_t len;
    const char *initial;
};

/* One row of the form each, top to bottom. */
static const struct field fields[FIELD_COUNT] = {
    {"Name (any text)", TVX_IT_ALFANUM, 30, ""},
    {"Surname (letters)", TVX_IT_ALFAB, 20, ""},
    {"City (LETTERS)", TVX_IT_ALFABUPP, 20, ""},
    {"Code (ANY TEXT)", TVX_IT_ALFANUPP, 10, ""},
    {"Quantity", TVX_IT_INTEGER, 6, ""},
    {"Article (6 digits)", TVX_IT_CODE, 6, "000042"},
    {"Price", TVX_IT_FIXED2, 9, ""},
    {"Weight (kg)", TVX_IT_FIXED3, 8, ""},
    {"Discount (%)", TVX_IT_FIXED1, 5, ""},
    {"Ratio (real)", TVX_IT_REAL, 10, ""},
    {"Colour (hex)", TVX_IT_HEX, 6, ""},
    {"Delivery date", TVX_IT_DATE, 8, ""},
    {"Delivery hour", TVX_IT_HOUR, 5, ""},
    {"Paid (S/N)", TVX_IT_LOGICAL, 1, "N"},
};

#define FORM_WINDOW 0
#define TEXT_ATTR   TVX_ATTR(TVX_LIGHTGRAY, TVX_BLUE)

static void draw_labels(void) {
    int i;
    for (i = 0; i < FIELD_COUNT; ++i)
        Tvx_write(FORM_WINDOW, LABEL_COL, (int16_t)(i + 1), fields[i].label, TEXT_ATTR);
}

/* Shows every field's value before the first is edited. */
static void show_values(char values[FIELD_COUNT][32]) {
    int i;
    Tvx_input_mode(TVX_INPUT_SHOW);
    for (i = 0; i < FIELD_COUNT; ++i)
        Tvx_input(fields[i].type, FIELD_COL, (int16_t)(i + 1), fields[i].len, values[i], values[i]);
    Tvx_input_mode(TVX_INPUT_EDIT);
}

/* The field after leaving field i with result r; -1 to leave the form,
 * FIELD_COUNT to save it. */
static int next_field(int i, int16_t r) {
    switch (r) {
    case 0: return i + 1;
    case TVX_INPUT_DOWN: return i + 1 < FIELD_COUNT ? i + 1 : i;
    case TVX_INPUT_UP: return i > 0 ? i - 1 : 0;
    case TVX_INPUT_PGUP: return 0;
    case TVX_INPUT_PGDN: return FIELD_COUNT - 1;
    case TVX_INPUT_ESC: return -1;
    default: return i;
    }
}

int form_main(void *ctx) {
    char values[FIELD_COUNT][32];
    int i = 0;
    (void)ctx;
    if (Tvx_init(1, 1, 76 * 16) != TVX_OK) return 1;
    Tvx_cls(TVX_ATTR(TVX_BLACK, TVX_CYAN));
    Tvx_message(" Enter/Down next field  Up previous  PgUp/PgDn first/last  Esc leave",
                TVX_ATTR(TVX_BLACK, TVX_LIGHTGRAY));
    Tvx_define(FORM_WINDOW, 60, 16, TVX_FRAME_DOUBLE, TVX_ATTR(TVX_WHITE, TVX_BLUE), TEXT_ATTR,
               TVX_ATTR(TVX_YELLOW, TVX_BLUE), 60, 16, "Order");
    draw_labels();
    Tvx_open(FORM_WINDOW, TVX_FADEDOWN, TVX_POS_CENTER, 2);
    Tvx_input_setup('.', TVX_ATTR(TVX_BLACK, TVX_LIGHTGRAY), TVX_ATTR(TVX_WHITE, TVX_BLUE), TVX_EXIT_MOVE);
    for (i = 0; i < FIELD_COUNT; ++i) strcpy(values[i], fields[i].initial);
    show_values(values);
    Tvx_cursor_on();

    for (i = 0; i >= 0 && i < FIELD_COUNT;)
        i = next_field(i, Tvx_input(fields[i].type, FIELD_COL, (int16_t)(i + 1), fields[i].len, values[i],
                                    values[i]));

    Tvx_cursor_off();
    if (i == FIELD_COUNT) {
        Tvx_message(" Order saved. Press a key.", TVX_ATTR(TVX_YELLOW, TVX_GREEN));
        Tvx_getch();
    }
    Tvx_close(TVX_FADEUP);
    return 0;
}
