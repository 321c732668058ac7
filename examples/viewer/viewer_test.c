/*
 * The viewer example under test: viewer_main shows sample.txt headless under
 * key scripts, and the screen is compared with the stored snapshots at the
 * scripts' shot: points (in SNAPSHOT_DIR). Built beside the example:
 *   cc -DSNAPSHOT_DIR='"snapshots"' -DSAMPLE_TEXT='"sample.txt"' viewer.c viewer_test.c \
 *      $(pkg-config --cflags --libs tavolux) -o viewer_test
 */
#include <stdio.h>

#include "tavolux_headless.h"

int viewer_main(void *ctx);

struct run_case {
    const char *name;
    const char *script;
    int verdict;
};

static const struct run_case cases[] = {
    /* Paging down and to the end, then the view over the long lines. */
    {"paging", "shot:top.txt PgDn shot:page2.txt End Down shot:end.txt Home Right Right shot:right.txt Esc",
     TVX_RUN_PASS},
    /* A refused move (past the right edge, above the top) changes nothing. */
    {"edges", "Right Right Right Right Right Right Up Left shot:edges.txt q", TVX_RUN_PASS},
    /* The script runs out while the viewer waits: it is ended there. */
    {"ended", "Down Down", TVX_RUN_PASS},
};

int main(void) {
    int failed = 0;
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const int verdict = tvx_headless_run(viewer_main, SAMPLE_TEXT, cases[i].script, SNAPSHOT_DIR);
        if (verdict != cases[i].verdict) {
            fprintf(stderr, "viewer example, case %s: verdict %d\n", cases[i].name, verdict);
            failed = 1;
        }
    }
    /* A file that cannot be read ends the program with status 1. */
    if (tvx_headless_run(viewer_main, SNAPSHOT_DIR "/no such file", "Esc", NULL) != TVX_RUN_FAILED) {
        fprintf(stderr, "viewer example: a missing file was not refused\n");
        failed = 1;
    }
    return failed;
}
