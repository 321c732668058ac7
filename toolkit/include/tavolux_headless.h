/*
 * tavolux_headless.h - the headless device: Tavolux without a terminal.
 *
 * For tests, the toolkit's own and an application's: the whole toolkit runs
 * on an 80 x 25 screen in memory, keys come from a scripted queue, pauses are
 * recorded instead of slept and tones are recorded instead of played. Every
 * cell, the cursor, each pause and each tone can be looked at.
 *
 * Call tvx_headless_enable() before Tvx_init(); the choice holds for the
 * process. Columns and rows count from (0, 0) at the top-left as everywhere.
 * Compiles as C99 and as C++.
 */
#ifndef TAVOLUX_HEADLESS_H
#define TAVOLUX_HEADLESS_H

/* In C++ every function below is noexcept: no exception ever leaves the
 * toolkit; every failure is a result code. */
#ifndef TVX_NOEXCEPT
#ifdef __cplusplus
#define TVX_NOEXCEPT noexcept
#else
#define TVX_NOEXCEPT
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

/* Selects the headless device. Without it Tvx_init opens the terminal. */
void tvx_headless_enable(void) TVX_NOEXCEPT;

/* Puts everything back to before start-up: every block given back, every
 * toolkit variable, the menus and the input settings at their values before
 * Tvx_init; the screen all blanks of attribute 7; the key queue, the
 * recorders and the failure switches cleared. Headless stays selected, so a
 * test may start the toolkit again. */
void tvx_headless_reset(void) TVX_NOEXCEPT;

/* The cell shown at (col, row): character in the low byte, attribute in the
 * high byte; 0 for a place off the screen. */
unsigned short tvx_headless_cell(int col, int row) TVX_NOEXCEPT;

/* Puts one cell on the screen; a place off the screen is ignored. */
void tvx_headless_set_cell(int col, int row, unsigned short cell) TVX_NOEXCEPT;

/* The 80 characters of a row, zero-ended (an empty string for a row off the
 * screen). Characters are code page 437 bytes; a 0 byte shows as a blank. */
void tvx_headless_row_text(int row, char out[81]) TVX_NOEXCEPT;

/* Queues one code (0..255) for Tvx_getch; an extended key is two codes, for
 * example tvx_headless_key(0); tvx_headless_key(59) for F1. A code memory
 * cannot be found for is not queued. */
void tvx_headless_key(int code) TVX_NOEXCEPT;

/* Queues each byte of text, in order; a null text queues nothing. */
void tvx_headless_keys(const char *text) TVX_NOEXCEPT;

/* Queues a mouse event, in order with the keys: the two codes Tvx_getch
 * gives for it (TVX_KEY_PREFIX, TVX_KEY_MOUSE) and, for Tvx_mouse, the
 * screen cell (col, row) and the TVX_MOUSE_ bits of buttons (unknown bits
 * are left out). A place off the screen is queued as (-1, -1), as a terminal
 * reports a click beside the screen. Only while the MOUSE option is on, as a
 * terminal sends events only then: otherwise nothing is queued. */
void tvx_headless_mouse(int col, int row, int buttons) TVX_NOEXCEPT;

/* Queues a wake-up, in order with the keys: the two codes Tvx_getch gives
 * for it (TVX_KEY_PREFIX, TVX_KEY_WAKE), as Tvx_wake makes a wait give them.
 * One queued right behind another adds nothing (one wake-up per batch).
 * Tvx_wake itself, from any thread, is seen at the next read ahead of the
 * queue's codes; a read from an empty queue that starves goes on with it
 * when the starve hook returns with a wake-up raised (a hook may wait there
 * for the thread that wakes). */
void tvx_headless_wake(void) TVX_NOEXCEPT;

/* Queues text as a terminal's bracketed paste gives it: TVX_KEY_PREFIX,
 * TVX_KEY_PASTE_START, each byte of text as its code (code page 437; the
 * prefixes' codes 0 and 224 left out), then TVX_KEY_PREFIX,
 * TVX_KEY_PASTE_END. A null text queues nothing. */
void tvx_headless_paste(const char *text) TVX_NOEXCEPT;

