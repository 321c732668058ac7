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
    std::vector<std::size_t> frame_bytes;  // each frame's, the uncounted first included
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
        o.frame_bytes.push_back(bytes.size());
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


// ---- the cell-by-cell floor ----------------------------------------------------------------
// What drawing only the changed cells costs, one after another in reading
// order, with nothing else: for each, the cheapest of CUP, CHA and CUF to get
// there (nothing when the cursor stands there already), the SGR parts that
// change from the cell drawn before (or a reset and the whole pen, when that
// is shorter), its glyph's UTF-8; then the cursor put where the frame has it.
// No wrapper, no erasing, no scrolling: a renderer that does only what a
// small frame needs comes to about this.

std::size_t digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

std::size_t motion_bytes(int from_col, int from_row, int col, int row) {
    if (from_row == row && from_col == col) return 0;
    std::size_t best = 3 + digits(row + 1) + 1 + digits(col + 1);  // CSI r;c H
    if (from_row == row) {
        best = std::min(best, 3 + digits(col + 1));                            // CSI c G
        if (col > from_col) best = std::min(best, 3 + digits(col - from_col));  // CSI n C
    }
    return best;
}

std::size_t glyph_bytes(uint8_t code) {
    const char32_t g = (code == 0 || code == 255) ? U' ' : tvx_cp437_glyph(code);
    return g < 0x80 ? 1 : g < 0x800 ? 2 : g < 0x10000 ? 3 : 4;
}

std::size_t sgr_bytes(int from, int to) {
    const auto fg = [](int a) { return a & 0x0F; };
    const auto bg = [](int a) { return (a >> 4) & 0x07; };
    const auto blink = [](int a) { return (a & 0x80) != 0; };
    const std::size_t full = 3 + 1 + 2 + 1 + 2 + (blink(to) ? 2 : 0);  // CSI ;f;b[;5] m
    if (from < 0) return full;
    if (from == to) return 0;
    std::size_t parts = 0, n = 0;
    if (fg(from) != fg(to)) parts += 2, ++n;
    if (bg(from) != bg(to)) parts += 2, ++n;
    if (blink(from) != blink(to)) parts += blink(to) ? 1 : 2, ++n;
    return std::min(full, 3 + parts + (n - 1));
}

// The floor of each frame of a workload, from the frame before it.
std::vector<std::size_t> cell_floor(const workload &w) {
    std::vector<std::size_t> out;
    int col = -1, row = -1, pen = -1;
    bool shown = false;
    for (std::size_t i = 0; i < w.frames.size(); ++i) {
        const frame &f = w.frames[i];
        std::size_t bytes = 0;
        for (int c = 0; c < tvx_screen_cells; ++c) {
            if (i > 0 && f.cells[c] == w.frames[i - 1].cells[c]) continue;
            bytes += motion_bytes(col, row, c % 80, c / 80);
            bytes += sgr_bytes(pen, f.cells[c] >> 8);
            bytes += glyph_bytes(static_cast<uint8_t>(f.cells[c]));
            pen = f.cells[c] >> 8;
            col = c % 80 + 1;
            row = c / 80;
        }
        if (f.cursor.visible) bytes += motion_bytes(col, row, f.cursor.col, f.cursor.row);
        if (f.cursor.visible) col = f.cursor.col, row = f.cursor.row;
        if (f.cursor.visible != shown) bytes += 6;  // CSI ? 25 h / l
        shown = f.cursor.visible;
        out.push_back(bytes);
    }
    return out;
}

std::size_t changed_count(const workload &w, std::size_t i) {
    std::size_t n = 0;
    for (int c = 0; c < tvx_screen_cells; ++c) n += i == 0 || w.frames[i].cells[c] != w.frames[i - 1].cells[c];
    return n;
}

// ---- the tables ------------------------------------------------------------------------------

double per_frame(double total, std::size_t frames) { return total / static_cast<double>(frames); }
const char *yes_no(const outcome &o) { return o.fault.empty() ? "yes" : "NO"; }

void report_faults(const char *who, const char *workload, const outcome &o) {
    if (!o.fault.empty()) std::printf("  %s is wrong on %s, %s", who, workload, o.fault.c_str());
}


// termbox2's processor time on two of the workloads, measured apart on the
// same frames (it is not packaged here, so it cannot run beside the others).
struct reference {
    const char *workload;
    double us_per_frame;
};
constexpr reference termbox2[] = {{"80-column pager", 19.7}, {"1000 cells / frame", 92.0}};

using results_list = std::vector<std::pair<const workload *, std::pair<outcome, outcome>>>;

const char *verdict(bool pass) { return pass ? "pass" : "fall short"; }

/*
** The goals: processor time at most termbox2's where it was measured and a
** tenth of ncurses' over all workloads; bytes at most 0.6 of ncurses' over
** all, and on the frames that change fewer than 20 cells at most 1.05 times
** the cell-by-cell floor.
*/
void goals(const results_list &results, const outcome &sum_t, const outcome &sum_n) {
    std::printf("\nGoals\n\n| goal | Tavolux | against | verdict |\n|---|---:|---:|:-:|\n");
    for (const reference &ref : termbox2)
        for (const auto &[w, o] : results)
            if (std::string_view(w->name) == ref.workload) {
                const double us = per_frame(o.first.seconds, counted_frames(*w)) * 1e6;
                std::printf("| %s: us/frame at most termbox2's (its own figure, measured apart) | %.1f | %.1f | %s |\n",
                            ref.workload, us, ref.us_per_frame, verdict(us <= ref.us_per_frame));
            }
    const double cpu = sum_t.seconds / sum_n.seconds, bytes = static_cast<double>(sum_t.bytes) /
                                                              static_cast<double>(sum_n.bytes);
    std::printf("| processor time over all workloads, x ncurses | %.3f | 0.1 | %s |\n", cpu, verdict(cpu <= 0.1));
    std::printf("| bytes over all workloads, x ncurses | %.3f | 0.6 | %s |\n", bytes, verdict(bytes <= 0.6));
    unsigned long long small_bytes = 0, small_floor = 0;
    std::size_t small_frames = 0;
    for (const auto &[w, o] : results) {
        const std::vector<std::size_t> floor = cell_floor(*w);
        for (std::size_t i = 1; i < w->frames.size(); ++i) {
            const std::size_t n = changed_count(*w, i);
            if (n == 0 || n >= 20) continue;
            small_bytes += o.first.frame_bytes[i];
            small_floor += floor[i];
            ++small_frames;
        }
    }
    const double small = static_cast<double>(small_bytes) / static_cast<double>(small_floor);
    std::printf("| bytes of the %zu frames of 1 to 19 changed cells, x the cell-by-cell floor (%llu B) | %.3f | 1.05 | %s |\n",
                small_frames, small_floor, small, verdict(small <= 1.05));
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
    results_list results;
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
    goals(results, sum_t, sum_n);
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
