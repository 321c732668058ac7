// The selection list (subsystem 4, this folder, this one file): strings in a
// window of their own, scrolled and chosen from with the keyboard. It has no
// internal header: nothing calls it but programs, through tavolux.h. The
// elements come from the caller's array (Tvx_select) or from the caller's
// function (Tvx_ext_sel); both run the same list. The list works through the
// public window functions: it borrows a free slot, defines, opens, closes
// and releases it within the call; the window manager's scroll bar draws
// and answers its bar (SCROLLBAR=YES).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "screen/screen.h"
#include "screen/text.h"
#include "window/window.h"

namespace {

constexpr uint16_t most_elements = 100;
constexpr uint16_t rows_end = tvx_screen_rows - 2;   // a framed list ends on the last row at the latest
constexpr uint16_t width_end = tvx_screen_cols - 2;  // and on the last column at the latest
constexpr std::size_t longest_counted = 0x7FFF;      // Tvx_define refuses such a width
constexpr int widest_window = tvx_screen_cols;       // the most a defined window can be
// The bytes of the widest row in the program's encoding: a code page 437
// character takes at most 3 bytes of UTF-8.
constexpr std::size_t most_text_bytes = 3 * widest_window;

constexpr int first_high_char = 128;

// Where the elements come from: the caller's array, or the caller's function
// called with an index and its context.
struct element_source {
    const char *const *list;
    const char *(*element)(int16_t index, void *context);
    void *context;

    // Element i; a null entry reads as an empty element.
    const char *at(int i) const {
        const char *e =
            list ? list[i] : tvx_call_program([&] { return element(static_cast<int16_t>(i), context); });
        return e ? e : "";
    }
};

// One list while the call runs: cur is the highlighted element, top the one
// on the window's first row.
struct list_state {
    element_source src;
    int16_t slot;
    int count, rows, width;
    int cur, top;
    uint8_t text_attr, hi_attr;
    int frame = 0;  // the frame's thickness: 1, or 0 for FRAME_NONE
    bool bar = false;  // a scroll bar in the right frame column
    tvx_bar_drag drag;
};

// ==== set-up =========================================================================================

// The argument tests, in their order; numbers compare unsigned, so negative
// values are refused too.
int16_t check_arguments(uint16_t count, uint16_t rows, uint16_t frame, uint16_t initial) {
    if (count > most_elements || rows > count || frame > FRAME_NONE || initial >= count) return TVX_BAD_ARG;
    return TVX_OK;
}

// Elements the caller's function gives before its first null, counting no
// further than one past the most a list takes (which is then refused).
int count_elements(const element_source &src) {
    int n = 0;
    while (n <= most_elements &&
           tvx_call_program([&] { return src.element(static_cast<int16_t>(n), src.context); }))
        ++n;
    return n;
}

int longest_element(const element_source &src, int count) {
    std::size_t widest = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t len = tvx_text_cells(src.at(i), longest_counted);
        if (len > widest) widest = len;
    }
    return static_cast<int>(widest);
}

/*
** The window's size: rows lowered so that a framed window opened at a row
** below 23 ends on row 24 at the latest, the width cut so that one opened at
** a column below 78 ends on column 79. Position codes are left as they are;
** Tvx_define and Tvx_open judge what they give.
*/
void fit_to_screen(list_state &s, int16_t col, int16_t row) {
    const auto c = static_cast<uint16_t>(col), r = static_cast<uint16_t>(row);
    if (r < rows_end && s.rows > rows_end - r) s.rows = rows_end - r;
    if (c < width_end && c + s.width > width_end) s.width = width_end - c;
}

// ==== drawing ========================================================================================

bool visible(const list_state &s, int i) { return i >= s.top && i < s.top + s.rows; }

/*
** Element i on its row in attr: the row blanked to the window's width, then
** the element's text, cut at that width in cells so that it never runs on
** into the next row.
*/
void draw_element(const list_state &s, int i, uint8_t attr) {
    const auto row = static_cast<int16_t>(i - s.top);
    Tvx_fill(s.slot, 0, row, ' ', attr, static_cast<uint16_t>(s.width));
    char cells[widest_window + 1];
    const std::size_t shown = tvx_text_to_cells(s.src.at(i), {cells, static_cast<std::size_t>(s.width) + 1});
    char text[most_text_bytes + 1];
    tvx_cells_to_text({cells, shown}, text, sizeof text);
    if (shown) Tvx_write(s.slot, 0, row, text, attr);
}