/* The device's clock: milliseconds since the last reset. It moves only
 * when the device would have waited: the effect pauses, the tones, and the
 * key waits that can end without a key (Tvx_getch_wait, and the waits
 * between the idle hook's calls). */
unsigned long long tvx_headless_clock_ms(void) TVX_NOEXCEPT;

/* Queues ms milliseconds of the device's clock passing with no key, in
 * order with the keys: a key wait that reaches it lets that time pass
 * (calling the idle hook on the clock, see Tvx_idle) before it reads the
 * codes queued after it; pauses and tones also use it up. A key wait with a
 * limit takes only its own time of it. 0 queues nothing. */
void tvx_headless_pass_time(unsigned ms) TVX_NOEXCEPT;

/* Codes still queued (the time queued is none). */
int tvx_headless_keys_left(void) TVX_NOEXCEPT;

/* Called when a key is read from an empty queue. It may queue keys and
 * return; if the queue is still empty (and no wake-up was raised) the read
 * aborts. The default prints "headless: no key left to read" to stderr and
 * aborts, so a test that reads more keys than it queued fails instead of
 * hanging. A null fn restores it. A wait that can end without a key
 * (Tvx_getch_wait with a limit) never starves: its time passes on the
 * device's clock instead. */
void tvx_headless_on_starve(void (*fn)(void)) TVX_NOEXCEPT;

/* Called at every effect pause, after the step is drawn, with the
 * milliseconds the pause stands for (0 at NOSYNC) and ctx. Null: none. */
void tvx_headless_on_pause(void (*fn)(unsigned ms, void *ctx), void *ctx) TVX_NOEXCEPT;

/* Pauses since the last reset, and their milliseconds added up. */
unsigned long tvx_headless_pause_count(void) TVX_NOEXCEPT;
unsigned long tvx_headless_paused_ms(void) TVX_NOEXCEPT;

/* Tones played since the last reset, and the frequency (Hz) and duration
 * (ms) of the last one (both 0 when none was played). */
unsigned long tvx_headless_tone_count(void) TVX_NOEXCEPT;
void tvx_headless_last_tone(unsigned *freq, unsigned *dur) TVX_NOEXCEPT;

/* The cursor: place, visibility (0/1) and shape as first and last scan line
 * of the cell. Any pointer may be null. */
void tvx_headless_cursor(int *col, int *row, int *visible, int *first_line, int *last_line) TVX_NOEXCEPT;

/* The adapter type the device reports, in the OS/2 numbering (0 MDA, 1 CGA,
 * 2 EGA, 3 VGA; default 3). Read at Tvx_init. */
void tvx_headless_set_adapter(int os2_type) TVX_NOEXCEPT;

/* Makes the n-th block request from now fail (1: the next one); 0: none. */
void tvx_headless_fail_alloc(int n) TVX_NOEXCEPT;

/* With on non-zero, start-up's request to ignore Ctrl+C is refused. */
void tvx_headless_refuse_signal(int on) TVX_NOEXCEPT;

/* ==== key scripts ===========================================================
 *
 * The keys a person would type, written as words separated by blanks, in the
 * notation tvxshot reads:
 *   "text"          the characters between the quotes (\" and \\ inside), in UTF-8
 *   x               one character typed as itself (UTF-8: ò is one character)
 *   Enter Tab Esc Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del
 *   F1 ... F12      named keys, in any case
 *   Alt+F Ctrl+Left Shift+Tab Ctrl+Alt+Del
 *                   a key or character with modifiers
 *   wait:200ms wait:2s frames:3
 *                   pauses, which a terminal needs and the headless device
 *                   does not: accepted and skipped
 *   shot:PATH       a point at which the screen is looked at: only in the
 *                   script of tvx_headless_run
 * Each key becomes the codes Tvx_getch gives for it on a terminal (Alt+F: 0
 * and TVX_KEY_ALT_F; Up: 224 and TVX_KEY_UP; "Nicolò": its six code page 437
 * codes). The results: */
