/* An address book on Tavolux: a menu bar, the contacts in a record browser
 * (edited in place, F2), a form for a new contact, a list to pick one to
 * delete with a confirmation, a notes window with a scroll bar, and help. */
#include "address_book.h"

#include <stdio.h>
#include <string.h>

#include "tavolux.h"

/* ---- the contacts ------------------------------------------------------- */

enum { NAME_LEN = 20, PHONE_LEN = 12, CITY_LEN = 14, MOST = 100 };

struct contact {
    char name[NAME_LEN + 1];
    char phone[PHONE_LEN + 1];
    char city[CITY_LEN + 1];
    char born[9];
};

static struct contact book[MOST] = {
    {"Bianchi Anna", "02 5551234", "Milano", "12/03/61"},
    {"Colombo Marco", "011 556677", "Torino", "01/07/70"},
    {"Esposito Lucia", "081 223344", "Napoli", "23/11/58"},
    {"Ferrari Paolo", "051 998877", "Bologna", "30/05/66"},
    {"Greco Sara", "091 443322", "Palermo", "14/02/75"},
    {"Romano Luca", "06 7654321", "Roma", "09/09/80"},
    {"Russo Elena", "010 332211", "Genova", "17/12/63"},
    {"Verdi Giorgio", "041 112233", "Venezia", "05/04/72"},
};
static int contacts = 8;

/* Keeps the book in name order, which the browser's search needs. */
static void sort_book(void) {
    for (int i = 1; i < contacts; ++i)
        for (int j = i; j > 0 && strcmp(book[j - 1].name, book[j].name) > 0; --j) {
            struct contact t = book[j];
            book[j] = book[j - 1];
            book[j - 1] = t;
        }
}

static char *field_of(struct contact *c, int col) {
    switch (col) {
        case 0: return c->name;
        case 1: return c->phone;
        case 2: return c->city;
        default: return c->born;
    }
}

/* ---- looks --------------------------------------------------------------- */

enum {
    SCREEN_ATTR = 0x17,
    FRAME_ATTR = 0x1B,
    TEXT_ATTR = 0x1E,
    TITLE_ATTR = 0x1C,
    HEAD_ATTR = 0x1F,
    HI_ATTR = 0x70,
    CELL_ATTR = 0x4F,
};

static void wait_key(void) {
    int c = Tvx_getch();
    if (TVX_KEY_IS_PREFIX(c)) Tvx_getch();
}

/* A framed window of lines, centred, until a key. */
static void text_window(const char *title, const char *const *lines, int count, int width) {
    int16_t w = Tvx_first_free();
    if (Tvx_define(w, (int16_t)width, (int16_t)count, FRAME_DOUBLE, FRAME_ATTR, TEXT_ATTR, TITLE_ATTR,
                   (int16_t)width, (int16_t)count, title) != TVX_OK)
        return;
    for (int i = 0; i < count; ++i) Tvx_write(w, 1, (int16_t)i, lines[i], TEXT_ATTR);
    Tvx_open(w, ISTANT, POS_CENTER, POS_CENTER);
    wait_key();
    Tvx_close(ISTANT);
    Tvx_delete(w);
}

/* ---- browsing -------------------------------------------------------------- */

static const TVX_BROWSE_COLUMN columns[] = {
    {"Nome", NAME_LEN, IT_ALFANUM},
    {"Telefono", PHONE_LEN, IT_ALFANUM},
    {"Citta'", CITY_LEN, IT_ALFAB},
    {"Nato il", 8, IT_DATE},
};

static void row_text(void *ctx, int32_t row, int16_t col, char *out, int16_t size) {
    (void)ctx;
    snprintf(out, (size_t)size, "%s", field_of(&book[row], col));
}

/* An edited cell: a name may not be blank; the rest is taken as typed. */
static int accept(void *ctx, int32_t row, int16_t col, const char *value) {
    (void)ctx;
    if (col == 0 && strspn(value, " ") == strlen(value)) return 0;
    snprintf(field_of(&book[row], col), col == 3 ? 9 : NAME_LEN + 1, "%s", value);
    return 1;
}

