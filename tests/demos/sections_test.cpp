// The live sections of the tour, run headless from their menu results:
// what the screen shows at each of their key waits, the effects between the
// waits, and the screen and the help window as they were afterwards.
#include <cstring>
#include <span>
#include <string>

#include "tour_fixture.h"

namespace {

const std::string press_a_key = "Premi un tasto";
const std::string to_go_on = "Premi un tasto per continuare";
const std::string help_first_line = "Questo dimostrativo consente di valutare e verificare le prestazioni";

class Section : public Tour {
protected:
    PauseFilm film;
    unsigned long film_start = 0;
    Screen before;

    void SetUp() override {
        Tour::SetUp();
        before = screen_cells();
        film_start = tvx_headless_pause_count();
        film.start();
    }

    // Runs the section of a menu result to its end; it must take every key
    // of the script and leave everything as it found it.
    void run(int result) {
        EXPECT_TRUE(tour_dispatch(result));
        EXPECT_TRUE(person.done()) << "the section waited for fewer keys than the script has";
        EXPECT_EQ(screen_cells(), before);
        const WINDOW_DESC &help = tvx_wm.slots[0];
        EXPECT_EQ(help.width, 68);
        EXPECT_EQ(help.height, 14);
        EXPECT_EQ(help.view_col, 0);
        EXPECT_EQ(help.view_row, 0);
        EXPECT_FALSE(help.flags & FL_OPEN);
        EXPECT_EQ(tvx_wm.open_count, 0);
        EXPECT_EQ(Tvx_first_free(), 1) << "the section's slot is given back";
    }

