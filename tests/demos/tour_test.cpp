// tvxtour run headless: its start-up, the menu tree, the help, text and
// information windows, and the way out.
#include <algorithm>
#include <cstring>
#include <string>

#include "tour_fixture.h"

namespace {

// Both texts are matched cell by cell where they are used, so a change of one letter or blank in
// the tour's wording fails these tests.
const std::string prompt = "Premere ALT + la lettera maiuscola nel nome, oppure F1 per l'Help";
const std::string any_key = "Premere un tasto qualsiasi per continuare";

// The bar on row 0 and its line on row 1.
void expect_bar(const Screen &s) {
    struct title {
        int col;
        const char *text;
    };
    // These columns tie in with the menu tree below: each submenu's left value is one less than
    // its title's column, as with Window at 12 and its items at 11.
    for (const title t : {title{2, "Generali"}, title{12, "Window"}, title{20, "Input"}, title{27, "Menu"},
                          title{33, "Varie"}})
        EXPECT_TRUE(shows(s, t.col, 0, t.text, 0x30)) << t.text;
    // The titles alone leave gaps, so all 80 columns are checked too. Glyph 196 is the single
    // horizontal line of code page 437; in 0x13 the high digit is the background and the low digit
    // the foreground.
    for (int col = 0; col < 80; ++col) {
        EXPECT_EQ(attr_of(s, col, 0), 0x30) << "bar, column " << col;
        EXPECT_EQ(ch_of(s, col, 1), 196) << "line, column " << col;
        EXPECT_EQ(attr_of(s, col, 1), 0x13) << "line, column " << col;
    }
}

// The screen between two choices: the bar, the prompt, blank rows between.
void expect_bar_and_prompt(const Screen &s) {
    expect_bar(s);
    // Only the cells under the prompt's own text are compared here; the rest of row 24 is not.
    EXPECT_TRUE(shows(s, 0, 24, prompt, 0x17));
    EXPECT_TRUE(blank_rows(s, 2, 23));
}

// Built on Headless rather than Tour, whose SetUp would already have called tour_start before
// tour_main runs.
TEST_F(Headless, TourRunsFromItsBarToUscitaAndLeavesABlankScreen) {
    Person person;
    person.sit_down();
    // The whole script of keys and labelled screens is laid down before the tour runs; the screens
    // are looked up by label once tour_main has returned.
    person.at("bar").press(alt('G')).at("generali").type("U").at("uscita").press(kEnter);

    EXPECT_EQ(tour_main(), 0);

    expect_bar_and_prompt(person.wait("bar").screen);
    EXPECT_TRUE(shows(person.wait("uscita").screen, 0, 24, "Uscita dal demo e ritorno al Dos", 0x17));
    EXPECT_TRUE(person.done());
    EXPECT_TRUE(blank_rows(screen_cells(), 0, 24)) << "the bar is taken away";
}

// The start stops at the first block the toolkit or the menus cannot have.
TEST_F(Headless, TourStartFailuresPrintTheirMessageAndGiveStatusOne) {
    const std::string toolkit = "\n\n\nErrore nell'inizializzazione toolkit !!\n\n";
    const std::string menus = "\n\n\nErrore inizializzazione menu !!\n\n";
    std::vector<std::string> messages;
    // Each round makes the next block fail. The first n at which the start succeeds lies past its
    // last block and ends the loop, so messages[n - 1] belongs to block n; the limit of 100 only
    // keeps the loop finite.
    for (int n = 1; n < 100; ++n) {
        tvx_headless_reset();
        tvx_headless_fail_alloc(n);
        // The capture is closed straight after the start, before any expectation, so that a
        // failure report of the test itself is not swallowed with the tour's output.
        testing::internal::CaptureStdout();
        const int status = tour_start();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (status == 0) {
            EXPECT_EQ(printed, "");
            break;
        }
        EXPECT_EQ(status, 1) << "block " << n;
        messages.push_back(printed);
    }
    ASSERT_FALSE(messages.empty());
    // The toolkit must come up before the menus, so the messages must be a run of toolkit errors
    // followed by a run of menu errors. With toolkit, toolkit, menus, first_menu stands at index 2
    // and blocks 1 and 2 belong to the toolkit.
    const auto first_menu = std::find(messages.begin(), messages.end(), menus);
    // This has to stop the test: with no menu message, first_menu would be the end and the loop
    // below would expect the toolkit's message for every block.
    ASSERT_NE(first_menu, messages.end()) << "no block of the menus failed";
    EXPECT_NE(first_menu, messages.begin()) << "no block of the toolkit failed";
    for (auto m = messages.begin(); m != messages.end(); ++m)
        EXPECT_EQ(*m, m < first_menu ? toolkit : menus) << "block " << (m - messages.begin() + 1);
}

TEST_F(Tour, EscAndOtherFunctionKeysReturnToThePromptShowingNothing) {
    // Each label is placed after the key it is named for, so its screen shows what that key left
    // behind. ALT+W opens a submenu first, so that the last Esc has something to close.
    person.at("bar").press(kEsc).at("after esc").press(kF2).at("after f2").press(alt('W'));
    person.at("window").press(kEsc).at("after submenu esc");
    then_leave();
    tour_menu_loop();

    // The first screen is checked against the expected texts and the others against it as a whole,
    // so that a leftover of the submenu anywhere would show.
    const Screen &bar = person.wait("bar").screen;
    expect_bar_and_prompt(bar);
    for (const char *after : {"after esc", "after f2", "after submenu esc"})
        EXPECT_EQ(person.wait(after).screen, bar) << after;
}

// Every item of the tree: reached by ALT + the title's letter and the item's
// letter, highlighted with its description on the message line, and chosen
// with its result code.
TEST_F(Tour, EveryMenuItemHasItsLetterDescriptionAndResult) {
    struct entry {
        char title;
        int left;  // the column of the submenu's item rows
        char letter;
        const char *item, *description;
        int result;
    };
    const entry tree[] = {
        {'G', 1, 'H', "Help", "Aiuto generale", 256},
        {'G', 1, 'I', "Informazioni", "Informazioni su Tavolux", 257},
        {'G', 1, 'R', "Registrazione", "Come registrarsi a Tavolux", 258},
        {'G', 1, 'U', "Uscita", "Uscita dal demo e ritorno al Dos", 259},
        {'W', 11, 'N', "Note", "Informazioni sulla gestione delle Window", 512},
        {'W', 11, 'A', "Apertura", "Modi possibili di apertura", 513},
        {'W', 11, 'C', "Chiusura", "Modi possibili di chiusura", 514},
        {'W', 11, 'M', "Movimento", "Tipi di movimento delle finestre", 515},
        {'W', 11, 'S', "Scrolling", "Scorrimento del testo all'interno delle finestre", 516},
        {'W', 11, 'V', "Viewing", "Modifica del punto di vista", 517},
        {'W', 11, 'Z', "siZeing", "Modifica delle dimensioni", 518},
        {'I', 19, 'N', "Note", "Informazioni sull'input controllato", 768},
        {'I', 19, 'T', "Tipi", "Tipi di input possibili", 769},
        {'I', 19, 'S', "Select", "Selezione di elementi da una lista", 770},
        {'M', 26, 'N', "Note", "Informazioni sulla gestione dei menu pull-down", 1024},
        {'M', 26, 'D', "Descrizioni", "Descrizioni aggiuntive", 1025},
        {'M', 26, 'A', "Abilitazione", "Abilitazione e disabilitzione di elementi", 1026},
        {'M', 26, 'L', "Lunghezza", "Lunghezza sub-menu", 1027},
        {'V', 32, 'N', "Note", "Informazioni sulle funzioni ausiliarie", 1280},
        {'V', 32, 'I', "Interrogazioni", "Funzioni di interrogazione", 1281},
        {'V', 32, 'V', "Velocita'", "Tipi di velocita' possibili", 1282},
        {'V', 32, 'S', "Suoni", "Gestione dei suoni", 1283},
        {'V', 32, 'C', "Cursore", "Gestione del cursore", 1284},
        {'V', 32, 'O', "Opzioni", "Opzioni modificabili", 1285},
        {'V', 32, 'A', "Attributi", "Attributi Video", 1286},
        {'V', 32, 'D', "Dialoghi", "Finestre di dialogo e consultazione di archivi", 1287},
    };
    // Seven rows show: the eighth item of Varie scrolls into the last one.
    constexpr int window_rows = 7;
    for (const entry &e : tree) {
        SCOPED_TRACE(e.item);
        const std::string label = std::to_string(e.result);
        person.press(alt(e.title)).type(std::string(1, e.letter)).at(label).press(kEnter);
        EXPECT_EQ(Tvx_menu_run(0, 1), e.result);

        const Screen &s = person.wait(label).screen;
        const int row = 2 + std::min(e.result & 0xFF, window_rows - 1);
        EXPECT_TRUE(shows(s, e.left + 1, row, e.item, 0x0F));
        EXPECT_TRUE(shows(s, 0, 24, e.description, 0x17));
    }
}

// The fixed texts: each in a double frame centred on the screen, with its
// title, its first line and the request for a key on its last line.
TEST_F(Tour, TextWindowsWaitForAKeyTypedAfterTheyAppear) {
    struct text_window {
        int result;
        const char *title;
        // The size of the text area inside the frame; the frame adds one cell on each side.
        int width, lines;
        const char *first;  // null: the implementer's wording
    };
    // Help (256) and Informazioni (257) are missing here because they have tests of their own
    // below.
    const text_window windows[] = {
        {258, "Registrazione all'uso di Tavolux", 70, 17, nullptr},
        {512, "Gestione Window", 70, 9, "La parte principale del programma Tavolux e' costituita dalla fun-"},
        {768, "Input Controllato", 70, 5,
         "Sotto la voce Input Controllato rientrano un insieme di funzioni che"},
        {1024, "Menu pull-down", 70, 8, "Un gruppo di funzioni all'interno di Tavolux riguarda la gestione"},
        {1025, "Descrizioni aggiuntive", 70, 8,
         "E' possibile agganciare un'insieme di descrizioni aggiuntive al menu"},
        {1026, "Abilitazione e disabilitazione", 70, 11,
         "E' possibile, durante il funzionamento del programma, abilitare e"},
        {1027, "Lunghezza dei sub-menu", 70, 11,
         "Come si puo' osservare dal menu di questo esempio, non tutti i"},
        {1280, "Funzioni varie", 60, 7, "Esistono un insieme di funzioni di supporto in Tavolux che"},
        {1281, "Funzioni di interrogazione", 65, 14,
         "Con queste funzioni e' possibile avere a run-time le seguenti"},
        {1282, "Velocita' degli effetti", 65, 13,
         "Tutte le funzioni che comportano movimento (open, move, size,"},
        {1283, "Gestione del suono", 65, 11,
         "Esistono due funzioni in Tavolux che consentono la generazione"},
        {1284, "Gestione del cursore", 60, 8, "Per quanto riguarda la manipolazione del cursore nell'ambito"},
        {1285, "Gestione delle opzioni", 60, 12, "Una funzione in Tavolux consente la modifica di una serie"},
        {1286, "Attributi video", 60, 13, "E' possibile una gestione completa degli attributi video e"},
    };
    for (const text_window &t : windows) {
        SCOPED_TRACE(t.title);
        // Kept to prove that closing the window puts back every cell it covered. The rounds share
        // one tour_start, so anything left behind would also reach the next window.
        const Screen before = screen_cells();
        // If these keys were kept, the x would serve as the awaited key and close the window
        // before the person had pressed Enter.
        tvx_headless_keys("xy");  // typed while the window opens: dropped
        const std::string label = std::to_string(t.result);
        person.at(label).press(kEnter);
        EXPECT_TRUE(tour_dispatch(t.result));

        const Screen &s = person.wait(label).screen;
        // The outer top left corner, with divisions rounding down. Width 70 and 17 lines give
        // column 40 - 36 = 4 and row (25 - 19) / 2 = 3, so the bottom right corner is at (75, 21).
        // An odd width of 65 gives columns 7 to 73.
        const int col = 40 - (t.width / 2 + 1), row = (25 - (t.lines + 2)) / 2;
        // Glyphs 201 and 188 are the top left and bottom right corners of a double frame; together
        // they fix both the place and the size of the window.
        EXPECT_EQ(Place(col, row), the_cell(s, 201, 0x12));
        EXPECT_EQ(Place(col + t.width + 1, row + t.lines + 1), the_cell(s, 188, 0x12));
        const std::string top = text_of(s, col, row, t.width + 2);
        // The title's column is looked up, not prescribed; only a blank on each side is required.
        // The find lands on the leading blank, hence the + 1 when the colour is checked.
        const auto at = top.find(std::string(" ") + t.title + " ");
        ASSERT_NE(at, std::string::npos) << top;
        EXPECT_TRUE(shows(s, col + static_cast<int>(at) + 1, row, t.title, 0x1C));
        if (t.first) {
            EXPECT_TRUE(shows(s, col + 1, row + 1, t.first, 0x1E));
        }
        // The last text row but one stays blank to set the request apart. With 17 lines from row
        // 3, the blank is row 19, the request row 20 and the frame row 21.
        EXPECT_TRUE(shows(s, col + 1, row + t.lines - 1, std::string(t.width, ' '), 0x1E));
        EXPECT_TRUE(shows(s, col + 1, row + t.lines, any_key, 0x1E));

        EXPECT_EQ(screen_cells(), before);
        EXPECT_EQ(tvx_headless_keys_left(), 0);
        EXPECT_EQ(Tvx_first_free(), 1) << "the text window's slot is given back";
    }
}

TEST_F(Tour, F1ShowsTheHelpWindowAsGeneraliHelpDoes) {
    person.at("bar").press(kF1).at("help by f1").press(kEnter);
    // Enter with no letter before it chooses Help, the first item of Generali.
    person.at("bar again").press(alt('G')).press(kEnter).at("help by menu").press(kEnter);
    then_leave();
    tour_menu_loop();

    const Screen &help = person.wait("help by f1").screen;
    EXPECT_EQ(person.wait("help by menu").screen, help);
    EXPECT_EQ(person.wait("bar again").screen, person.wait("bar").screen);

    // Glyphs 218 and 217 are corners of a single frame. It spans columns 5 to 74 and rows 4 to 19,
    // which leaves 68 text columns from column 6 and text rows 5 to 18.
    EXPECT_EQ(Place(5, 4), the_cell(help, 218, 0x41));
    EXPECT_EQ(Place(74, 19), the_cell(help, 217, 0x41));
    EXPECT_NE(text_of(help, 5, 4, 70).find(" Spiegazioni per l'uso "), std::string::npos);
    EXPECT_TRUE(
        shows(help, 6, 5, "Questo dimostrativo consente di valutare e verificare le prestazioni", 0x5E));
    EXPECT_TRUE(shows(help, 6, 17, std::string(68, ' '), 0x5E));
    EXPECT_TRUE(shows(help, 6, 18, any_key, 0x5E));
    // The help window leaves the bar standing but clears the whole message line, unlike the screen
    // between two choices.
    expect_bar(help);
    EXPECT_TRUE(shows(help, 0, 24, std::string(80, ' '), 0x07)) << "the prompt is taken away";
}

TEST_F(Tour, InformationWindowShowsVersionDateTimeProcessorAndAdapter) {
    char date[9], time_before[6], time_after[6];
    Tvx_date(date);
    // The time is read on both sides of the call because it may move on while the window is being
    // drawn; either reading is accepted below.
    Tvx_time(time_before);
    const Screen before = screen_cells();
    person.at("about").press(kEnter);
    tour_dispatch(257);
    Tvx_time(time_after);

    const Screen &s = person.wait("about").screen;
    // A 48 x 18 window centred: its frame covers columns 15 to 64, rows 2 to
    // 21, so text cell (x, y) shows at column 16 + x, row 3 + y.
    EXPECT_EQ(Place(15, 2), the_cell(s, 201, 0x12));
    EXPECT_EQ(Place(64, 21), the_cell(s, 188, 0x12));
    // 0x9E is 0x1E with the blink bit 0x80 set: the same colours, blinking.
    EXPECT_TRUE(shows(s, 16 + 20, 3, "Tavolux", 0x9E));
    EXPECT_TRUE(shows(s, 16 + 12, 4, "Tavolux Management Tool", 0x1E));
    EXPECT_TRUE(shows(s, 17, 7, "Versione :", 0x1E));
    // Labels are in 0x1E and values in 0x1B, with one blank between them: the ten characters of
    // the label fill columns 17 to 26, so the value starts at 28.
    EXPECT_TRUE(shows(s, 28, 7, "1.31", 0x1B));
    EXPECT_TRUE(shows(s, 17, 9, "Data odierna :", 0x1E));
    EXPECT_TRUE(shows(s, 32, 9, date, 0x1B));
    EXPECT_TRUE(shows(s, 43, 9, "Ore :", 0x1E));
    EXPECT_TRUE(shows(s, 49, 9, time_before, 0x1B) || shows(s, 49, 9, time_after, 0x1B));
    EXPECT_TRUE(shows(s, 17, 10, "CPU presente :", 0x1E));
    // The processor name expected next holds only for this code, so any other value ends the test
    // here.
    ASSERT_EQ(Tvx_cpu(), 0x386);
    EXPECT_TRUE(shows(s, 32, 10, "Intel 80386", 0x1B));
    EXPECT_TRUE(shows(s, 17, 11, "Scheda video :", 0x1E));
    EXPECT_TRUE(shows(s, 32, 11, "VGA", 0x1B));

    // The box: text rows 9 to 17 (screen rows 12 to 20), text columns 0, 24
    // and 47 (screen columns 16, 40 and 63).
    const int left = 16, middle = 40, right = 63, top = 12, bottom = 20;
    struct corner {
        int col, row, glyph;
    };
    // The upper and lower corners of a single-line box, with the tees 194 and 193 where the middle
    // line meets its edges.
    for (const corner c :
         {corner{left, top, 218}, corner{middle, top, 194}, corner{right, top, 191},
          corner{left, bottom, 192}, corner{middle, bottom, 193}, corner{right, bottom, 217}}) {
        EXPECT_EQ(ch_of(s, c.col, c.row), c.glyph) << Place(c.col, c.row);
        EXPECT_EQ(attr_of(s, c.col, c.row), 0x1B) << Place(c.col, c.row);
    }
    // The middle column is left out because the tees stand there.
    for (int col = left + 1; col < right; ++col)
        if (col != middle) {
            EXPECT_EQ(ch_of(s, col, top), 196) << col;
            EXPECT_EQ(ch_of(s, col, bottom), 196) << col;
        }
    for (int row = top + 1; row < bottom; ++row)
        for (int col : {left, middle, right}) {
            EXPECT_EQ(ch_of(s, col, row), 179) << Place(col, row);
            EXPECT_EQ(attr_of(s, col, row), 0x1B) << Place(col, row);
        }
    // Contacts on both sides of the middle line, then on its right only.
    for (int row = top + 1; row < top + 6; ++row) {
        // The wording is left open and only some text is required. The left half is 23 cells wide,
        // columns 17 to 39, and the right half 22, columns 41 to 62.
        EXPECT_NE(text_of(s, left + 1, row, 23), std::string(23, ' ')) << row;
        EXPECT_NE(text_of(s, middle + 1, row, 22), std::string(22, ' ')) << row;
    }
    // The two rows left, 18 and 19, must be blank on the left over its full width.
    for (int row = top + 6; row < bottom; ++row) {
        EXPECT_EQ(text_of(s, left + 1, row, 23), std::string(23, ' ')) << row;
        EXPECT_NE(text_of(s, middle + 1, row, 22), std::string(22, ' ')) << row;
    }

    EXPECT_EQ(screen_cells(), before);
    EXPECT_EQ(Tvx_first_free(), 1);
}

// Built on Headless because the adapter has to be set before tour_start, which the Tour fixture
// would already have run.
TEST_F(Headless, InformationWindowNamesTheAdapter) {
    struct adapter {
        int os2_type;
        const char *name;
    };
    // The last entry, 7, stands for a type the tour has no name for and must give the word for
    // unknown.
    for (const adapter a : {adapter{3, "VGA"}, adapter{2, "EGA"}, adapter{1, "CGA"}, adapter{0, "MDA"},
                            adapter{7, "sconosciuta"}}) {
        SCOPED_TRACE(a.name);
        tvx_headless_reset();
        tvx_headless_set_adapter(a.os2_type);
        ASSERT_EQ(tour_start(), 0);
        // A new person each round, so that the label about can be used again and names this
        // round's screen.
        Person person;
        person.sit_down();
        person.at("about").press(kEnter);
        tour_dispatch(257);
        const Screen &s = person.wait("about").screen;
        EXPECT_TRUE(shows(s, 32, 11, a.name, 0x1B));
        // A match of the name alone would also accept a longer text that begins with it, so the
        // five cells after it must be blank: columns 35 to 39 for VGA.
        EXPECT_EQ(text_of(s, 32 + static_cast<int>(std::strlen(a.name)), 11, 5), "     ");
    }
}

}  // namespace
