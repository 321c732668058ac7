// Every text the tour writes fits the window it is written into: each menu
// item is run headless to its end while the tour's calls of Tvx_define,
// Tvx_write and Tvx_open are watched (the test program is linked with
// --wrap for them, see tests/CMakeLists.txt).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tour_fixture.h"

extern "C" {
int16_t __real_Tvx_define(int16_t n, int16_t width, int16_t height, int16_t frame, int16_t frame_attr,
                          int16_t text_attr, int16_t title_attr, int16_t vwidth, int16_t vheight,
                          const char *title);
int16_t __real_Tvx_write(int16_t n, int16_t col, int16_t row, const char *text, int16_t attr);
int16_t __real_Tvx_open(int16_t n, int16_t effect, int16_t col, int16_t row);
}

namespace {

// One text as it went into a window: where it starts in the virtual area,
// how long it is, and whether the window was open by then.
struct written {
    std::string text;
    int col, row;
    bool after_open;
};

// What one window (one definition of a slot) received.
struct window_record {
    std::string title;
    int vwidth = 0, vheight = 0;
    std::vector<written> texts;
};

struct watch {
    bool on = false;
    std::map<int, window_record> current;  // by slot
    std::vector<window_record> done;       // slots defined again
    std::map<int, bool> open;
};
watch watched;

}  // namespace

extern "C" {

int16_t __wrap_Tvx_define(int16_t n, int16_t width, int16_t height, int16_t frame, int16_t frame_attr,
                          int16_t text_attr, int16_t title_attr, int16_t vwidth, int16_t vheight,
                          const char *title) {
    const int16_t r =
        __real_Tvx_define(n, width, height, frame, frame_attr, text_attr, title_attr, vwidth, vheight, title);
    if (watched.on && r == TVX_OK) {
        if (const auto it = watched.current.find(n); it != watched.current.end())
            watched.done.push_back(it->second);
        watched.current[n] = {title ? title : "", vwidth, vheight, {}};
        watched.open[n] = false;
    }
    return r;
}

int16_t __wrap_Tvx_write(int16_t n, int16_t col, int16_t row, const char *text, int16_t attr) {
    if (watched.on && text && n >= 0 && n < static_cast<int>(tvx_wm.count) && watched.current.count(n)) {
        const WINDOW_DESC &w = tvx_wm.slots[n];
        const auto length = static_cast<uint32_t>(std::string(text).size());
        int c = -1, r = -1;
        if (tvx_resolve_text_place(w, col, true, length, &c) == TVX_OK &&
            tvx_resolve_text_place(w, row, false, length, &r) == TVX_OK)
            watched.current[n].texts.push_back({text, c, r, watched.open[n]});
    }
    return __real_Tvx_write(n, col, row, text, attr);
}

int16_t __wrap_Tvx_open(int16_t n, int16_t effect, int16_t col, int16_t row) {
    const int16_t r = __real_Tvx_open(n, effect, col, row);
    if (watched.on && r == TVX_OK) watched.open[n] = true;
    return r;
}

}  // extern "C"

namespace {

// The keys that take one menu item to its end, wait by wait.
struct item_run {
    int result;
    std::vector<Press> keys;
};

std::vector<Press> times(const Press &key, int n) {
    return std::vector<Press>(static_cast<std::size_t>(n), key);
}

std::vector<item_run> every_item() {
    std::vector<item_run> items;
    // The fixed texts, the help and the information window: one key each.
    for (const int code :
         {256, 257, 258, 512, 768, 1024, 1025, 1026, 1027, 1280, 1281, 1282, 1283, 1284, 1285, 1286})
        items.push_back({code, {kEnter}});
    items.push_back({513, times(kEnter, 15)});  // seven effects, two waits each, and the last
    items.push_back({514, times(kEnter, 15)});
    items.push_back({515, times(kEnter, 2)});      // moving: the prompt before and after
    items.push_back({516, times(kEnter, 2)});      // scrolling
    items.push_back({517, times(kEnter, 5)});      // viewing: three views between the prompts
    items.push_back({518, times(kEnter, 2)});      // resizing
    std::vector<Press> fields = times(kDown, 13);  // the fourteen fields, the last one with a value
    fields.push_back({'s'});
    fields.push_back(kDown);
    fields.push_back(kEnter);
    items.push_back({769, fields});
    items.push_back({770, {{'f'}, kEnter, kEnter}});  // to the last element, chosen, the prompt
    // The dialogues: a button, an empty name, the first customer, each
    // followed by its answer's prompt.
    items.push_back({1287, times(kEnter, 6)});
    return items;
}

class TourTexts : public Tour {
protected:
    void SetUp() override {
        watched.on = true;  // from start-up on: the help window's text too
        Tour::SetUp();
    }
    void TearDown() override {
        watched = {};
        Tour::TearDown();
    }
};

/*
** Every text stays on its row of the window's virtual area (a longer one
** would go on at column 0 of the next row), inside the area's rows, and a
** text written while the window is open (a prompt, a name, a field's label)
** never lands on a row its explanation, written before it opened, holds: the
** rows a section keeps for its prompts stay free of its explanation.
*/
TEST_F(TourTexts, EveryTextFitsItsWindowAndKeepsOffTheRowsKeptForPrompts) {
    for (const item_run &item : every_item()) {
        for (const Press &key : item.keys) person.press(key);
        EXPECT_TRUE(tour_dispatch(item.result)) << item.result;
        EXPECT_TRUE(person.done()) << item.result << ": fewer waits than keys";
    }
    for (auto &[slot, record] : watched.current) watched.done.push_back(record);

    int texts = 0;
    for (const window_record &w : watched.done) {
        SCOPED_TRACE("window \"" + w.title + "\"");
        std::set<int> explanation_rows;
        for (const written &t : w.texts)
            if (!t.after_open) explanation_rows.insert(t.row);
        for (const written &t : w.texts) {
            ++texts;
            EXPECT_LE(t.col + static_cast<int>(t.text.size()), w.vwidth)
                << '"' << t.text << "\" from column " << t.col << " of " << w.vwidth;
            EXPECT_LT(t.row, w.vheight) << '"' << t.text << '"';
            if (t.after_open) {
                EXPECT_FALSE(explanation_rows.count(t.row))
                    << '"' << t.text << "\" on row " << t.row << ", which the explanation holds";
            }
        }
    }
    EXPECT_GT(texts, 200) << "the tour's texts were watched";
}

}  // namespace
