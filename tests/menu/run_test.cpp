// The menu dialogue on the tour's menu: entering submenus, moving, letters,
// choosing, cancelling, function keys, the initial key and the refusals.
#include <functional>
#include <string>
#include <vector>

#include "screen/terminal/terminal.h"
#include "tour_menu.h"

namespace {

// PC scan codes of the letter keys. ALT with a letter arrives as a 0 followed by the code; Q is
// one that starts no title of the tour.
constexpr int scan_g = 34, scan_w = 17, scan_i = 23, scan_m = 50, scan_v = 47, scan_q = 16;

class MenuRun : public TourMenu {
protected:
    void SetUp() override {
        TourMenu::SetUp();
        show();
    }
};

// One dialogue, whose whole input keys puts in the queue before the run. A choice gives (submenu +
// 1) * 256 + item, both counted from 0: item 3 of submenu 1 is 2 * 256 + 3 = 515. ESC gives 0.
struct RunCase {
    const char *what;
    std::function<void()> keys;
    // Function keys count only at the bar: none in mode 0, the plain ones in mode 1, those with
    // Shift, Ctrl or Alt too in mode 2. F1 is 59 - 58 = 1, returned as -1; the shifted ones are
    // the code less 73, so 84 gives -11 and 113 gives -40.
    int16_t mode;
    int16_t result;
};

// A letter finds an item by its capital, typed in either case, and only moves the highlight: z
// goes to siZeing, item 6, and RETURN then gives 518. With no match the highlight stays, hence 512
// for q.
TEST_F(MenuRun, ChoicesAndResults) {
    // clang-format off
    const RunCase cases[] = {
        {"ALT+W RETURN", [] { alt(scan_w); press({k_return}); }, 1, 512},
        {"ALT+W Down x3 RETURN",
         [] { alt(scan_w); down(); down(); down(); press({k_return}); }, 1, 515},
        {"ALT+G Up RETURN: the last of four", [] { alt(scan_g); up(); press({k_return}); }, 1, 259},
        {"ALT+V Right: the first submenu", [] { alt(scan_v); right(); press({k_return}); }, 1, 256},
        {"ALT+G Left: the last submenu", [] { alt(scan_g); left(); press({k_return}); }, 1, 1280},
        {"ALT+I Right Right: Varie", [] { alt(scan_i); right(); right(); press({k_return}); }, 1,
         1280},
        {"ALT+M a RETURN", [] { alt(scan_m); press({'a', k_return}); }, 1, 1026},
        {"ALT+M A RETURN", [] { alt(scan_m); press({'A', k_return}); }, 1, 1026},
        {"ALT+W z RETURN: siZeing", [] { alt(scan_w); press({'z', k_return}); }, 1, 518},
        {"a letter no item has", [] { alt(scan_w); press({'q', k_return}); }, 1, 512},
        {"high characters ignored", [] { alt(scan_w); press({130, 200, k_return}); }, 0, 512},
        {"grey prefix at the bar", [] { press({224, scan_w, k_return}); }, 1, 512},
        {"ESC in a submenu", [] { alt(scan_w); down(); press({k_esc}); }, 1, 0},
        {"ESC at the bar", [] { press({k_esc}); }, 2, 0},
        {"F1 at the bar", [] { press({0, 59}); }, 1, -1},
        {"F1 at the bar, mode 2", [] { press({0, 59}); }, 2, -1},
        {"F10 at the bar", [] { press({0, 68}); }, 2, -10},
        {"F1 ignored in mode 0", [] { press({0, 59, k_esc}); }, 0, 0},
        {"F1 ignored in a submenu, mode 1", [] { alt(scan_w); press({0, 59, k_return}); }, 1, 512},
        {"F1 ignored in a submenu, mode 2",
         [] { alt(scan_w); press({0, 59, 0, 84, 0, scan_g, k_return}); }, 2, 512},
        {"Shift+F1 in mode 2", [] { press({0, 84}); }, 2, -11},
        {"Ctrl+F1 in mode 2", [] { press({0, 94}); }, 2, -21},
        {"Alt+F10 in mode 2", [] { press({0, 113}); }, 2, -40},
        {"Shift+F1 ignored in mode 1", [] { press({0, 84, k_esc}); }, 1, 0},
        {"ignored at the bar",
         [] { press({0, scan_q, 'g', 'W', 13, 224, 72, 224, 80, 0, 27, 0, 60}); alt(scan_w); press({k_return}); },
         0, 512},
        {"ALT+] is not ESC", [] { press({0, 27}); alt(scan_i); press({k_return}); }, 1, 768},
    };
    // clang-format on
    for (const RunCase &c : cases) {
        c.keys();
        EXPECT_EQ(Tvx_menu_run(0, c.mode), c.result) << c.what;
        // Each case must use up its own keys. The loop below empties what a failed one left, so
        // that it does not run into the next case.
        EXPECT_EQ(tvx_headless_keys_left(), 0) << c.what;
        while (tvx_headless_keys_left()) Tvx_getch();
        // Whether the run ends by a choice, ESC or a function key, no submenu stays open and
        // nothing stays highlighted.
        EXPECT_EQ(menus.table[0].open_submenu, menu_none) << c.what;
        EXPECT_EQ(menus.table[0].high_item, menu_none) << c.what;
    }
}

// Each function key at the bar, in mode 2, gives the result of its name.
TEST_F(MenuRun, FunctionKeyResultsByName) {
    struct named {
        const char *name;
        int scan, result;
    };
#define FKEY(NAME) \
    { #NAME, TVX_KEY_##NAME, TVX_MENU_##NAME }
    // clang-format off
    const named keys[] = {
        FKEY(F1), FKEY(F2), FKEY(F3), FKEY(F4), FKEY(F5),
        FKEY(F6), FKEY(F7), FKEY(F8), FKEY(F9), FKEY(F10),
        FKEY(SHIFT_F1), FKEY(SHIFT_F2), FKEY(SHIFT_F3), FKEY(SHIFT_F4), FKEY(SHIFT_F5),
        FKEY(SHIFT_F6), FKEY(SHIFT_F7), FKEY(SHIFT_F8), FKEY(SHIFT_F9), FKEY(SHIFT_F10),
        FKEY(CTRL_F1), FKEY(CTRL_F2), FKEY(CTRL_F3), FKEY(CTRL_F4), FKEY(CTRL_F5),
        FKEY(CTRL_F6), FKEY(CTRL_F7), FKEY(CTRL_F8), FKEY(CTRL_F9), FKEY(CTRL_F10),
        FKEY(ALT_F1), FKEY(ALT_F2), FKEY(ALT_F3), FKEY(ALT_F4), FKEY(ALT_F5),
        FKEY(ALT_F6), FKEY(ALT_F7), FKEY(ALT_F8), FKEY(ALT_F9), FKEY(ALT_F10),
    };
    // clang-format on
#undef FKEY
    for (const named &k : keys) {
        press({TVX_KEY_PREFIX, k.scan});
        EXPECT_EQ(Tvx_menu_run(0, 2), k.result) << k.name;
        EXPECT_EQ(Tvx_menu_run(k.scan, 2), k.result) << k.name << " as the initial key";
    }
}

TEST_F(MenuRun, InitialKeyActsAsIfTyped) {
    press({k_return});
    // The initial key is a scan code taken as if a 0 had come before it, so 47 opens Varie and the
    // queued RETURN gives 5 * 256.
    EXPECT_EQ(Tvx_menu_run(47, 1), 1280) << "as ALT+V";
    press({k_return});
    EXPECT_EQ(Tvx_menu_run(0x0100 | scan_w, 1), 512) << "only the low byte counts";
    EXPECT_EQ(Tvx_menu_run(59, 1), -1) << "an initial F1";
    press({k_esc});
    EXPECT_EQ(Tvx_menu_run(59, 0), 0) << "ignored in mode 0, then the bar reads keys";
    press({k_esc});
    EXPECT_EQ(Tvx_menu_run(0x1000, 1), 0) << "low byte 0: no initial key";
}

TEST_F(MenuRun, InitialKeyBesideAHeldPushBack) {
    ASSERT_EQ(Tvx_ungetch('A'), 'A');
    press({k_return});
    // The initial key must act before the held one. Were A read first, the bar would ignore it and
    // RETURN would give 1280 instead of 5 * 256 + 6 = 1286.
    EXPECT_EQ(Tvx_menu_run(scan_v, 1), 1286) << "Varie opens, then the held A picks Attributi";
    EXPECT_EQ(tvx_headless_keys_left(), 0);
}

TEST_F(MenuRun, RefusalsReadNoKey) {
    // This ESC is a probe: a refused call that read a key would take it, and the count of 1 would
    // fall to 0.
    press({k_esc});
    EXPECT_EQ(Tvx_menu_run(0, 3), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_menu_run(0, -1), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_menu_run(47, 3), TVX_BAD_ARG);
    EXPECT_EQ(tvx_headless_keys_left(), 1);
    ASSERT_EQ(Tvx_menu_hide(), TVX_OK);
    const auto screen = screen_cells();
    EXPECT_EQ(Tvx_menu_run(0, 1), TVX_NOT_DEFINED);
    EXPECT_EQ(tvx_headless_keys_left(), 1);
    EXPECT_EQ(screen_cells(), screen);
}

TEST_F(MenuRun, DisabledItemRefusesReturnWithABeep) {
    ASSERT_EQ(Tvx_option("BEEP_ON_ERROR=YES"), TVX_OK);
    // A disabled item can still be highlighted: RETURN on it beeps and keeps the submenu open,
    // then Down and RETURN choose item 1, 2 * 256 + 1 = 513.
    ASSERT_EQ(Tvx_menu_enable(0, 1, 0, 0), TVX_OK);
    alt(scan_w);
    press({k_return});
    down();
    press({k_return});
    EXPECT_EQ(Tvx_menu_run(0, 1), 513);
    EXPECT_EQ(tvx_headless_tone_count(), 1u);

    // Reached by its letter it still refuses.
    alt(scan_w);
    // The refused RETURN does not end the run, so ESC has to. The tone count adds up over both
    // runs.
    press({'n', k_return, k_esc});
    EXPECT_EQ(Tvx_menu_run(0, 1), 0);
    EXPECT_EQ(tvx_headless_tone_count(), 2u);
}

// Looks at the screen while the dialogue waits for its next key.
std::function<void()> on_starve;
// Forwards to the global, which can hold a lambda with captures. It must be set before the hook
// fires, as calling an empty std::function throws.
void call_on_starve() { on_starve(); }

TEST_F(MenuRun, ScreenWhileOpenAndAfter) {
    Tvx_message("Premere ALT", 0x17);
    const auto before = screen_cells();
    std::vector<std::string> seen;
    int step = 0;
    // Each call checks what the key before it drew, then queues one more key; step tells the
    // stage. Only ALT+W is queued ahead of the run.
    on_starve = [&] {
        switch (step++) {
            case 0:  // after ALT+W: the Window submenu with "Note" highlighted
                seen.push_back(text_at(12, 2, 4));
                EXPECT_EQ(attr_at(12, 2), tour::item_high);
                EXPECT_EQ(ch_at(10, 1), 210);
                down();
                break;
            case 1:  // after Down: "Apertura" and its description
                EXPECT_EQ(attr_at(12, 3), tour::item_high);
                EXPECT_EQ(attr_at(12, 2), tour::item);
                seen.push_back(row_text(24).substr(0, 26));
                right();
                break;
            case 2:  // after Right: the Input submenu under its title
                EXPECT_EQ(attr_at(19, 0), tour::bar_high);
                EXPECT_EQ(attr_at(12, 0), tour::bar);
                EXPECT_EQ(ch_at(10, 2), ' ') << "the Window frame is gone";
                seen.push_back(text_at(20, 2, 4));
                press({k_esc});
                break;
        }
    };
    tvx_headless_on_starve(call_on_starve);
    alt(scan_w);
    EXPECT_EQ(Tvx_menu_run(0, 1), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"Note", "Modi possibili di apertura", "Note"}));
    const auto after = screen_cells();
    EXPECT_EQ(std::vector<unsigned short>(after.begin(), after.begin() + 24 * 80),
              std::vector<unsigned short>(before.begin(), before.begin() + 24 * 80))
        << "the bar unchanged and nothing of the submenus left";
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    EXPECT_EQ(attr_at(0, 24), tour::desc);
    // The lambda refers to the locals seen and step, so the hook is taken out before they go.
    tvx_headless_on_starve(nullptr);
}

