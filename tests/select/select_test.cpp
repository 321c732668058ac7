// The selection list, through Tvx_select and Tvx_ext_sel alike: set-up,
// rows, scrolling, letter search, Enter and Esc, the refusals, and the slot
// and the screen given back.
#include <functional>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "screen/screen.h"

namespace {

// The tour's list.
// clang-format off
const char *const tour_list[10] = {
    "la Stampatrice", "il Monitore",  "il Modulo",      "le Diskette",           "il Minidisco",
    "l'Adattatore telematico", "il tasto Immis", "l'Unita' di puntamento", "Che belle traduzioni!",
    "Fine delle risate",
};
// clang-format on
constexpr int text_attr = 0x1F, hi_attr = 0x79, frame_attr = 0x14;

// 101 elements: the tour's ten, then more.
const std::vector<const char *> long_list = [] {
    std::vector<const char *> v(tour_list, tour_list + 10);
    // Pads the tour's ten with "Altro" up to 101 elements, one more than a list takes: 100 are
    // accepted further down and 101 are refused.
    v.resize(101, "Altro");
    return v;
}();

// ==== the two entry points ===========================================================================

// The elements of an array of count, for the element function.
struct ArrayOf {
    // The array is borrowed, so it must outlive the call that reads it. count says where
    // element_of starts to answer null.
    const char *const *list;
    int count;
};
// Tvx_ext_sel is given no count, so the null returned at i == count is what tells it the length.
// With count 10, indices 0 to 9 give elements and 10 gives null. A count of 0 or less gives null
// at once, which is an empty list.
const char *element_of(int16_t i, void *ctx) {
    const auto *a = static_cast<const ArrayOf *>(ctx);
    return i < a->count ? a->list[i] : nullptr;
}

// The list's place, size and look; count and list are the elements.
struct Args {
    // The defaults are a valid call on their own, so a test sets just the fields it is about.
    // count must not exceed the real length of list unless the call is refused before the elements
    // are read.
    int16_t col = 10, row = 13, rows = 5, initial = 0, count = 10;
    const char *const *list = tour_list;
    int16_t frame = FRAME_SINGLE, effect = ISTANT;
};

// Runs the list through Tvx_select, or through Tvx_ext_sel with a function
// that gives the same elements.
int16_t run(const Args &a, bool ext) {
    if (!ext)
        return Tvx_select(a.col, a.row, a.rows, a.initial, a.count, a.list, a.frame, frame_attr, text_attr,
                          hi_attr, a.effect);
    // A local is enough as context: run() does not return before Tvx_ext_sel has, so the pointer
    // stays valid for the calls to element_of.
    ArrayOf array{a.list, a.count};
    return Tvx_ext_sel(a.col, a.row, a.rows, a.initial, element_of, &array, a.frame, frame_attr, text_attr,
                       hi_attr, a.effect);
}

const char *entry(bool ext) { return ext ? "Tvx_ext_sel" : "Tvx_select"; }

// ==== looking at the list while it waits =============================================================

// What the window shows: the text of each row and the highlighted row.
struct View {
    // A row holds its full width, trailing blanks included, so a cell that was not cleared makes
    // two views differ. high counts from the window's first text row, not from the first element,
    // and stays -1 when no row has the highlight attribute.
    std::vector<std::string> rows;
    int high = -1;
    bool operator==(const View &) const = default;
    // GoogleTest finds this friend by argument-dependent lookup and uses it when a comparison of
    // views fails. The brackets make trailing blanks visible.
    friend void PrintTo(const View &v, std::ostream *os) {
        for (const std::string &r : v.rows) *os << "[" << r << "]";
        *os << " high " << v.high;
    }
};

// The view of a framed window of `rows` rows of `width` cells at (col, row).
View view_at(int col, int row, int width, int rows) {
    View v;
    for (int r = 0; r < rows; ++r) {
        // (col, row) is the frame's corner, so the text starts one cell right and one down. For a
        // frameless window the caller passes a place one less in both directions.
        v.rows.push_back(text_at(col + 1, row + 1 + r, width));
        // The first cell's attribute stands for the whole row, and the loop below holds the other
        // cells to it. These checks are EXPECT because GoogleTest's ASSERT macros cannot be used
        // in a function that returns a value.
        const int a = attr_at(col + 1, row + 1 + r);
        for (int c = 0; c < width; ++c)
            EXPECT_EQ(attr_at(col + 1 + c, row + 1 + r), a) << "one attribute across row " << r;
        if (a == hi_attr) {
            EXPECT_EQ(v.high, -1) << "one highlighted row";
            v.high = r;
        } else {
            EXPECT_EQ(a, text_attr) << "row " << r;
        }
    }
    return v;
}

// Elements first .. first + n - 1 of the tour's list, each blanked to width.
View tour_view(int first, int n, int high, int width = 23) {
    // There is no bounds check against the ten elements, so first + n must not exceed 10. The last
    // full view of five rows is therefore tour_view(5, 5, ...).
    View v;
    for (int i = first; i < first + n; ++i) {
        // Cut first, then pad: at width 8 "la Stampatrice" becomes "la Stamp", while at 23, the
        // length of "l'Adattatore telematico", it gains nine blanks.
        std::string s = std::string(tour_list[i]).substr(0, static_cast<std::size_t>(width));
        s.resize(static_cast<std::size_t>(width), ' ');
        v.rows.push_back(s);
    }
    v.high = high;
    return v;
}

// Feeds one group of keys each time the list waits for a key, after noting
// what look() says it shows then and how many tones were played, for as long
// as it lives.
struct Session {
    // Group i is fed at wait i, after views[i] and tones[i] were noted, so views[i] shows the
    // effect of the groups before it. A run of n groups should give n views, and the last group
    // has to end the list, since later waits are noted but get no key.
    std::vector<std::vector<int>> groups;
    std::function<View()> look;
    std::vector<View> views;
    std::vector<unsigned long> tones;
    std::size_t next = 0;