// The bar beside the rows: the elements top .. top + rows - 1 of count.
tvx_bar_line bar_line(const list_state &s) {
    const int place = Tvx_position(s.slot);
    return {(place & 0xFF) + s.width + 1, (place >> 8) + 1, s.rows, true};
}
tvx_bar_span bar_span(const list_state &s) { return {s.top, s.rows, s.count}; }

void draw_all_rows(const list_state &s) {
    for (int i = s.top; i < s.top + s.rows; ++i) draw_element(s, i, s.text_attr);
    if (s.bar) tvx_draw_bar(bar_line(s), bar_span(s), tvx_wm.slots[s.slot].frame_attr);
}

// ==== keys ===========================================================================================

// Up and Down, the extended keys the list answers: the highlight moves one
// element and the list scrolls one row when it leaves the window.
struct move_key {
    int scan, step;
};
constexpr move_key move_keys[] = {{TVX_KEY_UP, -1}, {TVX_KEY_DOWN, +1}};

void move_highlight(list_state &s, int step) {
    const int end = step < 0 ? 0 : s.count - 1;
    if (s.cur == end) {
        Tvx_beep();
        return;
    }
    s.cur += step;
    if (s.cur < s.top) s.top = s.cur;
    if (s.cur >= s.top + s.rows) s.top = s.cur - s.rows + 1;
}

void act_on_scan(list_state &s, int scan) {
    for (const move_key &k : move_keys)
        if (k.scan == scan) {
            move_highlight(s, k.step);
            return;
        }
    Tvx_beep();
}

/*
** A mouse event: the wheel moves the highlight as Up and Down do; a press of
** the left button on an element chooses it, outside the list's window
** (frame included) is Esc. The element's index, -1 for Esc, or nothing to
** end the list for (a click on the frame, other buttons, releases, moves).
** With a scroll bar, the bar takes its events first and scrolls the list.
*/
struct mouse_answer {
    bool ends;
    int index;  // -1: as Esc
};

mouse_answer act_on_mouse(list_state &s) {
    int16_t col = 0, row = 0, buttons = 0;
    if (Tvx_mouse(&col, &row, &buttons) != TVX_OK) return {false, 0};
    int64_t first = 0;
    if (s.bar && tvx_bar_mouse(bar_line(s), bar_span(s), {col, row, buttons}, s.drag, &first)) {
        // The list scrolls; the highlight stays on the rows shown.
        s.top = static_cast<int>(first);
        s.cur = std::clamp(s.cur, s.top, s.top + s.rows - 1);
        return {false, 0};
    }
    if (!tvx_mouse_presses(buttons)) return {false, 0};
    if (buttons & (TVX_MOUSE_WHEEL_UP | TVX_MOUSE_WHEEL_DOWN)) {
        move_highlight(s, buttons & TVX_MOUSE_WHEEL_UP ? -1 : +1);
        return {false, 0};
    }
    if (!(buttons & TVX_MOUSE_LEFT)) return {false, 0};
    const int place = Tvx_position(s.slot);
    const int x = col - (place & 0xFF), y = row - (place >> 8);  // from the window's corner
    const int outer_w = s.width + 2 * s.frame, outer_h = s.rows + 2 * s.frame;
    if (col < 0 || x < 0 || y < 0 || x >= outer_w || y >= outer_h) return {true, -1};
    const int c = x - s.frame, r = y - s.frame;
    if (c < 0 || c >= s.width || r < 0 || r >= s.rows) return {false, 0};
    return {true, s.top + r};
}

/*
** The key character that reaches an element: its first cell, unless that is
** a lower-case letter; then its first capital A..Z ("il Monitore" answers M),
** or, with none, that first letter in upper case. An empty element has none
** (0), which no key matches.
*/
int key_character(const char *e) {
    tvx_text t = tvx_program_text(e);
    uint8_t first = 0;
    if (!tvx_next_cell(t, &first) || !tvx_is_lower(first)) return first;
    for (uint8_t c = 0; tvx_next_cell(t, &c);)
        if (tvx_is_upper(c)) return c;
    return tvx_upper(first);
}

/*
** A typed key, upper-cased when it is a lower-case letter, makes the first
** element whose key character it is current. One above the window becomes
** the first row; one below does too, unless the list would end before the
** window, which then shows the last rows elements. No match changes nothing.
*/
void search_letter(list_state &s, int key) {
    const int wanted = tvx_upper(key);
    for (int i = 0; i < s.count; ++i) {
        if (key_character(s.src.at(i)) != wanted) continue;
        s.cur = i;
        if (i < s.top) s.top = i;
        if (i >= s.top + s.rows) s.top = i + s.rows > s.count ? s.count - s.rows : i;
        return;
    }
}

