// Slow links: a program in a pseudo-terminal whose output is passed on to
// libvterm at a few rates, as a serial line or a slow connection would. Two
// workloads, each run by Tavolux on its terminal device and by ncurses
// replaying the same frames with the same pauses:
// - the loop demonstration's first cycle (its effects at VERYFAST, a step
//   every 13 ms): the program's own time for the cycle, how long after its
//   end the terminal shows the final screen, and the bytes sent meanwhile;
// - a typed key's echo in an input field, the link otherwise idle.
// Every run ends with the emulator's screen compared cell by cell with the
// program's own (the shadow screen, or the frame ncurses was given last).
//
// The same binary is the program in the pseudo-terminal: run with one of the
// child modes below, it is one side of one workload.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <curses.h>

#include "cell_check.h"
#include "loop.h"
#include "ncurses_replay.h"
#include "pty_terminal.h"
#include "screen/screen.h"
#include "workloads.h"

extern "C" {
#include "tavolux_headless.h"
}

namespace {

double now_s() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void sleep_until(double t) {
    const double left = t - now_s();
    if (left > 0) usleep(static_cast<useconds_t>(left * 1e6));
}

[[noreturn]] void give_up(const std::string &why) {
    std::fprintf(stderr, "tvx_link_bench: %s\n", why.c_str());
    std::exit(1);
}

// ---- what a child reports ------------------------------------------------------------
// Written once its timed part is over (to a file beside, renamed into place
// whole): its own time for the part, the moment it ended (the monotonic
// clock is the machine's, the same in both processes) and the picture it
// holds then.

struct report {
    double seconds = 0, ended_at = 0;
    frame last{};
};

void write_report(const std::string &path, const report &r) {
    const std::string part = path + ".part";
    FILE *f = std::fopen(part.c_str(), "wb");
    if (!f || std::fwrite(&r, sizeof r, 1, f) != 1 || std::fclose(f) != 0) std::_Exit(3);
    if (std::rename(part.c_str(), path.c_str()) != 0) std::_Exit(3);
}

bool read_report(const std::string &path, report &r) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool whole = std::fread(&r, sizeof r, 1, f) == 1;
    std::fclose(f);
    return whole;
}

frame shadow_now() {
    frame f;
    std::ranges::copy(tvx_shadow(), f.cells.begin());
    f.cursor = tvx_cursor();
    return f;
}

// ---- the workloads as Tavolux runs them --------------------------------------------------

constexpr int cycle_number = 1;  // VERYFAST: the most presents a second
constexpr const char *echo_keys = "Bologna1";
constexpr int field_col = 2, field_row = 2, field_len = 20;
constexpr int window_col = 20, window_row = 9;  // the field's window, framed
constexpr int echo_col = window_col + 1 + field_col, echo_row = window_row + 1 + field_row;

// The loop's start, a key once the start-up picture stands on the terminal,
// one cycle (and the key test that follows each), the report, a key to end.
int tavolux_cycle(const std::string &out) {
    if (loop_start() != 0) return 1;
    Tvx_getch();
    const double t0 = now_s();
    loop_cycle(cycle_number);
    Tvx_kbhit();
    const double t1 = now_s();
    write_report(out, {t1 - t0, t1, shadow_now()});
    Tvx_getch();
    return 0;
}

void echo_screen() {
    Tvx_cls(0x17);
    Tvx_define(0, 40, 5, FRAME_DOUBLE, 0x1F, 0x1F, 0x1E, 40, 5, "Echo");
    Tvx_write(0, 2, 1, "Citta':", 0x1F);
    Tvx_open(0, ISTANT, window_col, window_row);
}

// A field in a window; after Enter the report and a key to end.
int tavolux_echo(const std::string &out) {
    if (Tvx_init(2, 2, 2000) != TVX_OK) return 1;
    echo_screen();
    char result[field_len + 1];
    Tvx_input(IT_ALFANUM, field_col, field_row, field_len, "", result);
    write_report(out, {0, now_s(), shadow_now()});
    Tvx_getch();
    return 0;
}

// ---- the same frames for ncurses -----------------------------------------------------------
// Recorded headless: the picture at each present and the pause after it.

struct step {
    frame f;
    unsigned pause_ms;
};

struct film {
    std::vector<step> steps;
    std::string keys;  // fed to the echo workload's field
    std::size_t next_key = 0;
    bool keys_done = false;
};
film recording;

void on_pause(unsigned ms, void *) { recording.steps.push_back({shadow_now(), ms}); }