    Session(std::vector<std::vector<int>> keys, std::function<View()> looker)
        : groups(std::move(keys)), look(std::move(looker)) {
        // The starve callback takes no argument, so it finds its session through this one static
        // pointer. Only one Session may live at a time: a second would take over the callbacks,
        // and its destructor would clear the pointer for both.
        current = this;
        tvx_headless_on_starve(&Session::on_starve);
    }
    ~Session() { current = nullptr; }
    // A copy's destructor would clear current while the original was still in use, so copying is
    // ruled out.
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    static Session *current;
    static void on_starve() {
        Session &s = *current;
        // Look before feeding: the keys queued below would otherwise belong to a later picture.
        // The tone count is a running total, so tests compare it with a value taken beforehand.
        s.views.push_back(s.look());
        s.tones.push_back(tvx_headless_tone_count());
        if (s.next < s.groups.size())
            for (int c : s.groups[s.next++]) tvx_headless_key(c);
    }
};
Session *Session::current = nullptr;

constexpr int k_enter = 13, k_esc = 27;
// An arrow key arrives as two codes, 224 and then its own, so both belong in one group. Split over
// two groups, they would add a wait in the middle of a key.
const std::vector<int> k_up{224, 72}, k_down{224, 80};

// Beeps sound, so that a refused key can be told from an ignored one.
class SelectList : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        // The option is set after the base set-up. A failed ASSERT here keeps the test body from
        // running, where missing beeps would otherwise be misread.
        ASSERT_EQ(Tvx_option("BEEP_ON_ERROR=YES"), TVX_OK);
    }
};

// ==== keys, scrolling and results =====================================================================

struct KeyCase {
    // groups and views have the same length in the cases below, one view for each wait.
    const char *what;
    int16_t rows, initial;
    std::vector<std::vector<int>> groups;  // keys fed at each wait
    std::vector<View> views;               // what each wait shows
    int16_t result;
};