// Titles "Aa", none, "Cc": one titled submenu; Cc is reached only by its letter.
TEST_F(Started, NullTitleEndsTheCycle) {
    const char *const table[] = {"Aa", "Uno", nullptr, "", "Cc", "Tre"};
    show_menu(table, 80, 3, 1, 1, 1);
    EXPECT_EQ(text_at(2, 0, 8), "Aa    Cc");
    const auto shown = screen_cells();

    alt(46);  // ALT+C
    press({k_return});
    // The submenu without a title still counts in the result: Cc is the third, so its first item
    // is 3 * 256 = 768.
    EXPECT_EQ(Tvx_menu_run(0, 1), 3 * 256);
    // Right and Left go round only the titles before the first null, here just Aa.
    EXPECT_EQ(menus.titled_count, 1);
    alt(46);
    right();
    press({k_return});
    EXPECT_EQ(Tvx_menu_run(0, 1), 256) << "past the titled ones Right goes to the first";
    alt(46);
    left();
    press({k_return});
    EXPECT_EQ(Tvx_menu_run(0, 1), 256) << "and Left to the last titled one";
    alt(30);  // ALT+A
    left();
    right();
    press({k_return});
    EXPECT_EQ(Tvx_menu_run(0, 1), 256);
    EXPECT_EQ(screen_cells(), shown);
}

