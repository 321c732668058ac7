// The record browser over a million rows: what it draws and fetches, the
// keys and the mouse that move the highlight, the search, editing a cell of
// every input type, a refused edit, and what it gives back.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "browse/browse.h"
#include "headless_fixture.h"
#include "mouse_events.h"

namespace {

// Rows the program keeps: row r has the code r (7 digits), a name sorted
// with r (five letters, base 26: AAAAA, AAAAB, ...) and a city; cells edited
// are kept apart.
struct Rows {
    int32_t count = 1000000;
    unsigned long calls = 0;
    std::map<std::pair<int32_t, int>, std::string> edited;
    int refusals = 0;  // accept refuses this many offers, then takes them
    std::vector<std::string> offered;

    std::string text(int32_t r, int c) const {
        if (auto it = edited.find({r, c}); it != edited.end()) return it->second;
        char out[16];
        if (c == 0) {
            std::snprintf(out, sizeof out, "%07d", static_cast<int>(r));
        } else if (c == 1) {
            int v = r;
            for (int i = 4; i >= 0; --i, v /= 26) out[i] = static_cast<char>('A' + v % 26);
            out[5] = '\0';
        } else {
            std::snprintf(out, sizeof out, "Citta %d", static_cast<int>(r % 7));
        }
        return out;
    }
    static void row_text(void *ctx, int32_t r, int16_t c, char *out, int16_t size) {
        auto *rows = static_cast<Rows *>(ctx);
        ++rows->calls;
        std::snprintf(out, static_cast<std::size_t>(size), "%s", rows->text(r, c).c_str());
    }
    static int accept(void *ctx, int32_t r, int16_t c, const char *value) {
        auto *rows = static_cast<Rows *>(ctx);
        rows->offered.push_back(value);
        if (rows->refusals > 0) {
            --rows->refusals;
            return 0;
        }
        rows->edited[{r, c}] = value;
        return 1;
    }
};

const TVX_BROWSE_COLUMN columns[3] = {{"Codice", 7, IT_CODE}, {"Nome", 8, IT_ALFABUPP}, {"Citta'", 10, IT_ALFANUM}};

// Ten data rows at (10, 3): corner (10, 3), heading on row 4, data rows 5..14
// from column 11; columns at 11, 19, 28; the window 27 wide, the bar in column 38.
constexpr int text_col = 11, head_row = 4, data_row = 5, bar_col = 38;

TVX_BROWSE_DESC desc_for(Rows &rows, int16_t edit_key = TVX_KEY_F2) {
    TVX_BROWSE_DESC d{};
    d.title = "Anagrafe";
    d.col = 10;
    d.row = 3;
    d.rows = 10;
    d.columns = 3;
    d.column = columns;
    d.row_count = rows.count;
    d.initial = 0;
    d.row_text = Rows::row_text;
    d.accept = Rows::accept;
    d.ctx = &rows;
    d.search_column = 1;
    d.edit_key = edit_key;
    d.frame = FRAME_SINGLE;
    d.frame_attr = 0x1B;
    d.text_attr = 0x1E;
    d.head_attr = 0x1F;
    d.hi_attr = 0x70;
    d.cell_attr = 0x4F;
    d.effect = ISTANT;
    return d;
}

void ext_key(int scan) {
    tvx_headless_key(224);
    tvx_headless_key(scan);
}

// Calls hook when the browser waits for its first key, then goes on with keys.
std::function<void()> at_first_wait;
std::function<void()> then_keys;
void on_first_wait(std::function<void()> hook, std::function<void()> keys) {
    at_first_wait = std::move(hook);
    then_keys = std::move(keys);
    tvx_headless_on_starve([] {
        tvx_headless_on_starve(nullptr);
        at_first_wait();
        then_keys();
    });
}

class Browse : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_option("BEEP_ON_ERROR=YES;MOUSE=YES"), TVX_OK);
    }
    Rows rows;
};

