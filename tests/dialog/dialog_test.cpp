// The message box and the input box: their size and place from the text,
// the buttons' hot letters and keys, the mouse, what they give back, and
// that the screen, the cursor and the window stack are as they were after.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "headless_fixture.h"
#include "mouse_events.h"

namespace {

// ==== wrapping and buttons ==========================================================================

struct WrapCase {
    const char *text;
    int width;
    std::vector<std::string> lines;  // empty with fits false: too many lines
    bool fits = true;
};

TEST(DialogText, WrapsAtBlanksBetweenWords) {
    const WrapCase cases[] = {
        {"uno due tre", 60, {"uno due tre"}},
        {"uno due tre", 7, {"uno due", "tre"}},
        {"uno due tre", 3, {"uno", "due", "tre"}},
        {"uno  due", 4, {"uno", "due"}},                   // the blanks at the break go
        {"  uno due  ", 60, {"  uno due"}},                // leading blanks stay, trailing go
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},          // a word longer than the line is cut
        {"ab abcdefghij", 4, {"ab", "abcd", "efgh", "ij"}},
        {"uno\ndue", 60, {"uno", "due"}},
        {"uno\n\ndue", 60, {"uno", "", "due"}},             // an empty line stays
        {"uno\n", 60, {"uno", ""}},
        {"exactly7", 8, {"exactly7"}},
        {"a b c d e", 1, {}, false},                        // five lines do not fit in four
    };
    for (const WrapCase &c : cases) {
        tvx_text_line out[4];
        const int n = tvx_wrap_text(c.text, c.width, out);
        if (!c.fits) {
            EXPECT_EQ(n, -1) << c.text;
            continue;
        }
        ASSERT_EQ(n, static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < n; ++i) EXPECT_EQ(std::string(out[i].text), c.lines[i]) << c.text << " line " << i;
    }
}

TEST(DialogText, ButtonSpecsAndHotLetters) {
    struct Case {
        const char *spec;
        const char *hot;  // null: refused
    };
    const Case cases[] = {
        {"Si|No|Annulla", "SNA"}, {"OK", "O"},     {"annulla|riprova", "AR"}, {"il Monitore|no", "MN"},
        {"1 Uno|2", "U2"},        {"", nullptr},  {"Si||No", nullptr},        {"Si|", nullptr},
        {"|Si", nullptr},         {"a|b|c|d|e|f|g|h", "ABCDEFGH"},          {"a|b|c|d|e|f|g|h|i", nullptr},
        {"S\xe8|No", nullptr},
    };
    for (const Case &c : cases) {
        tvx_button_row row;
        const bool ok = tvx_parse_buttons(c.spec, row);
        ASSERT_EQ(ok, c.hot != nullptr) << c.spec;
        if (!ok) continue;
        EXPECT_EQ(std::string(row.hot, static_cast<std::size_t>(row.count)), c.hot) << c.spec;
    }
    EXPECT_FALSE(tvx_parse_buttons(nullptr, *std::make_unique<tvx_button_row>()));
    tvx_button_row row;
    ASSERT_TRUE(tvx_parse_buttons("Si|No|Annulla", row));
    EXPECT_EQ(tvx_buttons_width(row), 4 + 4 + 9 + 2 * 2);
    EXPECT_EQ(tvx_button_of_key(row, 'n'), 1);
    EXPECT_EQ(tvx_button_of_key(row, 'A'), 2);
    EXPECT_EQ(tvx_button_of_key(row, 'x'), -1);
}

// ==== the message box on the screen =====================================================================

constexpr int frame_attr = 0x70, hi_attr = 0x1F, button_attr = 0x30, hot_fore = 0x04;

void ext_key(int scan) {
    tvx_headless_key(224);
    tvx_headless_key(scan);
}

// Where the box stood and what it showed, seen from inside the call: its
// first pause-free picture is taken when it reads its first key.
struct Seen {
    std::vector<unsigned short> screen;
    int col = -1, row = -1, width = 0, height = 0;  // the outer rectangle
};

