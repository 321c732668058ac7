// ncurses driven as a program drives it: each frame, only the cells that
// changed are put on stdscr through the wide-character calls, the cursor is
// placed or hidden, and one refresh sends the update.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "workloads.h"

struct ncurses_term;

// A fresh ncurses screen of type xterm-256color, 80 x 25, in UTF-8. With
// capture its output is kept for ncurses_take; without, it goes to /dev/null
// (for timing). Exits the program when ncurses cannot be set up as needed.
ncurses_term *ncurses_open(bool capture);
// ncurses on the terminal the program runs in (standard output and input,
// TERM), for a replay in a pseudo-terminal; nothing is captured.
ncurses_term *ncurses_open_terminal();

// Shows frame f, of which the cells at the indexes changed differ from what
// ncurses was last given (every cell for the first frame).
void ncurses_show(ncurses_term *t, const frame &f, std::span<const uint16_t> changed);

// The bytes ncurses wrote since the last take (or since it was opened).
std::string ncurses_take(ncurses_term *t);

// The library's name and version ("ncurses 6.4.20221231").
const char *ncurses_version_text();

// Ends the screen and frees everything.
void ncurses_close(ncurses_term *t);