TEST_F(Started, NoTitledSubmenuMeansNoCycling) {
    const char *const table[] = {nullptr, "", "Bb", "Due"};
    show_menu(table, 80, 2, 1, 1, 1);
    alt(48);  // ALT+B
    right();
    left();
    press({k_return});
    // With the first title null the cycle is empty, so Right and Left leave Bb open.
    EXPECT_EQ(Tvx_menu_run(0, 1), 2 * 256);
    EXPECT_EQ(menus.titled_count, 0);
}

// A title without capitals whose first character is the no-letter mark is
// reached by no scan code that has no letter.
TEST_F(Started, ScanCodesWithoutALetterOpenNothing) {
    const char *const table[] = {"|barra", "Uno"};
    show_menu(table, 80, 1, 1, 1, 1);
    // A RETURN after each code shows whether it opened the submenu: the run would then end with
    // 256 instead of the 0 of the last ESC.
    press({0, 26, k_return, 0, 29, k_return, 0, 39, k_return, k_esc});
    EXPECT_EQ(Tvx_menu_run(0, 1), 0);
    EXPECT_EQ(tvx_headless_keys_left(), 0);
}

TEST_F(Started, EmptySubmenuChoosesNothing) {
    const char *const table[] = {"Pieno", "Uno", "Vuoto", ""};
    show_menu(table, 80, 2, 1, 1, 1);
    const auto shown = screen_cells();
    alt(47);  // ALT+V
    press({k_return, 'u'});
    up();
    down();
    press({k_return});
    right();
    press({k_return});
    EXPECT_EQ(Tvx_menu_run(0, 1), 256) << "RETURN does nothing until Right reaches Pieno";
    EXPECT_EQ(screen_cells(), shown);
}