void on_starve() {
    recording.steps.push_back({shadow_now(), 0});
    if (recording.next_key < recording.keys.size())
        tvx_headless_key(static_cast<unsigned char>(recording.keys[recording.next_key++]));
    else if (!recording.keys_done)
        recording.keys_done = true, tvx_headless_key(13);
}

// Standard output out of the way: the loop prints at its start.
template <typename Steps>
std::vector<step> record(Steps steps, std::string keys) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO), null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    tvx_headless_reset();
    recording = film{};
    recording.keys = std::move(keys);
    tvx_headless_on_pause(&on_pause, nullptr);
    tvx_headless_on_starve(&on_starve);
    steps();
    recording.steps.push_back({shadow_now(), 0});
    tvx_headless_reset();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(null);
    return std::move(recording.steps);
}

// The loop's cycle: its start-up picture first, then the cycle's presents.
std::vector<step> cycle_steps() {
    return record(
        [] {
            if (loop_start() != 0) give_up("the loop does not start headless");
            recording.steps.clear();
            recording.steps.push_back({shadow_now(), 0});
            loop_cycle(cycle_number);
        },
        "");
}

std::vector<step> echo_steps() {
    return record(
        [] {
            if (Tvx_init(2, 2, 2000) != TVX_OK) give_up("no start-up headless");
            echo_screen();
            char result[field_len + 1];
            Tvx_input(IT_ALFANUM, field_col, field_row, field_len, "", result);
        },
        echo_keys);
}

void write_steps(const std::string &path, const std::vector<step> &steps) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(steps.data(), sizeof(step), steps.size(), f) != steps.size() || std::fclose(f) != 0)
        give_up("cannot write " + path);
}

std::vector<step> read_steps(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) std::_Exit(3);
    std::vector<step> steps(static_cast<std::size_t>(st.st_size) / sizeof(step));
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f || std::fread(steps.data(), sizeof(step), steps.size(), f) != steps.size()) std::_Exit(3);
    std::fclose(f);
    return steps;
}

std::vector<uint16_t> changed(const frame *before, const frame &now) {
    std::vector<uint16_t> c;
    for (uint16_t i = 0; i < tvx_screen_cells; ++i)
        if (!before || before->cells[i] != now.cells[i]) c.push_back(i);
    return c;
}

// ncurses as a program paced like the toolkit: each step shown, then the
// rest of its pause slept (the drawing is part of the pause).
int ncurses_cycle(const std::string &steps_path, const std::string &out) {
    const std::vector<step> steps = read_steps(steps_path);
    ncurses_term *t = ncurses_open_terminal();
    ncurses_show(t, steps[0].f, changed(nullptr, steps[0].f));
    wgetch(stdscr);
    const double t0 = now_s();
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const double start = now_s();
        ncurses_show(t, steps[i].f, changed(&steps[i - 1].f, steps[i].f));
        sleep_until(start + steps[i].pause_ms / 1000.0);
    }
    const double t1 = now_s();
    write_report(out, {t1 - t0, t1, steps.back().f});
    wgetch(stdscr);
    ncurses_close(t);
    return 0;
}

// The field's frames: the first shown, each further one after a key.
int ncurses_echo(const std::string &steps_path, const std::string &out) {
    const std::vector<step> steps = read_steps(steps_path);
    ncurses_term *t = ncurses_open_terminal();
    ncurses_show(t, steps[0].f, changed(nullptr, steps[0].f));
    for (std::size_t i = 1; i < steps.size(); ++i) {
        wgetch(stdscr);
        ncurses_show(t, steps[i].f, changed(&steps[i - 1].f, steps[i].f));
    }
    write_report(out, {0, now_s(), steps.back().f});
    wgetch(stdscr);
    ncurses_close(t);
    return 0;
}

// ---- the links -------------------------------------------------------------------------------

struct link {
    const char *name;
    double rate;  // bytes a second; 0: as fast as the program writes
};
constexpr link links[] = {{"fast", 0}, {"100 kB/s", 100000}, {"20 kB/s", 20000}, {"9600 baud", 960}};

constexpr int patience_s = 120;

std::string self_path;
std::string work_dir;

// The program in its pseudo-terminal, its start-up picture shown in full
// (at full speed) and the program waiting for a key, before the link slows.
struct run {
    pty_terminal term;
    std::string report_path;

    run(const std::vector<std::string> &args, const std::string &name, double rate) {
        report_path = work_dir + "/" + name + ".report";
        std::remove(report_path.c_str());
        std::vector<std::string> all = args;
        all.push_back(report_path);
        if (!term.start(self_path, all)) give_up("cannot start " + name);
        settle();
        term.limit_rate(rate);
    }

