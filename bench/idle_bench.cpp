// Waiting costs nothing: a program on the terminal device (in a
// pseudo-terminal) waits for keys for three seconds, in Tvx_getch_wait and in
// a field with an idle hook of one second, and the processor time it used
// meanwhile (getrusage, every thread of it) is set against the wall time.
// Between the hook's calls and the keys the process sleeps in the kernel; a
// wait that polled or spun would use its whole time.
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include "tavolux.h"
}

namespace {

constexpr int wait_ms = 3000;
// What counts as no processor time: a thousandth of the time waited (the
// hook's few calls and their presents, and the wake-ups of the kernel).
constexpr double most_cpu_share = 0.001;

double now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec * 1e-3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

struct measure {
    double wall_ms, cpu_ms;
    int hook_calls;
};

int hook_calls = 0;

// The idle hook of the scenarios: the time on the message line.
void show_time(void *) {
    ++hook_calls;
    char text[32];
    std::snprintf(text, sizeof text, "hook at %.0f ms", now_ms());
    Tvx_message(text, 0x70);
}

struct scenario {
    const char *name;
    bool hook;
    bool field;  // else Tvx_getch_wait until the time is up
};

constexpr scenario scenarios[] = {
    {"Tvx_getch_wait, no hook", false, false},
    {"Tvx_getch_wait, hook every 1 s", true, false},
    {"a field, hook every 1 s", true, true},
};

// In the pseudo-terminal: the scenario's wait, measured, written to fd.
[[noreturn]] void run_on_terminal(int fd, const scenario &s) {
    if (Tvx_init(1, 1, 400) != TVX_OK) std::_Exit(1);
    Tvx_define(0, 30, 1, FRAME_SINGLE, 0x1F, 0x1E, 0x1C, 30, 1, "Idle");
    Tvx_open(0, ISTANT, POS_CENTER, POS_CENTER);
    if (s.hook) Tvx_idle(show_time, nullptr, 1000);
    const double wall0 = now_ms(), cpu0 = cpu_ms();
    if (s.field) {
        char out[21];
        Tvx_input(IT_ALFANUM, 0, 0, 20, "", out);  // until the Enter sent after the time
    } else {
        while (now_ms() - wall0 < wait_ms) Tvx_getch_wait(static_cast<int32_t>(wait_ms - (now_ms() - wall0)) + 1);
    }
    const measure m{now_ms() - wall0, cpu_ms() - cpu0, hook_calls};
    if (write(fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) std::_Exit(1);
    std::exit(0);  // Tvx_end gives the terminal back
}

// Reads the terminal's output until the child is done, so that it never
// blocks on a full pty, typing Enter once the time is up; then the measure.
bool collect(int master, int pipe_in, measure &m) {
    const double start = now_ms();
    bool entered = false;
    std::size_t got = 0;
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {pipe_in, POLLIN, 0}};
        if (poll(fds, 2, 100) < 0) return false;
        char sink[65536];
        if (fds[0].revents & POLLIN) (void)!read(master, sink, sizeof sink);
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(pipe_in, reinterpret_cast<char *>(&m) + got, sizeof m - got);
            if (n <= 0) return got == sizeof m;
            got += static_cast<std::size_t>(n);
        }
        if (!entered && now_ms() - start > wait_ms + 200) {
            entered = write(master, "\r", 1) == 1;
        }
        if (now_ms() - start > 4 * wait_ms) return false;
    }
}

bool run(const scenario &s, measure &m) {
    int timing[2];
    if (pipe(timing) != 0) return false;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return false;
    if (child == 0) {
        close(timing[0]);
        run_on_terminal(timing[1], s);
    }
    close(timing[1]);
    const bool complete = collect(master, timing[0], m);
    int status = 0;
    waitpid(child, &status, 0);
    close(timing[0]);
    close(master);
    return complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
    setenv("TERM", "xterm-256color", 1);
    std::printf("Waiting for keys on the terminal device (pty, xterm-256color): processor time while waiting\n");
    std::printf("%-32s %10s %10s %8s %6s  %s\n", "wait", "wall (ms)", "cpu (ms)", "share", "hooks", "verdict");
    bool all_pass = true;
    for (const scenario &s : scenarios) {
        measure m{};
        if (!run(s, m)) {
            std::fprintf(stderr, "tvx_idle_bench: %s did not finish\n", s.name);
            return 1;
        }
        const double share = m.cpu_ms / m.wall_ms;
        const bool pass = share <= most_cpu_share;
        all_pass = all_pass && pass;
        std::printf("%-32s %10.0f %10.2f %7.3f%% %6d  %s\n", s.name, m.wall_ms, m.cpu_ms, 100.0 * share, m.hook_calls,
                    pass ? "pass" : "falls short");
    }
    std::printf("target: at most %.1f%% of the time waited\n", 100.0 * most_cpu_share);
    return all_pass ? 0 : 1;
}
