// Scroll bars: the thumb's size and place for a table of views, the bars a
// window shows in its frame as its view moves, and the mouse on them.
#include <functional>
#include <string>

#include "headless_fixture.h"
#include "mouse_events.h"
#include "window/window.h"

namespace {

TEST(Thumb, SizeAndPlaceFollowTheView) {
    struct Case {
        int track;
        int64_t first, shown, total;
        int start, length;
    };
    const Case cases[] = {
        {8, 0, 10, 10, 0, 8},             // everything shown: the whole track
        {8, 0, 10, 5, 0, 8},              // less than a view
        {8, 0, 10, 20, 0, 4},             // half shown: half the track, at its start
        {8, 10, 10, 20, 4, 4},            // the last view: at the track's end
        {8, 5, 10, 20, 2, 4},             // half way
        {8, 50, 10, 20, 4, 4},            // a first past the end counts as the end
        {8, -3, 10, 20, 0, 4},            // and one before the start as the start
        {8, 0, 1, 1000000, 0, 1},         // a tiny share still shows one cell
        {8, 999999, 1, 1000000, 7, 1},
        {8, 500000, 1, 1000000, 4, 1},    // rounded to the nearest cell
        {8, 1, 1, 1000000, 0, 1},
        {3, 2, 7, 10, 1, 2},              // 3 * 7 / 10 rounds to 2
        {3, 1, 7, 10, 0, 2},              // 1 * 1 / 3 rounds down
        {21, 0, 21, 1000, 0, 1},
        {21, 979, 21, 1000, 20, 1},
        {1, 4, 5, 100, 0, 1},             // one cell: nowhere to go
        {0, 0, 5, 100, 0, 0},             // no track
    };
    for (const Case &c : cases) {
        const tvx_thumb t = tvx_thumb_of(c.track, {c.first, c.shown, c.total});
        EXPECT_EQ(t.start, c.start) << c.track << " " << c.first << " " << c.shown << " " << c.total;
        EXPECT_EQ(t.length, c.length) << c.track << " " << c.first << " " << c.shown << " " << c.total;
    }
}

TEST(Thumb, APlaceOnTheTrackGivesTheViewThatPutsTheThumbThere) {
    struct Case {
        int track, start;
        int64_t shown, total, first;
    };
    const Case cases[] = {
        {8, 0, 10, 20, 0},  {8, 2, 10, 20, 5},      {8, 4, 10, 20, 10},      {8, 9, 10, 20, 10},
        {8, -3, 10, 20, 0}, {8, 7, 1, 1000000, 999999}, {8, 3, 1, 1000000, 428571}, {8, 3, 10, 10, 0},
    };
    for (const Case &c : cases) {
        const int64_t first = tvx_first_at(c.track, c.start, {0, c.shown, c.total});
        EXPECT_EQ(first, c.first) << c.track << " " << c.start << " " << c.total;
        if (c.start >= 0 && c.start <= c.track - tvx_thumb_of(c.track, {0, c.shown, c.total}).length) {
            EXPECT_EQ(tvx_thumb_of(c.track, {first, c.shown, c.total}).start, c.start) << "round trip " << c.start;
        }
    }
}

// ==== a window's bars ====================================================================================

// Window 1: a 20 x 6 view of a 40 x 24 text, framed, its corner at (10, 5):
// the vertical bar in column 31, rows 6..11, the horizontal one in row 12,
// columns 11..30.
constexpr int right_col = 31, first_row = 6, bottom_row = 12, first_col = 11;

class Bars : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        define_filled(1, 20, 6, FRAME_SINGLE, 40, 24, "Barre");
        ASSERT_EQ(Tvx_scrollbar(1, 1), TVX_OK);
        ASSERT_EQ(Tvx_open(1, ISTANT, 10, 5), TVX_OK);
    }
    static const WINDOW_DESC &w() { return tvx_wm.slots[1]; }
};

