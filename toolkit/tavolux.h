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
 * Tvx_clear_message. TVX_OK, or TVX_BAD_ARG for text over 80 characters or a
 * null text (then nothing is written and nothing remembered). */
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

/* Sets how fields look and end: fill is the character shown in the empty
 * cells of a field while it is edited (start: 32, the blank), edit_attr the
 * attribute of a field being edited (start: 112), show_attr that of the final
 * value written into the window (start: 7); only their low bytes are kept.
 * exit_keys is the set of keys that end a field, EXIT_ENTER (the start),
 * EXIT_FUNCTION, EXIT_ALL or EXIT_MOVE. The settings are not touched by
 * Tvx_init. TVX_OK, or TVX_BAD_ARG for another exit_keys (nothing changes). */
int16_t Tvx_input_setup(int16_t fill, int16_t edit_attr, int16_t show_attr, int16_t exit_keys);

/* INPUT_EDIT (the start): fields are edited; INPUT_SHOW: Tvx_input only shows
 * a field's value. TVX_OK, or TVX_BAD_ARG for another mode (nothing changes). */
int16_t Tvx_input_mode(int16_t mode);

/* Takes one value of an IT_ type from the keyboard in a field of the topmost
 * open window and returns when the user leaves it. x and y are the virtual
 * column 0..80 and row 0..25 of the field's first cell, or position codes
 * reckoned as Tvx_write reckons them for a run of len cells; the field must
 * lie wholly inside the window's view. len is the field length, 1 or more
 * (at least 3, 4 and 5 for IT_FIXED1..3; IT_DATE, IT_HOUR and IT_LOGICAL
 * impose 8, 5 and 1). initial is the starting value and result receives the
 * final one (len + 1 bytes), both in stored form: "." is the decimal point
 * whatever separator the field shows; they may be the same buffer. A date
 * starts from dd/mm/yy or blanks, an hour from hh:mm or blanks, a logical
 * value from S, N or a blank in either case.
 * Typed characters outside 32..126 are refused by every type, with Tvx_beep.
 * While the field runs it is drawn on the screen in the edit attribute; when
 * it is left, its final value is written into the window's text in the show
 * attribute. Enter leaves with 0; the other keys of the exit-key set leave
 * with INPUT_UP .. INPUT_CTRL_PGDN or 1..40 (F1..F10, Shift+, Ctrl+, Alt+),
 * once the value passes its type's test (a failed test beeps and goes on).
 * In INPUT_SHOW mode the value is only shown, no key is read and result is
 * not written: TVX_OK.
 * TVX_NONE when no window is open; TVX_BAD_ARG for an unknown type, a place
 * out of range or outside the view, a field too short, a null initial (or a
 * null result while editing) or an initial value that breaks its type's form.
 * A refused field draws nothing and writes nothing. */
int16_t Tvx_input(int16_t type, int16_t x, int16_t y, int16_t len, const char *initial,
                  char *result);

/* ===================================================================== */
/* Selection list                                                         */
/* ===================================================================== */

/* Lets the user choose one of count strings (list[0] .. list[count - 1],
 * read during the call only; a null entry reads as empty) in a window of its
 * own: the first free slot is defined as a window of rows rows (its width
 * that of the longest element), with frame FRAME_SINGLE / FRAME_DOUBLE /
 * FRAME_NONE in frame_attr, elements and blank area in text_attr and the
 * highlighted element in hi_attr, and opened with effect at (col, row), a
 * screen place or a position code as for Tvx_open. When row is below 23,
 * rows is lowered to 23 - row at most; when col is below 78, the width to
 * 78 - col at most (a longer element is cut). Element initial is highlighted
 * first, on the first row unless the list would end before the window.
 * Keys: Up / Down move the highlight, scrolling the list one row when it
 * leaves the window, and beep at the first / last element; other extended
 * keys beep; Enter chooses; Esc gives up; characters 128..255 are ignored;
 * any other key jumps to the first element it answers: an element's key
 * character is its first character, or, when that is a lower-case letter,
 * its first capital A..Z ("il Monitore": M), else that letter in upper case;
 * typed letters count in either case; no element answering changes nothing.
 * The window is closed with effect and its slot released before returning.
 * Returns the chosen index; initial after Esc; TVX_BAD_ARG for count above
 * 100, rows above count, a bad frame, initial not below count (all compared
 * unsigned), a null list, or a window that Tvx_define or Tvx_open refuses
 * (a bad effect or place, all save pages in use ...); TVX_NONE when every
 * slot is defined. A refused call draws nothing and leaves every slot as it
 * was. */