static TVX_BROWSE_DESC browser(int32_t initial) {
    TVX_BROWSE_DESC d;
    memset(&d, 0, sizeof d);
    d.title = "Rubrica (F2 modifica, lettere: cerca)";
    d.col = POS_CENTER;
    d.row = 3;
    d.rows = 12;
    d.columns = 4;
    d.column = columns;
    d.row_count = contacts;
    d.initial = initial;
    d.row_text = row_text;
    d.accept = accept;
    d.search_column = 0;
    d.edit_key = TVX_KEY_F2;
    d.frame = FRAME_DOUBLE;
    d.frame_attr = FRAME_ATTR;
    d.text_attr = TEXT_ATTR;
    d.head_attr = HEAD_ATTR;
    d.hi_attr = HI_ATTR;
    d.cell_attr = CELL_ATTR;
    d.effect = ISTANT;
    return d;
}

static void show_contact(const struct contact *c) {
    char lines[4][48];
    const char *text[4];
    snprintf(lines[0], sizeof lines[0], "Nome:     %s", c->name);
    snprintf(lines[1], sizeof lines[1], "Telefono: %s", c->phone);
    snprintf(lines[2], sizeof lines[2], "Citta':   %s", c->city);
    snprintf(lines[3], sizeof lines[3], "Nato il:  %s", c->born);
    for (int i = 0; i < 4; ++i) text[i] = lines[i];
    text_window("Contatto", text, 4, 36);
}

static void browse_book(void) {
    int32_t at = 0;
    for (;;) {
        TVX_BROWSE_DESC d = browser(at);
        const int32_t chosen = Tvx_browse(&d);
        sort_book();
        if (chosen < 0) return;
        show_contact(&book[chosen]);
        at = chosen;
    }
}

/* ---- a new contact ------------------------------------------------------------ */

/* The form: four fields, Up and Down between them, Enter on the last (or
 * Esc) ends it; then the question whether to keep it. */
static void new_contact(void) {
    if (contacts == MOST) {
        Tvx_alert("Rubrica", "La rubrica e' piena.", "OK", 0);
        return;
    }
    struct contact c;
    memset(&c, 0, sizeof c);
    static const char *const labels[] = {"Nome", "Telefono", "Citta'", "Nato il"};
    const int16_t types[] = {IT_ALFANUM, IT_ALFANUM, IT_ALFAB, IT_DATE};
    const int16_t lens[] = {NAME_LEN, PHONE_LEN, CITY_LEN, 8};
    int16_t w = Tvx_first_free();
    if (Tvx_define(w, 34, 4, FRAME_DOUBLE, FRAME_ATTR, TEXT_ATTR, TITLE_ATTR, 34, 4, "Nuovo contatto") != TVX_OK)
        return;
    for (int i = 0; i < 4; ++i) Tvx_write(w, 1, (int16_t)i, labels[i], TEXT_ATTR);
    Tvx_open(w, ISTANT, POS_CENTER, POS_CENTER);
    Tvx_input_setup(' ', HI_ATTR, TEXT_ATTR, EXIT_MOVE);
    int i = 0, r = 0;
    while (i < 4) {
        r = Tvx_input(types[i], 11, (int16_t)i, lens[i], field_of(&c, i), field_of(&c, i));
        if (r == INPUT_ESC) break;
        if (r == INPUT_UP) i = i > 0 ? i - 1 : 0;
        else ++i;
    }
    Tvx_close(ISTANT);
    Tvx_delete(w);
    if (r == INPUT_ESC || strspn(c.name, " ") == strlen(c.name)) return;
    if (Tvx_alert("Nuovo contatto", "Aggiungere il contatto alla rubrica?", "Si|No", 0) != 0) return;
    book[contacts++] = c;
    sort_book();
}

/* ---- deleting ------------------------------------------------------------------ */

static void delete_contact(void) {
    if (contacts == 0) return;
    const char *names[MOST];
    for (int i = 0; i < contacts; ++i) names[i] = book[i].name;
    const int16_t i = Tvx_select(POS_CENTER, POS_CENTER, contacts < 8 ? (int16_t)contacts : 8, 0,
                                 (int16_t)contacts, names, FRAME_SINGLE, FRAME_ATTR, TEXT_ATTR, HI_ATTR, ISTANT);
    if (i < 0) return;
    char question[80];
    snprintf(question, sizeof question, "Eliminare %s dalla rubrica?", book[i].name);
    if (Tvx_alert("Elimina", question, "Si|No", 1) != 0) return;
    memmove(&book[i], &book[i + 1], (size_t)(contacts - i - 1) * sizeof book[0]);
    --contacts;
}

/* ---- notes ---------------------------------------------------------------------- */

