/*
 * tavolux.h - the Tavolux text-screen window toolkit, version 1.31.
 *
 * Overlapping framed windows on an 80 x 25 cell screen, with opening and
 * closing effects, a save-under stack, moving, scrolling and resizing, typed
 * input fields, a selection list and pull-down menus.
 *
 * Conventions that hold for every function below:
 *  - The screen is 80 columns (0..79) by 25 rows (0..24); (0, 0) is the
 *    top-left cell. Places are given column first, sizes width first.
 *    Row 24 is the message line.
 *  - A cell is 16 bits: the code page 437 character in the low byte, the PC
 *    attribute in the high byte.
 *  - Functions that report an outcome return int16_t: TVX_OK (0) or one of the
 *    negative TVX_ codes. Value queries return non-negative values. A refused
 *    call changes neither the screen nor the toolkit state.
 *  - Strings are zero-terminated, one byte per character, code page 437. The
 *    toolkit copies titles and texts it is given; tables it keeps by address
 *    (menus) must outlive their use.
 *  - One thread. Nothing is re-entrant.
 *
 * This header compiles as C99 and as C++.
 */
#ifndef TAVOLUX_H
#define TAVOLUX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ===================================================================== */
/* Shared constants                                                       */
/* ===================================================================== */

/* Result codes, the same for every function. */
#define TVX_OK           0   /* done */
#define TVX_BAD_ARG     (-1) /* an argument is out of range */
#define TVX_NOT_DEFINED (-2) /* window or menu not defined, or not set up */
#define TVX_IS_OPEN     (-3) /* open where it must be closed, or covered */
#define TVX_ALREADY     (-4) /* already started, or already defined */
#define TVX_NONE        (-5) /* no window to work on / no free slot */
#define TVX_NO_ROOM     (-6) /* no memory, no free save page, or no device */

/* Marks "no window" in the open stack. */
#define TVX_NO_WINDOW 255

/* System error codes passed on by the cursor functions and Tvx_tone. */
#define TVX_SYS_BAD_ROW       358 /* cursor row off the screen */
#define TVX_SYS_BAD_COL       359 /* cursor column off the screen */
#define TVX_SYS_BAD_FREQUENCY 395 /* tone frequency outside 37..32767 Hz */

/* Position codes: computed places of a window on the screen, or of text in a
 * window. Even codes reckon with the virtual size, odd with the visible. */
#define POS_CENTER      100
#define POS_CENTER_VIEW 101
#define POS_BEGIN       102
#define POS_BEGIN_VIEW  103
#define POS_END         104
#define POS_END_VIEW    105

/* Frame types. */
#define FRAME_SINGLE 0
#define FRAME_DOUBLE 1
#define FRAME_NONE   2

/* WINDOW_DESC flag bits. */
#define FL_DOUBLE  0x0001 /* double-line frame */
#define FL_DEFINED 0x0002 /* slot holds a defined window */
#define FL_OPEN    0x0004 /* window is on the screen */
#define FL_TOP     0x0008 /* window is the topmost open window */
#define FL_TITLE   0x0010 /* title is not empty */
#define FL_FRAMED  0x0020 /* window has a frame */

/* Opening and closing effects (1 is not an effect). */
#define ISTANT    0
#define FADEUP    2
#define FADEDOWN  3
#define FADELEFT  4
#define FADERIGHT 5
#define FADEHORIZ 6
#define FADEVERT  7

/* Speeds of gradual effects: pause per step. */
#define VERYFAST 0 /* 13 ms */
#define FAST     1 /* 55 ms, the default */
#define SLOW     2 /* 110 ms */
#define NOSYNC   9 /* no pause */

/* Directions, step modes, resize codes and sides. */
#define DIR_UP    0
#define DIR_DOWN  1
#define DIR_LEFT  2
#define DIR_RIGHT 3

#define MODE_INSTANT 0
#define MODE_GRADUAL 1

#define SIZE_GROW   0
#define SIZE_SHRINK 1

#define SIDE_TOP          0
#define SIDE_BOTTOM       1
#define SIDE_LEFT         2
#define SIDE_RIGHT        3
#define SIDE_LEFT_RIGHT   4
#define SIDE_TOP_BOTTOM   5
#define SIDE_ALL          6

/* Input types. */
#define IT_ALFANUM  0  /* any printable character */
#define IT_ALFAB    1  /* letters and blank */
#define IT_ALFABUPP 2  /* letters and blank, upper-cased */
#define IT_INTEGER  3  /* digits, right-aligned */
#define IT_DATE     4  /* dd/mm/yy */
#define IT_LOGICAL  5  /* S or N */
#define IT_ALFANUPP 6  /* any printable character, upper-cased */
#define IT_REAL     7  /* digits, sign, decimal separator */
#define IT_HOUR     8  /* hh:mm */
#define IT_HEX      9  /* hexadecimal digits, upper-cased */
#define IT_FIXED1   11 /* fixed point, 1 decimal */
#define IT_FIXED2   12 /* fixed point, 2 decimals */
#define IT_FIXED3   13 /* fixed point, 3 decimals */
#define IT_CODE     19 /* exactly len digits, zero-filled on the left */