// An element outside the rows shown becomes the first row, unless that would leave rows empty at
// the end. With ten elements in five rows, initial 7 would start at 7, but the last full view
// starts at 5, so the highlight is on row 2. Letter search follows the same rule: in three rows
// 'd' finds element 3 and shows 3 to 5, while 'f' finds 9 and shows 7 to 9 with the highlight on
// row 2.
TEST_F(SelectList, KeysScrollingAndResults) {
    const std::vector<int> enter{k_enter};
    // clang-format off
    const KeyCase cases[] = {
        {"first view, Enter", 5, 0, {enter}, {tour_view(0, 5, 0)}, 0},
        {"Down four times stays, the fifth scrolls", 5, 0,
         {k_down, k_down, k_down, k_down, k_down, enter},
         {tour_view(0, 5, 0), tour_view(0, 5, 1), tour_view(0, 5, 2), tour_view(0, 5, 3),
          tour_view(0, 5, 4), tour_view(1, 5, 4)},
         5},
        {"initial 7 shows 5 to 9", 5, 7, {enter}, {tour_view(5, 5, 2)}, 7},
        {"initial 3 within the first rows", 5, 3, {enter}, {tour_view(0, 5, 3)}, 3},
        {"initial 4 in 3 rows on the first row", 3, 4, {enter}, {tour_view(4, 3, 0)}, 4},
        {"Up scrolls back one row", 5, 5, {k_up, k_up, enter},
         {tour_view(5, 5, 0), tour_view(4, 5, 0), tour_view(3, 5, 0)}, 3},
        {"Esc gives initial back", 5, 2, {k_down, k_down, {k_esc}},
         {tour_view(0, 5, 2), tour_view(0, 5, 3), tour_view(0, 5, 4)}, 2},
        {"c chooses Che belle traduzioni!", 5, 0, {{'c'}, enter},
         {tour_view(0, 5, 0), tour_view(5, 5, 3)}, 8},
        {"C as well", 5, 0, {{'C'}, enter}, {tour_view(0, 5, 0), tour_view(5, 5, 3)}, 8},
        {"below the window: the first row", 3, 0, {{'d'}, enter},
         {tour_view(0, 3, 0), tour_view(3, 3, 0)}, 3},
        {"below, near the end: the last rows", 3, 0, {{'f'}, enter},
         {tour_view(0, 3, 0), tour_view(7, 3, 2)}, 9},
        {"above the window: the first row", 3, 9, {{'s'}, enter},
         {tour_view(7, 3, 2), tour_view(0, 3, 0)}, 0},
        {"in the window: no scroll", 3, 0, {{'M'}, enter},
         {tour_view(0, 3, 0), tour_view(0, 3, 1)}, 1},
        {"first capital after lower-case words", 3, 0, {{'i'}, enter},
         {tour_view(0, 3, 0), tour_view(6, 3, 0)}, 6},
        {"no element answers", 5, 4, {{'x', 'l', '!'}, enter},
         {tour_view(0, 5, 4), tour_view(0, 5, 4)}, 4},
        {"characters 128 to 255 ignored", 5, 1, {{130, 200, 255}, enter},
         {tour_view(0, 5, 1), tour_view(0, 5, 1)}, 1},
    };
    // clang-format on
    for (bool ext : {false, true}) {
        for (const KeyCase &c : cases) {
            // The session must exist before run(), which returns only when the list is over.
            // Looking and feeding both happen inside that call.
            Session s(c.groups, [&] { return view_at(10, 13, 23, c.rows); });
            Args a;
            a.rows = c.rows;
            a.initial = c.initial;
            EXPECT_EQ(run(a, ext), c.result) << entry(ext) << ": " << c.what;
            EXPECT_EQ(s.views, c.views) << entry(ext) << ": " << c.what;
            // The total itself must be zero, so no case in the table may beep. A letter that no
            // element answers and a character from 128 up are passed over in silence, unlike the
            // refused keys of the next test.
            EXPECT_EQ(tvx_headless_tone_count(), 0u) << entry(ext) << ": " << c.what;
            EXPECT_EQ(tvx_headless_keys_left(), 0) << entry(ext) << ": " << c.what;
        }
    }
}

TEST_F(SelectList, RefusedKeysBeepAndChangeNothing) {
    for (bool ext : {false, true}) {
        // Two elements: "la Stampatrice" is the widest.
        Session s({k_up, {224, 75}, {0, 59}, k_down, k_down, {k_enter}},
                  [] { return view_at(10, 13, 14, 2); });
        Args a;
        a.rows = 2;
        a.count = 2;  // the last element is 1
        // Taken anew in each pass, because the first pass has already added four tones to the
        // running total.
        const auto before = tvx_headless_tone_count();
        EXPECT_EQ(run(a, ext), 1) << entry(ext);
        const View first = tour_view(0, 2, 0, 14), second = tour_view(0, 2, 1, 14);
        EXPECT_EQ(s.views, (std::vector<View>{first, first, first, first, second, second})) << entry(ext);
        // One entry for each wait: Up at the first element, Left and F1 add a tone each, giving
        // before + 3. The first Down moves to element 1 silently, so the count repeats, and the
        // second Down is refused and makes it before + 4.
        const std::vector<unsigned long> tones{before,     before + 1, before + 2,
                                               before + 3, before + 3, before + 4};
        EXPECT_EQ(s.tones, tones) << entry(ext) << ": Up at 0, Left, F1, Down at the last";
    }
}

