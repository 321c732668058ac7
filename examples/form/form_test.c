/*
 * The form example under test: form_main runs headless with a key script,
 * and the screen is compared with the stored snapshots at the script's
 * shot: points (in SNAPSHOT_DIR). Each run is one case; the test passes when
 * every case's verdict is TVX_RUN_PASS. Built beside the example:
 *   cc -DSNAPSHOT_DIR='"snapshots"' form.c form_test.c \
 *      $(pkg-config --cflags --libs tavolux) -o form_test
 */
#include <stdio.h>

#include "tavolux_headless.h"

int form_main(void *ctx);

struct run_case {
    const char *name;
    const char *script;
};

static const struct run_case cases[] = {
    /* Every field filled in order; refused keys (a letter in a number, a
     * digit in a letters-only field) beep and change nothing. */
    {"filled",
     "shot:start.txt \"Nicola Rossi\" Enter \"Bian1chi\" Enter \"torino\" Enter \"ab-12\" Enter "
     "\"1x2\" Enter \"004217\" Enter \"1234.5\" Enter \"2.25\" Enter \"12.5\" Enter \"-3.25e\" Enter "
     "\"ff0a\" Enter \"311224\" Enter \"0930\" Enter s shot:filled.txt Enter shot:saved.txt x"},
    /* Up, PgDn and PgUp move between fields; Esc leaves without saving. */
    {"moving", "\"Anna\" Down Down PgDn s PgUp Down \"Verdi\" shot:moved.txt Esc"},
};

int main(void) {
    int failed = 0;
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const int verdict = tvx_headless_run(form_main, NULL, cases[i].script, SNAPSHOT_DIR);
        if (verdict != TVX_RUN_PASS) {
            fprintf(stderr, "form example, case %s: verdict %d\n", cases[i].name, verdict);
            failed = 1;
        }
    }
    return failed;
}
