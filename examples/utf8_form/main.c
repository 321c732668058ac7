/* The UTF-8 form as a program of its own: fills the form in a terminal and
 * prints what was typed, in UTF-8, once the terminal is given back.
 *   cc utf8_form.c main.c $(pkg-config --cflags --libs tavolux) -o utf8_form
 */
#include <stdio.h>

#include "utf8_form.h"
#include "tavolux.h"

int main(void) {
    struct form_values values;
    if (Tvx_init(1, 1, 400) != TVX_OK) {
        fprintf(stderr, "utf8_form: %s\n", Tvx_error_text(TVX_NO_ROOM));
        return 1;
    }
    const int failed = form_run(&values);
    Tvx_end();
    if (failed) return 1;
    printf("%s, %s: %s\n", values.name, values.city, values.saved ? "salvato" : "non salvato");
    return 0;
}
