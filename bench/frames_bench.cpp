// Tavolux's renderer against ncurses on the same recorded frames. Each
// workload is replayed through both; the bytes of every frame are fed to
// libvterm and the screen it shows is checked cell by cell (glyph, colours,
// blink) and for the cursor (visibility, and place when shown) after every
// frame. Processor time is the median over rounds of the replay alone, the
// output going nowhere. Then Tavolux alone in its three colour modes, each
// present against a full repaint of the same picture.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cell_check.h"
#include "ncurses_replay.h"
#include "screen/terminal/terminal.h"
#include "workloads.h"

extern "C" {
#include "tavolux_headless.h"
}

namespace {

constexpr int rounds = 9;

double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The median of rounds runs of replay, in seconds of processor time.
template <typename Replay>
double median_seconds(Replay replay) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(replay());
    std::ranges::sort(times);
    return times[times.size() / 2];
}

// What one renderer did with one workload.
struct outcome {
    unsigned long long bytes = 0;  // over the counted frames
    double seconds = 0;            // processor time of the counted frames
    std::string fault;             // the first wrong frame, or ""
};

// Faults of the emulator's screen against the frame: cells, then the cursor.
std::string frame_fault(const pty_terminal &term, const frame &f, colours mode) {
    std::string why = screen_faults(
        term, [&](int c, int r) { return f.cells[static_cast<std::size_t>(r * 80 + c)]; }, mode, 3);
    const VTermPos at = term.cursor();
    if (term.cursor_visible() != f.cursor.visible)
        why += "cursor visibility\n";
    else if (f.cursor.visible && (at.col != f.cursor.col || at.row != f.cursor.row))
        why += "cursor place\n";
    return why;
}

// Shows a frame's bytes in the emulator and notes the first wrong frame.
void check_frame(pty_terminal &term, std::string_view bytes, const frame &f, std::size_t i, colours mode,
                 outcome &o) {
    term.show(bytes);
    if (!o.fault.empty()) return;
    if (const std::string why = frame_fault(term, f, mode); !why.empty())
        o.fault = "frame " + std::to_string(i) + ": " + why;
}

// The cells of each frame that differ from the frame before; all of them
// for the first.
std::vector<std::vector<uint16_t>> changed_cells(const workload &w) {
    std::vector<std::vector<uint16_t>> changes(w.frames.size());
    for (std::size_t i = 0; i < w.frames.size(); ++i)
        for (uint16_t c = 0; c < tvx_screen_cells; ++c)
            if (i == 0 || w.frames[i].cells[c] != w.frames[i - 1].cells[c]) changes[i].push_back(c);
    return changes;
}

bool counts(const workload &w, std::size_t i) { return i > 0 || w.first_counted; }

// ---- Tavolux -------------------------------------------------------------------------

struct tavolux_renderer {
    tvx_colour_mode mode;
    std::vector<char> buffer = std::vector<char>(tvx_render_capacity);

    std::string_view render(tvx_front &front, const frame &f) {
        tvx_out out{buffer.data(), buffer.size()};
        tvx_render(front, f.cells, f.cursor, mode, tvx_term_kind::xterm, out);
        if (out.overflow) {
            std::fputs("tvx_bench: the render buffer overflowed\n", stderr);
            std::exit(1);
        }
        return {out.data, out.size};
    }
};

colours checked_as(tvx_colour_mode mode) {
    return mode == tvx_colour_mode::ansi        ? colours::ansi
           : mode == tvx_colour_mode::truecolor ? colours::truecolor
                                                : colours::none;
}

outcome tavolux_run(const workload &w, tvx_colour_mode mode) {
    tavolux_renderer r{mode};
    outcome o;
    pty_terminal term;
    tvx_front front{};
    for (std::size_t i = 0; i < w.frames.size(); ++i) {
        const std::string_view bytes = r.render(front, w.frames[i]);
        if (counts(w, i)) o.bytes += bytes.size();
        check_frame(term, bytes, w.frames[i], i, checked_as(mode), o);
    }
    o.seconds = median_seconds([&] {
        tvx_front timed{};
        std::size_t i = 0;
        if (!w.first_counted) r.render(timed, w.frames[i++]);
        const double t0 = cpu_seconds();
        for (; i < w.frames.size(); ++i) r.render(timed, w.frames[i]);
        return cpu_seconds() - t0;
    });
    return o;
}

// Every counted frame drawn from a terminal that knows nothing: bytes and time.
outcome tavolux_full_repaints(const workload &w, tvx_colour_mode mode) {
    tavolux_renderer r{mode};
    outcome o;
    for (std::size_t i = 0; i < w.frames.size(); ++i) {
        tvx_front fresh{};
        if (counts(w, i)) o.bytes += r.render(fresh, w.frames[i]).size();
    }
    o.seconds = median_seconds([&] {
        double total = 0;
        for (std::size_t i = w.first_counted ? 0 : 1; i < w.frames.size(); ++i) {
            tvx_front fresh{};
            const double t0 = cpu_seconds();
            r.render(fresh, w.frames[i]);
            total += cpu_seconds() - t0;
        }
        return total;
    });
    return o;
}

// ---- ncurses ---------------------------------------------------------------------------

