// Pacing on a real terminal: a fixed workload of gradual effects, moves,
// scrolls and resizes run on the terminal device inside a pseudo-terminal,
// each operation's wall time set against the sum of the pauses it asks for
// (read from the same workload run headless). An effect should last its
// nominal time: the drawing and the presents hide inside the pauses.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}

namespace {

struct operation {
    const char *name;
    int16_t (*run)();
};

int16_t open_close(int16_t effect) {
    const int16_t opened = Tvx_open(0, effect, POS_CENTER, POS_CENTER);
    return opened != TVX_OK ? opened : Tvx_close(effect);
}

// The window is 68 x 14 with a 70 x 16 text area; each operation leaves it
// closed, or open where the next one expects it.
constexpr operation workload[] = {
    {"open+close FADEUP", [] { return open_close(FADEUP); }},
    {"open+close FADEDOWN", [] { return open_close(FADEDOWN); }},
    {"open+close FADELEFT", [] { return open_close(FADELEFT); }},
    {"open+close FADERIGHT", [] { return open_close(FADERIGHT); }},
    {"open+close FADEHORIZ", [] { return open_close(FADEHORIZ); }},
    {"open+close FADEVERT", [] { return open_close(FADEVERT); }},
    {"open at once", [] { return Tvx_open(0, ISTANT, 0, 0); }},
    {"move 10 x 7 FADEHORIZ", [] { return Tvx_move(10, 7, FADEHORIZ); }},
    {"scroll 2 right, 2 down",
     [] {
         const int16_t r = Tvx_scroll(0, DIR_RIGHT, 2, MODE_GRADUAL);
         return r != TVX_OK ? r : Tvx_scroll(0, DIR_DOWN, 2, MODE_GRADUAL);
     }},
    {"shrink all sides by 5", [] { return Tvx_size(0, SIZE_SHRINK, SIDE_ALL, 5, MODE_GRADUAL); }},
    {"grow all sides by 5", [] { return Tvx_size(0, SIZE_GROW, SIDE_ALL, 5, MODE_GRADUAL); }},
    {"close at once", [] { return Tvx_close(ISTANT); }},
};
constexpr int operations = static_cast<int>(std::size(workload));

double now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void fail(const char *what, int16_t result) {
    std::fprintf(stderr, "tvx_pacing_bench: %s answered %d\n", what, result);
    std::_Exit(1);
}

void start(int16_t speed) {
    if (const int16_t r = Tvx_init(1, 1, 2000); r != TVX_OK) fail("Tvx_init", r);
    Tvx_speed(speed);
    if (const int16_t r = Tvx_define(0, 68, 14, FRAME_DOUBLE, 0x1F, 0x1E, 0x4E, 70, 16, "Passo"); r != TVX_OK)
        fail("Tvx_define", r);
    for (int16_t y = 0; y < 16; ++y)
        Tvx_fill(0, 0, y, static_cast<int16_t>('A' + y), static_cast<int16_t>(0x10 + y % 7), 70);
}

// In the pseudo-terminal: the workload on the terminal device, each
// operation's wall time written to fd as a double.
[[noreturn]] void run_on_terminal(int fd, int16_t speed) {
    start(speed);
    for (const operation &op : workload) {
        const double t0 = now_ms();
        if (const int16_t r = op.run(); r != TVX_OK) fail(op.name, r);
        const double ms = now_ms() - t0;
        if (write(fd, &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) std::_Exit(1);
    }
    std::exit(0);  // Tvx_end gives the terminal back
}

// Reads the terminal's output until the child is done, so that it never
// blocks on a full pty; collects the timings from the pipe.
bool collect(int master, int pipe_in, double *wall) {
    int got = 0;
    std::size_t partial = 0;
    char bytes[sizeof(double) * operations];
    bool pipe_open = true;
    while (pipe_open) {
        pollfd fds[2] = {{master, POLLIN, 0}, {pipe_in, POLLIN, 0}};
        if (poll(fds, 2, 10000) <= 0) return false;
        char sink[65536];
        if (fds[0].revents & POLLIN) (void)!read(master, sink, sizeof sink);
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(pipe_in, bytes + partial, sizeof bytes - partial);
            if (n <= 0)
                pipe_open = false;
            else
                partial += static_cast<std::size_t>(n);
        }
    }
    got = static_cast<int>(partial / sizeof(double));
    std::memcpy(wall, bytes, partial);
    return got == operations;
}

// The same workload headless: the pauses each operation asks for, in ms.
void nominal_pauses(int16_t speed, double *nominal) {
    tvx_headless_enable();
    start(speed);
    for (int i = 0; i < operations; ++i) {
        const unsigned long before = tvx_headless_paused_ms();
        workload[i].run();
        nominal[i] = static_cast<double>(tvx_headless_paused_ms() - before);
    }
    tvx_headless_reset();
}

}  // namespace

int main() {
    const int16_t speed = FAST;
    int timing[2];
    if (pipe(timing) != 0) return 1;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    int master = -1;
    setenv("TERM", "xterm-256color", 1);
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return 1;
    if (child == 0) {
        close(timing[0]);
        run_on_terminal(timing[1], speed);
    }
    close(timing[1]);
    double wall[operations] = {}, nominal[operations] = {};
    const bool complete = collect(master, timing[0], wall);
    int status = 0;
    waitpid(child, &status, 0);
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tvx_pacing_bench: the terminal run did not finish\n");
        return 1;
    }
    nominal_pauses(speed, nominal);

    std::printf("Pacing at FAST on the terminal device (pty, xterm-256color)\n");
    std::printf("%-26s %12s %12s %9s\n", "operation", "pauses (ms)", "wall (ms)", "over");
    double total_nominal = 0, total_wall = 0;
    for (int i = 0; i < operations; ++i) {
        std::printf("%-26s %12.0f %12.1f %8.1f%%\n", workload[i].name, nominal[i], wall[i],
                    nominal[i] > 0 ? 100.0 * (wall[i] - nominal[i]) / nominal[i] : 0.0);
        total_nominal += nominal[i];
        total_wall += wall[i];
    }
    std::printf("%-26s %12.0f %12.1f %8.1f%%\n", "all", total_nominal, total_wall,
                100.0 * (total_wall - total_nominal) / total_nominal);
    return 0;
}