static const char *const notes[] = {
    "Note sulla rubrica",
    "",
    "I contatti sono tenuti in ordine di nome:",
    "nel browser basta scrivere le prime lettere",
    "di un nome per andarci.",
    "",
    "F2 apre la cella evidenziata come campo:",
    "Invio conferma, Esc lascia la cella com'era.",
    "Un nome vuoto non e' accettato.",
    "",
    "Invio su una riga mostra il contatto.",
    "",
    "Elimina chiede conferma prima di",
    "togliere un contatto.",
    "",
    "Le frecce scorrono queste note;",
    "Esc chiude la finestra.",
};
enum { NOTE_LINES = sizeof notes / sizeof notes[0], NOTE_ROWS = 8 };

static void notes_window(void) {
    int16_t w = Tvx_first_free();
    if (Tvx_define(w, 46, NOTE_ROWS, FRAME_DOUBLE, FRAME_ATTR, TEXT_ATTR, TITLE_ATTR, 46, NOTE_LINES, "Note") != TVX_OK)
        return;
    for (int i = 0; i < NOTE_LINES; ++i) Tvx_write(w, 1, (int16_t)i, notes[i], TEXT_ATTR);
    Tvx_scrollbar(w, 1);
    Tvx_open(w, ISTANT, POS_CENTER, POS_CENTER);
    for (;;) {
        int c = Tvx_getch();
        if (c == TVX_KEY_ESC) break;
        if (!TVX_KEY_IS_PREFIX(c)) continue;
        c = Tvx_getch();
        if (c == TVX_KEY_UP) Tvx_scroll(w, DIR_UP, 1, MODE_INSTANT);
        else if (c == TVX_KEY_DOWN) Tvx_scroll(w, DIR_DOWN, 1, MODE_INSTANT);
        else if (c == TVX_KEY_MOUSE) Tvx_scrollbar_mouse(w);
    }
    Tvx_close(ISTANT);
    Tvx_delete(w);
}

/* ---- help ---------------------------------------------------------------------------- */

static void help_window(void) {
    static const char *const lines[] = {
        "ALT+R apre il menu Rubrica, ALT+A l'Aiuto.",
        "Sfoglia: frecce, PgSu, PgGiu, Home, Fine.",
        "Nuovo: frecce tra i campi, Invio avanti.",
        "Elimina: scegli il nome, poi conferma.",
        "",
        "Premere un tasto per continuare",
    };
    text_window("Guida", lines, 6, 46);
}

/* ---- the menu --------------------------------------------------------------------------- */

static const char *const menu_items[] = {
    "Rubrica", "Sfoglia", "Nuovo", "Elimina", "Note", "Uscita",
    "Aiuto",   "Guida",   "Informazioni", "", "", "",
};
static const char *const menu_descriptions[] = {
    "I contatti, uno per riga", "Un contatto nuovo", "Toglie un contatto", "Come si usa la rubrica",
    "Fine del programma",
    "I tasti della rubrica", "Chi ha fatto la rubrica", "", "", "",
};

int address_book_run(void) {
    Tvx_cls(SCREEN_ATTR);
    Tvx_dialog_setup(FRAME_DOUBLE, 0x70, 0x70, 0x30, 0x1F, 0x34, 0x1E, ISTANT);
    if (Tvx_menu_init(1) != TVX_OK ||
        Tvx_menu_define(0, 80, 2, 5, 5, 0x30, 0x5E, 0x70, 0x0F, 0x13, 0x13, menu_items, MENU_LINE, 0, 1, 0) != TVX_OK)
        return 1;
    Tvx_menu_descriptions(0, SCREEN_ATTR, menu_descriptions);
    Tvx_menu_show(0);
    for (;;) {
        Tvx_message("ALT+R: rubrica   ALT+A: aiuto   F1: guida", SCREEN_ATTR);
        const int16_t r = Tvx_menu_run(0, 1);
        Tvx_clear_message();
        if (r == TVX_MENU_F1 || r == 2 * 256 + 0) help_window();
        else if (r == 256 + 0) browse_book();
        else if (r == 256 + 1) new_contact();
        else if (r == 256 + 2) delete_contact();
        else if (r == 256 + 3) notes_window();
        else if (r == 2 * 256 + 1) Tvx_alert("Informazioni", "Rubrica, un esempio di Tavolux.", "OK", 0);
        else if (r == 256 + 4 &&
                 Tvx_alert("Uscita", "Uscire dalla rubrica?", "Si|No", 0) == 0)
            break;
    }
    Tvx_menu_hide();
    return 0;
}