/*
** The key loop: each pass puts the element highlighted before the last key
** back in the text attribute, redraws every row when the list has scrolled
** (and on the first pass), highlights the current element and reads a key.
** Enter gives the current index, Esc the first one.
*/
int run_keys(list_state &s, int initial) {
    int drawn_top = -1;
    int before = s.cur;
    for (;;) {
        if (visible(s, before)) draw_element(s, before, s.text_attr);
        if (s.top != drawn_top) {
            draw_all_rows(s);
            drawn_top = s.top;
        }
        draw_element(s, s.cur, s.hi_attr);

        before = s.cur;
        const int c = Tvx_getch();
        if (tvx_is_key_prefix(c)) {
            const int scan = Tvx_getch();
            if (scan != TVX_KEY_MOUSE) {
                act_on_scan(s, scan);
                continue;
            }
            const mouse_answer a = act_on_mouse(s);
            if (a.ends) return a.index < 0 ? initial : a.index;
        } else if (c == TVX_KEY_ENTER) {
            return s.cur;
        } else if (c == TVX_KEY_ESC) {
            return initial;
        } else if (c < first_high_char) {
            search_letter(s, c);
        }
    }
}

/*
** The whole call once the elements are counted: refuses before touching any
** window, takes and defines a free slot, opens it, runs the keys, closes it
** with the same effect and releases the slot.
*/
int16_t run_list(const element_source &src, int16_t count, int16_t col, int16_t row, int16_t rows,
                 int16_t initial, int16_t frame, int16_t frame_attr, int16_t text_attr, int16_t hi_attr,
                 int16_t effect) {
    if (check_arguments(static_cast<uint16_t>(count), static_cast<uint16_t>(rows),
                        static_cast<uint16_t>(frame), static_cast<uint16_t>(initial)) != TVX_OK)
        return TVX_BAD_ARG;

    list_state s{src,
                 0,
                 count,
                 rows,
                 longest_element(src, count),
                 initial,
                 0,
                 static_cast<uint8_t>(text_attr),
                 static_cast<uint8_t>(hi_attr),
                 frame == FRAME_NONE ? 0 : 1,
                 false,
                 {}};
    fit_to_screen(s, col, row);

    const int16_t slot = Tvx_first_free();
    if (slot < 0) return TVX_NONE;
    s.slot = slot;
    s.bar = tvx_options.list_bars && s.frame && s.count > s.rows;
    const auto w = static_cast<int16_t>(s.width), h = static_cast<int16_t>(s.rows);
    if (Tvx_define(slot, w, h, frame, frame_attr, text_attr, frame_attr, w, h, "") != TVX_OK)
        return TVX_BAD_ARG;
    if (Tvx_open(slot, effect, col, row) != TVX_OK) {
        Tvx_delete(slot);
        return TVX_BAD_ARG;
    }

    // The first element highlighted is on the first row, unless the list
    // would end before the window does.
    s.top = s.cur < s.rows ? 0 : std::min(s.cur, s.count - s.rows);
    const int result = run_keys(s, initial);

    Tvx_close(effect);
    Tvx_delete(slot);
    return static_cast<int16_t>(result);
}

}  // namespace

int16_t Tvx_select(int16_t col, int16_t row, int16_t rows, int16_t initial, int16_t count,
                   const char *const *list, int16_t frame, int16_t frame_attr, int16_t text_attr,
                   int16_t hi_attr, int16_t effect) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (!list) return TVX_BAD_ARG;
    const element_source src{list, nullptr, nullptr};
    return run_list(src, count, col, row, rows, initial, frame, frame_attr, text_attr, hi_attr, effect);
}

int16_t Tvx_ext_sel(int16_t col, int16_t row, int16_t rows, int16_t initial,
                    const char *(*element)(int16_t index, void *context), void *context, int16_t frame,
                    int16_t frame_attr, int16_t text_attr, int16_t hi_attr, int16_t effect) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (!element) return TVX_BAD_ARG;
    const element_source src{nullptr, element, context};
    return run_list(src, static_cast<int16_t>(count_elements(src)), col, row, rows, initial, frame,
                    frame_attr, text_attr, hi_attr, effect);
}