    // The program waits for a key and the terminal has shown all it was sent.
    void settle() {
        double quiet_since = now_s();
        std::size_t seen = term.bytes_read();
        const bool ok = term.wait_until(
            [&] {
                if (term.bytes_read() != seen) {
                    seen = term.bytes_read();
                    quiet_since = now_s();
                }
                return pty_waiting_for_key(term.pid()) && now_s() - quiet_since > 0.3;
            },
            patience_s * 1000);
        if (!ok) give_up("the program never settled");
    }

    // The report, or false once timeout_s have passed without one.
    bool wait_report(report &r, int timeout_s = patience_s) {
        return term.wait_until([&] { return read_report(report_path, r); }, timeout_s * 1000, 5);
    }

    bool shows(const frame &f) const {
        if (term.cursor_visible() != f.cursor.visible) return false;
        return screen_faults(
                   term, [&](int c, int r) { return f.cells[static_cast<std::size_t>(r * 80 + c)]; },
                   colours::ansi, 1)
            .empty();
    }

    // When the terminal shows f: the time, or a negative number after the patience ran out.
    double shown_at(const frame &f) {
        if (!term.wait_until([&] { return shows(f); }, patience_s * 1000, 5)) return -1;
        return now_s();
    }

    void finish() {
        term.limit_rate(0);
        term.send("q");
        if (!term.wait_exit(patience_s * 1000)) give_up("the program did not end");
    }
};

// A cycle still running after this long is cut short (its program killed):
// a program that writes everything at 960 bytes a second would take minutes.
constexpr int cycle_cut_s = 40;

struct cycle_outcome {
    bool cut = false;  // no report within cycle_cut_s
    double cycle_s = 0, lag_s = 0;
    std::size_t bytes = 0;
    bool correct = false;
};

cycle_outcome run_cycle(const std::vector<std::string> &args, const std::string &name, double rate) {
    run r(args, name, rate);
    const std::size_t before = r.term.bytes_read();
    r.term.send("g");
    report rep;
    cycle_outcome o;
    if (!r.wait_report(rep, cycle_cut_s)) {
        o.cut = true;
        o.bytes = r.term.bytes_read() - before;
        return o;
    }
    o.cycle_s = rep.seconds;
    const double shown = r.shown_at(rep.last);
    o.correct = shown >= 0;
    o.lag_s = o.correct ? std::max(0.0, shown - rep.ended_at) : patience_s;
    o.bytes = r.term.bytes_read() - before;
    r.finish();
    return o;
}

struct echo_outcome {
    double median_s = 0, worst_s = 0;
    bool correct = false;
};

// Each key typed once the field waits and the terminal has shown everything;
// its echo is its glyph in the field's cell.
echo_outcome run_echo(const std::vector<std::string> &args, const std::string &name, double rate) {
    run r(args, name, rate);
    std::vector<double> times;
    const std::string_view keys = echo_keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) r.settle();
        const double typed = now_s();
        r.term.send(std::string(1, keys[i]));
        const int col = echo_col + static_cast<int>(i);
        if (!r.term.wait_until([&] { return r.term.cell(col, echo_row).ch == static_cast<char32_t>(keys[i]); },
                               patience_s * 1000, 1))
            give_up("no echo of a key");
        times.push_back(now_s() - typed);
    }
    r.settle();
    r.term.send("\r");
    report rep;
    if (!r.wait_report(rep)) give_up("no report after the field");
    echo_outcome o;
    o.correct = r.shown_at(rep.last) >= 0;
    std::ranges::sort(times);
    o.median_s = times[times.size() / 2];
    o.worst_s = times.back();
    r.finish();
    return o;
}

const char *verdict(bool pass) { return pass ? "pass" : "fall short"; }