    // The frames drawn between two waits, one per effect pause.
    std::span<const Screen> frames_between(const Wait &from, const Wait &to) const {
        return std::span<const Screen>(film.frames)
            .subspan(from.pauses - film_start, to.pauses - from.pauses);
    }
    std::span<const Screen> frames_since(std::size_t first) const {
        return std::span<const Screen>(film.frames).subspan(first);
    }
};

// The 38 x 9 cells of the help text that a view at (col, row) shows.
Screen help_view(int col, int row) {
    const WINDOW_DESC &help = tvx_wm.slots[0];
    Screen out;
    for (int y = row; y < row + 9; ++y)
        for (int x = col; x < col + 38; ++x) out.push_back(help.buffer[y * help.vwidth + x]);
    return out;
}

// ---- opening and closing effects ---------------------------------------------------

struct named_effect {
    const char *name;
    int16_t code;
};
constexpr named_effect effects[] = {
    {"ISTANT", ISTANT},       {"FADEUP", FADEUP},       {"FADEDOWN", FADEDOWN}, {"FADELEFT", FADELEFT},
    {"FADERIGHT", FADERIGHT}, {"FADEHORIZ", FADEHORIZ}, {"FADEVERT", FADEVERT},
};

// The section's window stands in the bottom left corner (its text rows 4
// and 5 on screen rows 22 and 23); the help window opens at column 10, row
// 4 and ends on row 19, above the prompts.
void script_effects(Person &person) {
    for (const named_effect &e : effects)
        person.at(std::string("name ") + e.name)
            .press(kEnter)
            .at(std::string("open ") + e.name)
            .press(kEnter);
    person.at("last").press(kEnter);
}

// The waits of effect i: with its name shown, with the help window open,
// and the one that follows its closing.
struct waits_of_effect {
    const Wait &named, &open, &next;
};
waits_of_effect effect_waits(const Person &person, std::size_t i) {
    const char *name = effects[i].name;
    return {person.wait(std::string("name ") + name), person.wait(std::string("open ") + name),
            i + 1 < std::size(effects) ? person.wait(std::string("name ") + effects[i + 1].name)
                                       : person.wait("last")};
}

void expect_named(const Screen &s, const char *name) {
    EXPECT_TRUE(shows(s, 1, 22, "Effetto :", 0x1E));
    EXPECT_TRUE(shows(s, 11, 22, name, 0x1B));
    EXPECT_TRUE(shows(s, 1, 23, press_a_key, 0x1E));
}

// What the help window looks like on rows 4 to 16 while it opens or closes:
// the rows above the section's window, where both runs have blank screen
// beneath.
std::vector<Screen> upper_help_rows(std::span<const Screen> frames) {
    std::vector<Screen> out;
    for (const Screen &f : frames) out.push_back(region(f, 10, 4, 70, 13));
    return out;
}

TEST_F(Section, OpeningEffectsOpenTheHelpWindowWithEachEffectInTurn) {
    script_effects(person);
    run(513);

    for (std::size_t i = 0; i < std::size(effects); ++i) {
        const named_effect &e = effects[i];
        SCOPED_TRACE(e.name);
        const auto [named, open, next] = effect_waits(person, i);
        EXPECT_EQ(Place(0, 17), the_cell(named.screen, 201, 0x12)) << "bottom left corner";
        expect_named(named.screen, e.name);
        EXPECT_TRUE(find_cells(named.screen, 218, 0x41).empty()) << "help window shown too early";
        expect_named(open.screen, e.name);
        EXPECT_EQ(Place(10, 4), the_cell(open.screen, 218, 0x41));
        EXPECT_EQ(Place(79, 19), the_cell(open.screen, 217, 0x41));
        EXPECT_TRUE(shows(open.screen, 11, 5, help_first_line, 0x5E));
        EXPECT_EQ(next.pauses, open.pauses) << "closed at once";

        // The same opening made directly gives the same pictures.
        const auto opening = upper_help_rows(frames_between(named, open));
        const std::size_t first = film.frames.size();
        Tvx_open(0, e.code, POS_END, 4);
        EXPECT_EQ(upper_help_rows(frames_since(first)), opening);
        Tvx_close(ISTANT);
    }
    const Screen &last = person.wait("last").screen;
    EXPECT_TRUE(shows(last, 1, 22, std::string(67, ' '), 0x1E));
    EXPECT_TRUE(shows(last, 1, 23, std::string(67, ' '), 0x1E));
}

TEST_F(Section, ClosingEffectsCloseTheHelpWindowWithEachEffectInTurn) {
    script_effects(person);
    run(514);

    for (std::size_t i = 0; i < std::size(effects); ++i) {
        const named_effect &e = effects[i];
        SCOPED_TRACE(e.name);
        const auto [named, open, next] = effect_waits(person, i);
        expect_named(named.screen, e.name);
        EXPECT_EQ(Place(10, 4), the_cell(open.screen, 218, 0x41));
        EXPECT_EQ(open.pauses, named.pauses) << "opened at once";
        EXPECT_TRUE(find_cells(next.screen, 218, 0x41).empty());

        const auto closing = upper_help_rows(frames_between(open, next));
        Tvx_open(0, ISTANT, POS_END, 4);
        const std::size_t first = film.frames.size();
        Tvx_close(e.code);
        EXPECT_EQ(upper_help_rows(frames_since(first)), closing);
    }
}

// ---- moving ------------------------------------------------------------------------------

// The places of a gradual move, one per step: along the row first or along
// the column first.
void walk(std::vector<Place> &path, Place to, bool rows_first) {
    Place p = path.back();
    auto cols = [&] {
        while (p.col != to.col) {
            p.col += to.col > p.col ? 1 : -1;
            path.push_back(p);
        }
    };
    auto rows = [&] {
        while (p.row != to.row) {
            p.row += to.row > p.row ? 1 : -1;
            path.push_back(p);
        }
    };
    if (rows_first) {
        rows();
        cols();
    } else {
        cols();
        rows();
    }
}

TEST_F(Section, MovingTakesTheSmallHelpWindowAroundTheScreen) {
    person.at("prompt").press(kEnter).at("moved").press(kEnter);
    run(515);

    // A 66 x 8 window centred: text cell (x, y) at column 7 + x, row 8 + y.
    const Wait &prompt = person.wait("prompt"), &moved = person.wait("moved");
    EXPECT_EQ(Place(6, 7), the_cell(prompt.screen, 201, 0x12));
    EXPECT_TRUE(
        shows(prompt.screen, 7, 8, "Tavolux consente di muovere una finestra lungo lo schermo.", 0x1E));
    EXPECT_TRUE(shows(prompt.screen, 7, 14, to_go_on, 0x1E));
    EXPECT_TRUE(find_cells(prompt.screen, 218, 0x41).empty());

    // The two instant moves leave it at (0, 0); then nine gradual moves, one
    // film frame per step, the 38 x 9 window's corner on every one of them.
    std::vector<Place> path{{0, 0}};
    walk(path, {40, 14}, false);
    walk(path, {0, 0}, false);
    walk(path, {40, 14}, true);
    walk(path, {0, 0}, true);
    walk(path, {40, 0}, false);
    walk(path, {20, 0}, false);
    walk(path, {20, 14}, true);
    walk(path, {40, 0}, true);
    walk(path, {40, 14}, true);
    path.erase(path.begin());
    std::vector<Place> corners;
    for (const Screen &f : frames_between(prompt, moved)) corners.push_back(the_cell(f, 218, 0x41));
    EXPECT_EQ(corners, path);

    EXPECT_EQ(Place(40, 14), the_cell(moved.screen, 218, 0x41));
    EXPECT_EQ(Place(79, 24), the_cell(moved.screen, 217, 0x41));
    EXPECT_TRUE(shows(moved.screen, 7, 14, to_go_on, 0x1E));
}

// ---- scrolling and view ----------------------------------------------------------------

// The shrunk help window, opened at (POS_CENTER_VIEW, POS_CENTER_VIEW):
// corner at column 20, row 7, text from column 21, row 8.
Screen shown_help_text(const Screen &s) { return region(s, 21, 8, 38, 9); }

// The section's window lies beneath it, centred: text cell (x, y) at column
// 6 + x, row 9 + y. The prompt on its text row 4 runs under the help window
// from column 20: only its first words stay visible.
const std::string visible_prompt = "Premi un tasto";

TEST_F(Section, ScrollingMovesTheViewOverTheHelpTextTwiceInEveryDirection) {
    person.at("prompt").press(kEnter).at("scrolled").press(kEnter);
    run(516);

    const Wait &prompt = person.wait("prompt"), &scrolled = person.wait("scrolled");
    EXPECT_TRUE(shows(prompt.screen, 6, 9,
                      "Tavolux consente lo scrolling del testo all'interno delle finestre.", 0x1E));
    EXPECT_TRUE(shows(prompt.screen, 6, 13, to_go_on, 0x1E));

    std::vector<Place> views{{0, 0}};
    for (int round = 0; round < 2; ++round) {
        walk(views, {10, 0}, false);
        walk(views, {0, 0}, false);
        walk(views, {0, 5}, false);
        walk(views, {0, 0}, false);
    }
    views.erase(views.begin());
    const auto frames = frames_between(prompt, scrolled);
    ASSERT_EQ(frames.size(), views.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(Place(20, 7), the_cell(frames[i], 218, 0x41)) << "step " << i;
        EXPECT_EQ(shown_help_text(frames[i]), help_view(views[i].col, views[i].row))
            << "step " << i << ", view " << views[i];
    }
    EXPECT_EQ(shown_help_text(scrolled.screen), help_view(0, 0));
    EXPECT_TRUE(shows(scrolled.screen, 6, 13, visible_prompt, 0x1E));
}

TEST_F(Section, ViewShowsThreePartsOfTheHelpTextOneKeyEach) {
    person.at("prompt").press(kEnter);
    person.at("10 4").press(kEnter).at("10 0").press(kEnter).at("0 4").press(kEnter);
    person.at("end").press(kEnter);
    run(517);

    const Wait &prompt = person.wait("prompt");
    EXPECT_TRUE(shows(prompt.screen, 6, 9,
                      "E' possibile cambiare la regione di testo visibile quando la fine-", 0x1E));
    EXPECT_TRUE(shows(prompt.screen, 6, 11, std::string(68, ' '), 0x1E));
    EXPECT_TRUE(shows(prompt.screen, 6, 13, to_go_on, 0x1E));
    for (const Place v : {Place{10, 4}, Place{10, 0}, Place{0, 4}}) {
        const Wait &w = person.wait(std::to_string(v.col) + " " + std::to_string(v.row));
        EXPECT_EQ(shown_help_text(w.screen), help_view(v.col, v.row)) << v;
        EXPECT_TRUE(shows(w.screen, 6, 13, std::string(visible_prompt.size(), ' '), 0x1E))
            << "no prompt at " << v;
    }
    const Wait &end = person.wait("end");
    EXPECT_EQ(shown_help_text(end.screen), help_view(0, 4));
    EXPECT_TRUE(shows(end.screen, 6, 13, visible_prompt, 0x1E));
    EXPECT_EQ(end.pauses, prompt.pauses) << "views change at once";
}

// ---- resizing ----------------------------------------------------------------------------

TEST_F(Section, ResizingShrinksAndGrowsTheWholeHelpWindowOnEverySide) {
    person.at("prompt").press(kEnter).at("resized").press(kEnter);
    run(518);

    const Wait &prompt = person.wait("prompt"), &resized = person.wait("resized");
    EXPECT_TRUE(shows(prompt.screen, 6, 9,
                      "E' possibile modificare dinamicamente le dimensioni di una window.", 0x1E));
    EXPECT_TRUE(shows(prompt.screen, 6, 13, to_go_on, 0x1E));

    // One step moves every moving edge by one cell: the outer corners of the
    // help window after each of the 200 steps.
    struct side_step {
        int16_t side, amount;
        int dw, dh, dcol, drow;  // per cell of growth
    };
    const side_step steps[] = {
        {SIDE_RIGHT, 30, 1, 0, 0, 0}, {SIDE_BOTTOM, 5, 0, 1, 0, 0},       {SIDE_LEFT, 30, 1, 0, -1, 0},
        {SIDE_TOP, 5, 0, 1, 0, -1},   {SIDE_LEFT_RIGHT, 20, 2, 0, -1, 0}, {SIDE_TOP_BOTTOM, 5, 0, 2, 0, -1},
        {SIDE_ALL, 5, 2, 2, -1, -1},
    };
    struct corners {
        Place top_left, bottom_right;
        bool operator==(const corners &) const = default;
    };
    int col = 5, row = 4, w = 68, h = 14;
    std::vector<corners> expected;
    for (const side_step &s : steps)
        for (int c : {-1, 1})
            for (int i = 0; i < s.amount; ++i) {
                w += c * s.dw;
                h += c * s.dh;
                col += c * s.dcol;
                row += c * s.drow;
                expected.push_back({{col, row}, {col + w + 1, row + h + 1}});
            }
    std::vector<corners> seen;
    for (const Screen &f : frames_between(prompt, resized))
        seen.push_back({the_cell(f, 218, 0x41), the_cell(f, 217, 0x41)});
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i] == expected[i])
            << "step " << i << ": " << seen[i].top_left << " " << seen[i].bottom_right << " instead of "
            << expected[i].top_left << " " << expected[i].bottom_right;

    EXPECT_EQ(Place(5, 4), the_cell(resized.screen, 218, 0x41));
    EXPECT_EQ(Place(74, 19), the_cell(resized.screen, 217, 0x41));
    EXPECT_TRUE(shows(resized.screen, 6, 5, help_first_line, 0x5E));
    // The tour runs its effects at VERYFAST.
    for (unsigned ms : film.ms) EXPECT_EQ(ms, 13u);
}