// The outer rectangle of the double frame in the dialogue's frame attribute.
Seen find_box(const std::vector<unsigned short> &s) {
    Seen b;
    b.screen = s;
    for (int r = 0; r < 25 && b.col < 0; ++r)
        for (int c = 0; c < 80; ++c)
            if (s[r * 80 + c] == (201 | frame_attr << 8)) {
                b.col = c;
                b.row = r;
                break;
            }
    if (b.col < 0) return b;
    int c = b.col + 1;
    while (c < 80 && (s[b.row * 80 + c] & 0xFF) != 187) ++c;
    b.width = c - b.col + 1;
    int r = b.row + 1;
    while (r < 25 && (s[r * 80 + b.col] & 0xFF) != 200) ++r;
    b.height = r - b.row + 1;
    return b;
}

std::string cells_text(const Seen &b, int col, int row, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += static_cast<char>(b.screen[row * 80 + col + i] & 0xFF);
    return t;
}

// The first key the dialogue reads comes through this hook, after it is drawn.
Seen *seen_now = nullptr;
void look_then_key(int key) {
    static int queued;
    queued = key;
    tvx_headless_on_starve([] {
        if (seen_now) *seen_now = find_box(screen_cells());
        tvx_headless_on_starve(nullptr);
        tvx_headless_key(queued);
    });
}

class Alert : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_option("BEEP_ON_ERROR=YES;MOUSE=YES"), TVX_OK);
    }
    // Runs an alert whose first key is read after a look at the screen.
    int16_t run(const char *title, const char *text, const char *buttons, int16_t initial, Seen &seen) {
        seen_now = &seen;
        look_then_key(27);
        const int16_t r = Tvx_alert(title, text, buttons, initial);
        seen_now = nullptr;
        return r;
    }
};

TEST_F(Alert, IsSizedToItsTextAndCentred) {
    struct Case {
        const char *what, *title, *text, *buttons;
        std::vector<std::string> lines;
        int inner_width;
    };
    const std::string long_text =
        "Il file indicato esiste gia' nella cartella di destinazione: sostituirlo con quello nuovo "
        "perdendo le modifiche fatte dopo l'ultimo salvataggio?";
    const Case cases[] = {
        {"a short text: the buttons set the width", "", "Salvare?", "Si|No|Annulla", {"Salvare?"}, 21 + 2},
        {"a short text, a long title", "Conferma della cancellazione", "Sicuro?", "Si|No", {"Sicuro?"}, 28 + 4},
        {"a long text wraps at 60",
         "Attenzione",
         long_text.c_str(),
         "Si|No",
         {"Il file indicato esiste gia' nella cartella di destinazione:",
          "sostituirlo con quello nuovo perdendo le modifiche fatte",
          "dopo l'ultimo salvataggio?"},
         60 + 2},
        {"no text at all", "", "", "OK", {}, 4 + 2},
    };
    for (const Case &c : cases) {
        Seen seen;
        run(c.title, c.text, c.buttons, 0, seen);
        const int lines = static_cast<int>(c.lines.size());
        const int outer_w = c.inner_width + 2, outer_h = lines + 3 + 2;
        EXPECT_EQ(seen.width, outer_w) << c.what;
        EXPECT_EQ(seen.height, outer_h) << c.what;
        EXPECT_EQ(seen.col, 40 - (c.inner_width / 2 + 1)) << c.what;
        EXPECT_EQ(seen.row, (25 - outer_h) / 2) << c.what;
        for (int i = 0; i < lines; ++i)
            EXPECT_EQ(cells_text(seen, seen.col + 2, seen.row + 2 + i, static_cast<int>(c.lines[i].size())),
                      c.lines[i])
                << c.what << " line " << i;
    }
}

TEST_F(Alert, ButtonsShowTheirHotLettersAndTheHighlight) {
    Seen seen;
    run("", "Salvare?", "Si|No|Annulla", 1, seen);
    // Inner width 23; the 21-cell row of buttons starts one cell in.
    const int row = seen.row + 1 + 3, first = seen.col + 1 + 1;
    EXPECT_EQ(cells_text(seen, first, row, 21), " Si    No    Annulla ");
    const auto attr = [&](int c) { return seen.screen[row * 80 + c] >> 8; };
    EXPECT_EQ(attr(first), button_attr);
    EXPECT_EQ(attr(first + 1), (button_attr & 0xF0) | hot_fore);  // S
    EXPECT_EQ(attr(first + 2), button_attr);
    EXPECT_EQ(attr(first + 6), hi_attr);                           // the blank before No, highlighted
    EXPECT_EQ(attr(first + 7), (hi_attr & 0xF0) | hot_fore);       // N on the highlight
    EXPECT_EQ(attr(first + 8), hi_attr);
    EXPECT_EQ(attr(first + 13), (button_attr & 0xF0) | hot_fore);  // A
}

