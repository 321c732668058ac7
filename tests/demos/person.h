// A person at the keyboard of a headless run of the demonstration programs.
// The programs drop keys typed ahead of a wait, so keys cannot all be queued
// at the start: instead, whenever a program reads a key and none is queued,
// the person records the screen (a "wait") and types the next key of a
// script. The tests then look at what the screen showed at each wait.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "headless_fixture.h"

using Screen = std::vector<unsigned short>;
using Press = std::vector<int>;  // one key: one code, or the two of an extended key

inline const Press kEnter{13}, kEsc{27}, kUp{224, 72}, kDown{224, 80}, kHome{224, 71}, kF1{0, 59}, kF2{0, 60};

// ALT and a letter: the extended prefix and the letter key's scan code.
inline Press alt(char letter) {
    static const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const int first_scan[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        if (const auto at = rows[r].find(letter); at != std::string::npos)
            return {0, first_scan[r] + static_cast<int>(at)};
    ADD_FAILURE() << "no ALT key for " << letter;
    return {};
}

// What the person saw when the program waited for a key.
struct Wait {
    std::string label;  // the name the script gave this wait, if any
    Screen screen;
    unsigned long pauses;  // effect pauses made before it
    unsigned long tones;   // tones played before it
    int cursor_col, cursor_row, cursor_visible;
};

class Person {
public:
    // Takes the keyboard: from now on every starved read is a wait.
    void sit_down() {
        seated = this;
        tvx_headless_on_starve(&Person::starved);
    }
    ~Person() {
        if (seated == this) {
            tvx_headless_on_starve(nullptr);
            seated = nullptr;
        }
    }

    // Names the next wait, the one the next key is typed at.
    Person &at(std::string label) {
        next_label = std::move(label);
        return *this;
    }
    Person &press(const Press &key) {
        script.push_back({key, std::move(next_label)});
        next_label.clear();
        return *this;
    }
    Person &type(const std::string &text) {
        for (char c : text) press({static_cast<unsigned char>(c)});
        return *this;
    }
    Person &press(const Press &key, int times) {
        for (int i = 0; i < times; ++i) press(key);
        return *this;
    }

    const std::vector<Wait> &waits() const { return seen; }
    bool done() const { return script.empty(); }

    // The wait the script named; fails the test when there was none.
    const Wait &wait(const std::string &label) const {
        for (const Wait &w : seen)
            if (w.label == label) return w;
        ADD_FAILURE() << "the program never waited at \"" << label << "\"";
        static const Wait none{"", Screen(2000, 0), 0, 0, -1, -1, 0};
        return none;
    }

private:
    struct Step {
        Press key;
        std::string label;
    };
    std::deque<Step> script;
    std::string next_label;
    std::vector<Wait> seen;
    static inline Person *seated = nullptr;

    // Leaving the queue empty makes the read abort: the program waited more
    // often than the script foresaw.
    static void starved() {
        Person &p = *seated;
        if (p.script.empty()) return;
        Step step = std::move(p.script.front());
        p.script.pop_front();
        Wait w{step.label, screen_cells(), tvx_headless_pause_count(), tvx_headless_tone_count(), 0, 0, 0};
        tvx_headless_cursor(&w.cursor_col, &w.cursor_row, &w.cursor_visible, nullptr, nullptr);
        p.seen.push_back(std::move(w));
        for (int code : step.key) tvx_headless_key(code);
    }
};

// ---- looking at recorded screens -----------------------------------------------------

inline unsigned char ch_of(const Screen &s, int col, int row) { return s[row * 80 + col] & 0xFF; }
inline unsigned char attr_of(const Screen &s, int col, int row) { return s[row * 80 + col] >> 8; }

inline std::string text_of(const Screen &s, int col, int row, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(ch_of(s, col + i, row));
    return out;
}

// True when the text stands at (col, row), every character in attr.
inline bool shows(const Screen &s, int col, int row, const std::string &text, int attr) {
    if (text_of(s, col, row, static_cast<int>(text.size())) != text) return false;
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
        if (attr_of(s, col + i, row) != attr) return false;
    return true;
}

struct Place {
    int col = 0, row = 0;
    // Spelled out: Place(c, r) inside a test macro needs a constructor on
    // compilers without parenthesised aggregate initialisation.
    constexpr Place() = default;
    constexpr Place(int c, int r) : col(c), row(r) {}
    bool operator==(const Place &) const = default;
};
inline std::ostream &operator<<(std::ostream &os, const Place &p) {
    return os << '(' << p.col << ", " << p.row << ')';
}

// Every place holding character ch in attribute attr.
inline std::vector<Place> find_cells(const Screen &s, int ch, int attr) {
    std::vector<Place> out;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            if (ch_of(s, col, row) == ch && attr_of(s, col, row) == attr) out.push_back({col, row});
    return out;
}

// The only place holding ch in attr, or (-1, -1) when there is none or more.
inline Place the_cell(const Screen &s, int ch, int attr) {
    const auto all = find_cells(s, ch, attr);
    return all.size() == 1 ? all[0] : Place{-1, -1};
}

// The cells of a rectangle, row after row.
inline Screen region(const Screen &s, int col, int row, int width, int height) {
    Screen out;
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c) out.push_back(s[r * 80 + c]);
    return out;
}

// A screen that shows nothing but blanks in attribute 7 on the given rows.
inline bool blank_rows(const Screen &s, int first, int last) {
    for (int row = first; row <= last; ++row)
        for (int col = 0; col < 80; ++col)
            if (s[row * 80 + col] != (' ' | 0x0700)) return false;
    return true;
}
