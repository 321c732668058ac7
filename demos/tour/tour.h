// tvxtour: the guided tour of the toolkit. The program is a library of its
// own (everything but main), so that its start-up, its menu loop and each of
// its sections can also be driven headless, key by key.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tavolux.h"

// ==== the program ==================================================================

// The whole program: start-up, the menu loop until "Uscita", the bar taken
// away. Returns the exit status: 0 after "Uscita", 1 after a start-up failure
// (its message printed on standard output).
int tour_main();

// Start-up: the toolkit, the version check, the menus, the blank screen, the
// menu and the help window, the settings, the bar on the screen. 0 when the
// tour can run; otherwise 1, after printing the reason on standard output.
int tour_start();

// The menu loop: prompt, menu, dispatch, until "Uscita" is chosen.
void tour_menu_loop();

// Carries out one menu result. False when the result asks to leave the loop.
bool tour_dispatch(int result);

// Defines the menu with its descriptions and the help window in slot 0.
void tour_setup();

// The settings of the tour: the beep on errors and the fastest paced speed.
void tour_settings();

// ==== windows of the tour ============================================================

// Drops the keys typed ahead, waits for one key (both codes of an extended
// key) and drops whatever was typed with it. Every wait of the tour is this.
void tour_wait_key();

// Shows the lines of text in a double-framed window of width x lines centred
// on the screen until a key is pressed; the window takes the first free slot
// and releases it afterwards.
void tour_text_window(int16_t width, int16_t lines, const char *title, const char *const *text);

// The help window of slot 0, centred, until a key is pressed.
void tour_help();

// The information window: version, date and time, processor and adapter.
void tour_about();

// Slot of the help window for the whole run; the sections use it as their
// sample window.
inline constexpr int16_t tour_help_slot = 0;
inline constexpr int16_t tour_help_width = 68;
inline constexpr int16_t tour_help_height = 14;

// ==== texts ============================================================================

inline constexpr const char *tour_any_key = "Premere un tasto qualsiasi per continuare";

// A fixed text shown by tour_text_window for one menu result.
struct tour_text {
    int code;
    const char *title;
    int16_t width;
    std::span<const char *const> lines;
};

// The text shown for a menu result, or null when the result shows none.
const tour_text *tour_find_text(int code);

// The fourteen lines of the help window.
std::span<const char *const> tour_help_text();

// The menu: the item table (per title, the title and its item slots) and the
// descriptions (one per item slot), held by the menu module for the whole run.
inline constexpr int16_t tour_menu_titles = 5, tour_menu_item_slots = 8;
extern const char *const tour_menu_items[];
extern const char *const tour_menu_descriptions[];

// ==== the live sections ============================================================

void tour_open_effects();
void tour_close_effects();
void tour_move();
void tour_scroll();
void tour_view();
void tour_size();
void tour_input_types();
void tour_select();
void tour_dialogs();

// The frame every section shares: a double-framed window of its own with an
// explanation written from row 0 in the text attribute, opened with an
// effect at a place and closed with the same effect.
struct tour_section {
    int16_t width, height;
    uint8_t frame_attr, text_attr;
    const char *title;
    int16_t effect, col, row;
    std::span<const char *const> text;
};

// True when every line of the section's text fits its window's width and
// the lines leave the window's last row free.
constexpr bool tour_text_fits(const tour_section &s) {
    for (std::string_view line : s.text)
        if (line.size() > static_cast<std::size_t>(s.width)) return false;
    return s.text.size() < static_cast<std::size_t>(s.height);
}

// Defines the section's window in the first free slot, writes its text and
// opens it. Returns the slot.
int16_t tour_section_begin(const tour_section &s);

// Closes the section's window (it must be the topmost) and releases its slot.
void tour_section_end(const tour_section &s, int16_t w);

// Blanks one row of the section's window in its text attribute.
void tour_clear_row(const tour_section &s, int16_t w, int16_t row);

// The moving, scrolling, view and resizing sections wait on this prompt,
// written in the text attribute on one row of their window, once before they
// begin (the row is blanked again) and once at their end.
inline constexpr const char *tour_continue = "Premi un tasto per continuare";
void tour_prompt(const tour_section &s, int16_t w, int16_t row);
void tour_prompt_then_clear(const tour_section &s, int16_t w, int16_t row);

// The moving, scrolling and view sections work on a help window that shows
// only part of its text: shrunk while closed to 38 x 9, and given back its
// whole 68 x 14 at the end (view at (0, 0), closed).
void tour_shrink_help();
void tour_restore_help();