int16_t Tvx_select(int16_t col, int16_t row, int16_t rows, int16_t initial, int16_t count,
                   const char *const *list, int16_t frame, int16_t frame_attr, int16_t text_attr,
                   int16_t hi_attr, int16_t effect);

/* Tvx_select for a list whose length is found while the program runs:
 * element(i, context) gives element i, or a null pointer past the last one.
 * It is called with indexes from 0 to count the elements (at most 101 calls:
 * more than 100 elements are refused) and again whenever an element is drawn
 * or searched, so it must give the same strings throughout the call and must
 * not call the toolkit. The other arguments, the keys and the results are
 * those of Tvx_select; a null element function is TVX_BAD_ARG. */
int16_t Tvx_ext_sel(int16_t col, int16_t row, int16_t rows, int16_t initial,
                    const char *(*element)(int16_t index, void *context), void *context,
                    int16_t frame, int16_t frame_attr, int16_t text_attr, int16_t hi_attr,
                    int16_t effect);

/* ===================================================================== */
/* Menus                                                                  */
/* ===================================================================== */

/* A menu is a bar of titles on the top screen rows with a submenu under each
 * title: a column of items in a window that opens when the user picks the
 * title. The menus draw straight into the screen cells; they use no window
 * slot. Menus are numbered from 0, submenus (titles) and items from 0.
 *
 * The item table, the application's, kept by address (it and its strings must
 * stay valid and unchanged while the menu is in use): (items + 1) string
 * pointers per submenu, submenu after submenu in bar order; entry
 * k * (items + 1) is the title of submenu k and the items entries after it
 * its items, top to bottom. The first empty string ends a submenu's items. A
 * null title ends the titles that Left and Right cycle through.
 *
 * The description table, also the application's and kept by address: items
 * string pointers per submenu and no title entry; entry k * items + i is
 * shown on the message line (row 24) while item i of submenu k is highlighted.
 *
 * Selection letters: a title or item is reached with the first capital A..Z
 * of its text, or, when it has none, its first character. Titles are reached
 * with ALT and their letter, items with their letter alone (either case). */

/* Limits of one menu. */
#define MENU_MAX_TITLES 26 /* titles on a bar */
#define MENU_MAX_ITEMS  23 /* item slots per submenu */
#define MENU_MAX_ROWS   20 /* item rows of a submenu window */

/* Bar styles. */
#define MENU_PLAIN 0 /* the titles alone: one row */
#define MENU_LINE  1 /* the titles and a line beneath: two rows */
#define MENU_BOXED 2 /* the titles in a box: three rows */

/* MENU_DESC option bits. */
#define MENU_DEFINED      0x0001 /* the slot holds a defined menu */
#define MENU_LINE_DOUBLE  0x0002 /* the bar's line or box is double-line */
#define MENU_FRAME_DOUBLE 0x0004 /* submenu frames are double-line */
#define MENU_CORNER_MARK  0x0008 /* the bar's first cell shows character 177 */

/* One menu slot. Attributes are PC text attributes. */
typedef struct MENU_DESC {
    uint8_t width;            /* cells of the bar's text row, 5..80 (78 boxed) */
    uint8_t titles;           /* submenus, 1..26 */
    uint8_t items;            /* item slots per submenu, 1..23 */
    uint8_t rows;             /* most item rows a submenu window shows */
    uint8_t bar_attr;         /* the bar and its titles */
    uint8_t bar_high_attr;    /* the title whose submenu is open */
    uint8_t item_attr;        /* item rows */
    uint8_t item_high_attr;   /* the highlighted item row */
    uint8_t line_attr;        /* the bar's line or box, and the junctions */
    uint8_t frame_attr;       /* sides and bottom of a submenu window */
    uint8_t desc_attr;        /* the message line while descriptions show */
    uint8_t style;            /* MENU_PLAIN, MENU_LINE or MENU_BOXED */
    uint8_t open_submenu;     /* the open submenu, 255 for none */
    uint8_t high_item;        /* the highlighted item, 255 for none */
    uint8_t disabled[MENU_MAX_TITLES][MENU_MAX_ITEMS]; /* non-zero: disabled */
    const char *const *table;        /* the item table */
    const char *const *descriptions; /* the description table, or null */
    uint16_t options;         /* MENU_ bits above */
} MENU_DESC;