// ---- input types -------------------------------------------------------------------------

// A 70 x 20 window centred: text cell (x, y) at column 5 + x, row 2 + y; the
// fields at text column 59, one per row from text row 5.
constexpr int field_col = 64;
constexpr int field_row(int i) { return 7 + i; }
constexpr int date_field = 10, logical_field = 13;

bool editing(const Wait &w, int field) {
    return w.cursor_visible && w.cursor_row == field_row(field) && w.cursor_col >= field_col &&
           attr_of(w.screen, field_col, field_row(field)) == 0x39;
}

TEST_F(Section, InputTypesWalkTheFourteenFieldsWithTheCursorKeys) {
    person.at("field 0").type("Ciao").press(kDown);
    person.at("field 1").type("abc").press(kUp);
    person.at("back on 0").press(kUp);
    person.at("up on first").press(kEsc);
    person.at("after esc").press(kDown, date_field);
    person.at("date").type("310489").at("wrong date").press(kEnter);
    person.at("refused").press(kHome).type("300489").press(kEnter);
    person.at("hour").press(kDown, 2);
    person.at("logical").press(kDown);
    person.at("blank logical").type("s").press(kDown);
    person.at("done").press(kEnter);
    run(769);

    const Screen &first = person.wait("field 0").screen;
    EXPECT_EQ(Place(4, 1), the_cell(first, 201, 0x12));
    EXPECT_TRUE(shows(first, 5, 2, "Qui di seguito un esempio con i possibili tipi di input ammessi", 0x1E));
    EXPECT_TRUE(
        shows(first, 5, 6, "--Nome--      --Descrizione input--                        --Input--", 0x1E));
    EXPECT_TRUE(
        shows(first, 5, field_row(0), "IT_ALFANUM    Tutti i caratteri Ascii .................. :", 0x1E));
    EXPECT_TRUE(
        shows(first, 5, field_row(13), "IT_LOGICAL    S oppure N ............................... :", 0x1E));
    EXPECT_TRUE(shows(first, field_col, field_row(0), std::string(10, ' '), 0x39));
    EXPECT_TRUE(editing(person.wait("field 0"), 0));

    const Wait &second = person.wait("field 1");
    EXPECT_TRUE(editing(second, 1));
    EXPECT_TRUE(shows(second.screen, field_col, field_row(0), "Ciao      ", 0x1B));

    const Wait &back = person.wait("back on 0");
    EXPECT_TRUE(editing(back, 0)) << "Up goes back";
    EXPECT_TRUE(shows(back.screen, field_col, field_row(0), "Ciao      ", 0x39)) << "value kept";
    EXPECT_TRUE(shows(back.screen, field_col, field_row(1), "ABC       ", 0x1B));
    EXPECT_TRUE(editing(person.wait("up on first"), 0)) << "Up on the first field stays";
    EXPECT_TRUE(editing(person.wait("after esc"), 0)) << "Esc edits the same field again";

    const Wait &date = person.wait("date"), &wrong = person.wait("wrong date");
    const Wait &refused = person.wait("refused");
    EXPECT_TRUE(editing(date, date_field));
    EXPECT_TRUE(editing(refused, date_field)) << "31/04/89 is no date";
    EXPECT_TRUE(shows(refused.screen, field_col, field_row(date_field), "31/04/89", 0x39));
    EXPECT_EQ(refused.tones, wrong.tones + 1) << "the refusal beeps";
    const Wait &hour = person.wait("hour");
    EXPECT_TRUE(editing(hour, date_field + 1));
    EXPECT_TRUE(shows(hour.screen, field_col, field_row(date_field), "30/04/89", 0x1B));

    const Wait &logical = person.wait("logical"), &blank = person.wait("blank logical");
    EXPECT_TRUE(editing(logical, logical_field));
    EXPECT_TRUE(editing(blank, logical_field)) << "a blank is no answer";
    EXPECT_EQ(blank.tones, logical.tones + 1);

    const Screen &done = person.wait("done").screen;
    struct shown {
        int field;
        const char *value;
    };
    for (const shown v :
         {shown{0, "Ciao      "}, shown{1, "ABC       "}, shown{4, "     0"}, shown{5, "000000"},
          shown{6, "     0.0"}, shown{date_field, "30/04/89"}, shown{logical_field, "S"}})
        EXPECT_TRUE(shows(done, field_col, field_row(v.field), v.value, 0x1B)) << v.value;
}