TEST_F(Alert, KeysAndClicksChooseAButton) {
    // The buttons' cells: from the box's corner (29, 9) for "Salvare?" with three buttons.
    const int row = 9 + 1 + 3, first = 29 + 2;
    struct Case {
        const char *what;
        int16_t initial;
        std::function<void()> keys;
        int16_t result;
        unsigned long beeps;
    };
    const Case cases[] = {
        {"Enter on the first highlight", 1, [] { tvx_headless_key(13); }, 1, 0},
        {"a hot letter, lower case", 0, [] { tvx_headless_key('n'); }, 1, 0},
        {"a hot letter, upper case", 0, [] { tvx_headless_key('A'); }, 2, 0},
        {"Esc is the last button", 0, [] { tvx_headless_key(27); }, 2, 0},
        {"Right twice", 0, [] { ext_key(TVX_KEY_RIGHT); ext_key(TVX_KEY_RIGHT); tvx_headless_key(13); }, 2, 0},
        {"Right wraps round", 2, [] { ext_key(TVX_KEY_RIGHT); tvx_headless_key(13); }, 0, 0},
        {"Left wraps round", 0, [] { ext_key(TVX_KEY_LEFT); tvx_headless_key(13); }, 2, 0},
        {"Tab and Shift+Tab", 0,
         [] { tvx_headless_key(9); tvx_headless_key(9); tvx_headless_key(0); tvx_headless_key(TVX_KEY_SHIFT_TAB);
              tvx_headless_key(13); }, 1, 0},
        {"other keys beep and change nothing", 0,
         [] { tvx_headless_key('x'); ext_key(TVX_KEY_UP); tvx_headless_key(13); }, 0, 2},
        {"a click on a button", 0, [=] { press_at(first + 15, row); }, 2, 0},
        {"a click on a button's blank", 0, [=] { press_at(first + 6, row); }, 1, 0},
        {"clicks beside the buttons and the wheel do nothing", 1,
         [=] { click(first + 4, row); click(first, row - 1); click(2, 2); wheel_down();
               press_at(first + 15, row); tvx_headless_key(13); }, 2, 0},
    };
    for (const Case &c : cases) {
        c.keys();
        const unsigned long before = tvx_headless_tone_count();
        EXPECT_EQ(Tvx_alert("", "Salvare?", "Si|No|Annulla", c.initial), c.result) << c.what;
        EXPECT_EQ(tvx_headless_tone_count() - before, c.beeps) << c.what;
        while (tvx_headless_keys_left()) Tvx_getch();  // the release of a last click
    }
}

// What a dialogue must give back: the screen, the cursor, the stack and the slots.
struct Kept {
    std::vector<unsigned short> screen = screen_cells();
    int col, row, visible, first, last;
    Kept() { tvx_headless_cursor(&col, &row, &visible, &first, &last); }
    void expect_same(const char *what) const {
        EXPECT_EQ(screen_cells(), screen) << what;
        int c, r, v, f, l;
        tvx_headless_cursor(&c, &r, &v, &f, &l);
        EXPECT_EQ(std::vector<int>({c, r, v, f, l}), std::vector<int>({col, row, visible, first, last})) << what;
    }
};