TEST_F(Browse, DrawsHeadingsRowsAndBarFetchingOnlyWhatShows) {
    for (const int32_t count : {1000000, 1000}) {
        rows = Rows{};
        rows.count = count;
        TVX_BROWSE_DESC d = desc_for(rows);
        d.initial = count / 2;
        unsigned long fetched = 0;
        int current_attr = 0;
        std::vector<std::string> seen;
        on_first_wait(
            [&] {
                fetched = rows.calls;
                for (int r = head_row; r < data_row + 10; ++r) seen.push_back(text_at(text_col, r, 27));
                seen.push_back(text_at(bar_col, data_row, 1) + text_at(bar_col, data_row + 9, 1));
                current_attr = attr_at(text_col, data_row);
            },
            [] { tvx_headless_key(27); });
        EXPECT_EQ(Tvx_browse(&d), TVX_NONE) << "Esc";
        EXPECT_EQ(fetched, 10u * 3u) << "one call per cell shown, whatever the count (" << count << ")";
        ASSERT_EQ(seen.size(), 12u);
        const std::string bar(1, static_cast<char>(179));
        EXPECT_EQ(seen[0], "Codice " + bar + "Nome    " + bar + "Citta'    ");
        const std::string mid = rows.text(count / 2, 1);
        EXPECT_EQ(seen[1], rows.text(count / 2, 0) + bar + mid + "   " + bar + rows.text(count / 2, 2) + "   ");
        EXPECT_EQ(seen[11], "\x1e\x1f");
        EXPECT_EQ(current_attr, 0x4F) << "the current cell";
    }
}

TEST_F(Browse, KeysAndTheWheelMoveTheHighlight) {
    struct Case {
        const char *what;
        int32_t initial;
        std::function<void()> keys;
        int32_t chosen, top;  // the row chosen with Enter, the row on the first data row after
        unsigned long beeps;
    };
    const int32_t last = 999999;
    const Case cases[] = {
        {"Down three times", 0, [] { for (int i = 0; i < 3; ++i) ext_key(TVX_KEY_DOWN); }, 3, 0, 0},
        {"Down past the window scrolls one row", 0, [] { for (int i = 0; i < 11; ++i) ext_key(TVX_KEY_DOWN); }, 11, 2, 0},
        {"Up at the first row stays", 0, [] { ext_key(TVX_KEY_UP); }, 0, 0, 0},
        {"PgDn keeps the highlight's row in the window", 0, [] { ext_key(TVX_KEY_DOWN); ext_key(TVX_KEY_PGDN); }, 11, 10, 0},
        {"PgDn twice, PgUp", 0, [] { ext_key(TVX_KEY_PGDN); ext_key(TVX_KEY_PGDN); ext_key(TVX_KEY_PGUP); }, 10, 10, 0},
        {"End", 0, [] { ext_key(TVX_KEY_END); }, last, last - 9, 0},
        {"Ctrl+End then Home", 5, [] { ext_key(TVX_KEY_CTRL_END); ext_key(TVX_KEY_HOME); }, 0, 0, 0},
        {"PgDn at the end goes to the last row", last - 12, [] { ext_key(TVX_KEY_PGDN); ext_key(TVX_KEY_PGDN); },
         last, last - 9, 0},
        {"PgUp at the start goes to the first row", 4, [] { ext_key(TVX_KEY_PGUP); }, 0, 0, 0},
        {"the wheel", 0, [] { wheel_down(); wheel_down(); wheel_up(); }, 1, 0, 0},
        {"a click on a row", 0, [] { press_at(text_col + 2, data_row + 6); }, 6, 0, 0},
        {"the bar's down arrow scrolls, the highlight stays on a shown row", 0,
         [] { click(bar_col, data_row + 9); }, 1, 1, 0},
        {"the bar's track: a window of rows", 0, [] { click(bar_col, data_row + 5); }, 10, 10, 0},
        {"a key that means nothing beeps", 0, [] { ext_key(TVX_KEY_INS); tvx_headless_key(1); }, 0, 0, 2},
    };
    for (const Case &c : cases) {
        TVX_BROWSE_DESC d = desc_for(rows);
        d.initial = c.initial;
        d.search_column = -1;
        c.keys();
        // When the keys are done, the row on the first data row; then Enter.
        static std::string first_row;
        first_row.clear();
        tvx_headless_on_starve([] {
            tvx_headless_on_starve(nullptr);
            first_row = text_at(text_col, data_row, 7);
            tvx_headless_key(13);
        });
        const unsigned long before = tvx_headless_tone_count();
        EXPECT_EQ(Tvx_browse(&d), c.chosen) << c.what;
        EXPECT_EQ(first_row, rows.text(c.top, 0)) << c.what;
        EXPECT_EQ(tvx_headless_tone_count() - before, c.beeps) << c.what;
        while (tvx_headless_keys_left()) Tvx_getch();
    }
}