// The glyphs down the right frame column and along the bottom frame row.
std::string column_glyphs(int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(ch_at(col, row + i));
    return s;
}
std::string row_glyphs(int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(ch_at(col + i, row));
    return s;
}
// A bar as letters: < and > the arrows, - the track, # the thumb.
std::string letters(const std::string &glyphs) {
    std::string s;
    for (char g : glyphs) {
        switch (static_cast<unsigned char>(g)) {
            case 30: case 17: s += '<'; break;
            case 31: case 16: s += '>'; break;
            case 176: s += '-'; break;
            case 219: s += '#'; break;
            default: s += '?';
        }
    }
    return s;
}
std::string vbar() { return letters(column_glyphs(right_col, first_row, 6)); }
std::string hbar() { return letters(row_glyphs(first_col, bottom_row, 20)); }

TEST_F(Bars, FollowEveryChangeOfTheView) {
    // Track 4 of 24 rows, 6 shown: one cell; track 18 of 40 columns, 20 shown: 9 cells.
    EXPECT_EQ(vbar(), "<#--->");
    EXPECT_EQ(hbar(), "<#########--------->");
    EXPECT_EQ(attr_at(right_col, first_row), 0x1F);
    ASSERT_EQ(Tvx_scroll(1, DIR_DOWN, 18, MODE_INSTANT), TVX_OK);
    EXPECT_EQ(vbar(), "<---#>");
    ASSERT_EQ(Tvx_scroll(1, DIR_UP, 9, MODE_GRADUAL), TVX_OK);
    EXPECT_EQ(vbar(), "<--#->");  // 9 of 18: 4 * 9 / 18 = 2... rounded to the nearest of 0..3
    ASSERT_EQ(Tvx_view(1, POS_END, POS_BEGIN), TVX_OK);
    EXPECT_EQ(vbar(), "<#--->");
    EXPECT_EQ(hbar(), "<---------#########>");
}

TEST_F(Bars, MovingAndResizingKeepThem) {
    ASSERT_EQ(Tvx_move(11, 5, ISTANT), TVX_OK);
    EXPECT_EQ(letters(column_glyphs(right_col + 1, first_row, 6)), "<#--->");
    EXPECT_NE(ch_at(right_col, first_row), 30) << "the old column shows the text";
    ASSERT_EQ(Tvx_move(10, 5, FADEHORIZ), TVX_OK);
    EXPECT_EQ(vbar(), "<#--->");
    ASSERT_EQ(Tvx_size(1, SIZE_GROW, SIDE_BOTTOM, 4, MODE_GRADUAL), TVX_OK);
    // Ten rows of 24: track 8, thumb 8 * 10 / 24 rounded: 3.
    EXPECT_EQ(letters(column_glyphs(right_col, first_row, 10)), "<###----->");
    ASSERT_EQ(Tvx_size(1, SIZE_GROW, SIDE_RIGHT, 20, MODE_INSTANT), TVX_OK);
    // The whole width shown: the plain bottom edge.
    EXPECT_EQ(row_glyphs(first_col, bottom_row + 4, 40), std::string(40, static_cast<char>(196)));
    EXPECT_EQ(letters(column_glyphs(right_col + 20, first_row, 10)), "<###----->");
}

TEST_F(Bars, OffGivesThePlainFrameBack) {
    ASSERT_EQ(Tvx_scrollbar(1, 0), TVX_OK);
    const std::string plain_side = std::string(1, char(191)) + std::string(6, char(179)) + char(217);
    EXPECT_EQ(column_glyphs(right_col, first_row - 1, 8), plain_side);
    EXPECT_EQ(row_glyphs(first_col, bottom_row, 20), std::string(20, static_cast<char>(196)));
    ASSERT_EQ(Tvx_scroll(1, DIR_DOWN, 1, MODE_INSTANT), TVX_OK);
    EXPECT_EQ(ch_at(right_col, first_row), 179);
}