// Key characters of elements that are not in the tour's list.
TEST_F(SelectList, KeyCharacters) {
    // An element answers to its first capital, or to its first character if it has none:
    // "l'Adattatore telematico" answers to a but not to l, and "ultimo Z" to Z but not to u. The
    // earliest match wins, so z and Z stop at "zorro". The octal escape \216 is 0x8e and ends
    // after three digits, where a hexadecimal one would take in the letters after it.
    const char *const list[] = {"",           "zorro",   "l'Adattatore telematico", "3 punti", "Basso",
                                "\216ccento", "ultimo Z"};
    struct Case {
        int key, result;
    };
    // Enter after the key: the element it reached, or 0 where it reached none.
    const Case cases[] = {{'z', 1}, {'Z', 1}, {'a', 2}, {'A', 2},  {'3', 3}, {'b', 4},
                          {'l', 0}, {'u', 0}, {'c', 0}, {0x8e, 0}, {'t', 0}};
    for (bool ext : {false, true}) {
        for (const Case &c : cases) {
            // Both keys are queued before the list starts, so it finds them waiting and no Session
            // is needed.
            tvx_headless_key(c.key);
            tvx_headless_key(k_enter);
            Args a;
            a.list = list;
            a.count = 7;
            a.rows = 7;
            a.row = 2;
            EXPECT_EQ(run(a, ext), c.result) << entry(ext) << ": key " << c.key;
            EXPECT_EQ(tvx_headless_keys_left(), 0);
        }
    }
}

// ==== the window ========================================================================================

TEST_F(SelectList, WindowAndScreenAfterwards) {
    paint_background();
    // The picture is taken after painting and before any list opens. It serves both for the cells
    // around the open window and for the whole screen afterwards.
    const auto before = screen_cells();
    for (bool ext : {false, true}) {
        // The frame around 23 x 5 text cells at (10, 13), without a title.
        Session s({{k_enter}}, [&before] {
            // These checks run while the list waits, the one time its window is on the screen. The
            // frame adds a cell on every side of 23 x 5 text cells, so it spans columns 10 to 34
            // and rows 13 to 19. The codes are the single-line corners of code page 437.
            EXPECT_EQ(ch_at(10, 13), 218);
            EXPECT_EQ(ch_at(34, 13), 191);
            EXPECT_EQ(ch_at(10, 19), 192);
            EXPECT_EQ(ch_at(34, 19), 217);
            // An unbroken line from corner to corner is what shows that there is no title.
            for (int c = 11; c <= 33; ++c) EXPECT_EQ(ch_at(c, 13), 196) << c;
            EXPECT_EQ(attr_at(10, 13), frame_attr);
            EXPECT_EQ(ch_at(10, 16), 179);
            EXPECT_EQ(tvx_headless_cell(35, 14), cell_of(before, 35, 14)) << "nothing right of it";
            EXPECT_EQ(tvx_headless_cell(10, 20), cell_of(before, 10, 20)) << "nothing below it";
            EXPECT_EQ(Tvx_first_free(), 1) << "slot 0 borrowed";
            return view_at(10, 13, 23, 5);
        });
        EXPECT_EQ(run(Args{}, ext), 0) << entry(ext);
        EXPECT_EQ(s.views, std::vector<View>{tour_view(0, 5, 0)}) << entry(ext);
        EXPECT_EQ(screen_cells(), before) << entry(ext);
        EXPECT_EQ(Tvx_first_free(), 0) << entry(ext);
        EXPECT_EQ(Tvx_delete(0), TVX_NOT_DEFINED) << entry(ext) << ": the slot released";
        EXPECT_EQ(Tvx_close(ISTANT), TVX_NONE) << entry(ext) << ": nothing left open";
    }
}