/* Prepares count menu slots, numbered 0..count - 1, with their save areas.
 * Once per program, after Tvx_init. TVX_OK (count 0 sets nothing up, so a
 * later call may still prepare slots); TVX_NOT_DEFINED before Tvx_init;
 * TVX_ALREADY after a successful call; TVX_BAD_ARG for count above 255 or
 * negative; TVX_NO_ROOM when memory cannot be had (nothing set up). */
int16_t Tvx_menu_init(int16_t count);

/* Defines menu slot menu: a bar width cells wide with titles titles, items
 * item slots per submenu, submenu windows of at most rows rows, the six
 * attributes, the item table, style (MENU_PLAIN, MENU_LINE, MENU_BOXED),
 * line_double and frame_double (0 single-line, 1 double-line glyphs) and
 * corner_mark (1: character 177 in the bar's first cell; its low byte counts).
 * Refuses, in this order: TVX_NOT_DEFINED when the menus are not set up;
 * TVX_BAD_ARG for menu out of range; TVX_ALREADY when the slot is defined;
 * TVX_BAD_ARG for a width below 5 or above 80 (78 when boxed), titles outside
 * 1..26, items outside 1..23, rows outside 1..20, a bad style or glyph
 * switch, rows above items, a null table, titles that need more than width
 * cells (each takes its length + 2; a null title 0), or a submenu window that
 * would cover more than 1760 cells with its frame. */
int16_t Tvx_menu_define(int16_t menu, int16_t width, int16_t titles, int16_t items,
                        int16_t rows, int16_t bar_attr, int16_t bar_high_attr,
                        int16_t item_attr, int16_t item_high_attr, int16_t line_attr,
                        int16_t frame_attr, const char *const *table, int16_t style,
                        int16_t line_double, int16_t frame_double, int16_t corner_mark);

/* Attaches a description table to a defined menu (null detaches it) and sets
 * the message-line attribute used for it. Allowed at any time after the
 * definition. TVX_OK; TVX_NOT_DEFINED when the menus are not set up or the
 * menu is not defined; TVX_BAD_ARG for menu out of range. */
int16_t Tvx_menu_descriptions(int16_t menu, int16_t attr, const char *const *table);

/* Enables (enabled 1) or disables (0) item item of submenu submenu. A
 * disabled item shows no enable mark and cannot be chosen. Tvx_menu_show
 * enables every item, so disable items after showing the bar. TVX_OK;
 * TVX_NOT_DEFINED when the menus are not set up or the menu is not defined;
 * TVX_BAD_ARG for a menu, submenu or item number out of range or enabled
 * other than 0 and 1. */
int16_t Tvx_menu_enable(int16_t menu, int16_t submenu, int16_t item, int16_t enabled);

/* Puts menu's bar on the top-left of the screen, keeping what it covers, and
 * enables all its items. A plain bar covers row 0, a bar with a line rows 0
 * and 1, a boxed bar rows 0 to 2 and two more columns. Nothing is drawn off
 * the screen or outside the bar: titles, and the open title's highlight, are
 * cut at the bar's end; a submenu window reaching past column 79 is cut
 * there. TVX_OK; TVX_NOT_DEFINED when the menus are not set up or menu is not
 * defined; TVX_BAD_ARG for menu out of range or when a bar is already shown. */
int16_t Tvx_menu_show(int16_t menu);

/* Takes the shown bar off and puts back what it covered. TVX_OK, or
 * TVX_NOT_DEFINED when no bar is shown. */
int16_t Tvx_menu_hide(void);