/* Which keys end an input field. */
#define EXIT_ENTER    0 /* Enter only */
#define EXIT_FUNCTION 1 /* Enter and the function keys */
#define EXIT_ALL      2 /* Enter, function keys, movement keys, Esc */
#define EXIT_MOVE     3 /* Enter, movement keys, Esc */

/* Results of an input field left by a key other than Enter. Function keys
 * give 1..10 (F1..F10), 11..20 (Shift), 21..30 (Ctrl), 31..40 (Alt). */
#define INPUT_UP        (-10)
#define INPUT_DOWN      (-11)
#define INPUT_PGUP      (-12)
#define INPUT_PGDN      (-13)
#define INPUT_ESC       (-14)
#define INPUT_CTRL_PGUP (-15)
#define INPUT_CTRL_PGDN (-16)

/* Input modes. */
#define INPUT_EDIT 0 /* fields are edited */
#define INPUT_SHOW 1 /* fields only show their value */

/* attrib(FORE, HIL, BACK, BLI): a PC text attribute from foreground 0..7,
 * high intensity 0/1, background 0..7 and blink 0/1. */
#define attrib(FORE, HIL, BACK, BLI) \
    ((FORE) + 8 * (HIL) + 16 * (BACK) + 128 * (BLI))


/* ===================================================================== */
/* The window descriptor                                                  */
/* ===================================================================== */

/* One window slot. Geometry with f = 1 for a framed window, 0 otherwise:
 * the window covers (width + 2f) x (height + 2f) cells from (col, row), the
 * frame corner of a framed window or the first text cell of a frameless one.
 * The text buffer holds vheight rows of vwidth cells; virtual cell (x, y) is
 * buffer[y * vwidth + x]; the view shows the width x height rectangle whose
 * top-left virtual cell is (view_col, view_row). */
typedef struct WINDOW_DESC {
    int8_t width;        /* visible text columns */
    int8_t height;       /* visible text rows */
    int8_t vwidth;       /* virtual columns (>= width) */
    int8_t vheight;      /* virtual rows (>= height) */
    int8_t col;          /* screen column of the top-left corner */
    int8_t row;          /* screen row of the top-left corner */
    int8_t view_col;     /* first virtual column shown */
    int8_t view_row;     /* first virtual row shown */
    uint8_t frame_attr;  /* frame glyphs and title delimiters */
    uint8_t title_attr;  /* title text and the blank on each side */
    uint16_t *buffer;    /* the slot's text buffer, owned by the toolkit */
    char title[75];      /* at most 74 characters and a zero */
    uint16_t flags;      /* FL_ bits */
} WINDOW_DESC;

/* ===================================================================== */
/* Start-up, version, exit                                                */
/* ===================================================================== */

/* Starts the toolkit: windows slots, max_open save pages (the most windows
 * open at once), cells per text buffer. Clears the screen to attribute 7,
 * hides the cursor, registers Tvx_end at exit, ignores Ctrl+C and sets the
 * option defaults.
 * Returns TVX_OK; TVX_ALREADY when already started; TVX_BAD_ARG when any
 * argument is 0, windows < max_open, cells > 2000 or windows > 255;
 * TVX_NO_ROOM when memory or the display cannot be had (not started, a later
 * call may succeed) or when ignoring Ctrl+C was refused (started, options 0). */
int16_t Tvx_init(uint16_t windows, uint16_t max_open, uint16_t cells);

/* Clears the screen to attribute 7 and shows the cursor. Runs at exit. */
void Tvx_end(void);

/* The toolkit version as major * 100 + minor: 131. */
int16_t Tvx_version(void);

/* ===================================================================== */
/* Screen, message line, cursor and keys                                  */
/* ===================================================================== */

/* Fills the screen with blanks of attr and remembers attr for the message
 * line (0 remembers nothing). */
void Tvx_cls(int16_t attr);

/* Writes text on row 24 in attr and blanks the rest of the row in attr. The
 * first message after start-up remembers the row's attribute for
 * Tvx_clear_message. TVX_OK, or TVX_BAD_ARG for text over 80 characters (then
 * nothing is written). */
int16_t Tvx_message(const char *text, int16_t attr);

/* Blanks row 24 with the remembered attribute; nothing when none is. */
void Tvx_clear_message(void);

/* Show / hide the cursor, keeping its shape. 0 always. */
int16_t Tvx_cursor_on(void);
int16_t Tvx_cursor_off(void);