TEST_F(Alert, GivesBackTheScreenTheCursorAndTheStack) {
    ASSERT_EQ(Tvx_define(1, 30, 8, FRAME_SINGLE, 0x1F, 0x1E, 0x1C, 30, 8, "Sotto"), TVX_OK);
    ASSERT_EQ(Tvx_open(1, ISTANT, 2, 2), TVX_OK);
    paint_background();
    Tvx_cursor_shape(1);
    Tvx_cursor_pos(7, 3);
    ASSERT_EQ(Tvx_dialog_setup(FRAME_DOUBLE, frame_attr, 0x70, button_attr, hi_attr, 0x34, 0x1E, FADEVERT), TVX_OK);
    const Kept kept;
    tvx_headless_key('s');
    EXPECT_EQ(Tvx_alert("Titolo", "Un testo di prova", "Si|No", 1), 0);
    kept.expect_same("after an alert");
    tvx_headless_keys("42\r");
    char out[8] = "";
    EXPECT_EQ(Tvx_ask("Titolo", "Quanti?", IT_INTEGER, 5, "", out, sizeof out), TVX_OK);
    kept.expect_same("after an input box");
    EXPECT_EQ(Tvx_first_free(), 0);  // slot 0 borrowed and given back, 2 and 3 untouched
    EXPECT_EQ(Tvx_define(0, 4, 1, FRAME_NONE, 7, 7, 7, 4, 1, ""), TVX_OK);
    EXPECT_EQ(Tvx_first_free(), 2);
    EXPECT_EQ(Tvx_close(ISTANT), TVX_OK);  // window 1 is still the top one
    EXPECT_EQ(Tvx_close(ISTANT), TVX_NONE);
}

TEST_F(Alert, OpensAndClosesWithTheEffectSet) {
    ASSERT_EQ(Tvx_dialog_setup(FRAME_SINGLE, frame_attr, 0x70, button_attr, hi_attr, 0x34, 0x1E, FADEVERT), TVX_OK);
    const unsigned long before = tvx_headless_pause_count();
    tvx_headless_key(13);
    ASSERT_EQ(Tvx_alert("", "Salvare?", "Si|No", 0), 0);
    // Five text rows: FADEVERT opens in 5 / 2 + 1 steps and closes in 5 / 2.
    EXPECT_EQ(tvx_headless_pause_count() - before, 3u + 2u);
    EXPECT_EQ(Tvx_dialog_setup(3, 0, 0, 0, 0, 0, 0, ISTANT), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_dialog_setup(FRAME_SINGLE, 0, 0, 0, 0, 0, 0, 1), TVX_BAD_ARG);
}

TEST_F(Alert, RefusalsDrawNothing) {
    paint_background();
    const Kept kept;
    std::string many_lines;
    for (int i = 0; i < 19; ++i) many_lines += "riga\n";
    many_lines.pop_back();
    struct Case {
        const char *what, *title, *text, *buttons;
        int16_t initial, result;
    };
    const Case cases[] = {
        {"null title", nullptr, "x", "OK", 0, TVX_BAD_ARG},
        {"null text", "", nullptr, "OK", 0, TVX_BAD_ARG},
        {"null buttons", "", "x", nullptr, 0, TVX_BAD_ARG},
        {"an empty label", "", "x", "Si||No", 0, TVX_BAD_ARG},
        {"initial past the last", "", "x", "Si|No", 2, TVX_BAD_ARG},
        {"initial negative", "", "x", "Si|No", -1, TVX_BAD_ARG},
        {"nineteen lines", "", many_lines.c_str(), "OK", 0, TVX_BAD_ARG},
        {"buttons wider than the box", "", "x",
         "Primo pulsante lungo|Secondo pulsante lungo|Terzo pulsante lungo|Quarto", 0, TVX_BAD_ARG},
    };
    for (const Case &c : cases) EXPECT_EQ(Tvx_alert(c.title, c.text, c.buttons, c.initial), c.result) << c.what;
    many_lines.erase(many_lines.rfind('\n'));
    tvx_headless_key(13);
    EXPECT_EQ(Tvx_alert("", many_lines.c_str(), "OK", 0), 0) << "eighteen lines fit";
    kept.expect_same("after the refusals");
}

