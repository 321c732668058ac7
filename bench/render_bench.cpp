// The renderer under a fixed workload of effects: at every present point
// (every effect pause) the bytes the renderer sends for what changed, against
// the bytes of a full repaint of the same picture, and the processor time a
// present takes.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "screen/terminal/terminal.h"

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}

namespace {

// Processor time of the whole process, so only the difference of two readings means anything, and
// time spent asleep or blocked adds nothing to it.
double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Two sums are kept over the same pictures: front lives as long as the measure, so each diff is
// taken against the picture of the present before, while the full repaint starts from a new front
// every time. The first present has no earlier picture and is itself drawn from a blank front.
struct measure {
    tvx_colour_mode mode;
    tvx_front front{};
    std::vector<char> buffer = std::vector<char>(tvx_render_capacity);
    unsigned long presents = 0;
    unsigned long long diff_bytes = 0, full_bytes = 0;
    double diff_cpu = 0, full_cpu = 0;

    // Only the byte count is used. The next call writes over the same buffer, so it is allocated
    // once and no allocation of it enters the timings.
    std::size_t render(tvx_front &f) {
        tvx_out out{buffer.data(), buffer.size()};
        tvx_render(f, tvx_shadow(), tvx_cursor(), mode, tvx_term_kind::xterm, out);
        return out.size;
    }
    // One present as the terminal device makes it, and a full repaint of
    // the same picture for comparison.
    void present() {
        // t1 both ends the diff's interval and starts the repaint's.
        double t0 = cpu_seconds();
        diff_bytes += render(front);
        double t1 = cpu_seconds();
        tvx_front fresh{};
        full_bytes += render(fresh);
        double t2 = cpu_seconds();
        diff_cpu += t1 - t0;
        full_cpu += t2 - t1;
        ++presents;
    }
    // Static because the hook takes a plain function and a void pointer; run passes the measure as
    // that pointer.
    static void on_pause(unsigned, void *self) { static_cast<measure *>(self)->present(); }
};

// Every step of the workload must do its work, or the figures mean nothing.
void must(int16_t result, const char *what) {
    if (result == TVX_OK) return;
    std::fprintf(stderr, "tvx_bench: %s answered %d\n", what, result);
    std::exit(1);
}
// #call turns the call's own text into the message, so a failure names the exact step and its
// arguments.
#define MUST(call) must((call), #call)

void define_windows() {
    // The text areas of windows 0 and 1 are larger than the windows (78 x 25 behind 60 x 14),
    // which leaves the scrolls in workload room to move.
    MUST(Tvx_define(0, 60, 14, FRAME_DOUBLE, 0x1F, 0x1E, 0x4F, 78, 25, "Uno"));
    MUST(Tvx_define(1, 30, 8, FRAME_SINGLE, 0x3F, 0x30, 0x3E, 40, 10, "Due"));
    MUST(Tvx_define(2, 20, 5, FRAME_DOUBLE, 0x4E, 0x4F, 0x1E, 20, 5, "Tre"));
    for (int row = 0; row < 25; ++row)
        MUST(Tvx_write(0, 0, static_cast<int16_t>(row),
                  "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.", 0x1E));
    for (int row = 0; row < 10; ++row)
        MUST(Tvx_write(1, 0, static_cast<int16_t>(row), "\xB0\xB1\xB2\xDB quick brown fox \xC9\xCD\xBB", 0x30));
    MUST(Tvx_write(2, 0, 2, "  \x10 pausa \x11", 0x4F));
}

// Every effect, gradual moves, scrolls and resizes, then everything closed.
void workload() {
    define_windows();
    // A round must end as it began, as the next one opens the same three windows: three opens are
    // matched by three closes, and the resizes of window 1 cancel out.
    for (int effect : {FADEUP, FADEDOWN, FADELEFT, FADERIGHT, FADEHORIZ, FADEVERT}) {
        // Each round scrolls window 1 down 2 and right 4 without scrolling back. Left to add up,
        // six rounds would ask for 12 rows down in a text area of 10.
        MUST(Tvx_view(1, 0, 0));
        MUST(Tvx_open(0, static_cast<int16_t>(effect), POS_CENTER_VIEW, POS_CENTER_VIEW));
        MUST(Tvx_open(1, static_cast<int16_t>(effect), 5, 3));
        MUST(Tvx_open(2, static_cast<int16_t>(effect), 50, 15));
        MUST(Tvx_move(10, 2, FADEHORIZ));
        MUST(Tvx_move_rel(DIR_DOWN, 4, MODE_GRADUAL));
        MUST(Tvx_close(static_cast<int16_t>(effect)));
        MUST(Tvx_scroll(1, DIR_DOWN, 2, MODE_GRADUAL));
        MUST(Tvx_scroll(1, DIR_RIGHT, 4, MODE_GRADUAL));
        MUST(Tvx_size(1, SIZE_GROW, SIDE_LEFT_RIGHT, 2, MODE_GRADUAL));
        MUST(Tvx_size(1, SIZE_SHRINK, SIDE_LEFT_RIGHT, 2, MODE_GRADUAL));
        MUST(Tvx_close(static_cast<int16_t>(effect)));
        // Down 11 then up 11 brings window 0 back to its start, so it needs no Tvx_view.
        MUST(Tvx_scroll(0, DIR_DOWN, 11, MODE_GRADUAL));
        MUST(Tvx_scroll(0, DIR_UP, 11, MODE_GRADUAL));
        MUST(Tvx_close(static_cast<int16_t>(effect)));
    }
}

void run(const char *name, tvx_colour_mode mode) {
    measure m{mode};
    tvx_headless_reset();
    if (Tvx_init(4, 3, 2000) != TVX_OK) return;
    Tvx_speed(FAST);
    // Set before workload, so that its first pause is already counted.
    tvx_headless_on_pause(&measure::on_pause, &m);
    workload();
    const double n = static_cast<double>(m.presents);
    // Processor times are summed in seconds: 0.002 s over 100 presents prints as 20.00 us.
    std::printf("%-10s %6lu presents  %9llu bytes sent, %10llu for a full repaint each time: ratio %.4f\n"
                "%-10s %6s           %9.0f bytes per present, %9.0f per full repaint\n"
                "%-10s %6s           %9.2f us processor time per present, %7.2f per full repaint\n",
                name, m.presents, m.diff_bytes, m.full_bytes,
                static_cast<double>(m.diff_bytes) / static_cast<double>(m.full_bytes), "", "",
                static_cast<double>(m.diff_bytes) / n, static_cast<double>(m.full_bytes) / n, "", "",
                m.diff_cpu / n * 1e6, m.full_cpu / n * 1e6);
}

}  // namespace

int main() {
    tvx_headless_enable();
    std::printf("Workload: six rounds of three windows opened, moved, scrolled, resized and closed\n"
                "with every effect; one present at every effect pause.\n\n");
    // The three runs repeat one workload, so their figures differ by colour mode and not by
    // picture.
    run("16 colours", tvx_colour_mode::ansi);
    run("truecolor", tvx_colour_mode::truecolor);
    run("no colour", tvx_colour_mode::mono);
    return 0;
}
