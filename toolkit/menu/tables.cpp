// The menu slots and their set-up: Tvx_menu_init, definition, descriptions,
// item enabling, the table arithmetic, selection letters and Tvx_pad.
#include <algorithm>
#include <cstring>

#include "screen/text.h"
#include "window/window.h"
#include "menu.h"

namespace {

constexpr uint16_t most_slots = 255;

// The first two refusals every slot operation shares: the module not set up,
// then a number out of range.
int16_t check_slot(int16_t menu) {
    if (menus.slot_count == 0) return TVX_NOT_DEFINED;
    if (static_cast<uint16_t>(menu) >= menus.slot_count) return TVX_BAD_ARG;
    return TVX_OK;
}

bool defined(const MENU_DESC &m) { return m.options & MENU_DEFINED; }

bool zero_or_one(uint16_t v) { return v <= 1; }

// The sizes a definition takes, in the order they are tested.
int16_t check_sizes(uint16_t width, uint16_t titles, uint16_t items, uint16_t rows, uint16_t style,
                    uint16_t line_double, uint16_t frame_double, uint16_t corner_mark) {
    const uint16_t widest_bar = style == MENU_BOXED ? tvx_screen_cols - 2 : tvx_screen_cols;
    if (width < 5 || width > widest_bar) return TVX_BAD_ARG;
    if (titles < 1 || titles > MENU_MAX_TITLES || items < 1 || items > MENU_MAX_ITEMS || rows < 1 ||
        rows > MENU_MAX_ROWS)
        return TVX_BAD_ARG;
    if (style > MENU_BOXED) return TVX_BAD_ARG;
    if (!zero_or_one(line_double) || !zero_or_one(frame_double) || !zero_or_one(corner_mark & 0xFF))
        return TVX_BAD_ARG;
    if (rows > items) return TVX_BAD_ARG;
    return TVX_OK;
}

// What the titles need on the bar: length + 2 each, a null title nothing.
int bar_cells_needed(const MENU_DESC &m) {
    int cells = 0;
    for (int k = 0; k < m.titles; ++k)
        if (const char *t = menu_title(m, k)) cells += menu_length(t) + 2;
    return cells;
}

// Every submenu that can be opened (its title is not null) must keep what
// lies under its window, frame included, in the submenu save area.
bool windows_fit_save_area(const MENU_DESC &m) {
    for (int k = 0; k < m.titles; ++k) {
        if (!menu_title(m, k)) continue;
        const menu_rect r = menu_window_rect(m, menu_layout_of(m, k));
        if (static_cast<long>(r.width) * r.height > menu_sub_save_cells) return false;
    }
    return true;
}

}  // namespace

// ==== table arithmetic ======================================================================

int menu_length(const char *entry) { return static_cast<int>(tvx_text_cells(entry)); }

int menu_title_left(const MENU_DESC &m, int k) {
    int left = menu_bar_origin(m) + 1;
    for (int j = 0; j < k; ++j) left += menu_length(menu_title(m, j)) + 2;
    return left;
}

menu_layout menu_layout_of(const MENU_DESC &m, int k) {
    menu_layout g{};
    for (; g.item_count < m.items; ++g.item_count) {
        const int len = menu_length(menu_item(m, k, g.item_count));
        if (len == 0) break;
        g.widest = std::max(g.widest, len);
    }
    g.left = menu_title_left(m, k);
    g.top = menu_bar_rows(m);
    g.visible = std::min<int>(m.rows, g.item_count);
    g.high_row = -1;
    return g;
}

/*
** The frame, when there is one, takes one column on each side and the row
** below the items; its top edge is the bar's line, one row above the items,
** which the window covers too (the junctions are drawn there).
*/
menu_rect menu_window_rect(const MENU_DESC &m, const menu_layout &g) {
    const int f = menu_frame_flag(m);
    return {g.left - f, g.top - f, g.widest + 2 + 2 * f, g.visible + 2 * f};
}

char menu_hot_letter(const char *entry) {
    tvx_text t = tvx_program_text(entry);
    uint8_t first = 0;
    if (!tvx_next_cell(t, &first) || tvx_is_upper(first)) return static_cast<char>(first);
    for (uint8_t c = 0; tvx_next_cell(t, &c);)
        if (tvx_is_upper(c)) return static_cast<char>(c);
    return static_cast<char>(first);
}

char menu_scan_letter(int scan) {
    const char letter = tvx_alt_letter_of(scan);
    return letter ? letter : menu_no_letter;
}

// ==== set-up and definition ====================================================================

/*
** Refuses, in order: the toolkit not started, the module already set up, a
** count above 255. The records and both save areas come in one block, so a
** refused request leaves nothing behind and the call can be repeated. A count
** of 0 obtains nothing and leaves the module as it was.
*/
int16_t Tvx_menu_init(int16_t count) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (tvx_wm.count == 0) return TVX_NOT_DEFINED;
    if (menus.slot_count != 0) return TVX_ALREADY;
    const auto n = static_cast<uint16_t>(count);
    if (n > most_slots) return TVX_BAD_ARG;
    if (n == 0) return TVX_OK;

    // The records first: their size is a multiple of their alignment, so the
    // cell arrays after them are aligned as well.
    const std::size_t records = std::size_t{n} * sizeof(MENU_DESC);
    const std::size_t cells = menu_bar_save_cells + menu_sub_save_cells;
    auto *block = static_cast<unsigned char *>(tvx_obtain_block(records + cells * sizeof(uint16_t)));
    if (!block) return TVX_NO_ROOM;

    menus.table = reinterpret_cast<MENU_DESC *>(block);
    menus.bar_save = reinterpret_cast<uint16_t *>(block + records);
    menus.sub_save = menus.bar_save + menu_bar_save_cells;
    for (uint16_t i = 0; i < n; ++i) {
        menus.table[i].options = 0;
        menus.table[i].open_submenu = menus.table[i].high_item = menu_none;
    }
    menus.slot_count = static_cast<uint8_t>(n);
    return TVX_OK;
}

