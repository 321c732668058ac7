// The loop demonstration: a fixed script of openings, moves, resizes,
// scrolls and writes on three windows, run cycle after cycle with the
// effects slowing down.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "loop.h"

namespace {

// ---- windows and texts ---------------------------------------------------------------

enum : int16_t { sample_window = 0, panel_window = 1, note_window = 2 };

struct window_def {
    int16_t width, height, frame, frame_attr, text_attr, title_attr;
    const char *title;
};
constexpr window_def windows[] = {
    {20, 20, FRAME_DOUBLE, 66, 23, 113, "Esempio"},
    {50, 5, FRAME_SINGLE, 33, 113, 113, ""},
    {22, 3, FRAME_NONE, 66, 113, 23, ""},
};

constexpr int16_t panel_attr = 156, note_attr = 113, sample_attr = 23;
constexpr int16_t running_attr = 156;  // blinking light red on blue

constexpr const char *notice = " Finestre sovrapposte, campi di input e menu ";
static_assert(std::string_view(notice).size() == 45);
constexpr const char *panel_text[] = {
    " Tavolux:  Tavolux System ",
    "             Versione  " TAVOLUX_VERSION_STRING "                  ",
    notice,
};
constexpr const char *note_text[] = {"Un tasto qualunque per", "terminare alla fine", "del ciclo"};

// Twenty characters: row k of the sample window shows it rotated right k
// times, so the rows form a diagonal pattern.
constexpr char sample[] = "Prova di scrittura  ";
constexpr int sample_length = sizeof sample - 1;
static_assert(sample_length == 20);

constexpr const char *running = " Dimostrativo in esecuzione";

constexpr uint16_t tone_freq = 1200, tone_ms = 120;

// ---- the steps of a cycle --------------------------------------------------------

struct speed_change {
    int cycle;
    int16_t speed;
};
constexpr speed_change speed_changes[] = {{1, VERYFAST}, {3, FAST}, {5, SLOW}};

void set_speed_of(int cycle) {
    for (const speed_change &c : speed_changes)
        if (c.cycle == cycle) Tvx_speed(c.speed);
}

struct relative_move {
    int16_t direction, distance;
};

void move_around(std::initializer_list<relative_move> moves) {
    for (const relative_move &m : moves) Tvx_move_rel(m.direction, m.distance, MODE_GRADUAL);
}

void shrink_and_grow(int16_t side) {
    Tvx_size(sample_window, SIZE_SHRINK, side, 5, MODE_GRADUAL);
    Tvx_size(sample_window, SIZE_GROW, side, 5, MODE_GRADUAL);
}

// The panel, then the note window on top of it; the note window travels
// along the sides of a rectangle back to its place.
void open_panel_and_note() {
    Tvx_open(panel_window, FADEHORIZ, 10, 3);
    Tvx_open(note_window, FADERIGHT, 30, 11);
    move_around({{DIR_UP, 8}, {DIR_LEFT, 20}, {DIR_DOWN, 8}, {DIR_RIGHT, 20}});
}

void write_diagonal() {
    char copy[sizeof sample];
    std::memcpy(copy, sample, sizeof sample);
    for (int16_t k = 0; k < sample_length; ++k) {
        Tvx_write(sample_window, 0, k, copy, sample_attr);
        std::rotate(copy, copy + sample_length - 1, copy + sample_length);
    }
}

// Two fields that are only shown, in the sample window (the topmost); no key
// is read and the results are not used.
void show_fields() {
    char result[12];
    Tvx_input_mode(INPUT_SHOW);
    Tvx_input_setup(' ', 23, 241, EXIT_ALL);
    Tvx_input(IT_ALFANUM, 5, 8, 10, "Input", result);
    Tvx_input(IT_ALFANUM, 5, 12, 10, "Secondo", result);
}

struct effect_side {
    int16_t effect, side;
};
constexpr effect_side fades[] = {
    {FADELEFT, SIDE_LEFT}, {FADERIGHT, SIDE_RIGHT}, {FADEHORIZ, SIDE_LEFT_RIGHT},
    {FADEUP, SIDE_TOP},    {FADEDOWN, SIDE_BOTTOM},
};

void fade_and_resize() {
    for (const effect_side &f : fades) {
        Tvx_reopen(sample_window, f.effect);
        shrink_and_grow(f.side);
        Tvx_close(f.effect);
    }
}

/*
** The sample window shrunk by 5 on all sides shows 10 x 10 of its text from
** view (5, 5); the view goes round a square through (5, 0), (10, 0) and
** (10, 5), jumps to (3, 3) and back, then the window grows to 20 x 20 again.
*/
void scroll_around() {
    Tvx_reopen(sample_window, FADEVERT);
    shrink_and_grow(SIDE_TOP_BOTTOM);
    Tvx_size(sample_window, SIZE_SHRINK, SIDE_ALL, 5, MODE_GRADUAL);
    for (int16_t direction : {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT})
        Tvx_scroll(sample_window, direction, 5, MODE_GRADUAL);
    Tvx_view(sample_window, 3, 3);
    Tvx_view(sample_window, 5, 5);
    Tvx_size(sample_window, SIZE_GROW, SIDE_ALL, 5, MODE_GRADUAL);
}

void move_sample() {
    Tvx_move(20, 3, FADEHORIZ);
    Tvx_move(0, 0, FADEVERT);
    move_around({{DIR_RIGHT, 20}, {DIR_LEFT, 20}, {DIR_DOWN, 3}, {DIR_UP, 3}});
}

void define_windows() {
    for (int16_t n = 0; n < static_cast<int16_t>(std::size(windows)); ++n) {
        const window_def &d = windows[n];
        Tvx_define(n, d.width, d.height, d.frame, d.frame_attr, d.text_attr, d.title_attr, d.width, d.height,
                   d.title);
    }
    for (int16_t i = 0; i < 3; ++i) {
        Tvx_write(panel_window, 2, static_cast<int16_t>(i + 1), panel_text[i], panel_attr);
        Tvx_write(note_window, 0, i, note_text[i], note_attr);
    }
}

}  // namespace

