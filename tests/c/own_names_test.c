/* A C program whose own globals have the names a toolkit might give its
 * state (menus, screen, windows, options, and tvx_ ones outside the public
 * prefixes), linked with the library as a user links it. It must link, the
 * toolkit must work headless, and neither may touch the other's data: the
 * program's globals keep what it stored while the toolkit starts, draws and
 * sets up its menus. Exit status 0 when all held. */
#include <stdio.h>
#include <string.h>

#include "tavolux.h"
#include "tavolux_headless.h"

int menus[4] = {1, 2, 3, 4};
int screen = 80;
char windows[16] = "my windows";
long options = 25;
double tvx_screen = 1.5;
int tvx_wm[2] = {7, 8};
const char *tvx_options = "my options";
/* Names of the toolkit's tables and constants, taken by the program too. */
int tvx_alt_keys = 3;
int tvx_screen_cols = 132;
int tvx_terminal_device = 5;
int tvx_headless_device = 6;

static int failures = 0;

static void check(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

static void check_own_globals(const char *when) {
    char what[96];
    snprintf(what, sizeof what, "the program's globals are its own %s", when);
    check(menus[0] == 1 && menus[3] == 4 && screen == 80 && strcmp(windows, "my windows") == 0 &&
              options == 25 && tvx_screen == 1.5 && tvx_wm[0] == 7 && tvx_wm[1] == 8 &&
              strcmp(tvx_options, "my options") == 0 && tvx_alt_keys == 3 && tvx_screen_cols == 132 &&
              tvx_terminal_device == 5 && tvx_headless_device == 6,
          what);
}

static const char *const menu_table[] = {"File", "Open", "Quit", NULL};

int main(void) {
    char row[81];
    tvx_headless_enable();
    check(Tvx_init(4, 2, 2000) == TVX_OK, "Tvx_init");
    check_own_globals("after Tvx_init");
    check(Tvx_define(0, 20, 3, FRAME_SINGLE, 0x1F, 0x17, 0x1E, 20, 3, "Mine") == TVX_OK, "Tvx_define");
    check(Tvx_write(0, 1, 1, "own names", 0x17) == TVX_OK, "Tvx_write");
    check(Tvx_open(0, ISTANT, 10, 5) == TVX_OK, "Tvx_open");
    tvx_headless_row_text(7, row);
    check(strstr(row, "own names") != NULL, "the window shows its text");
    check(Tvx_option("ENABLE_CHAR=42;MOUSE=YES") == TVX_OK, "Tvx_option");
    check(Tvx_menu_init(2) == TVX_OK, "Tvx_menu_init");
    check(Tvx_menu_define(0, 40, 1, 2, 2, 0x30, 0x5E, 0x70, 0x0F, 0x13, 0x14, menu_table, MENU_BOXED, 0, 0,
                          0) == TVX_OK,
          "Tvx_menu_define");
    check(Tvx_menu_show(0) == TVX_OK, "Tvx_menu_show");
    tvx_headless_row_text(1, row);
    check(strstr(row, "File") != NULL, "the menu bar shows its title");
    check_own_globals("after drawing and the menus");

    menus[1] = 20;
    screen = 0;
    tvx_wm[0] = 0;
    tvx_headless_row_text(1, row);
    check(strstr(row, "File") != NULL, "the menu bar stays when the program's globals change");
    check(Tvx_menu_hide() == TVX_OK, "Tvx_menu_hide");
    check(Tvx_close(ISTANT) == TVX_OK, "Tvx_close");
    Tvx_end();
    return failures == 0 ? 0 : 1;
}
