// tvx_headless_run: a program's main function in a child process, its key
// script typed part by part, the screen compared at the script's points, and
// the verdict sent back to the caller as the child's exit status.
//
// The child ends the program when it reads past the script from inside the
// read (the starve hook), so nothing unwinds through the toolkit: the
// process exits there. A byte on a pipe tells the verdict the child came to;
// without it, the child ended by its own exit or a signal.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "headless.h"
#include "script.h"
#include "tavolux_headless.h"

namespace {

// The child's run: only the child has one, so the hooks reach it here.
struct run_state {
    std::vector<tvx_script_part> parts;
    std::size_t next = 1;  // the part to queue at the next point
    std::string folder;
    int verdict_fd = -1;
};
run_state *child_run = nullptr;

std::string point_path(const std::string &name) {
    if (child_run->folder.empty() || name.starts_with('/')) return name;
    return child_run->folder + "/" + name;
}

// A verdict, told on stderr.
int told(int verdict, const char *what) {
    std::fprintf(stderr, "headless run: %s\n", what);
    return verdict;
}

// The verdict of a run whose program ended (returned, exited, or was ended
// at the script's end) with status.
int verdict_of(int status, bool script_read) {
    if (tvx_headless_failed_checks() > 0) return told(TVX_RUN_DIFFERENT, "a snapshot check did not match");
    if (status != 0) return told(TVX_RUN_FAILED, "the program ended with a status other than 0");
    if (!script_read) return told(TVX_RUN_KEYS_LEFT, "the program ended before it read the whole script");
    return TVX_RUN_PASS;
}

void tell_parent(int verdict) {
    const unsigned char byte = static_cast<unsigned char>(verdict);
    while (write(child_run->verdict_fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void end_child(int verdict) {
    tell_parent(verdict);
    std::fflush(nullptr);
    _exit(0);
}

// The point before part `next`, if that part follows one: the screen
// compared with its snapshot; then the part is due.
void pass_point() {
    const tvx_script_part &before = child_run->parts[child_run->next - 1];
    if (before.has_point) tvx_headless_snapshot_check(point_path(before.point).c_str());
}

// Reading from an empty queue: the next point is reached; its part is typed,
// or the program is ended when the script has run out.
void on_starve() {
    while (child_run->next < child_run->parts.size()) {
        pass_point();
        const tvx_script_part &part = child_run->parts[child_run->next++];
        if (!part.codes.empty()) {
            if (!tvx_headless_queue_codes(part.codes)) end_child(told(TVX_RUN_NO_ROOM, "memory ran out"));
            return;
        }
    }
    end_child(verdict_of(0, true));
}

// When the program ends by itself: whether it read the whole script; if so,
// the points after its last key are looked at now.
bool script_read_at_end() {
    bool read = tvx_headless_keys_left() == 0;
    for (std::size_t j = child_run->next; j < child_run->parts.size(); ++j)
        if (!child_run->parts[j].codes.empty()) read = false;
    if (read)
        for (; child_run->next < child_run->parts.size(); ++child_run->next) pass_point();
    return read;
}

// The program's own exit(): its status reaches the parent as the child's,
// the byte tells the checks and the script.
void at_own_exit() { tell_parent(verdict_of(0, script_read_at_end())); }

[[noreturn]] void run_child(int (*main_fn)(void *), void *ctx, run_state &run) {
    child_run = &run;
    tvx_headless_enable();
    tvx_headless_reset();
    if (!tvx_headless_queue_codes(run.parts.front().codes)) end_child(told(TVX_RUN_NO_ROOM, "memory ran out"));
    tvx_headless_on_starve(on_starve);
    std::atexit(at_own_exit);
    const int status = main_fn(ctx);
    end_child(verdict_of(status, script_read_at_end()));
}

int parent_verdict(pid_t child, int verdict_fd) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return told(TVX_RUN_NO_ROOM, "the child process was lost");
    unsigned char byte = 0;
    ssize_t got;
    while ((got = read(verdict_fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    close(verdict_fd);
    if (WIFSIGNALED(status)) return told(TVX_RUN_CRASHED, "the program was ended by a signal");
    if (got == 1 && WEXITSTATUS(status) == 0) return byte;
    // exit(n) with n other than 0 (after the exit handler told the checks),
    // or _exit: the program's status, unless a check failed.
    if (got == 1 && byte == TVX_RUN_DIFFERENT) return TVX_RUN_DIFFERENT;
    if (WEXITSTATUS(status) != 0) return told(TVX_RUN_FAILED, "the program ended with a status other than 0");
    return got == 1 ? byte : TVX_RUN_PASS;
}

}  // namespace

extern "C" int tvx_headless_run(int (*main_fn)(void *ctx), void *ctx, const char *script, const char *folder) noexcept {
    if (!main_fn || !script) return told(TVX_RUN_BAD_SCRIPT, "no program or no script");
    run_state run;
    try {
        std::string error;
        auto parts = tvx_script_parts(script, error);
        if (!parts) {
            return told(TVX_RUN_BAD_SCRIPT, error.c_str());
        }
        run.parts = std::move(*parts);
        if (folder) run.folder = folder;
    } catch (...) {
        return TVX_RUN_NO_ROOM;
    }
    int fds[2];
    if (pipe(fds) != 0) return told(TVX_RUN_NO_ROOM, "no pipe to the child");
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return told(TVX_RUN_NO_ROOM, "no child process");
    }
    if (child == 0) {
        close(fds[0]);
        run.verdict_fd = fds[1];
        run_child(main_fn, ctx, run);
    }
    close(fds[1]);
    return parent_verdict(child, fds[0]);
}
