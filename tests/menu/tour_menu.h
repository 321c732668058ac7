// The tour's menu tree and a fixture that shows it, for the menu tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "headless_fixture.h"
#include "menu/menu.h"
#include "tour.h"

namespace tour {

// The tour's own tables: 5 titles, 8 item slots each, (8 + 1) entries per
// submenu, and 8 descriptions per submenu; its windows show 7 rows at most.
inline const char *const *const items = tour_menu_items;
inline const char *const *const descriptions = tour_menu_descriptions;
inline constexpr int16_t slots = tour_menu_item_slots;

// The tour's titles and items laid out for n item slots: each title, then its
// first n items, empty strings past the tour's own. A menu reads its table at
// a spacing of (its item slots + 1), so one defined with another slot count
// than the tour's needs a table laid out for that count.
inline std::vector<const char *> items_in_slots(int16_t n) {
    std::vector<const char *> table;
    for (int16_t k = 0; k < tour_menu_titles; ++k) {
        const char *const *title = items + k * (slots + 1);
        table.push_back(title[0]);
        for (int16_t i = 0; i < n; ++i) table.push_back(i < slots ? title[1 + i] : "");
    }
    return table;
}
inline const std::vector<const char *> items_7 = items_in_slots(7);

inline constexpr int bar = 0x30, bar_high = 0x5E, item = 0x70, item_high = 0x0F, line = 0x13, frame = 0x13,
                     desc = 0x17;

inline int16_t define(int16_t menu = 0) {
    return Tvx_menu_define(menu, 80, 5, slots, 7, bar, bar_high, item, item_high, line, frame, items, 1, 0, 1,
                           0);
}

}  // namespace tour

// Keys for the headless queue: an extended key is its prefix and scan code.
inline void press(std::initializer_list<int> codes) {
    for (int c : codes) tvx_headless_key(c);
}
inline constexpr int k_return = 13, k_esc = 27;
inline void alt(int scan) { press({0, scan}); }
inline void up() { press({224, 72}); }
inline void down() { press({224, 80}); }
inline void left() { press({224, 75}); }
inline void right() { press({224, 77}); }

// Sets up slot 0 over table with the tests' attributes (bar 0x30, open title
// 0x5E, items 0x70, highlighted item 0x0F, line and frame 0x13), single-line
// glyphs and no corner mark, and shows it.
inline void show_menu(const char *const *table, int16_t width, int16_t titles, int16_t items, int16_t rows,
                      int16_t style) {
    ASSERT_EQ(Tvx_menu_init(1), TVX_OK);
    ASSERT_EQ(Tvx_menu_define(0, width, titles, items, rows, 0x30, 0x5E, 0x70, 0x0F, 0x13, 0x13, table, style,
                              0, 0, 0),
              TVX_OK);
    ASSERT_EQ(Tvx_menu_show(0), TVX_OK);
}

// The tour's menu set up in slot 0 with its descriptions; shown by show().
class TourMenu : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_menu_init(1), TVX_OK);
        ASSERT_EQ(tour::define(), TVX_OK);
        ASSERT_EQ(Tvx_menu_descriptions(0, tour::desc, tour::descriptions), TVX_OK);
    }
    void show() { ASSERT_EQ(Tvx_menu_show(0), TVX_OK); }
};
