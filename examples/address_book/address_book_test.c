/* The address book run headless by a script of keys: at each wait for a key
 * the screen is compared with the snapshot the script names (in
 * SNAPSHOT_DIR; TVX_SNAPSHOT_UPDATE=1 writes them), then the script's keys
 * are typed. Fails on a screen that differs, or when the script and the
 * program part ways. Built beside the example:
 *   cc -DSNAPSHOT_DIR='"snapshots"' address_book.c address_book_test.c \
 *      $(pkg-config --cflags --libs tavolux) -o address_book_test
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "address_book.h"
#include "tavolux.h"
#include "tavolux_headless.h"

#define ALT(scan) 0, (scan)
#define GREY(scan) 224, (scan)
#define END -1

struct step {
    const char *snapshot; /* NULL: none at this wait */
    int keys[40];         /* codes, END after the last */
};

static const struct step script[] = {
    {"bar", {ALT(TVX_KEY_ALT_R), END}},
    {"menu-rubrica", {13, END}},
    {"browse", {'r', 'o', GREY(TVX_KEY_RIGHT), ALT(TVX_KEY_F2), GREY(TVX_KEY_END), '9', 13, END}},
    {"browse-edited", {27, END}},
    {NULL, {ALT(TVX_KEY_ALT_R), GREY(TVX_KEY_DOWN), GREY(TVX_KEY_DOWN), 13, END}},
    {"delete-list", {GREY(TVX_KEY_DOWN), 13, END}},
    {"delete-confirm", {'s', END}},
    {NULL, {ALT(TVX_KEY_ALT_R), GREY(TVX_KEY_DOWN), GREY(TVX_KEY_DOWN), GREY(TVX_KEY_DOWN), 13, END}},
    {"notes", {GREY(TVX_KEY_DOWN), GREY(TVX_KEY_DOWN), GREY(TVX_KEY_DOWN), END}},
    {"notes-scrolled", {27, END}},
    {NULL, {ALT(TVX_KEY_ALT_R), GREY(TVX_KEY_DOWN), 13, END}},
    {"form", {'N', 'e', 'r', 'i', ' ', 'C', 'a', 'r', 'l', 'o', 13, '3', '3', '3', ' ', '1', '2', 13,
              'P', 'i', 's', 'a', 13, '0', '1', '0', '1', '9', '0', 13, END}},
    {"form-confirm", {'s', END}},
    {NULL, {ALT(TVX_KEY_ALT_R), 13, END}},
    {"browse-added", {27, END}},
    {NULL, {ALT(TVX_KEY_F1), END}},
    {"help", {' ', END}},
    {NULL, {ALT(TVX_KEY_ALT_R), GREY(TVX_KEY_UP), 13, END}},
    {"exit-confirm", {'s', END}},
};
enum { STEPS = sizeof script / sizeof script[0] };

static int next_step = 0, failed = 0;

static void at_wait(void) {
    if (next_step == STEPS) {
        fprintf(stderr, "address_book_test: the program waits for a key after the script's end\n");
        exit(1);
    }
    const struct step *s = &script[next_step++];
    if (s->snapshot) {
        char path[600];
        snprintf(path, sizeof path, "%s/%s.txt", SNAPSHOT_DIR, s->snapshot);
        const int r = tvx_headless_snapshot_check(path);
        if (r != TVX_SNAPSHOT_SAME) {
            fprintf(stderr, "%s: %s\n", s->snapshot, tvx_headless_snapshot_report());
            failed = 1;
        }
    }
    for (const int *k = s->keys; *k != END; ++k) tvx_headless_key(*k);
}

int main(void) {
    tvx_headless_enable();
    tvx_headless_reset();
    if (Tvx_init(4, 3, 2000) != TVX_OK) return 1;
    tvx_headless_on_starve(at_wait);
    const int status = address_book_run();
    if (next_step != STEPS) {
        fprintf(stderr, "address_book_test: the program ended at step %d of %d\n", next_step, STEPS);
        return 1;
    }
    return status != 0 || failed;
}