// With its frame the window has to end within 80 columns and 25 rows. From row 20 that leaves 25 -
// 20 - 2 = 3 text rows, and from column 70 it leaves 80 - 70 - 2 = 8 text columns. Column 55 is
// the last that keeps all 23.
TEST_F(SelectList, RowsAndWidthFitTheScreen) {
    struct Case {
        const char *what;
        int16_t col, row, rows;
        int width, shown_rows;
    };
    // clang-format off
    const Case cases[] = {
        {"row 20 with 5 rows gives 3", 10, 20, 5, 23, 3},
        {"row 19 with 5 rows gives 4", 10, 19, 5, 23, 4},
        {"row 22 gives 1", 10, 22, 5, 23, 1},
        {"column 70 cuts the width to 8", 70, 0, 5, 8, 5},
        {"column 55 gives exactly 23", 55, 0, 5, 23, 5},
    };
    // clang-format on
    paint_background();
    const auto before = screen_cells();
    for (bool ext : {false, true}) {
        for (const Case &c : cases) {
            Session s({k_down, {k_enter}}, [&c] { return view_at(c.col, c.row, c.width, c.shown_rows); });
            Args a;
            a.col = c.col;
            a.row = c.row;
            a.rows = c.rows;
            EXPECT_EQ(run(a, ext), 1) << entry(ext) << ": " << c.what;
            const View first = tour_view(0, c.shown_rows, 0, c.width);
            // With a single row shown the highlight has nowhere to move, so Down scrolls at once
            // and element 1 appears in row 0.
            const View second =
                c.shown_rows > 1 ? tour_view(0, c.shown_rows, 1, c.width) : tour_view(1, 1, 0, c.width);
            EXPECT_EQ(s.views, (std::vector<View>{first, second})) << entry(ext) << ": " << c.what;
            EXPECT_EQ(screen_cells(), before) << entry(ext) << ": " << c.what;
        }
    }
}

TEST_F(SelectList, FramelessListAndPositionCode) {
    paint_background();
    const auto before = screen_cells();
    for (bool ext : {false, true}) {
        // Centred: 23 x 4 cells from column 40 - 23 / 2 = 29, row (25 - 4) / 2 = 10.
        Session s({{k_enter}}, [&before] {
            // The cells just left of and just above the text are where a frame would have been
            // drawn.
            EXPECT_EQ(tvx_headless_cell(28, 10), cell_of(before, 28, 10)) << "no frame";
            EXPECT_EQ(tvx_headless_cell(29, 9), cell_of(before, 29, 9)) << "no frame";
            // view_at adds one for a frame, so (28, 9) makes it read the text from (29, 10).
            return view_at(28, 9, 23, 4);
        });
        Args a;
        a.col = POS_CENTER;
        a.row = POS_CENTER;
        a.rows = 4;
        a.initial = 2;
        a.frame = FRAME_NONE;
        EXPECT_EQ(run(a, ext), 2) << entry(ext);
        EXPECT_EQ(s.views, std::vector<View>{tour_view(0, 4, 2)}) << entry(ext);
        EXPECT_EQ(screen_cells(), before) << entry(ext);
    }
}

TEST_F(SelectList, OpensAndClosesWithTheEffect) {
    // The pauses of a window of the list's size opened and closed by hand.
    ASSERT_EQ(Tvx_define(3, 23, 5, FRAME_SINGLE, 7, 7, 7, 23, 5, ""), TVX_OK);
    // Slot 3 is used for the measurement, with the same size, place and effect as the list's
    // window.
    ASSERT_EQ(Tvx_open(3, FADEDOWN, 10, 13), TVX_OK);
    // Both totals are used as spans, which needs the counter to stand at zero before this window
    // opens. The loop below subtracts its own start instead.
    const unsigned long opening = tvx_headless_pause_count();
    ASSERT_EQ(Tvx_close(FADEDOWN), TVX_OK);
    const unsigned long both = tvx_headless_pause_count();
    // Guards the comparison: with an effect that did not pause, equal counts would prove nothing.
    ASSERT_GT(opening, 1u);
    ASSERT_EQ(Tvx_delete(3), TVX_OK);

    for (bool ext : {false, true}) {
        const unsigned long start = tvx_headless_pause_count();
        Session s({{k_enter}}, [&] {
            // At the first wait the opening is complete and the closing has not begun, so just the
            // opening's pauses may have been added. After run() the total must match opening and
            // closing together.
            EXPECT_EQ(tvx_headless_pause_count() - start, opening) << entry(ext);
            return view_at(10, 13, 23, 5);
        });
        Args a;
        a.effect = FADEDOWN;
        EXPECT_EQ(run(a, ext), 0) << entry(ext);
        EXPECT_EQ(tvx_headless_pause_count() - start, both) << entry(ext);
    }
}