TEST_F(Bars, ShowOnlyWhereTheTextIsLargerAndThereIsRoom) {
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    struct Case {
        const char *what;
        int w, h, frame, vw, vh;
        bool vertical, horizontal;
    };
    const Case cases[] = {
        {"as large as its view", 20, 6, FRAME_SINGLE, 20, 6, false, false},
        {"taller only", 20, 6, FRAME_DOUBLE, 20, 9, true, false},
        {"wider only", 20, 6, FRAME_SINGLE, 25, 6, false, true},
        {"two rows: no room", 20, 2, FRAME_SINGLE, 20, 9, false, false},
        {"frameless", 20, 6, FRAME_NONE, 40, 24, false, false},
    };
    for (const Case &c : cases) {
        define_filled(2, c.w, c.h, c.frame, c.vw, c.vh);
        ASSERT_EQ(Tvx_scrollbar(2, 1), TVX_OK) << c.what;
        ASSERT_EQ(Tvx_open(2, FADEDOWN, 10, 5), TVX_OK) << c.what;
        const int f = c.frame == FRAME_NONE ? 0 : 1;
        EXPECT_EQ(ch_at(10 + c.w + f, 5 + f) == 30, c.vertical) << c.what;
        EXPECT_EQ(ch_at(10 + f, 5 + c.h + f) == 17, c.horizontal) << c.what;
        ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
        ASSERT_EQ(Tvx_delete(2), TVX_OK);
    }
}

TEST_F(Bars, RefusalsAndANewDefinition) {
    define_filled(2, 4, 1, FRAME_NONE, 4, 1);
    ASSERT_EQ(Tvx_open(2, ISTANT, 0, 0), TVX_OK);
    EXPECT_EQ(Tvx_scrollbar(1, 0), TVX_IS_OPEN);
    EXPECT_EQ(Tvx_scrollbar(2, 2), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_scrollbar(3, 1), TVX_NOT_DEFINED);
    EXPECT_EQ(Tvx_scrollbar(4, 1), TVX_BAD_ARG);
    EXPECT_EQ(Tvx_scrollbar(-1, 1), TVX_BAD_ARG);
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    ASSERT_EQ(Tvx_close(ISTANT), TVX_OK);
    ASSERT_EQ(Tvx_delete(1), TVX_OK);
    define_filled(1, 20, 6, FRAME_SINGLE, 40, 24);
    ASSERT_EQ(Tvx_open(1, ISTANT, 10, 5), TVX_OK);
    EXPECT_EQ(ch_at(right_col, first_row), 179) << "a new definition starts without bars";
}

// ==== the mouse ============================================================================================

TEST_F(Bars, ArrowsTrackAndThumbMoveTheView) {
    ASSERT_EQ(Tvx_option("MOUSE=YES"), TVX_OK);
    struct Case {
        const char *what;
        std::function<void()> events;  // each read and handed to the bars
        int view_col, view_row;
    };
    const Case cases[] = {
        {"the down arrow: one row", [] { click(right_col, first_row + 5); }, 0, 1},
        {"the up arrow at the top: nothing", [] { click(right_col, first_row); }, 0, 0},
        {"the track under the thumb: a view", [] { click(right_col, first_row + 3); }, 0, 6},
        {"twice, then the track above it", [] {
             click(right_col, first_row + 4); click(right_col, first_row + 4); click(right_col, first_row + 1); },
         0, 6},
        {"the right arrow: one column", [] { click(first_col + 19, bottom_row); }, 1, 0},
        {"drag the thumb to the bottom: moves, then the release", [] {
             tvx_headless_mouse(right_col, first_row + 1, TVX_MOUSE_LEFT);
             tvx_headless_mouse(right_col, first_row + 2, TVX_MOUSE_LEFT | TVX_MOUSE_MOTION);
             tvx_headless_mouse(50, first_row + 9, TVX_MOUSE_LEFT | TVX_MOUSE_MOTION);
             tvx_headless_mouse(50, first_row + 9, TVX_MOUSE_LEFT | TVX_MOUSE_RELEASE); },
         0, 18},
        {"drag with a press and a release alone", [] {
             tvx_headless_mouse(first_col + 3, bottom_row, TVX_MOUSE_LEFT);
             tvx_headless_mouse(first_col + 8, bottom_row, TVX_MOUSE_LEFT | TVX_MOUSE_RELEASE); },
         11, 0},  // held on its third cell, let go with the thumb from cell 5 of 9: 5 * 20 / 9 rounded
    };
    for (const Case &c : cases) {
        ASSERT_EQ(Tvx_view(1, 0, 0), TVX_OK);
        c.events();
        while (tvx_headless_keys_left()) {
            ASSERT_EQ(Tvx_getch(), 0);
            ASSERT_EQ(Tvx_getch(), TVX_KEY_MOUSE);
            int16_t col, row, buttons;
            Tvx_mouse(&col, &row, &buttons);
            const bool on_bar = (col == right_col && row >= first_row && row < first_row + 6) ||
                                (row == bottom_row && col >= first_col && col < first_col + 20);
            const int16_t r = Tvx_scrollbar_mouse(1);
            if (on_bar && !(buttons & TVX_MOUSE_RELEASE)) {
                EXPECT_EQ(r, TVX_OK) << c.what;
            }
        }
        EXPECT_EQ(w().view_col, c.view_col) << c.what;
        EXPECT_EQ(w().view_row, c.view_row) << c.what;
    }
}

