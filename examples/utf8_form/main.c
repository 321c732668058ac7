/* tvx_utf8_form: fills the form in a terminal and prints what was typed,
 * in UTF-8, once the terminal is given back. */
#include <stdio.h>

#include "form.h"
#include "tavolux.h"

int main(void) {
    struct form_values values;
    if (Tvx_init(1, 1, 400) != TVX_OK) {
        fprintf(stderr, "tvx_utf8_form: %s\n", Tvx_error_text(TVX_NO_ROOM));
        return 1;
    }
    const int failed = form_run(&values);
    Tvx_end();
    if (failed) return 1;
    printf("%s, %s: %s\n", values.name, values.city, values.saved ? "salvato" : "non salvato");
    return 0;
}
