/* The form: every text here is UTF-8, which TEXT=UTF8 turns into the
 * screen's code page 437 cells one character a cell, and the fields give
 * their values back in UTF-8. */
#include "utf8_form.h"

#include <stdio.h>
#include <string.h>

#include "tavolux.h"

/* Two submenus of two items each: (items + 1) entries a submenu. */
static const char *const menu_items[] = {
    "Modulo", "Salva", "Esci", "Aiuto", "Informazioni", "",
};
static const char *const menu_descriptions[] = {
    "Salva la scheda compilata",
    "Esce senza salvare",
    "Chi ha scritto questo modulo",
    "",
};

enum { bar_attr = 0x30, window_attr = 0x1F, field_attr = 0x70, saved_code = 1 * 256 + 0 };

static int show_menu(void) {
    return Tvx_menu_init(1) == TVX_OK &&
           Tvx_menu_define(0, 80, 2, 2, 2, bar_attr, 0x5E, 0x70, 0x0F, 0x13, 0x13, menu_items, MENU_LINE, 0,
                           0, 0) == TVX_OK &&
           Tvx_menu_descriptions(0, 0x17, menu_descriptions) == TVX_OK && Tvx_menu_show(0) == TVX_OK;
}

static int show_window(void) {
    return Tvx_define(0, 50, 5, FRAME_DOUBLE, window_attr, window_attr, 0x1E, 50, 5,
                      "Scheda d'iscrizione · Città") == TVX_OK &&
           Tvx_write(0, 2, 1, "Nome e cognome:", window_attr) == TVX_OK &&
           Tvx_write(0, 2, 3, "Città (in maiuscolo):", window_attr) == TVX_OK &&
           Tvx_open(0, ISTANT, POS_CENTER, POS_CENTER) == TVX_OK;
}

int form_run(struct form_values *out) {
    memset(out, 0, sizeof *out);
    if (Tvx_option("TEXT=UTF8") != TVX_OK || !show_menu() || !show_window()) return 1;
    Tvx_input_setup(' ', field_attr, 0x1E, EXIT_ENTER);
    Tvx_message("Invio conferma il campo; poi ALT+M apre il menù Modulo", 0x17);
    /* A field of n cells takes n accented letters in a buffer of 3 n + 1. */
    if (Tvx_input_sized(IT_ALFANUM, 18, 1, 30, "", out->name, sizeof out->name) != 0 ||
        Tvx_input_sized(IT_ALFABUPP, 24, 3, 20, "", out->city, sizeof out->city) != 0)
        return 1;
    Tvx_message("ALT+M: il menù Modulo", 0x17);
    out->saved = Tvx_menu_run(0, 0) == saved_code;
    Tvx_close(ISTANT);
    Tvx_menu_hide();
    return 0;
}