TEST_F(Bars, EventsThatAreNotTheBarsAreLeft) {
    ASSERT_EQ(Tvx_option("MOUSE=YES"), TVX_OK);
    tvx_headless_key('x');
    Tvx_getch();
    EXPECT_EQ(Tvx_scrollbar_mouse(1), TVX_NONE) << "a key";
    const auto event_at = [](int col, int row, int buttons) {
        tvx_headless_mouse(col, row, buttons);
        Tvx_getch();
        Tvx_getch();
        return Tvx_scrollbar_mouse(1);
    };
    EXPECT_EQ(event_at(first_col + 2, first_row + 2, TVX_MOUSE_LEFT), TVX_NONE) << "the text";
    EXPECT_EQ(event_at(right_col, first_row - 1, TVX_MOUSE_LEFT), TVX_NONE) << "the corner";
    EXPECT_EQ(event_at(right_col, first_row + 5, TVX_MOUSE_RIGHT), TVX_NONE) << "another button";
    EXPECT_EQ(event_at(right_col, first_row + 5, TVX_MOUSE_LEFT | TVX_MOUSE_RELEASE), TVX_NONE) << "a release";
    EXPECT_EQ(w().view_row, 0);
    EXPECT_EQ(event_at(right_col, first_row + 5, TVX_MOUSE_LEFT), TVX_OK);
    EXPECT_EQ(w().view_row, 1);
}

// ==== the lists' bar ========================================================================================

const char *const ten[10] = {"uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove", "dieci"};

// Ten elements in five rows at (10, 13): the bar in column 18, rows 14..18.
TEST(ListBar, ShowsWithTheOptionAndFollowsTheList) {
    tvx_headless_enable();
    tvx_headless_reset();
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    std::string seen_bar, seen_plain;
    static std::string *into;
    const auto look = [] { *into += letters(column_glyphs(18, 14, 5)) + " "; };
    static std::function<void()> hook;
    hook = look;
    tvx_headless_on_starve([] {
        hook();
        tvx_headless_on_starve(nullptr);
        tvx_headless_key(13);
    });
    into = &seen_plain;
    ASSERT_EQ(Tvx_select(10, 13, 5, 0, 10, ten, FRAME_SINGLE, 0x14, 0x1F, 0x79, ISTANT), 0);
    EXPECT_EQ(seen_plain, "????? ") << "no bar without the option: the plain side";
    ASSERT_EQ(Tvx_option("SCROLLBAR=YES;MOUSE=YES"), TVX_OK);
    into = &seen_bar;
    for (int i = 0; i < 9; ++i) {
        tvx_headless_key(224);
        tvx_headless_key(TVX_KEY_DOWN);
    }
    tvx_headless_on_starve([] {
        hook();
        tvx_headless_on_starve(nullptr);
        click(18, 14 + 4);           // the down arrow at the end: nothing
        click(18, 14 + 1);           // the track above the thumb: a page up
        tvx_headless_key(13);
    });
    EXPECT_EQ(Tvx_select(10, 13, 5, 0, 10, ten, FRAME_SINGLE, 0x14, 0x1F, 0x79, ISTANT), 4)
        << "the highlight stays on the rows shown";
    // After nine Downs the last five show: a thumb of 3 * 5 / 10 rounded, 2
    // cells, at the end of the 3-cell track.
    EXPECT_EQ(seen_bar, "<-##> ");
    tvx_headless_reset();
}

}  // namespace