// The cells of a row in attr from a column on: a field's length.
int run_in(const Screen &s, int col, int row, int attr) {
    int n = 0;
    while (col + n < 80 && attr_of(s, col + n, row) == attr) ++n;
    return n;
}

// One value typed into every field in turn tells each field's type, place
// and length by the way it is taken, aligned and shown once the field is
// left; on the second field the page keys leave it and edit it again.
TEST_F(Section, InputTypesGiveEachFieldItsTypeAndLength) {
    const Press page_keys[] = {{224, 73}, {224, 81}, {224, 132}, {224, 118}};
    struct typed {
        const char *keys, *shown;  // shown: the whole field, as long as it is
    };
    const typed fields[] = {
        {"a1", "a1        "}, {"a1", "A1        "}, {"a1", "a         "},   {"a1", "A         "},
        {"a1", "     1"},     {"000012", "000012"}, {"1", "     1.0"},      {"1", "    1.00"},
        {"1", "   1.000"},    {"1.5", "      1.5"}, {"010189", "01/01/89"}, {"1230", "12:30"},
        {"af", "  AF"},       {"n", "N"},
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        person.at("field " + std::to_string(i)).type(fields[i].keys);
        if (i == 1)
            for (const Press &key : page_keys) person.press(key).at("again after " + std::to_string(key[1]));
        person.press(i + 1 < std::size(fields) ? kDown : kEnter);
    }
    person.at("done").press(kEnter);
    run(769);

    const Screen &done = person.wait("done").screen;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i].shown);
        const int f = static_cast<int>(i), len = static_cast<int>(std::strlen(fields[i].shown));
        const Wait &entered = person.wait("field " + std::to_string(i));
        EXPECT_TRUE(editing(entered, f));
        EXPECT_EQ(run_in(entered.screen, field_col, field_row(f), 0x39), len);
        EXPECT_TRUE(shows(done, field_col, field_row(f), fields[i].shown, 0x1B));
        EXPECT_EQ(run_in(done, field_col, field_row(f), 0x1B), len);
    }
    for (const Press &key : page_keys)
        EXPECT_TRUE(editing(person.wait("again after " + std::to_string(key[1])), 1))
            << "page key " << key[1] << " edits the same field again";
}

