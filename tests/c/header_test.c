/* The public headers from plain C: start headless, define a window, open
 * nothing, look at a cell, read an extended key by its name, and check every
 * key name against the PC code it stands for. Exit status 0 when all went as
 * documented. */
#include <stdio.h>

#include "tavolux.h"
#include "tavolux_headless.h"

/* Exercises the library's public calls and macros from plain C, with no test framework. Each check
   adds to one shared failure counter and lets the run go on, so a single run reports every
   mismatch on stderr. The checks build on each other: the library is initialised first, window 0
   is defined next, and later results depend on that state. At the end the counter alone decides
   the success line and the exit status. */
static int failures = 0;

/* Every TVX_KEY_ name with the PC code it must have. */
struct key_name {
    /* The spelling of the key, used only in the failure message. */
    const char *name;
    /* The first is what the header gives for the name, the second the code written by hand in the
       table. */
    int value, expected;
};
/* The # operator takes its argument unexpanded, so the text stays readable even where the name is
   a macro. KEY(TVX_KEY_UP, 72) becomes { "TVX_KEY_UP", TVX_KEY_UP, 72 }. */
#define KEY(NAME, CODE) \
    { #NAME, NAME, CODE }
/* clang-format off */
static const struct key_name key_names[] = {
    KEY(TVX_KEY_PREFIX, 0), KEY(TVX_KEY_PREFIX_GREY, 224),
    KEY(TVX_KEY_BACKSPACE, 8), KEY(TVX_KEY_TAB, 9), KEY(TVX_KEY_CTRL_ENTER, 10),
    KEY(TVX_KEY_ENTER, 13), KEY(TVX_KEY_ESC, 27), KEY(TVX_KEY_CTRL_BACKSPACE, 127),
    KEY(TVX_KEY_HOME, 71), KEY(TVX_KEY_UP, 72), KEY(TVX_KEY_PGUP, 73), KEY(TVX_KEY_LEFT, 75),
    KEY(TVX_KEY_RIGHT, 77), KEY(TVX_KEY_END, 79), KEY(TVX_KEY_DOWN, 80), KEY(TVX_KEY_PGDN, 81),
    KEY(TVX_KEY_INS, 82), KEY(TVX_KEY_DEL, 83),
    KEY(TVX_KEY_CTRL_LEFT, 115), KEY(TVX_KEY_CTRL_RIGHT, 116), KEY(TVX_KEY_CTRL_END, 117),
    KEY(TVX_KEY_CTRL_PGDN, 118), KEY(TVX_KEY_CTRL_HOME, 119), KEY(TVX_KEY_CTRL_PGUP, 132),
    KEY(TVX_KEY_CTRL_UP, 141), KEY(TVX_KEY_CTRL_DOWN, 145), KEY(TVX_KEY_CTRL_INS, 146),
    KEY(TVX_KEY_CTRL_DEL, 147),
    KEY(TVX_KEY_ALT_HOME, 151), KEY(TVX_KEY_ALT_UP, 152), KEY(TVX_KEY_ALT_PGUP, 153),
    KEY(TVX_KEY_ALT_LEFT, 155), KEY(TVX_KEY_ALT_RIGHT, 157), KEY(TVX_KEY_ALT_END, 159),
    KEY(TVX_KEY_ALT_DOWN, 160), KEY(TVX_KEY_ALT_PGDN, 161), KEY(TVX_KEY_ALT_INS, 162),
    KEY(TVX_KEY_ALT_DEL, 163),
    KEY(TVX_KEY_F1, 59), KEY(TVX_KEY_F2, 60), KEY(TVX_KEY_F3, 61), KEY(TVX_KEY_F4, 62),
    KEY(TVX_KEY_F5, 63), KEY(TVX_KEY_F6, 64), KEY(TVX_KEY_F7, 65), KEY(TVX_KEY_F8, 66),
    KEY(TVX_KEY_F9, 67), KEY(TVX_KEY_F10, 68),
    KEY(TVX_KEY_SHIFT_F1, 84), KEY(TVX_KEY_SHIFT_F2, 85), KEY(TVX_KEY_SHIFT_F3, 86),
    KEY(TVX_KEY_SHIFT_F4, 87), KEY(TVX_KEY_SHIFT_F5, 88), KEY(TVX_KEY_SHIFT_F6, 89),
    KEY(TVX_KEY_SHIFT_F7, 90), KEY(TVX_KEY_SHIFT_F8, 91), KEY(TVX_KEY_SHIFT_F9, 92),
    KEY(TVX_KEY_SHIFT_F10, 93),
    KEY(TVX_KEY_CTRL_F1, 94), KEY(TVX_KEY_CTRL_F2, 95), KEY(TVX_KEY_CTRL_F3, 96),
    KEY(TVX_KEY_CTRL_F4, 97), KEY(TVX_KEY_CTRL_F5, 98), KEY(TVX_KEY_CTRL_F6, 99),
    KEY(TVX_KEY_CTRL_F7, 100), KEY(TVX_KEY_CTRL_F8, 101), KEY(TVX_KEY_CTRL_F9, 102),
    KEY(TVX_KEY_CTRL_F10, 103),
    KEY(TVX_KEY_ALT_F1, 104), KEY(TVX_KEY_ALT_F2, 105), KEY(TVX_KEY_ALT_F3, 106),
    KEY(TVX_KEY_ALT_F4, 107), KEY(TVX_KEY_ALT_F5, 108), KEY(TVX_KEY_ALT_F6, 109),
    KEY(TVX_KEY_ALT_F7, 110), KEY(TVX_KEY_ALT_F8, 111), KEY(TVX_KEY_ALT_F9, 112),
    KEY(TVX_KEY_ALT_F10, 113),
    KEY(TVX_KEY_F11, 133), KEY(TVX_KEY_F12, 134), KEY(TVX_KEY_SHIFT_F11, 135),
    KEY(TVX_KEY_SHIFT_F12, 136), KEY(TVX_KEY_CTRL_F11, 137), KEY(TVX_KEY_CTRL_F12, 138),
    KEY(TVX_KEY_ALT_F11, 139), KEY(TVX_KEY_ALT_F12, 140),
    KEY(TVX_KEY_ALT_ESC, 1), KEY(TVX_KEY_ALT_BACKSPACE, 14), KEY(TVX_KEY_SHIFT_TAB, 15),
    KEY(TVX_KEY_ALT_ENTER, 28), KEY(TVX_KEY_CTRL_TAB, 148), KEY(TVX_KEY_ALT_TAB, 165),
    KEY(TVX_KEY_ALT_Q, 16), KEY(TVX_KEY_ALT_W, 17), KEY(TVX_KEY_ALT_E, 18), KEY(TVX_KEY_ALT_R, 19),
    KEY(TVX_KEY_ALT_T, 20), KEY(TVX_KEY_ALT_Y, 21), KEY(TVX_KEY_ALT_U, 22), KEY(TVX_KEY_ALT_I, 23),
    KEY(TVX_KEY_ALT_O, 24), KEY(TVX_KEY_ALT_P, 25), KEY(TVX_KEY_ALT_A, 30), KEY(TVX_KEY_ALT_S, 31),
    KEY(TVX_KEY_ALT_D, 32), KEY(TVX_KEY_ALT_F, 33), KEY(TVX_KEY_ALT_G, 34), KEY(TVX_KEY_ALT_H, 35),
    KEY(TVX_KEY_ALT_J, 36), KEY(TVX_KEY_ALT_K, 37), KEY(TVX_KEY_ALT_L, 38), KEY(TVX_KEY_ALT_Z, 44),
    KEY(TVX_KEY_ALT_X, 45), KEY(TVX_KEY_ALT_C, 46), KEY(TVX_KEY_ALT_V, 47), KEY(TVX_KEY_ALT_B, 48),
    KEY(TVX_KEY_ALT_N, 49), KEY(TVX_KEY_ALT_M, 50),
    KEY(TVX_KEY_ALT_1, 120), KEY(TVX_KEY_ALT_2, 121), KEY(TVX_KEY_ALT_3, 122),
    KEY(TVX_KEY_ALT_4, 123), KEY(TVX_KEY_ALT_5, 124), KEY(TVX_KEY_ALT_6, 125),
    KEY(TVX_KEY_ALT_7, 126), KEY(TVX_KEY_ALT_8, 127), KEY(TVX_KEY_ALT_9, 128),
    KEY(TVX_KEY_ALT_0, 129),
    KEY(TVX_KEY_ALT_LBRACKET, 26), KEY(TVX_KEY_ALT_RBRACKET, 27), KEY(TVX_KEY_ALT_SEMICOLON, 39),
    KEY(TVX_KEY_ALT_QUOTE, 40), KEY(TVX_KEY_ALT_BACKQUOTE, 41), KEY(TVX_KEY_ALT_BACKSLASH, 43),
    KEY(TVX_KEY_ALT_COMMA, 51), KEY(TVX_KEY_ALT_PERIOD, 52), KEY(TVX_KEY_ALT_SLASH, 53),
    KEY(TVX_KEY_ALT_MINUS, 130), KEY(TVX_KEY_ALT_EQUALS, 131),
    KEY(TVX_KEY_CTRL_2, 3),
};
/* clang-format on */
#undef KEY

/* Returns after a failure instead of stopping, so a failed early check can make later, dependent
   ones fail too. */
static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

/* Rows are compared one by one, not with each other, because codes may repeat: 27 is both
   TVX_KEY_ESC and TVX_KEY_ALT_RBRACKET. */
static void check_key_names(void) {
    size_t i;
    /* The row count comes from the array itself, so a new KEY row is checked without any change
       here. */
    for (i = 0; i < sizeof key_names / sizeof key_names[0]; ++i)
        if (key_names[i].value != key_names[i].expected) {
            fprintf(stderr, "failed: %s is %d, not %d\n", key_names[i].name, key_names[i].value,
                    key_names[i].expected);
            ++failures;
        }
}

/* An extended key read the way the header shows it: the prefix, then the
 * scan code compared with its name. */
static int reads_as(int prefix, int scan, int wanted) {
    int c;
    /* Both codes are queued before the first read, since a headless read that finds the queue
       empty aborts. */
    tvx_headless_key(prefix);
    tvx_headless_key(scan);
    c = Tvx_getch();
    /* && fixes the order: the second read happens only after a prefix. Otherwise the scan code
       stays queued and the next call would read it first. */
    return TVX_KEY_IS_PREFIX(c) && Tvx_getch() == wanted;
}

int main(void) {
    WINDOW_DESC probe;
    tvx_headless_enable();
    expect(Tvx_init(4, 3, 2000) == TVX_OK, "Tvx_init");
    expect(Tvx_define(0, 10, 3, FRAME_SINGLE, attrib(7, 1, 1, 0), 0x1E, 0x1F, 10, 3, "C") == TVX_OK,
           "Tvx_define");
    /* The result depends on the call above having defined window 0. */
    expect(Tvx_define(0, 10, 3, FRAME_SINGLE, 7, 7, 7, 10, 3, "") == TVX_ALREADY, "second Tvx_define");
    /* Window 0 is taken by now, so the lowest free number is 1. */
    expect(Tvx_first_free() == 1, "Tvx_first_free");
    expect(Tvx_version() == 131, "Tvx_version");
    /* A cell holds the character in its low byte and the attribute in its high byte: a blank in
       attribute 7 is 0x0720. Defining the window has not drawn anything here. */
    expect(tvx_headless_cell(0, 0) == (' ' | 7 << 8), "blank screen");
    /* The first and third arguments change places: 1 and 6 become 6 and 1. */
    expect(reverse(attrib(1, 1, 6, 1)) == attrib(6, 1, 1, 1), "reverse");
    /* Only this member is set, so no other member of probe may be read. */
    probe.flags = FL_DEFINED | FL_FRAMED;
    expect(probe.flags == 0x22, "WINDOW_DESC flags");
    check_key_names();
    expect(reads_as(224, 72, TVX_KEY_UP), "Up after the grey prefix");
    expect(reads_as(0, 59, TVX_KEY_F1), "F1 after the prefix 0");
    /* 'H' is 72, the same number as TVX_KEY_UP; only the prefix read before it tells the two
       apart. */
    expect(!TVX_KEY_IS_PREFIX(TVX_KEY_ENTER) && !TVX_KEY_IS_PREFIX('H'), "no prefix");
    if (failures == 0) puts("1 passed, 0 failed");
    /* The count is reduced to 1 because many systems keep only the low 8 bits of an exit status,
       where 256 failures would look like 0. */
    return failures ? 1 : 0;
}