/* Hands the keyboard to the shown bar until the user chooses, cancels or
 * presses a function key the mode allows; the bar stays. ALT + a title's
 * letter opens its submenu; there Up and Down move the highlight (scrolling a
 * submenu longer than its window), Left and Right go to the neighbouring
 * submenu, a letter highlights the item it selects, RETURN chooses (a
 * disabled item beeps) and ESC cancels. key: 0, or the scan code of an
 * extended key to act on first, as if just typed (its low byte counts).
 * mode: 0 ignores function keys, 1 returns F1..F10, 2 also their Shift, Ctrl
 * and Alt combinations. Should a pushed-back code be held already, key is
 * acted on at once and the held code is read next.
 * ALT with a key that has no letter opens nothing, not even a title whose
 * selection letter is '|'. From a submenu past a null title (reached by its
 * letter alone) Right goes to the first submenu and Left to the last one
 * before the null title. A submenu without items shows only its frame's
 * bottom edge, and RETURN there chooses nothing. The record's open submenu
 * and highlighted item are 255 again when the call returns.
 * Returns (submenu + 1) * 256 + item for a choice; 0 for ESC; -1..-10 for
 * F1..F10, -11..-20 Shift+F1..F10, -21..-30 Ctrl+F1..F10, -31..-40
 * Alt+F1..F10; TVX_NOT_DEFINED (-2) when no bar is shown; TVX_BAD_ARG (-1,
 * the same value as F1) for a mode other than 0, 1 and 2, reading no key. */
int16_t Tvx_menu_run(int16_t key, int16_t mode);

/* text padded with blanks to length characters, in a static buffer of 80
 * bytes that the next call overwrites. A text of length characters or more
 * comes back unchanged; text and padding are cut at 79 characters. A null
 * text counts as empty. */
char *Tvx_pad(const char *text, int16_t length);

/* ===================================================================== */
/* Options and queries                                                    */
/* ===================================================================== */

/* Applies an option string: items KEY=VALUE separated by ";" (empty items
 * skipped, no blanks around "="), of which only the first 80 characters are
 * read. Keys and YES / NO are matched in any case:
 *   BEEP_ON_ERROR=YES|NO  whether Tvx_beep sounds (start: NO)
 *   PAD_FIELD=YES|NO      input results filled with blanks to the field length
 *                         (start: NO)
 *   DECIMAL_SEP=n         decimal separator of number fields (start: 46, ".")
 *   ENABLE_CHAR=n         mark beside enabled menu items (start: 7)
 *   LEFT_TITLE=n          character before a window title (start: 17)
 *   RIGHT_TITLE=n         character after a window title (start: 16)
 * n is a character code in decimal, of which the low 8 bits are taken; 0 is
 * refused, and so are 256, 512 ... for DECIMAL_SEP and ENABLE_CHAR (for the
 * title characters they mean the horizontal frame glyph). Items are applied
 * in order; a refused item stops the string and the ones before it stay.
 * TVX_OK when every item was applied; TVX_BAD_ARG before Tvx_init, for a null
 * or empty string, an unknown key, a key without "=" or a refused value. */
int16_t Tvx_option(const char *options);

/* The processor found at start-up, its model number in hex digits: 0x286,
 * 0x386 (every 32- or 64-bit processor); also 0x88, 0x86, 0x20 (V20), 0x30
 * (V30), 0x188, 0x186, and 0 for one not recognised. */
int16_t Tvx_cpu(void);

/* The display adapter found at start-up: 1 MDA, 2 Hercules, 3 CGA, 4 EGA,
 * 5 MCGA, 6 VGA (a terminal), 0 not recognised. */
int16_t Tvx_video(void);

/* Today's local date as dd/mm/yy (8 characters and a zero) into buffer, which
 * holds at least 9 bytes; returns buffer. The form of an IT_DATE value. */
char *Tvx_date(char *buffer);

/* The local time of day as hh:mm on a 24-hour clock (5 characters and a zero)
 * into buffer, which holds at least 6 bytes; returns buffer. The form of an
 * IT_HOUR value. */
char *Tvx_time(char *buffer);

/* Does nothing, started or not: TVX_OK. */
int16_t Tvx_nop(void);

/* Writes the toolkit's three banner lines (its name and version, a notice,
 * its release date) straight on the screen from column 0 of rows row, row + 1
 * and row + 2, in attribute 7 and only as long as their texts. TVX_OK, or
 * TVX_BAD_ARG for a row outside 0..22 (nothing is written). */
int16_t Tvx_banner(int16_t row);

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