TEST_F(Browse, DrawsOnlyWhatChanged) {
    TVX_BROWSE_DESC d = desc_for(rows);
    struct Step {
        const char *what;
        std::function<void()> key;
        unsigned long cells;  // cells fetched for it
    };
    const Step steps[] = {
        {"Down inside the window: two rows", [] { ext_key(TVX_KEY_DOWN); }, 2 * 3},
        {"Right: one row", [] { ext_key(TVX_KEY_RIGHT); }, 3},
        {"PgDn: every row", [] { ext_key(TVX_KEY_PGDN); }, 10 * 3},
        {"Up at the top of the window: every row", [] { for (int i = 0; i < 2; ++i) ext_key(TVX_KEY_UP); }, 2 * 3 + 10 * 3},
    };
    static const Step *pending;
    static std::vector<unsigned long> fetched;
    static Rows *counted;
    static std::size_t next;
    fetched.clear();
    counted = &rows;
    next = 0;
    pending = steps;
    // Each wait queues the next step and notes what the one before fetched.
    static unsigned long mark;
    mark = 0;
    tvx_headless_on_starve([] {
        if (next > 0) fetched.push_back(counted->calls - mark);
        mark = counted->calls;
        if (next == 4) {
            tvx_headless_key(27);
            tvx_headless_on_starve(nullptr);
            return;
        }
        pending[next++].key();
    });
    EXPECT_EQ(Tvx_browse(&d), TVX_NONE);
    ASSERT_EQ(fetched.size(), 4u);
    // The Up case is two keys: the first moves within the window (two rows).
    EXPECT_EQ(fetched[0], steps[0].cells) << steps[0].what;
    EXPECT_EQ(fetched[1], steps[1].cells) << steps[1].what;
    EXPECT_EQ(fetched[2], steps[2].cells) << steps[2].what;
    EXPECT_EQ(fetched[3], steps[3].cells) << steps[3].what;
}

TEST_F(Browse, TypingTheFirstLettersFindsTheRow) {
    struct Case {
        const char *what;
        const char *typed;
        int32_t row;
        unsigned long beeps;
    };
    // Row r's name is r in base 26: BAAAA is 26^4 = 456976, AABAC 26^2 + 2 = 678.
    const Case cases[] = {
        {"one letter", "b", 456976, 0},
        {"letters in either case", "aaBaC", 678, 0},
        {"a character no row answers is dropped", "aabz!", 26 * 26 + 25 * 26, 1},
        {"Backspace takes one back", "aab\bc", 26 * 26 * 2, 0},
        {"past the names", "z", 0, 1},
    };
    for (const Case &c : cases) {
        TVX_BROWSE_DESC d = desc_for(rows);
        tvx_headless_keys(c.typed);
        tvx_headless_key(13);
        const unsigned long before = tvx_headless_tone_count();
        rows.calls = 0;
        EXPECT_EQ(Tvx_browse(&d), c.row) << c.what;
        EXPECT_EQ(tvx_headless_tone_count() - before, c.beeps) << c.what;
        EXPECT_LT(rows.calls, 30u + 6u * (30u + 21u)) << c.what << ": a search costs about log2 of the rows";
    }
}

TEST_F(Browse, EditsACellOfEveryType) {
    struct Case {
        int16_t type, width;
        const char *initial;
        const char *typed;
        const char *stored;
    };
    const Case cases[] = {
        {IT_ALFANUM, 8, "ab", "\x05" "x1!", "abx1!"},   // Ctrl+E is refused: a beep
        {IT_ALFAB, 8, "", "Ab c", "Ab c"},
        {IT_ALFABUPP, 8, "", "ab", "AB"},
        {IT_INTEGER, 6, "12", "3", "123"},
        {IT_DATE, 8, "", "311289", "31/12/89"},
        {IT_LOGICAL, 1, "N", "s", "S"},
        {IT_ALFANUPP, 8, "", "a-1", "A-1"},
        {IT_REAL, 8, "", "-1.5", "-1.5"},
        {IT_HOUR, 5, "", "0930", "09:30"},
        {IT_HEX, 4, "", "ff", "FF"},
        {IT_FIXED1, 6, "", "2.5", "2.5"},
        {IT_FIXED2, 6, "", "2.5", "2.50"},
        {IT_FIXED3, 7, "", "2", "2.000"},
        {IT_CODE, 5, "", "42", "42000"},  // typed over the zeros of the empty form
    };
    for (const Case &c : cases) {
        const TVX_BROWSE_COLUMN col[1] = {{"Valore", c.width, c.type}};
        Rows source;
        source.count = 3;
        source.edited[{1, 0}] = c.initial;
        TVX_BROWSE_DESC d = desc_for(source, 0);
        d.columns = 1;
        d.column = col;
        d.search_column = -1;
        d.initial = 1;
        tvx_headless_key(13);  // Enter edits
        if (*c.initial) ext_key(TVX_KEY_END);
        tvx_headless_keys(c.typed);
        tvx_headless_keys("\r\x1b");  // the value offered, then the browser left
        EXPECT_EQ(Tvx_browse(&d), TVX_NONE) << c.type;
        ASSERT_EQ(source.offered.size(), 1u) << c.type;
        EXPECT_EQ(source.offered[0], c.stored) << c.type;
        EXPECT_EQ(source.text(1, 0), c.stored) << c.type;
        EXPECT_EQ(tvx_headless_keys_left(), 0) << c.type;
    }
}