// ==== refusals ============================================================================================

TEST_F(SelectList, RefusalsDrawNothingAndKeepTheSlots) {
    struct Case {
        const char *what;
        Args args;
        int16_t result;
    };
    // Applies one change to a fresh set of valid defaults, so a refusal can be put down to the
    // fields the case names. Row 23 leaves 25 - 23 - 2 = 0 text rows, so there is nothing to lower
    // the rows to, and column 79 has no room even for the frame. Through Tvx_ext_sel a count of -1
    // turns into a function that gives null at once.
    const auto with = [](auto change) {
        Args a;
        change(a);
        return a;
    };
    const char *const empties[] = {"", "", ""};
    // clang-format off
    const Case cases[] = {
        {"count 101", with([](Args &a) { a.count = 101; a.list = long_list.data(); }), TVX_BAD_ARG},
        {"negative count", with([](Args &a) { a.count = -1; }), TVX_BAD_ARG},
        {"rows above count", with([](Args &a) { a.rows = 11; }), TVX_BAD_ARG},
        {"negative rows", with([](Args &a) { a.rows = -1; }), TVX_BAD_ARG},
        {"frame 3", with([](Args &a) { a.frame = 3; }), TVX_BAD_ARG},
        {"initial equal to count", with([](Args &a) { a.initial = 10; }), TVX_BAD_ARG},
        {"negative initial", with([](Args &a) { a.initial = -1; }), TVX_BAD_ARG},
        {"count 0", with([](Args &a) { a.count = 0; a.rows = 0; }), TVX_BAD_ARG},
        {"rows 0: refused by the definition", with([](Args &a) { a.rows = 0; }), TVX_BAD_ARG},
        {"only empty elements: width 0", with([&](Args &a) { a.list = empties; a.count = 3; a.rows = 3; }),
         TVX_BAD_ARG},
        {"effect 1: refused by the opening", with([](Args &a) { a.effect = 1; }), TVX_BAD_ARG},
        {"column 79: the window would leave the screen", with([](Args &a) { a.col = 79; }),
         TVX_BAD_ARG},
        {"row 23: not lowered, and too low", with([](Args &a) { a.row = 23; }), TVX_BAD_ARG},
        {"a bad place", with([](Args &a) { a.row = 90; }), TVX_BAD_ARG},
    };
    // clang-format on
    paint_background();
    const auto before = screen_cells();
    // This one key has to survive every case. A list that wrongly opened would read it, and the
    // count of keys left would show that.
    tvx_headless_key('x');
    for (bool ext : {false, true}) {
        for (const Case &c : cases) {
            EXPECT_EQ(run(c.args, ext), c.result) << entry(ext) << ": " << c.what;
            EXPECT_EQ(screen_cells(), before) << entry(ext) << ": " << c.what;
            EXPECT_EQ(Tvx_first_free(), 0) << entry(ext) << ": " << c.what;
            EXPECT_EQ(tvx_headless_keys_left(), 1) << entry(ext) << ": " << c.what << " read a key";
        }
    }
    Args none;
    // The null list goes through Tvx_select alone, since element_of would read through the null
    // pointer. The other entry point gets a null function instead.
    none.list = nullptr;
    EXPECT_EQ(run(none, false), TVX_BAD_ARG) << "a null list";
    EXPECT_EQ(Tvx_ext_sel(10, 13, 5, 0, nullptr, nullptr, FRAME_SINGLE, 7, 7, 7, ISTANT), TVX_BAD_ARG)
        << "a null element function";
    EXPECT_EQ(screen_cells(), before);
}

