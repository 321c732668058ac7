// Whole screens of the tour against the snapshots stored beside this file
// (tests/demos/snapshots): the bar, each submenu open, and the first screen
// of every section the menu runs. A change to any cell, attribute or the
// cursor fails with the cells named; TVX_SNAPSHOT_UPDATE=1 accepts new ones.
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tour_fixture.h"

namespace {

// At each key wait, takes the snapshot the script names there (if any) and
// types the script's keys; once the script is done it answers Enter, up to
// a limit, so that a section runs to its end whatever its later waits are.
class Camera {
public:
    struct Step {
        std::string snapshot;  // "": none at this wait
        Press keys;
    };
    explicit Camera(std::vector<Step> steps) : script(steps.begin(), steps.end()) {
        current = this;
        tvx_headless_on_starve(&Camera::starved);
    }
    ~Camera() {
        tvx_headless_on_starve(nullptr);
        current = nullptr;
    }
    std::vector<std::string> taken;  // every snapshot name, in order
    std::string failures;            // the reports of those that did not match

    // Blanks, at the first wait only, cells that change from run to run.
    void (*mask)() = nullptr;

private:
    std::deque<Step> script;
    int enters_left = 200;
    static inline Camera *current = nullptr;

    static void starved() {
        Camera &c = *current;
        Step step;
        if (!c.script.empty()) {
            step = std::move(c.script.front());
            c.script.pop_front();
        } else if (c.enters_left-- > 0) {
            step.keys = kEnter;
        } else {
            return;  // the read aborts: the program never ended
        }
        if (!step.snapshot.empty()) {
            if (c.mask) c.mask();
            c.mask = nullptr;
            const std::string path =
                std::string(TVX_SOURCE_DIR "/tests/demos/snapshots/") + step.snapshot + ".txt";
            if (tvx_headless_snapshot_check(path.c_str()) != TVX_SNAPSHOT_SAME)
                c.failures += step.snapshot + ":\n" + tvx_headless_snapshot_report();
            c.taken.push_back(step.snapshot);
        }
        for (int code : step.keys) tvx_headless_key(code);
    }
};

// The length of the date (dd/mm/yy) or hour (hh:mm) that begins at text[at],
// or 0: '9' in a form stands for a digit.
std::size_t clock_at(const std::string &text, std::size_t at) {
    for (const std::string_view form : {"99/99/99", "99:99"}) {
        std::size_t i = 0;
        while (i < form.size() && at + i < text.size() &&
               (form[i] == '9' ? text[at + i] >= '0' && text[at + i] <= '9' : text[at + i] == form[i]))
            ++i;
        if (i == form.size()) return i;
    }
    return 0;
}

// Puts '#' over every date and hour on the screen, in the attributes they have.
void blank_clock() {
    for (int row = 0; row < 25; ++row) {
        const std::string text = row_text(row);
        for (std::size_t col = 0; col < text.size();) {
            const std::size_t n = clock_at(text, col);
            for (std::size_t i = col; i < col + n; ++i) {
                const int c = static_cast<int>(i);
                tvx_headless_set_cell(
                    c, row, static_cast<unsigned short>((tvx_headless_cell(c, row) & 0xFF00) | '#'));
            }
            col += n > 0 ? n : 1;
        }
    }
}

using TourScreens = Tour;

TEST_F(TourScreens, BarAndEverySubmenuOpen) {
    std::vector<Camera::Step> steps{{"bar", alt('G')}, {"menu-generali", kEsc}};
    const struct {
        char letter;
        const char *name;
    } titles[] = {{'W', "menu-window"}, {'I', "menu-input"}, {'M', "menu-menu"}, {'V', "menu-varie"}};
    for (const auto &t : titles) {
        steps.push_back({"", alt(t.letter)});
        steps.push_back({t.name, kEsc});
    }
    steps.push_back({"", alt('G')});
    steps.push_back({"", {'U'}});
    Camera camera(steps);
    tour_menu_loop();
    EXPECT_EQ(camera.taken.size(), 6u);
    EXPECT_EQ(camera.failures, "");
}

struct SectionShot {
    int result;
    const char *name;
};

// The first screen of every item of the menu. The information window's
// date and time are blanked: they are the only cells that change.
TEST_F(TourScreens, FirstScreenOfEverySection) {
    // clang-format off
    const SectionShot sections[] = {
        {256, "generali-help"},          {257, "generali-informazioni"}, {258, "generali-registrazione"},
        {512, "window-note"},            {513, "window-apertura"},       {514, "window-chiusura"},
        {515, "window-movimento"},       {516, "window-scrolling"},      {517, "window-viewing"},
        {518, "window-sizeing"},         {768, "input-note"},            {769, "input-tipi"},
        {770, "input-select"},           {1024, "menu-note"},            {1025, "menu-descrizioni"},
        {1026, "menu-abilitazione"},     {1027, "menu-lunghezza"},       {1280, "varie-note"},
        {1281, "varie-interrogazioni"},  {1282, "varie-velocita"},       {1283, "varie-suoni"},
        {1284, "varie-cursore"},         {1285, "varie-opzioni"},        {1286, "varie-attributi"},
        {1287, "varie-dialoghi"},
    };
    // clang-format on
    for (const SectionShot &s : sections) {
        SCOPED_TRACE(s.name);
        std::vector<Camera::Step> steps{{s.name, kEnter}};
        if (s.result == 770) steps = {{s.name, {'f'}}, {"", kEnter}};  // on "Fine delle risate"
        // The form: down to the date, a date, down to the logical field, a value, done.
        if (s.result == 769) {
            steps.front().keys = kDown;
            for (int field = 1; field < 10; ++field) steps.push_back({"", kDown});
            for (const char c : std::string("010189")) steps.push_back({"", {c}});
            for (int field = 10; field < 13; ++field) steps.push_back({"", kDown});
            steps.push_back({"", {'s'}});
            steps.push_back({"", kDown});
        }
        Camera camera(steps);
        if (s.result == 257) camera.mask = blank_clock;
        EXPECT_TRUE(tour_dispatch(s.result));
        EXPECT_EQ(camera.taken.size(), 1u);
        EXPECT_EQ(camera.failures, "");
    }
}

}  // namespace