TEST_F(Browse, ARefusedValueKeepsTheFieldOpen) {
    rows.refusals = 1;
    TVX_BROWSE_DESC d = desc_for(rows);  // F2 edits, Enter chooses
    ext_key(TVX_KEY_RIGHT);
    tvx_headless_key(0);
    tvx_headless_key(TVX_KEY_F2);
    tvx_headless_keys("x\r");  // refused by the program: a beep, the field stays
    tvx_headless_keys("y\r");  // taken
    tvx_headless_key(13);      // Enter chooses the row
    const unsigned long before = tvx_headless_tone_count();
    EXPECT_EQ(Tvx_browse(&d), 0);
    EXPECT_EQ(rows.offered, (std::vector<std::string>{"AAAAAX", "AAAAAXY"}));
    EXPECT_EQ(rows.text(0, 1), "AAAAAXY");
    EXPECT_EQ(tvx_headless_tone_count() - before, 1u);
}

TEST_F(Browse, EscOnAFieldLeavesTheCell) {
    TVX_BROWSE_DESC d = desc_for(rows, 0);
    d.search_column = -1;
    tvx_headless_keys("\r123\x1b\x1b");
    EXPECT_EQ(Tvx_browse(&d), TVX_NONE);
    EXPECT_TRUE(rows.offered.empty());
    EXPECT_EQ(rows.text(0, 0), "0000000");
}

TEST_F(Browse, GivesBackTheScreenTheCursorAndTheStack) {
    ASSERT_EQ(Tvx_define(2, 30, 8, FRAME_SINGLE, 0x1F, 0x1E, 0x1C, 30, 8, "Sotto"), TVX_OK);
    ASSERT_EQ(Tvx_open(2, ISTANT, 40, 10), TVX_OK);
    paint_background();
    Tvx_cursor_pos(3, 4);
    Tvx_cursor_on();
    const std::vector<unsigned short> before = screen_cells();
    TVX_BROWSE_DESC d = desc_for(rows);
    d.effect = FADEDOWN;
    tvx_headless_keys("b");
    ext_key(TVX_KEY_PGDN);
    tvx_headless_key(27);
    EXPECT_EQ(Tvx_browse(&d), TVX_NONE);
    EXPECT_EQ(screen_cells(), before);
    int col, row, visible, first, last;
    tvx_headless_cursor(&col, &row, &visible, &first, &last);
    EXPECT_EQ(std::vector<int>({col, row, visible}), std::vector<int>({3, 4, 1}));
    EXPECT_EQ(Tvx_first_free(), 0);
    EXPECT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_EQ(Tvx_close(ISTANT), TVX_NONE);
}