#define TVX_SCRIPT_OK      0    /* every key is queued */
#define TVX_SCRIPT_BAD     (-1) /* a null text, a word that is no key, a quoted text not closed, */
                                /* a character or combination without a PC code, a shot: word */
#define TVX_SCRIPT_NO_ROOM (-2) /* memory ran out */

/* Queues the keys of a script for Tvx_getch, after those already queued.
 * TVX_SCRIPT_OK; TVX_SCRIPT_BAD or TVX_SCRIPT_NO_ROOM, and then nothing is
 * queued; a bad script's first wrong word is reported on stderr, for example
 *   headless: key script, word 2 "Alt+": not a key (...) */
int tvx_headless_script(const char *script) TVX_NOEXCEPT;

/* ==== a whole program under test ============================================
 *
 * tvx_headless_run runs a program's main function, main_fn(ctx), in a child
 * process of its own, headless and from the state before start-up, with the
 * keys of script queued, and tells whether it passed. The script may hold
 * points, shot:NAME words: when the program comes to read the first key
 * after a point (or ends with nothing left to read after it), the screen is
 * compared with the snapshot NAME as tvx_headless_snapshot_check compares it;
 * a NAME that is not absolute is taken in folder (null: as it is). The
 * program may check snapshots of its own as well; each check of the run
 * counts. When the program reads a key past the script's end, it is ended
 * there, cleanly: its process exits with the verdict, without running its
 * exit handlers. A program that only polls Tvx_kbhit is never ended so.
 *
 *     static int program(void *ctx) { ... Tvx_init ... Tvx_getch ... return 0; }
 *     int main(void) {
 *         return tvx_headless_run(program, NULL,
 *                                 "Alt+F n Enter \"Nicolo\" shot:name.txt F10", "snapshots");
 *     }
 *
 * The verdict, which is also a fitting exit status for a test program: */
#define TVX_RUN_PASS       0 /* every check matched and the program read the whole script */
#define TVX_RUN_DIFFERENT  1 /* a snapshot check did not answer TVX_SNAPSHOT_SAME (see stderr) */
#define TVX_RUN_FAILED     2 /* the program ended with a status other than 0 */
#define TVX_RUN_KEYS_LEFT  3 /* the program ended before it read the whole script */
#define TVX_RUN_CRASHED    4 /* the program was ended by a signal (an abort, a fault) */
#define TVX_RUN_BAD_SCRIPT 5 /* a null main_fn or script, or a bad script (TVX_SCRIPT_BAD): nothing ran */
#define TVX_RUN_NO_ROOM    6 /* memory or a child process could not be had: nothing ran */

/* Runs main_fn(ctx) under the script as above and answers the verdict, the
 * first that holds of DIFFERENT, FAILED, KEYS_LEFT in that order, else PASS
 * (CRASHED, BAD_SCRIPT and NO_ROOM alone). Each verdict but PASS is also told
 * on stderr in a line that begins "headless run:". The calling process's own
 * toolkit state is not touched. */
int tvx_headless_run(int (*main_fn)(void *ctx), void *ctx, const char *script, const char *folder) TVX_NOEXCEPT;

/* ==== snapshots and pictures of the screen ==================================
 *
 * A snapshot is the screen in a text form a person reads and a diff shows:
 *
 *   tavolux screen 80x25
 *   00|<the 80 glyphs of row 0>|
 *   ...                          (25 rows, UTF-8; each code page 437 code as
 *   24|...|                       its glyph, 0 as U+2400 and 255 as U+00A0,
 *                                 so that no two codes look alike)
 *   attributes
 *   00 00-79 30 black on cyan    (per row, each run of one attribute: the
 *   ...                           columns, the attribute in hex, its colours;
 *                                 " blink" when bit 7 is set)
 *   cursor 10,5 visible lines 6-7
 *
 * The paths given are used as they are: the functions write where they are
 * told. A file is replaced whole or not at all: the text goes to a new file
 * beside it (PATH.<pid>-<n>.tmp), renamed over it once written in full, so a
 * write that fails (a full disk, a file-size limit) leaves the file as it was
 * and answers TVX_SNAPSHOT_IO_ERROR. A replaced file keeps its permissions; a
 * symbolic link named is followed to the file it names; what is no regular
 * file (a terminal, a pipe) is written into. PATH.new, beside a stored
 * snapshot, is a name made up here: it is never followed as a symbolic link,
 * and only a regular file of that name is replaced or removed (anything else
 * there is left alone, and writing the screen there answers
 * TVX_SNAPSHOT_IO_ERROR). A stored file over 1 MiB (a snapshot is about
 * 4 KB) is no snapshot: it is not read, TVX_SNAPSHOT_IO_ERROR with a report.
 * The results: */