TEST_F(Alert, NoFreeSlotOrSavePageIsNone) {
    for (int16_t n = 0; n < 3; ++n) {
        ASSERT_EQ(Tvx_define(n, 4, 1, FRAME_NONE, 7, 7, 7, 4, 1, ""), TVX_OK);
        ASSERT_EQ(Tvx_open(n, ISTANT, 10 * n, 0), TVX_OK);
    }
    EXPECT_EQ(Tvx_alert("", "x", "OK", 0), TVX_NONE) << "every save page in use";
    char out[4];
    EXPECT_EQ(Tvx_ask("", "x", IT_ALFANUM, 3, "", out, 4), TVX_NONE);
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    ASSERT_EQ(Tvx_define(3, 4, 1, FRAME_NONE, 7, 7, 7, 4, 1, ""), TVX_OK);
    EXPECT_EQ(Tvx_alert("", "x", "OK", 0), TVX_NONE) << "every slot defined";
    EXPECT_EQ(Tvx_first_free(), TVX_NONE);
}

TEST_F(Alert, ASmallTextBufferRefusesTheBox) {
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(2, 2, 40), TVX_OK);
    EXPECT_EQ(Tvx_alert("", "Un testo che non entra", "OK", 0), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_first_free(), 0);
}

// ==== the input box ===================================================================================

class Ask : public Alert {};

TEST_F(Ask, GivesTheValueOrEsc) {
    struct Case {
        const char *what;
        int16_t type, len;
        const char *init;
        std::function<void()> keys;
        int16_t result;
        const char *value;  // what result holds after (it starts as "old")
        unsigned long beeps;
    };
    const Case cases[] = {
        {"Enter takes the typed value", IT_ALFANUM, 10, "", [] { tvx_headless_keys("Rossi\r"); }, TVX_OK, "Rossi", 0},
        {"the initial value is edited", IT_INTEGER, 5, "12", [] { ext_key(TVX_KEY_END); tvx_headless_keys("3\r"); },
         TVX_OK, "123", 0},
        {"Esc gives INPUT_ESC, result untouched", IT_ALFANUM, 10, "x", [] { tvx_headless_keys("abc\x1b"); },
         INPUT_ESC, "old", 0},
        {"Down, then OK", IT_ALFANUM, 10, "", [] { tvx_headless_keys("ab"); ext_key(TVX_KEY_DOWN); tvx_headless_key(13); },
         TVX_OK, "ab", 0},
        {"Down, Right, Enter: Annulla", IT_ALFANUM, 10, "",
         [] { tvx_headless_keys("ab"); ext_key(TVX_KEY_DOWN); ext_key(TVX_KEY_RIGHT); tvx_headless_key(13); },
         INPUT_ESC, "old", 0},
        {"Down, the hot letter A", IT_ALFANUM, 10, "", [] { ext_key(TVX_KEY_DOWN); tvx_headless_key('a'); },
         INPUT_ESC, "old", 0},
        {"Down, Esc", IT_ALFANUM, 10, "", [] { ext_key(TVX_KEY_DOWN); tvx_headless_key(27); }, INPUT_ESC, "old", 0},
        {"Esc on a date that fails its test cancels at once", IT_DATE, 0, "",
         [] { tvx_headless_keys("310489\x1b"); }, INPUT_ESC, "old", 0},
        {"Down, Up back to the field", IT_ALFANUM, 10, "",
         [] { tvx_headless_keys("ab"); ext_key(TVX_KEY_DOWN); ext_key(TVX_KEY_UP); tvx_headless_keys("c\r"); },
         TVX_OK, "abc", 0},
        {"Up in the field stays there", IT_ALFANUM, 10, "", [] { ext_key(TVX_KEY_UP); tvx_headless_keys("z\r"); },
         TVX_OK, "z", 0},
        {"a date that fails its test beeps and stays", IT_DATE, 0, "",
         [] { tvx_headless_keys("310489\r"); ext_key(TVX_KEY_HOME); tvx_headless_keys("30\r"); }, TVX_OK, "30/04/89", 1},
        {"a refused character beeps", IT_INTEGER, 4, "", [] { tvx_headless_keys("1x2\r"); }, TVX_OK, "12", 1},
        {"a logical value", IT_LOGICAL, 0, "N", [] { tvx_headless_keys("s\r"); }, TVX_OK, "S", 0},
        {"a fixed-point value, shown with the comma", IT_FIXED2, 8, "",
         [] { Tvx_option("DECIMAL_SEP=44"); tvx_headless_keys("3,5\r"); }, TVX_OK, "3.50", 0},
    };
    for (const Case &c : cases) {
        c.keys();
        char out[16] = "old";
        const unsigned long before = tvx_headless_tone_count();
        EXPECT_EQ(Tvx_ask("Cliente", "Cognome:", c.type, c.len, c.init, out, sizeof out), c.result) << c.what;
        EXPECT_STREQ(out, c.value) << c.what;
        EXPECT_EQ(tvx_headless_tone_count() - before, c.beeps) << c.what;
        EXPECT_EQ(tvx_headless_keys_left(), 0) << c.what;
        while (tvx_headless_keys_left()) Tvx_getch();
    }
}

