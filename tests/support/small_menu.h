// A menu bar of one title, "File", with three items (selection letters O, S
// and Q), shown: for tests of what reaches the menus, not of the menus.
#pragma once

#include "headless_fixture.h"

inline const char *const small_menu_table[] = {"File", "Open here", "Save there", "Quit"};

inline void show_small_menu() {
    ASSERT_EQ(Tvx_menu_init(1), TVX_OK);
    ASSERT_EQ(Tvx_menu_define(0, 40, 1, 3, 3, 0x30, 0x5E, 0x70, 0x0F, 0x13, 0x14, small_menu_table, MENU_PLAIN,
                              0, 0, 0),
              TVX_OK);
    ASSERT_EQ(Tvx_menu_show(0), TVX_OK);
}