// ---- selection list ----------------------------------------------------------------------

TEST_F(Section, SelectionListRunsUntilFineDelleRisateIsChosen) {
    person.at("list").press(kDown).press(kEnter);
    person.at("chose 1").press(kEnter);
    person.at("list again").press(kDown).press(kEsc);
    person.at("after esc").press(kEnter);
    person.at("list third").type("f").at("on fine").press(kEnter);
    person.at("chose fine").press(kEnter);
    run(770);

    // A 66 x 10 window centred: text cell (x, y) at column 7 + x, row 7 + y;
    // the list at column 10, row 13, its elements from column 11, row 14.
    const Screen &list = person.wait("list").screen;
    EXPECT_EQ(Place(6, 6), the_cell(list, 201, 0x41));
    EXPECT_TRUE(shows(list, 7, 7, "Un esempio della funzione Tvx_select che consente di selezionare", 0x5E));
    EXPECT_EQ(Place(10, 13), the_cell(list, 218, 0x14));
    EXPECT_TRUE(shows(list, 11, 14, "la Stampatrice", 0x79));
    const char *rest[] = {"il Monitore", "il Modulo", "le Diskette", "il Minidisco"};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shows(list, 11, 15 + i, rest[i], 0x1F)) << rest[i];
    EXPECT_EQ(Place(10, 19), the_cell(list, 192, 0x14)) << "five rows";

    auto expect_choice = [](const Screen &s, const std::string &element) {
        EXPECT_TRUE(find_cells(s, 218, 0x14).empty()) << "the list is closed";
        EXPECT_TRUE(shows(s, 7, 15, "Hai scelto : ", 0x5E));
        EXPECT_TRUE(shows(s, 20, 15, element, 0x5B));
        EXPECT_TRUE(shows(s, 20 + static_cast<int>(element.size()), 15, " ", 0x5E));
        EXPECT_TRUE(shows(s, 7, 16, to_go_on, 0x5E));
    };
    expect_choice(person.wait("chose 1").screen, "il Monitore");
    EXPECT_TRUE(shows(person.wait("list again").screen, 11, 15, "il Monitore", 0x79))
        << "the list starts on the last choice";
    expect_choice(person.wait("after esc").screen, "il Monitore");
    const Screen &third = person.wait("list third").screen;
    // The choice is cleared; the list covers columns 10 to 34 of the row.
    EXPECT_TRUE(shows(third, 7, 15, "   ", 0x5E));
    EXPECT_TRUE(shows(third, 35, 15, std::string(38, ' '), 0x5E));
    const Screen &on_fine = person.wait("on fine").screen;
    EXPECT_EQ(find_cells(on_fine, 'F', 0x79).size(), 1u);
    expect_choice(person.wait("chose fine").screen, "Fine delle risate");
}

