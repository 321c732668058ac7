/* The form run headless: keys typed at each wait as code page 437 codes (what
 * the terminal makes of typed UTF-8), the screen at the first wait against
 * the snapshot form.txt (in SNAPSHOT_DIR), and the values handed back in
 * UTF-8. Built beside the example:
 *   cc -DSNAPSHOT_DIR='"snapshots"' utf8_form.c utf8_form_test.c \
 *      $(pkg-config --cflags --libs tavolux) -o utf8_form_test
 */
#include <stdio.h>
#include <string.h>

#include "utf8_form.h"
#include "tavolux.h"
#include "tavolux_headless.h"

/* The keys for each wait: the name (ñ is 164, ü 129), the city (à is 133),
 * then ALT+M and Enter on "Salva". */
static const char *const waits[] = {
    "Pe\xA4\x61 M\x81ller\r",
    "citt\x85\r",
    "\0\x32\r",
};
static const int wait_lengths[] = {12, 6, 3};
static int next_wait = 0;
static int failures = 0;

static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "utf8_form: %s\n", what);
        ++failures;
    }
}

static void on_wait(void) {
    if (next_wait == 0)
        expect(tvx_headless_snapshot_check(SNAPSHOT_DIR "/form.txt") == TVX_SNAPSHOT_SAME,
               tvx_headless_snapshot_report());
    if (next_wait >= 3) return; /* the read aborts: the form asked for more */
    for (int i = 0; i < wait_lengths[next_wait]; ++i) tvx_headless_key((unsigned char)waits[next_wait][i]);
    ++next_wait;
}

int main(void) {
    struct form_values values;
    tvx_headless_enable();
    if (Tvx_init(1, 1, 400) != TVX_OK) return 1;
    tvx_headless_on_starve(on_wait);
    expect(form_run(&values) == 0, "the form ran to its end");
    expect(strcmp(values.name, "Peña Müller") == 0, "the name comes back in UTF-8");
    expect(strcmp(values.city, "CITTà") == 0, "the city upper-cased where code page 437 has capitals");
    expect(values.saved == 1, "Salva was chosen");
    return failures == 0 ? 0 : 1;
}
