/* The clock example run headless: the form gets a name typed into it; while
 * it waits the device's clock runs (100 ms a look, 1 ms real time), the idle
 * hook keeps the message line current and the worker's wake-ups show its
 * progress; once all five files are copied, the screen is compared with the
 * snapshot copied.txt (in SNAPSHOT_DIR), the time of day on it written over
 * as hh:mm:ss first, and Enter ends the form. The program's main runs here
 * as clock_main. Built beside the example:
 *   cc -c -Dmain=clock_main $(pkg-config --cflags tavolux) clock.c -o clock.o
 *   cc -DSNAPSHOT_DIR='"snapshots"' clock.o clock_test.c \
 *      $(pkg-config --cflags --libs tavolux) -pthread -o clock_test
 */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "tavolux.h"
#include "tavolux_headless.h"

int clock_main(void);

enum { status_row = 24 };
static char seen_form[81], seen_status[81];
static int copied_check = -1; /* the snapshot check's result, once made */

/* The clock's eight cells, just before the hook's text, as "hh:mm:ss" in
 * the attributes they have: the one part of the screen that changes from run
 * to run. 0, or -1 when the text is not on the message line. */
static int cover_the_time(void) {
    static const char cover[] = "hh:mm:ss";
    const char *text = strstr(seen_status, "  Enter ends the form");
    const int at = text ? (int)(text - seen_status) - (int)(sizeof cover - 1) : -1;
    if (at < 0) return -1;
    for (int i = 0; cover[i]; ++i) {
        const unsigned short cell = tvx_headless_cell(at + i, status_row);
        tvx_headless_set_cell(at + i, status_row, (unsigned short)((cell & 0xFF00) | (unsigned char)cover[i]));
    }
    return 0;
}

static void keep_waiting(void) {
    const struct timespec a_little = {0, 1000000};
    tvx_headless_row_text(status_row, seen_status);
    if (strstr(seen_status, "copied 5 of 5")) {
        tvx_headless_row_text(12, seen_form);
        if (cover_the_time() == 0) copied_check = tvx_headless_snapshot_check(SNAPSHOT_DIR "/copied.txt");
        tvx_headless_keys("\r");
        return;
    }
    nanosleep(&a_little, NULL);
    tvx_headless_pass_time(100);
}

static int fails(const char *what, const char *row) {
    fprintf(stderr, "clock example: %s\n  %s\n", what, row);
    return 1;
}

int main(void) {
    int h = -1, m = -1, s = -1;
    tvx_headless_enable();
    tvx_headless_keys("Ada");
    tvx_headless_on_starve(keep_waiting);
    if (clock_main() != 0) return fails("the program failed", "");
    if (!strstr(seen_form, "Name:  Ada ")) return fails("the name is not in the form", seen_form);
    if (sscanf(seen_status, "%2d:%2d:%2d  Enter ends the form  copied 5 of 5", &h, &m, &s) != 3 || h > 23 ||
        m > 59 || s > 60)
        return fails("the message line shows no clock", seen_status);
    if (copied_check != TVX_SNAPSHOT_SAME)
        return fails("the screen is not snapshots/copied.txt", tvx_headless_snapshot_report());
    return 0;
}
