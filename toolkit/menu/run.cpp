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
    {TVX_KEY_F1, TVX_KEY_F10, TVX_MENU_F1, 1},
    {TVX_KEY_SHIFT_F1, TVX_KEY_ALT_F10, TVX_MENU_SHIFT_F1, 2},  // the Shift, Ctrl and Alt rows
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

// The mouse event just read, when it is a press of the left button: where.
std::optional<menu_spot> left_click() {
    int16_t col = 0, row = 0, buttons = 0;
    if (Tvx_mouse(&col, &row, &buttons) != TVX_OK || !tvx_mouse_presses(buttons) ||
        !(buttons & TVX_MOUSE_LEFT))
        return std::nullopt;
    return menu_spot_at(col, row);
}

// The step of the wheel just read: -1 up, +1 down, 0 none.
int wheel_step() {
    int16_t buttons = 0;
    if (Tvx_mouse(nullptr, nullptr, &buttons) != TVX_OK || !tvx_mouse_presses(buttons)) return 0;
    return buttons & TVX_MOUSE_WHEEL_UP ? -1 : buttons & TVX_MOUSE_WHEEL_DOWN ? 1 : 0;
}

// At the bar a click on a title opens its submenu, as its ALT+letter does;
// every other event is ignored.
std::optional<int> act_on_bar_mouse() {
    const auto spot = left_click();
    if (spot && spot->what == menu_spot::kind::title) return menu_submenu_loop(spot->index);
    return std::nullopt;
}

// What a scan code read at the bar does: a result, or nothing (ignored).
std::optional<int> act_on_bar_scan(int scan, int mode) {
    if (scan == TVX_KEY_MOUSE) return act_on_bar_mouse();
    for (const function_key_rule &r : function_keys)
        if (scan >= r.first && scan <= r.last)
            return mode >= r.least_mode ? std::optional<int>(r.first_result - (scan - r.first))
                                        : std::nullopt;
    const int k = title_with_letter(menu_scan_letter(scan));
    if (k >= 0) return menu_submenu_loop(k);
    return std::nullopt;
}

// While the dialogue runs a small terminal shows the menu, not the window
// under it; once it ends, the topmost window again.
struct focus_while_running {
    focus_while_running() = default;
    focus_while_running(const focus_while_running &) = delete;
    focus_while_running &operator=(const focus_while_running &) = delete;
    ~focus_while_running() { tvx_release_focus(); }
};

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

// RETURN: the highlighted item chosen; nothing with no highlighted item, or
// on a disabled one, which beeps.
std::optional<int> enter_on(int k) {
    const MENU_DESC &m = menu_active_desc();
    if (m.high_item == menu_none) return std::nullopt;
    if (m.disabled[k][m.high_item]) {
        Tvx_beep();
        return std::nullopt;
    }
    return (k + 1) * 256 + m.high_item;
}

/*
** A mouse event inside submenu k, with the results of the keys: the wheel
** moves the highlight as Up and Down; a click on an item is moving there and
** RETURN, on another title going there as Left and Right do, outside the bar
** and the submenu ESC. Clicks elsewhere, other buttons, releases and moves do
** nothing. k becomes the submenu open afterwards.
*/
std::optional<int> act_on_submenu_mouse(int &k) {
    if (const int step = wheel_step()) {
        k = act_on_submenu_scan(k, step < 0 ? TVX_KEY_UP : TVX_KEY_DOWN);
        return std::nullopt;
    }
    const auto spot = left_click();
    if (!spot) return std::nullopt;
    switch (spot->what) {
        case menu_spot::kind::item: menu_highlight_shown(spot->index); return enter_on(k);
        case menu_spot::kind::title:
            if (spot->index != k) k = switch_submenu(k, spot->index);
            return std::nullopt;
        case menu_spot::kind::outside: return 0;
        case menu_spot::kind::inside: return std::nullopt;
    }
    return std::nullopt;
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
    menu_open_submenu(k);
    for (;;) {
        menu_hold_focus();
        const tvx_key key = tvx_read_key(false);
        const int c = key.code;
        std::optional<int> result;
        if (key.kind == tvx_key_kind::extended) {
            if (c == TVX_KEY_MOUSE)
                result = act_on_submenu_mouse(k);
            else
                k = act_on_submenu_scan(k, c);
        } else if (c == TVX_KEY_ESC) {
            result = 0;
        } else if (c == TVX_KEY_ENTER) {
            result = enter_on(k);
        } else if (c < first_high_char) {
            jump_to_letter(k, c);
        }
        if (result) {
            close_open_submenu(k);
            return *result;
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
    const focus_while_running focus;

    const int initial = key & 0xFF;
    if (initial != 0) {
        const int scan = Tvx_ungetch(initial) == initial ? Tvx_getch() : initial;
        if (const auto r = act_on_bar_scan(scan, mode)) return static_cast<int16_t>(*r);
    }
    for (;;) {
        menu_hold_focus();
        const tvx_key k = tvx_read_key(false);
        if (k.kind == tvx_key_kind::plain && k.code == TVX_KEY_ESC) return 0;
        if (k.kind != tvx_key_kind::extended) continue;
        if (const auto r = act_on_bar_scan(k.code, mode)) return static_cast<int16_t>(*r);
    }
}