// ---- dialogues ------------------------------------------------------------------------

// Each explanation window is 68 x 5 at the top, centred: text cell (x, y) at
// column 6 + x, row 3 + y; the answer on text row 3, the prompt on row 4.
constexpr int dialog_text_col = 6, answer_screen_row = 6, prompt_screen_row = 7;
const Press kRight{224, 77}, kEnd{224, 79};

// The text of a row of the screen from a column, blanks at its end taken off.
std::string trimmed(const Screen &s, int col, int row, int n) {
    std::string t = text_of(s, col, row, n);
    return t.erase(t.find_last_not_of(' ') + 1);
}

// The customer the browser highlights: its name and city cells as the
// answer writes them, "name, city".
std::string highlighted_customer(const Screen &s) {
    for (int row = 0; row < 25; ++row) {
        const auto bar = text_of(s, 0, row, 80).find('\xb3');  // the line between name and city
        if (bar == std::string::npos || bar < 1 || attr_of(s, static_cast<int>(bar) - 1, row) != 0x70)
            continue;
        const int name_col = static_cast<int>(bar) - 22, city_col = static_cast<int>(bar) + 1;
        return trimmed(s, name_col, row, 22) + ", " + trimmed(s, city_col, row, 10);
    }
    ADD_FAILURE() << "no row is highlighted";
    return "";
}

