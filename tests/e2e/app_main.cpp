// The program the end-to-end tests run in a pseudo-terminal.
//   tvx_e2e_app picture        shows the picture and serves command keys
//   tvx_e2e_app picture nohup  the same, with hang-ups ignored
//   tvx_e2e_app picture chain  the same, with a SIGTERM handler of its own
//                              installed before Tvx_init (it says so, exits 3)
//   tvx_e2e_app picture option ITEMS  the same, with Tvx_option(ITEMS) after drawing
//   tvx_e2e_app picture nocursor  the same, with the cursor hidden before it is shown
//   tvx_e2e_app echo LOG N     logs the first N codes Tvx_getch returns to LOG
//   tvx_e2e_app effects        a run of effects on the picture (e2e_effect_run),
//                              then keys until q
//   tvx_e2e_app menu           a menu bar on row 0 over a window on rows 1 to 23;
//                              ALT + a title's letter runs the menu, q quits
//   tvx_e2e_app fields LOG N   with TEXT=UTF8, N text fields one after another;
//                              each value, as the result buffer holds it, a line of LOG
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "picture.h"

extern "C" {
#include "tavolux.h"
}

namespace {

long elapsed_ms(const timespec &a, const timespec &b) {
    return (b.tv_sec - a.tv_sec) * 1000L + (b.tv_nsec - a.tv_nsec) / 1000000L;
}

// Far more than any pipe holds, so that a blocking standard output would hang.
void flood() {
    for (int i = 0; i < 180000; ++i) std::printf("flood %07d\n", i);
    std::printf("flood done");
}

// The wall time of what, in milliseconds.
template <typename What>
long wall_ms(What what) {
    timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    what();
    clock_gettime(CLOCK_MONOTONIC, &b);
    return elapsed_ms(a, b);
}

// Runs what and writes its wall time on the message line.
template <typename What>
void timed(const char *name, What what) {
    char text[64];
    std::snprintf(text, sizeof text, "%s took %ld ms", name, wall_ms(what));
    Tvx_message(text, 0x70);
}

// One effect of eleven steps at each paced speed, fastest first; the wall
// time of each on the message line.
void timed_speeds() {
    long ms[3];
    const int16_t speeds[] = {VERYFAST, FAST, SLOW};
    for (int i = 0; i < 3; ++i) ms[i] = wall_ms([&] { e2e_paced_effect(speeds[i], FADERIGHT); });
    char text[80];
    std::snprintf(text, sizeof text, "speeds took %ld %ld %ld ms", ms[0], ms[1], ms[2]);
    Tvx_message(text, 0x70);
}

// A real crash: a write to a page that may not be written. (A null pointer
// would be caught by the sanitizers before the processor faults.)
void fault() {
    void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int *>(page) = 1;
}

// A child that ends at once through exit, running the exit handlers; the
// parent says how it ended once it has.
void fork_child() {
    const pid_t child = fork();
    if (child == 0) std::exit(0);
    int status = -1;
    if (child > 0) waitpid(child, &status, 0);
    char text[64];
    std::snprintf(text, sizeof text, "child ended: %s %d", WIFEXITED(status) ? "exit" : "signal",
                  WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    Tvx_message(text, 0x70);
}

void program_handler(int) {
    constexpr char said[] = "program handler ran";
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, said, sizeof said - 1);
    _exit(3);
}

int picture(const char *options, bool hidden) {
    if (e2e_draw_picture() != TVX_OK) return 1;
    if (options && Tvx_option(options) != TVX_OK) return 1;
    if (hidden) Tvx_cursor_off();
    for (;;) {
        switch (Tvx_getch()) {
            case 'q': return 0;
            case 'p': std::printf("printed\nsecond line"); break;
            case 'f': flood(); break;
            case 't': timed("tone", [] { Tvx_tone(440, 120); }); break;
            case 'w': timed("effect", [] { e2e_slow_effect(); }); break;
            case 's': timed_speeds(); break;
            case 'o': e2e_open_window(); break;
            case 'u': Tvx_cursor_shape(0); break;
            case 'h': Tvx_cursor_off(); break;
            case 'x': fault(); break;
            case 'T': std::terminate();
            case 'k': fork_child(); break;
            default: break;
        }
    }
}

int echo(const char *path, long count) {
    const int log = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (log < 0 || Tvx_init(1, 1, 1) != TVX_OK) return 1;
    Tvx_message("echo ready", 0x07);
    for (long i = 0; i < count; ++i) {
        char line[8];
        const int n = std::snprintf(line, sizeof line, "%d\n", Tvx_getch());
        if (write(log, line, static_cast<std::size_t>(n)) != n) return 1;
    }
    return 0;
}

int fields(const char *path, long count) {
    const int log = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (log < 0 || Tvx_init(1, 1, 400) != TVX_OK || Tvx_option("TEXT=UTF8;BEEP_ON_ERROR=YES") != TVX_OK ||
        Tvx_define(0, 30, 1, FRAME_SINGLE, 0x1F, 0x1E, 0x1C, 30, 1, "Città") != TVX_OK ||
        Tvx_open(0, ISTANT, 5, 5) != TVX_OK)
        return 1;
    Tvx_message("fields ready", 0x07);
    for (long i = 0; i < count; ++i) {
        char value[3 * 20 + 1];
        if (Tvx_input_sized(IT_ALFANUM, 0, 0, 20, "", value, sizeof value) != 0) return 1;
        const std::string line = std::string(value) + "\n";
        if (write(log, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
    return 0;
}

constexpr const char *menu_table[] = {"File", "Open", "Save", "Quit", "Edit", "Copy", "Paste", ""};

int menu() {
    if (Tvx_init(1, 1, 2000) != TVX_OK || Tvx_menu_init(1) != TVX_OK ||
        Tvx_menu_define(0, 80, 2, 3, 3, 0x30, 0x5E, 0x70, 0x0F, 0x13, 0x13, menu_table, MENU_PLAIN, 0, 0,
                        0) != TVX_OK ||
        Tvx_menu_show(0) != TVX_OK)
        return 1;
    Tvx_define(0, 60, 21, FRAME_SINGLE, 0x1F, 0x1E, 0x1C, 60, 21, "Under the bar");
    Tvx_write(0, 1, 20, "the window's last row", 0x1E);
    if (Tvx_open(0, ISTANT, 5, 1) != TVX_OK) return 1;
    Tvx_cursor_pos(28, 22);
    for (;;) {
        const int c = Tvx_getch();
        if (c == 'q') return 0;
        if (!TVX_KEY_IS_PREFIX(c)) continue;
        char text[32];
        std::snprintf(text, sizeof text, "the menu gave %d",
                      Tvx_menu_run(static_cast<int16_t>(Tvx_getch()), 1));
        Tvx_message(text, 0x70);
    }
}

int effects() {
    if (e2e_effect_run() != TVX_OK) return 1;
    while (Tvx_getch() != 'q') {
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "picture") == 0) {
        if (argc >= 3 && std::strcmp(argv[2], "nohup") == 0) std::signal(SIGHUP, SIG_IGN);
        if (argc >= 3 && std::strcmp(argv[2], "chain") == 0) std::signal(SIGTERM, program_handler);
        const bool options = argc >= 4 && std::strcmp(argv[2], "option") == 0;
        const bool hidden = argc >= 3 && std::strcmp(argv[2], "nocursor") == 0;
        return picture(options ? argv[3] : nullptr, hidden);
    }
    if (argc >= 4 && std::strcmp(argv[1], "echo") == 0) return echo(argv[2], std::atol(argv[3]));
    if (argc >= 2 && std::strcmp(argv[1], "menu") == 0) return menu();
    if (argc >= 4 && std::strcmp(argv[1], "fields") == 0) return fields(argv[2], std::atol(argv[3]));
    if (argc >= 2 && std::strcmp(argv[1], "effects") == 0) return effects();
    std::fputs("usage: tvx_e2e_app picture | echo LOG COUNT | menu | fields LOG COUNT | effects\n", stderr);
    return 2;
}