TEST_F(SelectList, NoFreeSlotOrNoFreePage) {
    paint_background();
    const auto before = screen_cells();
    // Four definitions take every slot, so the list cannot borrow one and gives TVX_NONE. Running
    // out of save pages, further down, gives TVX_BAD_ARG instead.
    for (int16_t n = 0; n < 4; ++n) ASSERT_EQ(Tvx_define(n, 5, 1, FRAME_NONE, 7, 7, 7, 5, 1, ""), TVX_OK);
    for (bool ext : {false, true}) EXPECT_EQ(run(Args{}, ext), TVX_NONE) << entry(ext);

    // Three windows open use every save page: the list's window is refused
    // by the opening, and its slot given back.
    ASSERT_EQ(Tvx_delete(3), TVX_OK);
    for (int16_t n = 0; n < 3; ++n) ASSERT_EQ(Tvx_open(n, ISTANT, 0, n), TVX_OK);
    // A new reference picture: the refused list must leave the three open windows as they are, not
    // the bare background.
    const auto opened = screen_cells();
    for (bool ext : {false, true}) {
        EXPECT_EQ(run(Args{}, ext), TVX_BAD_ARG) << entry(ext);
        // Slot 3 was the one free slot, so finding it free again shows that the refused list gave
        // it back.
        EXPECT_EQ(Tvx_first_free(), 3) << entry(ext);
        EXPECT_EQ(screen_cells(), opened) << entry(ext);
    }
    for (int n = 0; n < 3; ++n) ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    EXPECT_EQ(screen_cells(), before);
}

TEST_F(SelectList, TextBufferTooSmallForTheWindow) {
    // Starts the toolkit again with limits of its own in place of the fixture's, because the text
    // buffer's size is set by Tvx_init.
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(2, 2, 100), TVX_OK);  // 23 x 5 = 115 cells do not fit
    for (bool ext : {false, true}) {
        EXPECT_EQ(run(Args{}, ext), TVX_BAD_ARG) << entry(ext);
        EXPECT_EQ(Tvx_first_free(), 0) << entry(ext);
    }
    Args smaller;
    smaller.rows = 4;  // 92 cells fit
    tvx_headless_key(k_enter);
    // 23 x 4 = 92 of the 100 cells are needed, so this also shows that the refused lists above
    // kept no part of the buffer.
    EXPECT_EQ(run(smaller, true), 0);
}

// ==== the element function
// ===================================================================================

// Gives "Elemento i" for i below *ctx, counting its calls.
int calls = 0;
const char *numbered(int16_t i, void *ctx) {
    // The strings are static, with one for each index, so a returned pointer stays good after the
    // call and while other elements are asked for. The array holds 120, which bounds the length a
    // test may pass.
    static std::string names[120];
    // Counted before the null test, so a call that finds the end of the list counts as well.
    ++calls;
    if (i >= *static_cast<int *>(ctx)) return nullptr;
    names[i] = "Elemento " + std::to_string(i);
    return names[i].c_str();
}

TEST_F(SelectList, ElementFunctionGivesTheLength) {
    // The longest list accepted. From element 99, E goes to the first match, element 0, and Down
    // moves on to 1. The result thus differs both from the initial element and from the one the
    // letter reached.
    int length = 100;
    tvx_headless_keys("E");
    tvx_headless_key(224);
    tvx_headless_key(80);
    tvx_headless_key(k_enter);
    EXPECT_EQ(Tvx_ext_sel(0, 0, 5, 99, numbered, &length, FRAME_DOUBLE, 7, 7, 0x70, ISTANT), 1)
        << "100 elements: E reaches element 0 above the window";

    length = 101;
    // The accepted list above has already called the function, so the count starts again.
    calls = 0;
    EXPECT_EQ(Tvx_ext_sel(0, 0, 5, 0, numbered, &length, FRAME_DOUBLE, 7, 7, 0x70, ISTANT), TVX_BAD_ARG);
    // Indices 0 to 100 make 101 calls. Element 100 is not null, which is enough to refuse the list
    // without asking for index 101.
    EXPECT_EQ(calls, 101) << "counting stops one past the most a list takes";

    length = 0;
    // rows is 0 too, so that it does not exceed the count and the empty list itself is what gets
    // refused.
    EXPECT_EQ(Tvx_ext_sel(0, 0, 0, 0, numbered, &length, FRAME_DOUBLE, 7, 7, 0x70, ISTANT), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_first_free(), 0);
}

}  // namespace