// The fullest bar: 26 one-letter titles, each over 23 items in a window of
// 20 rows, the items widening to the right so that the last windows pass
// column 79. Walking every submenu with scrolls and wraps, in every style,
// draws nothing off the screen and puts every cell back.
TEST_F(Started, FullestBarPutsEveryCellBack) {
    struct Case {
        int16_t width, style, line_double, frame_double;
    };
    // 26 titles of one letter and two blanks need 78 cells, just what a box leaves between its
    // sides on 80 columns.
    const Case cases[] = {{78, 0, 0, 0}, {80, 1, 0, 1}, {78, 2, 1, 0}, {78, 2, 1, 1}};
    std::vector<std::string> texts;
    // table points into these strings, so texts must not reallocate: 26 titles with 23 items each
    // make exactly 26 * 24 = 624 entries.
    texts.reserve(26 * 24);
    std::vector<const char *> table;
    for (int k = 0; k < 26; ++k) {
        texts.emplace_back(1, static_cast<char>('A' + k));
        table.push_back(texts.back().c_str());
        for (int i = 0; i < 23; ++i) {
            // Texts grow from 21 cells at k = 0 to 71 at k = 25. Without a box the right side
            // falls on column 24 + 5k: 79 for k = 11, and 84, off the screen, for k = 12.
            std::string text(static_cast<std::size_t>(21 + 2 * k), 'x');
            text[0] = static_cast<char>('A' + i);
            texts.push_back(text);
            table.push_back(texts.back().c_str());
        }
    }
    for (const Case &c : cases) {
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        paint_background();
        const auto before = screen_cells();
        ASSERT_EQ(Tvx_menu_init(1), TVX_OK);
        ASSERT_EQ(Tvx_menu_define(0, c.width, 26, 23, 20, 0x30, 0x5E, 0x70, 0x0F, 0x13, 0x14, table.data(),
                                  c.style, c.line_double, c.frame_double, 1),
                  TVX_OK)
            << c.style;
        ASSERT_EQ(Tvx_menu_show(0), TVX_OK);
        const auto shown = screen_cells();
        alt(44);  // ALT+Z: the last title
        // Over 23 items 24 steps down wrap and end on item 1; v goes to item 21 and Up to 20. From
        // title 25, 27 steps right end on title 0, and three left then on title 23, whose item 22
        // gives 24 * 256 + 22.
        for (int k = 0; k < 27; ++k) {
            for (int d = 0; d < 24; ++d) down();
            press({'v'});
            up();
            right();
        }
        for (int k = 0; k < 3; ++k) left();
        press({'w', k_return});
        EXPECT_EQ(Tvx_menu_run(0, 1), 24 * 256 + 22) << c.style;
        EXPECT_EQ(screen_cells(), shown) << c.style;
        ASSERT_EQ(Tvx_menu_hide(), TVX_OK);
        EXPECT_EQ(screen_cells(), before) << c.style;
    }
}

