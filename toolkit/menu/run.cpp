// The menu dialogue: Tvx_menu_run waiting at the bar, and the loop that runs
// while a submenu is open.
#include <optional>

#include "menu.h"

namespace {

constexpr int first_high_char = 128;

// Function keys answered at the bar: scan codes first..last give
// first_result, first_result - 1, ..., in the modes from least_mode up.
struct function_key_rule {
    int first, last, first_result, least_mode;
};
constexpr function_key_rule function_keys[] = {
    {TVX_KEY_F1, TVX_KEY_F10, -1, 1},            // -1..-10
    {TVX_KEY_SHIFT_F1, TVX_KEY_ALT_F10, -11, 2},  // the Shift, Ctrl, Alt rows: -11..-40
};
constexpr int16_t highest_mode = 2;

int16_t count_titled(const MENU_DESC &m) {
    int16_t n = 0;
    while (n < m.titles && menu_title(m, n)) ++n;
    return n;
}

// The first title, in bar order, whose selection letter is letter; -1 for
// none. A null title never matches, nor does the no-letter mark.
int title_with_letter(char letter) {
    if (letter == menu_no_letter) return -1;
    const MENU_DESC &m = menu_active_desc();
    for (int k = 0; k < m.titles; ++k) {
        const char *t = menu_title(m, k);
        if (t && menu_hot_letter(t) == letter) return k;
    }
    return -1;
}

// What a scan code read at the bar does: a result, or nothing (ignored).
std::optional<int> act_on_bar_scan(int scan, int mode) {
    for (const function_key_rule &r : function_keys)
        if (scan >= r.first && scan <= r.last)
            return mode >= r.least_mode ? std::optional<int>(r.first_result - (scan - r.first))
                                        : std::nullopt;
    const int k = title_with_letter(menu_scan_letter(scan));
    if (k >= 0) return menu_submenu_loop(k);
    return std::nullopt;
}

// ==== inside a submenu ===============================================================================

void close_open_submenu(int k) {
    MENU_DESC &m = menu_active_desc();
    menu_close_submenu(k);
    m.open_submenu = m.high_item = menu_none;
}

// The neighbours of submenu k among the titled count, cycling. A submenu
// past a null title (reached by its letter) has the last titled one before
// it and the first after it.
int next_submenu(int k) { return k + 1 < menus.titled_count ? k + 1 : 0; }
int prev_submenu(int k) { return k > 0 && k <= menus.titled_count ? k - 1 : menus.titled_count - 1; }

// Left or Right: submenu k closes and its neighbour opens. With no titled
// submenu (the first title is null) there is nowhere to go.
int switch_submenu(int k, int to) {
    if (menus.titled_count == 0) return k;
    menu_close_submenu(k);
    menu_open_submenu(to);
    return to;
}

// An extended key inside submenu k; answers the submenu open afterwards.
int act_on_submenu_scan(int k, int scan) {
    switch (scan) {
        case TVX_KEY_UP: menu_prev_item(); return k;
        case TVX_KEY_DOWN: menu_next_item(); return k;
        case TVX_KEY_RIGHT: return switch_submenu(k, next_submenu(k));
        case TVX_KEY_LEFT: return switch_submenu(k, prev_submenu(k));
        default: return k;
    }
}

// A plain character: highlights the first item it selects, if any.
void jump_to_letter(int k, int c) {
    c = tvx_upper(c);
    const MENU_DESC &m = menu_active_desc();
    for (int i = 0; i < menus.geo.item_count; ++i)
        if (menu_hot_letter(menu_item(m, k, i)) == c) {
            menu_goto_item(i);
            return;
        }
}

}  // namespace

/*
** Opens submenu k and reads keys until ESC (0) or a RETURN on an enabled
** item ((k + 1) * 256 + item, k being the submenu open then). The submenu is
** closed before returning, and the record says none is open.
*/
int menu_submenu_loop(int k) {
    const MENU_DESC &m = menu_active_desc();
    menu_open_submenu(k);
    for (;;) {
        const int c = Tvx_getch();
        if (tvx_is_key_prefix(c)) {
            k = act_on_submenu_scan(k, Tvx_getch());
        } else if (c == TVX_KEY_ESC) {
            close_open_submenu(k);
            return 0;
        } else if (c == TVX_KEY_ENTER) {
            if (m.high_item == menu_none) continue;
            if (m.disabled[k][m.high_item]) {
                Tvx_beep();
                continue;
            }
            const int result = (k + 1) * 256 + m.high_item;
            close_open_submenu(k);
            return result;
        } else if (c < first_high_char) {
            jump_to_letter(k, c);
        }
    }
}

/*
** Refuses, before reading any key: no bar shown, then a mode outside 0..2.
** A non-zero initial key is pushed back and read as the scan code that
** follows an extended prefix; should a pushed-back code be held already, the
** key is acted on directly and the held code stays for the next read.
*/
int16_t Tvx_menu_run(int16_t key, int16_t mode) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (menus.active == menu_none) return TVX_NOT_DEFINED;
    if (static_cast<uint16_t>(mode) > highest_mode) return TVX_BAD_ARG;
    menus.titled_count = count_titled(menu_active_desc());

    const int initial = key & 0xFF;
    if (initial != 0) {
        const int scan = Tvx_ungetch(initial) == initial ? Tvx_getch() : initial;
        if (const auto r = act_on_bar_scan(scan, mode)) return static_cast<int16_t>(*r);
    }
    for (;;) {
        const int c = Tvx_getch();
        if (c == TVX_KEY_ESC) return 0;
        if (!tvx_is_key_prefix(c)) continue;
        if (const auto r = act_on_bar_scan(Tvx_getch(), mode)) return static_cast<int16_t>(*r);
    }
}