#define TVX_SNAPSHOT_SAME      0    /* the screen is the stored one (or the file was rewritten) */
#define TVX_SNAPSHOT_DIFFERENT 1    /* it is not: see the report; PATH.new holds the screen */
#define TVX_SNAPSHOT_NEW       2    /* there was no file: it is written now, and reported */
#define TVX_SNAPSHOT_BAD_ARG   (-1) /* a null or empty path, an unknown format: nothing done */
#define TVX_SNAPSHOT_IO_ERROR                                     \
    (-2) /* a file could not be read or written (see the report), \
            or memory ran out while the text was made */

/* The environment variable that turns every comparison into an update: with
 * TVX_SNAPSHOT_UPDATE set to anything but "" or "0", tvx_headless_snapshot_check
 * writes the screen to its file and answers TVX_SNAPSHOT_SAME. */
#define TVX_SNAPSHOT_UPDATE_VARIABLE "TVX_SNAPSHOT_UPDATE"

/* The snapshot of the screen now, zero-ended ("" when memory ran out). The
 * text belongs to the toolkit and lasts until the next call of a snapshot
 * function. */
const char *tvx_headless_snapshot(void) TVX_NOEXCEPT;

/* Writes the snapshot of the screen to path: TVX_SNAPSHOT_SAME (0) when
 * written, TVX_SNAPSHOT_BAD_ARG or TVX_SNAPSHOT_IO_ERROR. */
int tvx_headless_snapshot_write(const char *path) TVX_NOEXCEPT;

/* Compares the screen with the snapshot stored in path.
 * - Same: TVX_SNAPSHOT_SAME; a PATH.new left by an earlier difference goes
 *   (a regular file only).
 * - Different (or the file is not a snapshot): TVX_SNAPSHOT_DIFFERENT; the
 *   report names each cell that differs, glyph and attribute, expected and
 *   seen (the first 40 of them, then how many more), and the cursor; the
 *   screen is written to PATH.new beside the stored one.
 * - A file that cannot be read, or one over 1 MiB: TVX_SNAPSHOT_IO_ERROR.
 * - No file: the screen is written to path and TVX_SNAPSHOT_NEW answers, so
 *   that a snapshot nobody has looked at yet fails the test once (and a
 *   forgotten one fails every fresh checkout) until it is committed.
 * - With the update switch on: the file is written, TVX_SNAPSHOT_SAME.
 * Every result but SAME also goes to stderr with the report. */
int tvx_headless_snapshot_check(const char *path) TVX_NOEXCEPT;

/* What the last snapshot check or write found, zero-ended ("" after SAME).
 * Belongs to the toolkit; lasts until the next snapshot call. */
const char *tvx_headless_snapshot_report(void) TVX_NOEXCEPT;

/* The formats of tvx_headless_export. */
#define TVX_PICTURE_ANSI 0 /* UTF-8 text with SGR colours: `cat` shows it */
#define TVX_PICTURE_SVG  1 /* a standalone SVG image: PC palette, blink, cursor */
#define TVX_PICTURE_HTML 2 /* a standalone HTML page of the same */

/* Writes the screen (and the cursor, but in ANSI text) to path in a format:
 * TVX_SNAPSHOT_SAME (0) when written, TVX_SNAPSHOT_BAD_ARG (null or empty
 * path, unknown format) or TVX_SNAPSHOT_IO_ERROR. */
int tvx_headless_export(const char *path, int format) TVX_NOEXCEPT;

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
}
#endif

#endif /* TAVOLUX_HEADLESS_H */