/*
** The message box, the input box and the browser in turn, each under its
** explanation, which then tells what came of it: a button by Enter, by Esc
** (the last) or by its letter; a name typed, the question given up, or none
** typed; a customer found by its first letters, none, or the last of the
** thousand.
*/
TEST_F(Section, DialoguesShowWhatThePersonAnswered) {
    struct round {
        std::vector<Press> alert, ask, browse;
        const char *button, *greeting;
        bool chosen;
    };
    const round rounds[] = {
        {{kEnter},
         {{'A'}, {'n'}, {'n'}, {'a'}, kEnter},
         {{'r'}, {'o'}, {'s'}, kEnter},
         "Si",
         "Piacere, Anna!",
         true},
        {{kEsc}, {{'X'}, kEsc}, {kEsc}, "Forse", "Domanda annullata.", false},
        {{{'n'}}, {kEnter}, {kEnd, kEnter}, "No", "Piacere, chiunque tu sia!", true},
    };
    for (std::size_t i = 0; i < std::size(rounds); ++i) {
        const round &r = rounds[i];
        const std::string n = std::to_string(i);
        person.at("alert " + n);
        for (const Press &key : r.alert) person.press(key);
        person.at("button " + n).press(kEnter).at("ask " + n);
        for (const Press &key : r.ask) person.press(key);
        person.at("greeting " + n).press(kEnter).at("browse " + n);
        for (std::size_t k = 0; k < r.browse.size(); ++k) {
            if (k + 1 == r.browse.size()) person.at("found " + n);
            person.press(r.browse[k]);
        }
        person.at("customer " + n).press(kEnter);
        run(1287);
    }

    const Screen &alert = person.wait("alert 0").screen;
    EXPECT_TRUE(shows(alert, dialog_text_col, 3,
                      "Tvx_alert mostra un messaggio in una finestra centrata, con una fila", 0x1E));
    EXPECT_NE(text_of(alert, 0, 14, 80).find("Si    No    Forse"), std::string::npos);
    const Screen &ask = person.wait("ask 0").screen;
    EXPECT_TRUE(shows(ask, dialog_text_col, 3,
                      "Tvx_ask chiede un valore sotto una domanda, in un campo controllato", 0x1E));
    EXPECT_NE(text_of(ask, 0, 11, 80).find("Come ti chiami?"), std::string::npos);
    const Screen &browse = person.wait("browse 0").screen;
    EXPECT_TRUE(shows(browse, dialog_text_col, 3,
                      "Tvx_browse consulta un archivio: il programma tiene i dati e li da'", 0x1E));
    EXPECT_EQ(highlighted_customer(browse).rfind("Amato Alberto, ", 0), 0u) << "the first customer first";
    EXPECT_EQ(Place(16, 9), the_cell(browse, 201, 0x13)) << "the browser below the explanation";
    EXPECT_EQ(Place(63, 23), the_cell(browse, 188, 0x13)) << "and above the message line";

    const char *const found[] = {"Rossi Alberto, ", "", "Vitale Stefano, "};
    for (std::size_t i = 0; i < std::size(rounds); ++i) {
        const round &r = rounds[i];
        const std::string n = std::to_string(i);
        SCOPED_TRACE("round " + n);
        const Screen &button = person.wait("button " + n).screen;
        EXPECT_TRUE(find_cells(button, 201, 0x70).empty()) << "the message box is closed";
        EXPECT_TRUE(shows(button, dialog_text_col, answer_screen_row, "Hai scelto : ", 0x1E));
        EXPECT_TRUE(shows(button, dialog_text_col + 13, answer_screen_row, r.button, 0x1B));
        EXPECT_TRUE(shows(button, dialog_text_col, prompt_screen_row, to_go_on, 0x1E));

        const Screen &greeting = person.wait("greeting " + n).screen;
        EXPECT_TRUE(find_cells(greeting, 201, 0x70).empty()) << "the input box is closed";
        EXPECT_EQ(trimmed(greeting, dialog_text_col, answer_screen_row, 68), r.greeting);
        EXPECT_TRUE(shows(greeting, dialog_text_col, prompt_screen_row, to_go_on, 0x1E));

        const Screen &customer = person.wait("customer " + n).screen;
        EXPECT_TRUE(find_cells(customer, 201, 0x13).empty()) << "the browser is closed";
        const std::string answer = trimmed(customer, dialog_text_col, answer_screen_row, 68);
        if (r.chosen) {
            const std::string shown = highlighted_customer(person.wait("found " + n).screen);
            EXPECT_EQ(shown.rfind(found[i], 0), 0u) << shown;
            EXPECT_EQ(answer, "Hai scelto : " + shown);
        } else {
            EXPECT_EQ(answer, "Nessun cliente scelto.");
        }
        EXPECT_TRUE(shows(customer, dialog_text_col, prompt_screen_row, to_go_on, 0x1E));
    }
}

}  // namespace