TEST_F(Browse, RefusesBadDescriptors) {
    paint_background();
    const std::vector<unsigned short> before = screen_cells();
    const TVX_BROWSE_COLUMN too_wide[2] = {{"a", 40, TVX_BROWSE_READ_ONLY}, {"b", 38, TVX_BROWSE_READ_ONLY}};
    const TVX_BROWSE_COLUMN short_date[1] = {{"d", 6, IT_DATE}};
    const TVX_BROWSE_COLUMN no_type[1] = {{"d", 6, 10}};
    const TVX_BROWSE_COLUMN zero_width[1] = {{"d", 0, TVX_BROWSE_READ_ONLY}};
    struct Case {
        const char *what;
        std::function<void(TVX_BROWSE_DESC &)> spoil;
    };
    const Case cases[] = {
        {"no title", [](TVX_BROWSE_DESC &d) { d.title = nullptr; }},
        {"no row_text", [](TVX_BROWSE_DESC &d) { d.row_text = nullptr; }},
        {"no columns", [](TVX_BROWSE_DESC &d) { d.column = nullptr; }},
        {"0 rows", [](TVX_BROWSE_DESC &d) { d.rows = 0; }},
        {"23 rows", [](TVX_BROWSE_DESC &d) { d.rows = 23; }},
        {"17 columns", [](TVX_BROWSE_DESC &d) { d.columns = 17; }},
        {"a negative count", [](TVX_BROWSE_DESC &d) { d.row_count = -1; }},
        {"initial at the count", [](TVX_BROWSE_DESC &d) { d.initial = d.row_count; }},
        {"initial 1 of no rows", [](TVX_BROWSE_DESC &d) { d.row_count = 0; d.initial = 1; }},
        {"search column 3", [](TVX_BROWSE_DESC &d) { d.search_column = 3; }},
        {"frame 3", [](TVX_BROWSE_DESC &d) { d.frame = 3; }},
        {"effect 1", [](TVX_BROWSE_DESC &d) { d.effect = 1; }},
        {"a place off the screen", [](TVX_BROWSE_DESC &d) { d.col = 60; }},
        {"79 columns wide", [=](TVX_BROWSE_DESC &d) { d.columns = 2; d.column = too_wide; }},
        {"a date in 6 cells", [=](TVX_BROWSE_DESC &d) { d.columns = 1; d.column = short_date; }},
        {"a type that is none", [=](TVX_BROWSE_DESC &d) { d.columns = 1; d.column = no_type; }},
        {"a column 0 wide", [=](TVX_BROWSE_DESC &d) { d.columns = 1; d.column = zero_width; }},
    };
    for (const Case &c : cases) {
        TVX_BROWSE_DESC d = desc_for(rows);
        c.spoil(d);
        EXPECT_EQ(Tvx_browse(&d), TVX_BAD_ARG) << c.what;
    }
    EXPECT_EQ(Tvx_browse(nullptr), TVX_BAD_ARG);
    EXPECT_EQ(screen_cells(), before);
    EXPECT_EQ(Tvx_first_free(), 0);
    for (int16_t n = 0; n < 4; ++n) ASSERT_EQ(Tvx_define(n, 4, 1, FRAME_NONE, 7, 7, 7, 4, 1, ""), TVX_OK);
    TVX_BROWSE_DESC d = desc_for(rows);
    EXPECT_EQ(Tvx_browse(&d), TVX_NO_ROOM);
}

TEST_F(Browse, NoRowsAtAll) {
    rows.count = 0;
    TVX_BROWSE_DESC d = desc_for(rows);
    tvx_headless_keys("\r");
    ext_key(TVX_KEY_DOWN);
    tvx_headless_keys("a\x1b");
    const unsigned long before = tvx_headless_tone_count();
    EXPECT_EQ(Tvx_browse(&d), TVX_NONE);
    EXPECT_EQ(tvx_headless_tone_count() - before, 2u) << "Enter and the search beep; Down does nothing";
    EXPECT_EQ(rows.calls, 0u);
}

}  // namespace

// Esc leaves a cell as it was whatever its value, even one that fails its
// type's test (row 1's code, seven digits, in a column of two decimals eight
// cells wide, which Enter cannot offer); the next Esc ends the browser.
TEST_F(Browse, EscLeavesACellWhoseValueFailsItsTest) {
    const TVX_BROWSE_COLUMN fixed[2] = {{"Importo", 8, IT_FIXED2}, {nullptr, 14, IT_ALFABUPP}};
    rows.count = 2;
    TVX_BROWSE_DESC d = desc_for(rows, 0);
    d.columns = 2;
    d.column = fixed;
    d.rows = 4;
    d.search_column = -1;
    // The default starve hook aborts: a browser still reading after Esc fails.
    ASSERT_EQ(tvx_headless_script("Down Enter Enter PgDn Esc Esc"), TVX_SCRIPT_OK);
    const unsigned long tones = tvx_headless_tone_count();
    EXPECT_EQ(Tvx_browse(&d), TVX_NONE);
    EXPECT_TRUE(rows.offered.empty());
    EXPECT_GT(tvx_headless_tone_count(), tones) << "Enter on a value that fails its test beeps";
    EXPECT_EQ(rows.text(1, 0), "0000001") << "the cell is as it was";
}
