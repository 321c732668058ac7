// Pull-down menus (subsystem 5, this folder): the menu slots and save areas
// and their set-up (tables.cpp), the table arithmetic shared by definition
// and drawing, the bar and the submenus (draw.cpp) and the dialogue loop
// (run.cpp).
//
// Calls the screen layer and the window manager's frame glyphs and option
// values; nothing but this folder calls what this header declares (the
// public Tvx_menu_ functions are in tavolux.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/screen.h"
#include "tavolux.h"

inline namespace tvx {
inline constexpr char menu_no_letter = '|';  // a scan code without a letter
inline constexpr int menu_bar_save_cells = 3 * tvx_screen_cols;
inline constexpr int menu_sub_save_cells = 1760;
}  // namespace tvx

// ==== table arithmetic ===============================================================

// Bar origin b (1 for a boxed bar), frame flag f (submenus framed unless the
// bar is plain) and the rows the bar covers, which is also the screen row of
// a submenu's first item.
inline int menu_bar_origin(const MENU_DESC &m) { return m.style == MENU_BOXED ? 1 : 0; }
inline int menu_frame_flag(const MENU_DESC &m) { return m.style == MENU_PLAIN ? 0 : 1; }
inline int menu_bar_rows(const MENU_DESC &m) { return m.style + 1; }

// The title of submenu k (may be null) and its item i (may be null).
inline const char *menu_title(const MENU_DESC &m, int k) { return m.table[k * (m.items + 1)]; }
inline const char *menu_item(const MENU_DESC &m, int k, int i) { return m.table[k * (m.items + 1) + 1 + i]; }

// Length of a table string; a null entry counts as empty.
int menu_length(const char *entry);

// Column of the cell just left of title k's first character.
int menu_title_left(const MENU_DESC &m, int k);

// The layout of submenu k's window (menu_layout, screen/context.h).
menu_layout menu_layout_of(const MENU_DESC &m, int k);

// The rectangle a submenu window covers with its frame, and the bar's line
// row it meets (columns may pass the right edge of the screen).
struct menu_rect {
    int col, row, width, height;
};
menu_rect menu_window_rect(const MENU_DESC &m, const menu_layout &g);

// Selection letter of a table string: its first capital A..Z, else its first
// character; NUL for an empty or null entry.
char menu_hot_letter(const char *entry);

// The letter of an ALT+key scan code, '|' for a code without one.
char menu_scan_letter(int scan);

// ==== the open submenu (the active menu's) =====================================================

// Opens submenu k: saves what lies beneath, draws frame, title highlight and
// items, and highlights item 0 with its description.
void menu_open_submenu(int k);
// Takes submenu k's window off and restores what lay beneath.
void menu_close_submenu(int k);
// Move the highlight one item down / up, scrolling and wrapping.
void menu_next_item();
void menu_prev_item();
// Highlights item t, scrolling it into the window.
void menu_goto_item(int t);

// What lies at a screen cell, for the mouse: title `index` of the bar, item
// `index` of the open submenu (one its window shows), another cell of the bar
// or of the open submenu's window, or none of them.
struct menu_spot {
    enum class kind : uint8_t { title, item, inside, outside } what;
    int index;
};
menu_spot menu_spot_at(int col, int row);
// Highlights item i of the open submenu, which its window shows, without
// scrolling.
void menu_highlight_shown(int i);

// Holds the screen layer's focus on the bar and the open submenu, the
// highlighted item (else the open title) its mark, while the dialogue runs.
void menu_hold_focus();

// Runs the dialogue with submenu k open: 0 for ESC, the item code for a choice.
int menu_submenu_loop(int k);

// ==== module state ===================================================================
// The menus' record (menu_state) is in the context (screen/context.h): menu_none
// names no menu, submenu or item there.

inline namespace tvx {
inline constexpr menu_state &menus = tvx_the_context.rooms.menus;
}  // namespace tvx

inline MENU_DESC &menu_active_desc() { return menus.table[menus.active]; }