/*
** Refuses in the order of the public contract: the module, the number, a
** defined slot, the sizes, a null table, the titles' room on the bar, then
** each submenu window against the save area. The candidate record is built
** apart and stored only when every test has passed; the disabled flags are
** carried over untouched (showing the bar clears them).
*/
int16_t Tvx_menu_define(int16_t menu, int16_t width, int16_t titles, int16_t items, int16_t rows,
                        int16_t bar_attr, int16_t bar_high_attr, int16_t item_attr, int16_t item_high_attr,
                        int16_t line_attr, int16_t frame_attr, const char *const *table, int16_t style,
                        int16_t line_double, int16_t frame_double, int16_t corner_mark) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (const int16_t slot = check_slot(menu); slot != TVX_OK) return slot;
    MENU_DESC m = menus.table[menu];
    if (defined(m)) return TVX_ALREADY;
    const int16_t sizes = check_sizes(
        static_cast<uint16_t>(width), static_cast<uint16_t>(titles), static_cast<uint16_t>(items),
        static_cast<uint16_t>(rows), static_cast<uint16_t>(style), static_cast<uint16_t>(line_double),
        static_cast<uint16_t>(frame_double), static_cast<uint16_t>(corner_mark));
    if (sizes != TVX_OK) return sizes;
    if (!table) return TVX_BAD_ARG;

    m.width = static_cast<uint8_t>(width);
    m.titles = static_cast<uint8_t>(titles);
    m.items = static_cast<uint8_t>(items);
    m.rows = static_cast<uint8_t>(rows);
    m.style = static_cast<uint8_t>(style);
    m.table = table;
    if (bar_cells_needed(m) > m.width || !windows_fit_save_area(m)) return TVX_BAD_ARG;

    m.bar_attr = static_cast<uint8_t>(bar_attr);
    m.bar_high_attr = static_cast<uint8_t>(bar_high_attr);
    m.item_attr = static_cast<uint8_t>(item_attr);
    m.item_high_attr = static_cast<uint8_t>(item_high_attr);
    m.line_attr = static_cast<uint8_t>(line_attr);
    m.frame_attr = static_cast<uint8_t>(frame_attr);
    m.open_submenu = m.high_item = menu_none;
    m.descriptions = nullptr;
    m.options = static_cast<uint16_t>(MENU_DEFINED | (line_double ? MENU_LINE_DOUBLE : 0) |
                                      (frame_double ? MENU_FRAME_DOUBLE : 0) |
                                      ((corner_mark & 0xFF) ? MENU_CORNER_MARK : 0));
    menus.table[menu] = m;
    return TVX_OK;
}

int16_t Tvx_menu_descriptions(int16_t menu, int16_t attr, const char *const *table) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (const int16_t slot = check_slot(menu); slot != TVX_OK) return slot;
    MENU_DESC &m = menus.table[menu];
    if (!defined(m)) return TVX_NOT_DEFINED;
    m.descriptions = table;
    m.desc_attr = static_cast<uint8_t>(attr);
    return TVX_OK;
}

/*
** Refuses, in order: the module, the menu number, an undefined menu, then the
** submenu and item numbers (within the menu's titles and item slots) and the
** new state. Only the flag changes; a row on the screen shows it when next
** drawn.
*/
int16_t Tvx_menu_enable(int16_t menu, int16_t submenu, int16_t item, int16_t enabled) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (const int16_t slot = check_slot(menu); slot != TVX_OK) return slot;
    MENU_DESC &m = menus.table[menu];
    if (!defined(m)) return TVX_NOT_DEFINED;
    const auto k = static_cast<uint16_t>(submenu), i = static_cast<uint16_t>(item);
    if (k >= m.titles || i >= m.items || !zero_or_one(static_cast<uint16_t>(enabled))) return TVX_BAD_ARG;
    m.disabled[k][i] = enabled ? 0 : 1;
    return TVX_OK;
}

int16_t Tvx_menu_disabled_attr(int16_t attr) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (attr < -1 || attr > 0xFF) return TVX_BAD_ARG;
    menus.disabled_attr = attr;
    return TVX_OK;
}

// ==== padding ===================================================================================

/*
** Copies text and pads it with blanks to length characters (cells). Both are
** cut to what the buffer holds besides the closing zero, a text only before
** a whole character, and a text cut so pads nothing; a negative length pads
** nothing.
*/
char *Tvx_pad(const char *text, int16_t length) noexcept {
    constexpr std::size_t room = menu_pad_size - 1;
    char cells[menu_pad_size];
    const std::size_t n = tvx_text_to_cells(text, cells);
    const std::size_t bytes = tvx_cells_to_text({cells, n}, menus.pad, menu_pad_size);
    const bool cut = bytes < tvx_cells_text_bytes({cells, n});
    const std::size_t want = std::min<std::size_t>(length > 0 ? static_cast<std::size_t>(length) : 0, room);
    const std::size_t blanks = cut || want <= n ? 0 : std::min(want - n, room - bytes);
    std::memset(menus.pad + bytes, ' ', blanks);
    menus.pad[bytes + blanks] = '\0';
    return menus.pad;
}
