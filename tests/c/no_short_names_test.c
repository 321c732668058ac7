/* A C program with names of its own that the public header's short names
 * would take: FAST, reverse and DIR_UP. With TVX_NO_SHORT_NAMES defined
 * first, the header leaves them alone and the toolkit is used through its
 * TVX_ names alone: a window moved up, a reversed attribute, a field, and the
 * menu's function-key results. Exit status 0 when all went as documented. */
#define TVX_NO_SHORT_NAMES
#include <stdio.h>
#include <string.h>

#include "tavolux.h"
#include "tavolux_headless.h"

/* The program's own names. */
enum pace { CRAWL, FAST };
enum heading { DIR_DOWNWARDS = 'd', DIR_UP = 'u' };

/* Reverses a string in place. */
static char *reverse(char *text) {
    size_t i, n = strlen(text);
    for (i = 0; i < n / 2; ++i) {
        char c = text[i];
        text[i] = text[n - 1 - i];
        text[n - 1 - i] = c;
    }
    return text;
}

static int failures = 0;

static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

static void check_own_names(void) {
    char word[] = "tavolux";
    expect(FAST == 1 && CRAWL == 0, "the program's FAST");
    expect(DIR_UP == 'u', "the program's DIR_UP");
    expect(strcmp(reverse(word), "xulovat") == 0, "the program's reverse");
}

/* Window 0 opened in the middle, moved one row up, written in a reversed
 * attribute. */
static void check_window(void) {
    TVX_WINDOW_DESC probe;
    int16_t before, after;
    int col, row;
    const int text_attr = TVX_ATTRIB(7, 1, 1, 0);
    expect(Tvx_define(0, 10, 3, TVX_FRAME_DOUBLE, 7, text_attr, 7, 10, 3, "") == TVX_OK, "Tvx_define");
    expect(Tvx_speed(TVX_FAST) == TVX_OK, "Tvx_speed(TVX_FAST)");
    expect(Tvx_open(0, TVX_ISTANT, TVX_POS_CENTER, TVX_POS_CENTER) == TVX_OK, "Tvx_open");
    before = Tvx_position(0);
    expect(Tvx_move_rel(TVX_DIR_UP, 1, TVX_MODE_INSTANT) == TVX_OK, "Tvx_move_rel");
    after = Tvx_position(0);
    expect(before >= 256 && after == before - 256, "moved one row up");
    col = after & 0xFF;
    row = after >> 8;
    expect(Tvx_write(0, 0, 0, "Hi", TVX_REVERSE(text_attr)) == TVX_OK, "Tvx_write");
    expect(tvx_headless_cell(col + 1, row + 1) == ('H' | TVX_ATTRIB(1, 1, 7, 0) << 8), "reversed attribute");
    probe.flags = TVX_FL_DEFINED | TVX_FL_DOUBLE;
    expect(probe.flags == 0x03, "TVX_WINDOW_DESC flags");
}

/* A field of the topmost window left with Enter. */
static void check_field(void) {
    char result[6];
    expect(Tvx_input_setup(' ', 112, 7, TVX_EXIT_ENTER) == TVX_OK, "Tvx_input_setup");
    expect(Tvx_input_mode(TVX_INPUT_EDIT) == TVX_OK, "Tvx_input_mode");
    tvx_headless_keys("ok\r");
    expect(Tvx_input(TVX_IT_ALFABUPP, 0, 1, 5, "", result) == 0, "Tvx_input left with Enter");
    expect(strcmp(result, "OK") == 0, "field value upper-cased");
}

/* The menu's function-key results by name. */
static void check_menu(void) {
    static const char *const table[] = {"File", "Open"};
    expect(Tvx_menu_init(1) == TVX_OK, "Tvx_menu_init");
    expect(Tvx_menu_define(0, 20, 1, 1, 1, 0x70, 0x07, 0x70, 0x07, 0x70, 0x70, table, TVX_MENU_PLAIN, 0, 0,
                           0) == TVX_OK,
           "Tvx_menu_define");
    expect(Tvx_menu_show(0) == TVX_OK, "Tvx_menu_show");
    tvx_headless_key(TVX_KEY_PREFIX);
    tvx_headless_key(TVX_KEY_F7);
    expect(Tvx_menu_run(0, 1) == TVX_MENU_F7, "F7 is TVX_MENU_F7");
    tvx_headless_key(TVX_KEY_PREFIX);
    tvx_headless_key(TVX_KEY_CTRL_F10);
    expect(Tvx_menu_run(0, 2) == TVX_MENU_CTRL_F10, "Ctrl+F10 is TVX_MENU_CTRL_F10");
    expect(Tvx_menu_run(0, 3) == TVX_BAD_ARG, "a bad mode");
    expect(Tvx_menu_hide() == TVX_OK, "Tvx_menu_hide");
}

int main(void) {
    check_own_names();
    tvx_headless_enable();
    expect(Tvx_init(4, 3, 2000) == TVX_OK, "Tvx_init");
    check_window();
    check_field();
    check_menu();
    expect(tvx_headless_keys_left() == 0, "every key read");
    if (failures == 0) puts("all passed");
    return failures ? 1 : 0;
}
