/*
 * viewer.c - a text file in a scrolling window.
 *
 * The file's lines are kept by the program; the window shows PAGE_ROWS of
 * them at a time and holds TEXT_COLS columns of each, more than it shows, so
 * Left and Right scroll its view over the long lines (Tvx_scroll), while Up,
 * Down, PgUp, PgDn, Home and End write other lines into it. The message line
 * tells which lines are shown. Esc or q ends.
 *
 * The program is viewer_main(path), which main.c calls with the file named
 * on the command line and viewer_test.c runs headless with tvx_headless_run.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tavolux.h"

#define VIEW_COLS   70  /* columns the window shows */
#define TEXT_COLS   110 /* columns it holds: the view scrolls over them */
#define PAGE_ROWS   17
#define MOST_LINES  2000
#define VIEWER      0
#define TEXT_ATTR   TVX_ATTR(TVX_BLACK, TVX_LIGHTGRAY)
#define STATUS_ATTR TVX_ATTR(TVX_WHITE, TVX_CYAN)

struct text {
    char *lines[MOST_LINES];
    int count;
};

/* Reads the file's lines, cut at TEXT_COLS characters, tabs as blanks. */
static int read_text(const char *path, struct text *t) {
    char line[1024];
    FILE *f = fopen(path, "r");
    if (!f) return 0;
    t->count = 0;
    while (t->count < MOST_LINES && fgets(line, sizeof line, f)) {
        size_t n = strcspn(line, "\r\n"), i;
        if (n > TEXT_COLS) n = TEXT_COLS;
        line[n] = '\0';
        for (i = 0; i < n; ++i)
            if (line[i] == '\t') line[i] = ' ';
        t->lines[t->count] = malloc(n + 1);
        if (!t->lines[t->count]) break;
        memcpy(t->lines[t->count++], line, n + 1);
    }
    fclose(f);
    return 1;
}

static void free_text(struct text *t) {
    while (t->count > 0) free(t->lines[--t->count]);
}

/* Lines top .. top + PAGE_ROWS - 1 into the window, and where they are. */
static void show_page(const struct text *t, int top, const char *name) {
    char status[128]; /* room for any line count; the message line shows its first 80 */
    int r;
    Tvx_clear(VIEWER, TEXT_ATTR);
    for (r = 0; r < PAGE_ROWS && top + r < t->count; ++r)
        Tvx_write(VIEWER, 0, (int16_t)r, t->lines[top + r], TEXT_ATTR);
    snprintf(status, sizeof status, " %.40s  lines %d-%d of %d   Esc ends", name, t->count ? top + 1 : 0,
             top + r, t->count);
    Tvx_message(status, STATUS_ATTR);
}

/* The first line shown after an extended key. */
static int moved_top(int key, int top, int last_top) {
    switch (key) {
    case TVX_KEY_UP: top -= 1; break;
    case TVX_KEY_DOWN: top += 1; break;
    case TVX_KEY_PGUP: top -= PAGE_ROWS; break;
    case TVX_KEY_PGDN: top += PAGE_ROWS; break;
    case TVX_KEY_HOME: top = 0; break;
    case TVX_KEY_END: top = last_top; break;
    default: break;
    }
    return top < 0 ? 0 : top > last_top ? last_top : top;
}

/* The file's name without its folders, for the title and the message line. */
static const char *base_name(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int viewer_main(void *ctx) {
    const char *path = ctx, *name;
    static struct text t;
    int top = 0, last_top, key;
    if (!path || !read_text(path, &t)) {
        fprintf(stderr, "viewer: cannot read %s\n", path ? path : "(no file named)");
        return 1;
    }
    name = base_name(path);
    last_top = t.count > PAGE_ROWS ? t.count - PAGE_ROWS : 0;
    if (Tvx_init(1, 1, TEXT_COLS * PAGE_ROWS) != TVX_OK) return 1;
    Tvx_cls(TVX_ATTR(TVX_LIGHTGRAY, TVX_BLUE));
    Tvx_define(VIEWER, VIEW_COLS, PAGE_ROWS, TVX_FRAME_SINGLE, TVX_ATTR(TVX_WHITE, TVX_LIGHTGRAY), TEXT_ATTR,
               TVX_ATTR(TVX_BLUE, TVX_LIGHTGRAY), TEXT_COLS, PAGE_ROWS, name);
    show_page(&t, top, name);
    /* Centred by its visible size: TVX_POS_CENTER would reckon with all it holds. */
    Tvx_open(VIEWER, TVX_FADEHORIZ, TVX_POS_CENTER_VIEW, 2);

    while ((key = Tvx_getch()) != TVX_KEY_ESC && key != 'q') {
        if (!TVX_KEY_IS_PREFIX(key)) {
            Tvx_beep();
            continue;
        }
        key = Tvx_getch();
        if (key == TVX_KEY_LEFT || key == TVX_KEY_RIGHT) {
            /* The view stops at the held text's edges: a refusal is a beep. */
            if (Tvx_scroll(VIEWER, key == TVX_KEY_LEFT ? TVX_DIR_LEFT : TVX_DIR_RIGHT, 10, TVX_MODE_INSTANT) !=
                TVX_OK)
                Tvx_beep();
        } else {
            const int now = moved_top(key, top, last_top);
            if (now != top) show_page(&t, top = now, name);
        }
    }
    Tvx_close(TVX_FADEHORIZ);
    Tvx_clear_message();
    free_text(&t);
    return 0;
}