// A terminal one row short of the screen, looked at each time the dialogue
// waits for a key: the part it would show, and the next keys to type.
struct ShortTerminal {
    static inline tvx_view view{};
    static inline std::vector<int> rows_shown;
    static inline std::vector<tvx_held_focus> held;
    static inline std::vector<std::vector<int>> then;
    static void look() { view = tvx_choose_view(80, 24, view, tvx_follows_now(), false); }
    static void on_starve() {
        look();
        rows_shown.push_back(view.row0);
        held.push_back(tvx_held());
        if (rows_shown.size() > then.size()) return;
        for (const int code : then[rows_shown.size() - 1]) tvx_headless_key(code);
    }
};

// A window on rows 1 to 23 takes the part a row down, off the bar; while the
// menu runs, with its bar alone or a submenu open, the part holds the menu
// (the cursor left in the window below notwithstanding), and once the menu
// ends the window again.
TEST_F(MenuRun, ASmallTerminalShowsTheMenuWhileItRuns) {
    ASSERT_EQ(Tvx_define(0, 60, 21, FRAME_SINGLE, 0x1F, 0x1E, 0x1C, 60, 21, "Under"), TVX_OK);
    ASSERT_EQ(Tvx_open(0, ISTANT, 5, 1), TVX_OK);
    ASSERT_EQ(Tvx_write(0, 1, 20, "the last row", 0x1E), TVX_OK);
    ASSERT_EQ(Tvx_cursor_pos(20, 22), TVX_OK);
    ASSERT_EQ(Tvx_cursor_on(), TVX_OK);
    ShortTerminal::view = {};
    ShortTerminal::rows_shown.clear();
    ShortTerminal::held.clear();
    ShortTerminal::look();
    ASSERT_EQ(ShortTerminal::view.row0, 1) << "the window alone";
    ShortTerminal::then = {{0, scan_w}, {224, 80}, {224, 77}, {k_esc}};
    tvx_headless_on_starve(&ShortTerminal::on_starve);
    EXPECT_EQ(Tvx_menu_run(0, 1), 0);
    tvx_headless_on_starve(nullptr);
    EXPECT_EQ(ShortTerminal::rows_shown, (std::vector<int>{0, 0, 0, 0}))
        << "at the bar, in Window, moved Down, in Input";
    // What the menu held: the bar, then with the open submenu's window (its
    // frame's top on the bar's line), the highlighted item the mark.
    const auto as_text = [](const tvx_screen_area &a) {
        return std::to_string(a.col) + "," + std::to_string(a.row) + " " + std::to_string(a.width) + "x" +
               std::to_string(a.height);
    };
    std::vector<std::string> held;
    for (const tvx_held_focus &h : ShortTerminal::held)
        held.push_back(as_text(h.area) + " " + as_text(h.mark));
    EXPECT_EQ(held, (std::vector<std::string>{"0,0 80x2 0,0 0x0", "0,0 80x10 11,2 11x1",
                                              "0,0 80x10 11,3 11x1", "0,0 80x6 19,2 8x1"}));
    ShortTerminal::look();
    EXPECT_EQ(ShortTerminal::view.row0, 1) << "the menu ended: the window again";
    EXPECT_EQ(tvx_held().area.width, 0);
}

}  // namespace
