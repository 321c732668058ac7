// The ncurses side of the comparison. A PC attribute is one colour pair of
// its foreground (16 colours: the bright ones are colours 8..15) and its
// background, with blink as A_BLINK; characters are the Unicode glyphs of
// their CP437 codes.
#include "ncurses_replay.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include <curses.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cell_check.h"  // ansi_index: the PC colour order in ANSI numbers
#include "screen/terminal/terminal.h"

struct ncurses_term {
    SCREEN *screen;
    FILE *out, *in;
    off_t taken;  // output bytes already handed out
    int shown;    // cursor visibility as ncurses was last told: -1 not yet
};

namespace {

[[noreturn]] void give_up(const char *why) {
    std::fprintf(stderr, "tvx_bench: ncurses: %s\n", why);
    std::exit(1);
}

// Pair 0 is the terminal's default colours, which no PC attribute is: the
// pairs of the 128 foreground and background combinations start at 1.
short pair_of(uint8_t attr) { return static_cast<short>(1 + (attr & 0x0F) + 16 * ((attr >> 4) & 0x07)); }
short ncurses_colour(int pc_colour) {
    return static_cast<short>(ansi_index[pc_colour & 7] + (pc_colour & 8));
}

// With the terminal's default colours as pair 0 (use_default_colors), the
// pen ncurses puts back after every update costs one SGR 39;49 instead of
// also setting white on black: ncurses at its cheapest.
void make_pairs() {
    if (start_color() == ERR || use_default_colors() == ERR || COLORS < 16 || COLOR_PAIRS <= 128)
        give_up("the terminal type lacks 16 colours or default colours");
    for (int attr = 0; attr < 128; ++attr)
        init_pair(pair_of(static_cast<uint8_t>(attr)), ncurses_colour(attr & 0x0F),
                  ncurses_colour(attr >> 4));
}

void put_cell(int index, uint16_t cell) {
    const uint8_t ch = tvx_cell_char(cell), attr = tvx_cell_attr(cell);
    const wchar_t glyph[2] = {static_cast<wchar_t>(tvx_cp437_glyph(ch)), 0};
    cchar_t c;
    setcchar(&c, glyph, (attr & 0x80) ? A_BLINK : A_NORMAL, pair_of(attr), nullptr);
    // At the bottom-right corner the call answers ERR once the cell is stored.
    mvwadd_wch(stdscr, index / tvx_screen_cols, index % tvx_screen_cols, &c);
}

}  // namespace

namespace {

// The screen set up as a program sets it up, on out and in.
ncurses_term *start_screen(const char *type, FILE *out, FILE *in) {
    auto *t = new ncurses_term{nullptr, out, in, 0, -1};
    if (!t->out || !t->in) give_up("no file for its output");
    t->screen = newterm(type, t->out, t->in);
    if (!t->screen) give_up("newterm failed");
    if (LINES != tvx_screen_rows || COLS != tvx_screen_cols) give_up("the screen is not 80 x 25");
    make_pairs();
    typeahead(-1);  // no update is to stop for input: every frame is drawn whole
    raw();
    noecho();
    nonl();
    idlok(stdscr, TRUE);  // insert/delete line and scrolling regions, as a pager would ask
    return t;
}

}  // namespace

ncurses_term *ncurses_open(bool capture) {
    // ncurses reads the size from the environment when the output is no
    // terminal, and takes the character set from the locale.
    setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    return start_screen("xterm-256color", capture ? std::tmpfile() : std::fopen("/dev/null", "w"),
                        std::fopen("/dev/null", "r"));
}

ncurses_term *ncurses_open_terminal() {
    setlocale(LC_ALL, "C.UTF-8");
    return start_screen(nullptr, stdout, stdin);
}

void ncurses_show(ncurses_term *t, const frame &f, std::span<const uint16_t> changed) {
    for (uint16_t index : changed) put_cell(index, f.cells[index]);
    const int visible = f.cursor.visible ? 1 : 0;
    if (visible != t->shown) {
        curs_set(visible);
        leaveok(stdscr, visible ? FALSE : TRUE);  // a hidden cursor may stay anywhere
        t->shown = visible;
    }
    if (visible) wmove(stdscr, f.cursor.row, f.cursor.col);
    wrefresh(stdscr);
}

std::string ncurses_take(ncurses_term *t) {
    std::fflush(t->out);
    const int fd = fileno(t->out);
    struct stat st;
    if (fstat(fd, &st) != 0) give_up("its output cannot be read back");
    std::string bytes(static_cast<std::size_t>(st.st_size - t->taken), '\0');
    if (pread(fd, bytes.data(), bytes.size(), t->taken) != static_cast<ssize_t>(bytes.size()))
        give_up("its output cannot be read back");
    t->taken = st.st_size;
    return bytes;
}

void ncurses_close(ncurses_term *t) {
    endwin();
    delscreen(t->screen);
    if (t->out != stdout) std::fclose(t->out);
    if (t->in != stdin) std::fclose(t->in);
    delete t;
}

const char *ncurses_version_text() { return curses_version(); }