TEST_F(Ask, ClickOnAButtonAfterLeavingTheField) {
    // "Nome:" with a 10-cell field: the buttons " OK    Annulla " (15 cells)
    // make the inner width 17; rows: a blank, the prompt, the field, a blank,
    // the buttons.
    char out[12] = "old";
    // The box for "Nome:" stands at a place computed as for the message box.
    const int inner = 17, outer_h = 1 + 1 + 1 + 1 + 1 + 2;
    const int col = 40 - (inner / 2 + 1), row = (25 - outer_h) / 2;
    const int buttons_row = row + 1 + 4, first = col + 1 + 1;
    tvx_headless_keys("Anna");
    ext_key(TVX_KEY_DOWN);
    press_at(first + 1, buttons_row);  // on OK
    EXPECT_EQ(Tvx_ask("", "Nome:", IT_ALFANUM, 10, "", out, sizeof out), TVX_OK);
    EXPECT_STREQ(out, "Anna");
    while (tvx_headless_keys_left()) Tvx_getch();
    ext_key(TVX_KEY_DOWN);
    press_at(first + 8, buttons_row);  // on Annulla
    EXPECT_EQ(Tvx_ask("", "Nome:", IT_ALFANUM, 10, "", out, sizeof out), INPUT_ESC);
}

TEST_F(Ask, KeepsTheProgramsFieldSettings) {
    ASSERT_EQ(Tvx_input_setup('.', 0x47, 0x21, EXIT_FUNCTION), TVX_OK);
    ASSERT_EQ(Tvx_input_mode(INPUT_SHOW), TVX_OK);
    const tvx_field_settings before = tvx_field_settings_now();
    tvx_headless_keys("ok\r");
    char out[8];
    EXPECT_EQ(Tvx_ask("", "", IT_ALFANUM, 4, "", out, sizeof out), TVX_OK) << "edited though the program shows";
    EXPECT_STREQ(out, "ok");
    const tvx_field_settings after = tvx_field_settings_now();
    EXPECT_EQ(std::vector<int>({after.fill, after.edit_attr, after.show_attr, after.exit_keys, after.mode}),
              std::vector<int>({before.fill, before.edit_attr, before.show_attr, before.exit_keys, before.mode}));
}

TEST_F(Ask, RefusesBadArguments) {
    paint_background();
    const Kept kept;
    char out[8];
    struct Case {
        const char *what;
        const char *title, *prompt;
        int16_t type, len;
        const char *init;
        char *result;
        int16_t size;
    };
    const Case cases[] = {
        {"null title", nullptr, "p", IT_ALFANUM, 4, "", out, 8},
        {"null prompt", "", nullptr, IT_ALFANUM, 4, "", out, 8},
        {"null init", "", "p", IT_ALFANUM, 4, nullptr, out, 8},
        {"null result", "", "p", IT_ALFANUM, 4, "", nullptr, 8},
        {"unknown type", "", "p", 10, 4, "", out, 8},
        {"length 0", "", "p", IT_ALFANUM, 0, "", out, 8},
        {"fixed point too short", "", "p", IT_FIXED3, 4, "", out, 8},
        {"longer than a box", "", "p", IT_ALFANUM, 77, "", out, 8},
        {"result too small", "", "p", IT_ALFANUM, 8, "", out, 8},
        {"a date result too small", "", "p", IT_DATE, 1, "", out, 8},
        {"an initial date that breaks its form", "", "p", IT_DATE, 8, "1/2/3", out, 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tvx_ask(c.title, c.prompt, c.type, c.len, c.init, c.result, c.size), TVX_BAD_ARG) << c.what;
    kept.expect_same("after the refusals");
}

}  // namespace