/* 0: underline cursor, other: full block; makes it visible. 0 always. */
int16_t Tvx_cursor_shape(int16_t full);

/* Moves the cursor to (col, row). 0, or TVX_SYS_BAD_COL / TVX_SYS_BAD_ROW for
 * a place off the screen (then the cursor stays). */
int16_t Tvx_cursor_pos(int16_t col, int16_t row);

/* Console key input. Tvx_getch waits for one key and returns its code 0..255;
 * an extended key comes as two codes, the prefix 0 or 224 and then its scan
 * code (72 Up, 80 Down, 75 Left, 77 Right, 59 F1 ...). Tvx_kbhit is non-zero
 * when a code is waiting and never blocks. Tvx_ungetch pushes one code back
 * ahead of every typed key and returns it, or -1 (EOF) when one is already
 * held or the code is outside 0..255. */
int Tvx_getch(void);
int Tvx_kbhit(void);
int Tvx_ungetch(int code);

/* ===================================================================== */
/* Speed and sound                                                        */
/* ===================================================================== */

/* Sets the speed of gradual effects: VERYFAST, FAST, SLOW or NOSYNC.
 * TVX_OK, or TVX_BAD_ARG for any other code (the speed stays). */
int16_t Tvx_speed(int16_t code);

/* Plays freq Hz for dur ms and returns when it has ended. 0, or
 * TVX_SYS_BAD_FREQUENCY for a frequency outside 37..32767 (no sound). A
 * terminal rings its bell and waits the duration. */
int16_t Tvx_tone(uint16_t freq, uint16_t dur);

/* 1200 Hz for 120 ms when the option BEEP_ON_ERROR is on; else nothing. */
void Tvx_beep(void);

/* ===================================================================== */
/* Window definition and lookup                                           */
/* ===================================================================== */

/* Defines window n: visible size width x height, frame FRAME_SINGLE /
 * FRAME_DOUBLE / FRAME_NONE, attributes of the frame, of the text (the buffer
 * is filled with blanks of it) and of the title, virtual size vwidth x
 * vheight, and a title (copied, cut to 74 characters).
 * TVX_OK; TVX_BAD_ARG for a number, size, frame or virtual size out of range
 * (a framed window must fit in 78 x 23, width * height and vwidth * vheight in
 * the buffer, virtual sizes at most 127); TVX_ALREADY when n is defined. */
int16_t Tvx_define(int16_t n, int16_t width, int16_t height, int16_t frame,
                   int16_t frame_attr, int16_t text_attr, int16_t title_attr,
                   int16_t vwidth, int16_t vheight, const char *title);

/* Releases a closed window's slot. TVX_OK, TVX_BAD_ARG, TVX_NOT_DEFINED,
 * TVX_IS_OPEN. */
int16_t Tvx_delete(int16_t n);

/* The stored place of window n as row * 256 + col, or TVX_BAD_ARG /
 * TVX_NOT_DEFINED. */
int16_t Tvx_position(int16_t n);

/* The lowest undefined slot, or TVX_NONE. */
int16_t Tvx_first_free(void);

/* ===================================================================== */
/* Opening and closing                                                    */
/* ===================================================================== */

/* Opens window n over the screen with its corner (the frame corner of a
 * framed window) at (col, row): a column 0..80 and a row 0..25, or a
 * position code POS_CENTER..POS_END_VIEW. The screen beneath is saved, the
 * window drawn with the effect (ISTANT, FADEUP .. FADEVERT; gradual effects
 * pause one step at the speed in force after each step) and made topmost.
 * TVX_OK; TVX_NO_ROOM when max_open windows are open (tested first);
 * TVX_BAD_ARG for a number, place or effect out of range or a window that
 * would not lie wholly on the screen; TVX_IS_OPEN; TVX_NOT_DEFINED. */
int16_t Tvx_open(int16_t n, int16_t effect, int16_t col, int16_t row);

/* Opens window n where it was last opened or moved to ((0, 0) if never).
 * Results as Tvx_open. */
int16_t Tvx_reopen(int16_t n, int16_t effect);

/* Closes the topmost window with an effect, playing its opening picture
 * backwards, and gives back exactly the screen it covered; the window below
 * becomes topmost. The window stays defined, with its place and text.
 * TVX_OK; TVX_NONE when no window is open; TVX_BAD_ARG for an effect that is
 * not 0 or 2..7 (the window stays open). */
int16_t Tvx_close(int16_t effect);

/* ===================================================================== */
/* Writing into windows                                                   */
/* ===================================================================== */

