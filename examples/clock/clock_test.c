/* The clock example run headless: the form gets a name typed into it; while
 * it waits the device's clock runs (100 ms a look, 1 ms real time), the idle
 * hook keeps the message line current and the worker's wake-ups show its
 * progress; once all five files are copied, Enter ends the form. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "tavolux.h"
#include "tavolux_headless.h"

int tvx_clock_example_main(void);

static char seen_form[81], seen_status[81];

static void keep_waiting(void) {
    const struct timespec a_little = {0, 1000000};
    tvx_headless_row_text(24, seen_status);
    if (strstr(seen_status, "copied 5 of 5")) {
        tvx_headless_row_text(12, seen_form);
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
    if (tvx_clock_example_main() != 0) return fails("the program failed", "");
    if (!strstr(seen_form, "Name:  Ada ")) return fails("the name is not in the form", seen_form);
    if (sscanf(seen_status, "%2d:%2d:%2d  Enter ends the form  copied 5 of 5", &h, &m, &s) != 3 || h > 23 ||
        m > 59 || s > 60)
        return fails("the message line shows no clock", seen_status);
    return 0;
}