outcome ncurses_run(const workload &w) {
    const std::vector<std::vector<uint16_t>> changes = changed_cells(w);
    outcome o;
    pty_terminal term;
    ncurses_term *t = ncurses_open(true);
    term.show(ncurses_take(t));  // its start-up: no frame's
    for (std::size_t i = 0; i < w.frames.size(); ++i) {
        ncurses_show(t, w.frames[i], changes[i]);
        const std::string bytes = ncurses_take(t);
        if (counts(w, i)) o.bytes += bytes.size();
        check_frame(term, bytes, w.frames[i], i, colours::ansi, o);
    }
    ncurses_close(t);
    o.seconds = median_seconds([&] {
        ncurses_term *timed = ncurses_open(false);
        std::size_t i = 0;
        if (!w.first_counted) {
            ncurses_show(timed, w.frames[0], changes[0]);
            ++i;
        }
        const double t0 = cpu_seconds();
        for (; i < w.frames.size(); ++i) ncurses_show(timed, w.frames[i], changes[i]);
        const double spent = cpu_seconds() - t0;
        ncurses_close(timed);
        return spent;
    });
    return o;
}

// ---- the tables ------------------------------------------------------------------------------

double per_frame(double total, std::size_t frames) { return total / static_cast<double>(frames); }
const char *yes_no(const outcome &o) { return o.fault.empty() ? "yes" : "NO"; }

void report_faults(const char *who, const char *workload, const outcome &o) {
    if (!o.fault.empty()) std::printf("  %s is wrong on %s, %s", who, workload, o.fault.c_str());
}

void compare(const std::vector<workload> &all) {
    std::printf(
        "| workload | frames | Tavolux B/frame | ncurses B/frame | ratio | Tavolux us/frame | "
        "ncurses us/frame | correct Tavolux | correct ncurses |\n"
        "|---|---:|---:|---:|---:|---:|---:|:-:|:-:|\n");
    outcome sum_t, sum_n;
    std::size_t frames = 0;
    auto row = [](const char *name, std::size_t n, const outcome &t, const outcome &c) {
        std::printf("| %s | %zu | %.0f | %.0f | %.2f | %.1f | %.1f | %s | %s |\n", name, n,
                    per_frame(static_cast<double>(t.bytes), n), per_frame(static_cast<double>(c.bytes), n),
                    static_cast<double>(t.bytes) / static_cast<double>(c.bytes),
                    per_frame(t.seconds, n) * 1e6, per_frame(c.seconds, n) * 1e6, yes_no(t), yes_no(c));
    };
    std::vector<std::pair<const workload *, std::pair<outcome, outcome>>> results;
    for (const workload &w : all) {
        const outcome t = tavolux_run(w, tvx_colour_mode::ansi), c = ncurses_run(w);
        const std::size_t n = counted_frames(w);
        row(w.name, n, t, c);
        sum_t.bytes += t.bytes;
        sum_n.bytes += c.bytes;
        sum_t.seconds += t.seconds;
        sum_n.seconds += c.seconds;
        if (sum_t.fault.empty()) sum_t.fault = t.fault;
        if (sum_n.fault.empty()) sum_n.fault = c.fault;
        frames += n;
        results.push_back({&w, {t, c}});
    }
    row("**all workloads**", frames, sum_t, sum_n);
    for (const auto &[w, o] : results) {
        report_faults("Tavolux", w->name, o.first);
        report_faults("ncurses", w->name, o.second);
    }
}

// What the old renderer benchmark showed, over every workload: each colour
// mode's presents against full repaints of the same pictures.
void colour_modes(const std::vector<workload> &all) {
    struct mode_row {
        const char *name;
        tvx_colour_mode mode;
    };
    constexpr mode_row modes[] = {{"16 colours", tvx_colour_mode::ansi},
                                  {"truecolor", tvx_colour_mode::truecolor},
                                  {"no colour", tvx_colour_mode::mono}};
    std::printf(
        "\nTavolux in each colour mode, every workload: a present against a full repaint of the same "
        "picture\n\n"
        "| mode | frames | B/present | B/full repaint | ratio | us/present | us/full repaint | correct |\n"
        "|---|---:|---:|---:|---:|---:|---:|:-:|\n");
    for (const mode_row &m : modes) {
        outcome diff, full;
        std::size_t frames = 0;
        for (const workload &w : all) {
            const outcome d = tavolux_run(w, m.mode), f = tavolux_full_repaints(w, m.mode);
            diff.bytes += d.bytes;
            full.bytes += f.bytes;
            diff.seconds += d.seconds;
            full.seconds += f.seconds;
            if (diff.fault.empty() && !d.fault.empty()) diff.fault = std::string(w.name) + ", " + d.fault;
            frames += counted_frames(w);
        }
        std::printf("| %s | %zu | %.0f | %.0f | %.4f | %.2f | %.2f | %s |\n", m.name, frames,
                    per_frame(static_cast<double>(diff.bytes), frames),
                    per_frame(static_cast<double>(full.bytes), frames),
                    static_cast<double>(diff.bytes) / static_cast<double>(full.bytes),
                    per_frame(diff.seconds, frames) * 1e6, per_frame(full.seconds, frames) * 1e6,
                    yes_no(diff));
        report_faults("Tavolux", m.name, diff);
    }
}

}  // namespace

int main() {
    tvx_headless_enable();
    const std::vector<workload> all = record_workloads();
    std::printf(
        "Tavolux against ncurses %s (newterm on xterm-256color, 80 x 25, UTF-8), the same recorded\n"
        "frames; every frame of both checked in libvterm; processor time the median of %d rounds.\n\n",
        ncurses_version_text(), rounds);
    compare(all);
    colour_modes(all);
    return 0;
}