int loop_start() {
    if (Tvx_init(3, 3, 400) != TVX_OK) return 1;
    Tvx_cls(7);
    Tvx_tone(tone_freq, tone_ms);
    // Standard output lands on the background screen at the cursor.
    std::printf("Questo testo e' sul video di sfondo\n");
    std::printf("gestito dal DOS: %s\n\n", sample);
    std::fflush(stdout);
    Tvx_nop();
    Tvx_banner(13);
    define_windows();
    return 0;
}

void loop_cycle(int number) {
    Tvx_message(running, running_attr);
    set_speed_of(number);
    open_panel_and_note();

    Tvx_reopen(sample_window, ISTANT);
    Tvx_clear(sample_window, 0);
    write_diagonal();
    show_fields();
    Tvx_size(sample_window, SIZE_SHRINK, SIDE_ALL, 5, MODE_INSTANT);
    Tvx_size(sample_window, SIZE_GROW, SIDE_ALL, 5, MODE_INSTANT);
    Tvx_close(ISTANT);

    fade_and_resize();
    scroll_around();
    move_sample();

    Tvx_close(FADEVERT);   // the sample window
    Tvx_close(FADEHORIZ);  // the note window
    Tvx_close(FADERIGHT);  // the panel
}

int loop_main() {
    if (const int status = loop_start(); status != 0) return status;
    for (int cycle = 1; cycle <= loop_cycles; ++cycle) {
        loop_cycle(cycle);
        if (Tvx_kbhit()) break;  // the key stays for whoever reads next
    }
    Tvx_tone(tone_freq, tone_ms);
    Tvx_cls(7);
    return 0;
}