/* Text places inside a window: col is a virtual column 0..80 or a position
 * code, row a virtual row 0..25 or a position code; POS_CENTER, POS_BEGIN and
 * POS_END place the run in the virtual area, the _VIEW codes in the view. A
 * run passing the right edge of the virtual area goes on at column 0 of the
 * next virtual row and stops at the end of the window's buffer. The buffer
 * is always updated; an open window shows each stored cell that is in its
 * view, where no window above hides it (what a covered window gets shows when
 * the windows above close). Control characters are stored like any other.
 * Any defined window is accepted, open, covered or closed.
 * Results: TVX_OK; TVX_BAD_ARG for a number or place out of range;
 * TVX_NOT_DEFINED. */

/* Stores the characters of text in attr from (col, row) of window n. */
int16_t Tvx_write(int16_t n, int16_t col, int16_t row, const char *text, int16_t attr);

/* Stores count cells of character ch in attr from (col, row) of window n. */
int16_t Tvx_fill(int16_t n, int16_t col, int16_t row, int16_t ch, int16_t attr, uint16_t count);

/* Blanks the whole virtual area of window n in attr. */
int16_t Tvx_clear(int16_t n, int16_t attr);

/* ===================================================================== */
/* Moving, scrolling, view, resizing                                      */
/* ===================================================================== */

/* Moves the topmost window so that its corner lands at (col, row): a column
 * 0..80 and a row 0..25, or position codes computed as for Tvx_open. mode
 * ISTANT moves at once; FADEHORIZ moves one cell per step along the row
 * first, then along the column; FADEVERT rows first. What the window leaves
 * is put back from the screen saved when it opened.
 * TVX_OK; TVX_NONE when no window is open; TVX_BAD_ARG for a place or mode
 * out of range or a window that would leave the screen. */
int16_t Tvx_move(int16_t col, int16_t row, int16_t mode);

/* Moves the topmost window distance cells toward DIR_UP, DIR_DOWN, DIR_LEFT
 * or DIR_RIGHT, MODE_INSTANT or MODE_GRADUAL (one pass of a column step and a
 * row step per pause). Results as Tvx_move. */
int16_t Tvx_move_rel(int16_t direction, int16_t distance, int16_t mode);

/* Moves the view of window n amount cells: DIR_UP lowers view_row (the text
 * slides down), DIR_DOWN raises it, DIR_LEFT / DIR_RIGHT likewise view_col;
 * MODE_INSTANT or MODE_GRADUAL (one cell per step). A closed window only
 * stores the view.
 * TVX_OK; TVX_BAD_ARG for a number, direction or mode out of range or a view
 * that would leave the virtual area; TVX_NOT_DEFINED; TVX_IS_OPEN for a
 * window open under another. */
int16_t Tvx_scroll(int16_t n, int16_t direction, int16_t amount, int16_t mode);

/* Sets the view of window n to virtual (col, row): plain values, or
 * POS_CENTER, POS_BEGIN, POS_END (the other codes are refused). Results as
 * Tvx_scroll. */
int16_t Tvx_view(int16_t n, int16_t col, int16_t row);

/* Grows (SIZE_GROW) or shrinks (SIZE_SHRINK) window n by amount cells on
 * SIDE_TOP, SIDE_BOTTOM, SIDE_LEFT, SIDE_RIGHT, SIDE_LEFT_RIGHT,
 * SIDE_TOP_BOTTOM or SIDE_ALL (each moving edge moves amount cells), in
 * MODE_INSTANT or MODE_GRADUAL (one cell per edge per step). A moving top or
 * left edge moves the view with it, so visible text stands still. A closed
 * window only stores the new geometry.
 * TVX_OK; TVX_BAD_ARG for a number, code, side, amount (< 1) or mode out of
 * range, or a new size that would leave the screen, exceed the virtual area,
 * move the view out of it or leave no text cell; TVX_NOT_DEFINED;
 * TVX_IS_OPEN for a window open under another. */
int16_t Tvx_size(int16_t n, int16_t shrink, int16_t side, int16_t amount, int16_t mode);

/* ===================================================================== */
/* Input fields                                                           */
/* ===================================================================== */

/* ===================================================================== */
/* Selection list                                                         */
/* ===================================================================== */

/* ===================================================================== */
/* Menus                                                                  */
/* ===================================================================== */

/* ===================================================================== */
/* Options and queries                                                    */
/* ===================================================================== */

#ifdef __cplusplus
}
#endif

/* reverse(ATTR): exchanges the foreground and background colours of an
 * attribute; the intensity and blink bits stay where they are. A macro in C;
 * in C++ a function, so that it does not clash with std::reverse. */
#ifdef __cplusplus
constexpr int reverse(int attr) {
    return ((attr & 0x07) << 4) | ((attr & 0x70) >> 4) | (attr & 0x88);
}
#else
#define reverse(ATTR) \
    ((((ATTR) & 0x07) << 4) | (((ATTR) & 0x70) >> 4) | ((ATTR) & 0x88))
#endif

#endif /* TAVOLUX_H */