int bench() {
    char dir[] = "/tmp/tvx_link_bench.XXXXXX";
    if (!mkdtemp(dir)) give_up("no folder for the runs");
    work_dir = dir;
    tvx_headless_enable();
    const std::string cycle_film = work_dir + "/cycle.steps", echo_film = work_dir + "/echo.steps";
    const std::vector<step> cycle = cycle_steps();
    write_steps(cycle_film, cycle);
    write_steps(echo_film, echo_steps());
    double nominal = 0;
    for (const step &s : cycle) nominal += s.pause_ms / 1000.0;

    std::printf(
        "Slow links: the program in a pseudo-terminal, its output passed on to libvterm at each rate.\n"
        "The loop's cycle %d (%zu presents, %.2f s of pauses), and a key's echo in a field; ncurses\n"
        "replays the same frames with the same pauses. Cycle: the program's own time; final screen:\n"
        "how long after the cycle's end the terminal shows it; bytes: sent from the cycle's start.\n\n",
        cycle_number, cycle.size() - 1, nominal);
    std::printf(
        "| link | who | cycle s | x nominal | final screen after s | bytes | echo median ms | echo worst ms "
        "| correct |\n|---|---|---:|---:|---:|---:|---:|---:|:-:|\n");
    struct side {
        const char *who;
        std::vector<std::string> cycle_args, echo_args;
        double fast_cycle = 0;
    };
    side sides[] = {{"Tavolux", {"--tavolux-cycle"}, {"--tavolux-echo"}},
                    {"ncurses", {"--ncurses-cycle", cycle_film}, {"--ncurses-echo", echo_film}}};
    bool cycle_ok = true, lag_ok = true, echo_ok = true, correct = true;
    for (const link &l : links)
        for (side &s : sides) {
            const std::string tag = std::string(s.who) + "-" + std::to_string(static_cast<int>(l.rate));
            const cycle_outcome c = run_cycle(s.cycle_args, tag + "-cycle", l.rate);
            const echo_outcome e = run_echo(s.echo_args, tag + "-echo", l.rate);
            if (l.rate == 0) s.fast_cycle = c.cycle_s;
            char cycle_text[32], ratio_text[32], lag_text[32];
            if (c.cut) {
                std::snprintf(cycle_text, sizeof cycle_text, "> %d (cut)", cycle_cut_s);
                std::snprintf(ratio_text, sizeof ratio_text, "> %.1f", cycle_cut_s / nominal);
                std::snprintf(lag_text, sizeof lag_text, "-");
            } else {
                std::snprintf(cycle_text, sizeof cycle_text, "%.2f", c.cycle_s);
                std::snprintf(ratio_text, sizeof ratio_text, "%.2f", c.cycle_s / nominal);
                std::snprintf(lag_text, sizeof lag_text, "%.2f", c.lag_s);
            }
            std::printf("| %s | %s | %s | %s | %s | %zu%s | %.0f | %.0f | %s |\n", l.name, s.who, cycle_text,
                        ratio_text, lag_text, c.bytes, c.cut ? " so far" : "", e.median_s * 1e3,
                        e.worst_s * 1e3, c.cut ? "-" : c.correct && e.correct ? "yes" : "NO");
            std::fflush(stdout);
            if (s.who != std::string_view("Tavolux")) continue;
            cycle_ok = cycle_ok && !c.cut && c.cycle_s <= 1.1 * s.fast_cycle;
            if (l.rate == 960) lag_ok = !c.cut && c.lag_s <= 5.0;
            if (l.rate == 960) echo_ok = echo_ok && e.worst_s <= 0.3;
            if (l.rate == 100000) echo_ok = echo_ok && e.worst_s <= 0.05;
            correct = correct && !c.cut && c.correct && e.correct;
        }
    std::printf("\nGoals (Tavolux):\n");
    std::printf("- the cycle within 1.1 x its fast-link time at every rate: %s\n", verdict(cycle_ok));
    std::printf("- the final screen shown at most 5 s after the cycle at 9600 baud: %s\n", verdict(lag_ok));
    std::printf("- a key's echo within 0.3 s at 9600 baud and 50 ms at 100 kB/s: %s\n", verdict(echo_ok));
    std::printf("- every workload ends on exactly the program's screen: %s\n", verdict(correct));
    std::printf("(A cycle not done within %d s is cut short; its program is ended.)\n", cycle_cut_s);
    for (const char *f : {"cycle.steps", "echo.steps"}) std::remove((work_dir + "/" + f).c_str());
    for (const link &l : links)
        for (const side &s : sides)
            for (const char *w : {"-cycle.report", "-echo.report"})
                std::remove((work_dir + "/" + s.who + "-" + std::to_string(static_cast<int>(l.rate)) + w).c_str());
    rmdir(dir);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    self_path = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : argv[0];
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--tavolux-cycle" && argc == 3) return tavolux_cycle(argv[2]);
    if (mode == "--tavolux-echo" && argc == 3) return tavolux_echo(argv[2]);
    if (mode == "--ncurses-cycle" && argc == 4) return ncurses_cycle(argv[2], argv[3]);
    if (mode == "--ncurses-echo" && argc == 4) return ncurses_echo(argv[2], argv[3]);
    if (argc > 1) give_up("unknown arguments");
    return bench();
}
