// The pseudo-terminal harness: forkpty-style start, libvterm for the screen
// and the keyboard, and waits on screen conditions with timeouts.
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

extern char **environ;

namespace {

using clock_type = std::chrono::steady_clock;

int ms_left(clock_type::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::string name_of(const std::string &entry) { return entry.substr(0, entry.find('=')); }

// What the terminal device reads from the environment.
bool read_by_the_device(const std::string &name) {
    return name == "TERM" || name == "COLORTERM" || name == "NO_COLOR" || name == "LANG" ||
           name.starts_with("LC_");
}

// The test's environment with TERM and a UTF-8 locale set and the colour
// variables unset, then the changes asked for.
std::vector<std::string> child_environment(const std::vector<std::string> &changes) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (!read_by_the_device(name_of(*e))) env.emplace_back(*e);
    env.emplace_back("TERM=xterm-256color");
    env.emplace_back("LC_ALL=C.UTF-8");
    for (const std::string &change : changes) {
        const std::string name = name_of(change);
        std::erase_if(env, [&](const std::string &e) { return name_of(e) == name; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

}  // namespace

std::string pty_utf8(char32_t ch) {
    std::string s;
    if (ch < 0x80) {
        s += static_cast<char>(ch);
    } else if (ch < 0x800) {
        s += static_cast<char>(0xC0 | (ch >> 6));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        s += static_cast<char>(0xE0 | (ch >> 12));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (ch >> 18));
        s += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return s;
}

pty_terminal::pty_terminal(int cols, int rows) : cols_(cols), rows_(rows) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    callbacks_.settermprop = &pty_terminal::on_prop;
    callbacks_.bell = &pty_terminal::on_bell;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
}

pty_terminal::~pty_terminal() {
    if (leader_ > 0 && !reaped_) {
        if (pid_ > 0) kill(pid_, SIGKILL);
        kill(leader_, SIGKILL);
        waitpid(leader_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
}

namespace {

// The program's process: in a process group of its own, in the foreground of
// the terminal, with default signal actions and no core files.
[[noreturn]] void exec_program(const std::string &path, char **argv, char **envp) {
    setpgid(0, 0);
    sigset_t quiet, none;
    sigemptyset(&quiet);
    sigaddset(&quiet, SIGTTOU);
    sigprocmask(SIG_BLOCK, &quiet, nullptr);
    tcsetpgrp(STDIN_FILENO, getpid());
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTOU, SIGPIPE}) ::signal(sig, SIG_DFL);
    execve(path.c_str(), argv, envp);
    _exit(127);
}

// Ends the way the program ended: the same exit code, or the same signal.
[[noreturn]] void end_like(int status) {
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

}  // namespace

/*
** Starts the program as a shell would: a session leader owns the terminal
** (here a small parent that waits for the program and ends as it ended), and
** the program runs in a process group of its own in the foreground. So job
** control works as in real life: SIGTSTP stops it, SIGWINCH reaches it.
*/
bool pty_terminal::start(const std::string &path, const std::vector<std::string> &args,
                         const std::vector<std::string> &env) {
    int slave = -1;
    winsize ws{static_cast<unsigned short>(rows_), static_cast<unsigned short>(cols_), 0, 0};
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) return false;
    tcgetattr(master_, &original_);

    std::vector<std::string> argv_s{path};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<std::string> env_s = child_environment(env);
    std::vector<char *> argv, envp;
    for (auto &a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto &e : env_s) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pid_pipe[2];
    if (pipe2(pid_pipe, O_CLOEXEC) != 0) return false;
    leader_ = fork();
    if (leader_ < 0) return false;
    if (leader_ == 0) {
        close(master_);
        close(pid_pipe[0]);
        if (login_tty(slave) != 0) _exit(126);
        const pid_t program = fork();
        if (program == 0) exec_program(path, argv.data(), envp.data());
        setpgid(program, program);
        // The leader outlives a hang-up, so the program's process group is
        // never orphaned while it runs (as under a shell).
        ::signal(SIGHUP, SIG_IGN);
        if (write(pid_pipe[1], &program, sizeof program) != sizeof program) _exit(126);
        close(pid_pipe[1]);
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
        end_like(status);
    }
    close(slave);
    close(pid_pipe[1]);
    const bool told = read(pid_pipe[0], &pid_, sizeof pid_) == sizeof pid_;
    close(pid_pipe[0]);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    return told;
}

// ---- typing ----------------------------------------------------------------------

void pty_terminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        // The program is not reading: take its output so it is not stuck
        // writing, and try again.
        pollfd p{master_, POLLIN | POLLOUT, 0};
        poll(&p, 1, 50);
        if (p.revents & POLLIN) pump(0);
    }
}

void pty_terminal::answer() {
    char buf[4096];
    std::size_t n;
    std::string reply;
    while ((n = vterm_output_read(vt_, buf, sizeof buf)) > 0) reply.append(buf, n);
    if (!reply.empty()) send(reply);
}

std::string pty_terminal::key_bytes(VTermKey key, VTermModifier mod) {
    answer();
    vterm_keyboard_key(vt_, key, mod);
    char buf[64];
    return std::string(buf, vterm_output_read(vt_, buf, sizeof buf));
}

std::string pty_terminal::char_bytes(uint32_t ch, VTermModifier mod) {
    answer();
    vterm_keyboard_unichar(vt_, ch, mod);
    char buf[64];
    return std::string(buf, vterm_output_read(vt_, buf, sizeof buf));
}

std::string pty_terminal::paste_bytes(std::string_view text) {
    answer();
    char buf[64];
    vterm_keyboard_start_paste(vt_);
    std::string bytes(buf, vterm_output_read(vt_, buf, sizeof buf));
    bytes += text;
    vterm_keyboard_end_paste(vt_);
    bytes.append(buf, vterm_output_read(vt_, buf, sizeof buf));
    return bytes;
}

std::string pty_terminal::mouse_bytes(int col, int row, int button, bool pressed, VTermModifier mod) {
    answer();
    vterm_mouse_move(vt_, row, col, mod);
    vterm_mouse_button(vt_, button, pressed, mod);
    char buf[64];
    return std::string(buf, vterm_output_read(vt_, buf, sizeof buf));
}

// ---- watching ----------------------------------------------------------------------

void pty_terminal::show_now(const char *data, std::size_t n) {
    vterm_input_write(vt_, data, n);
    vterm_screen_flush_damage(screen_);
    answer();
}

// The end of a synchronized update.
constexpr std::string_view frame_end = "\x1b[?2026l";

/*
** Shows output, counting the frames that end in it; once the frame to hold
** at has ended, the rest is kept. The frame-end sequence may be cut between
** two reads: the bytes of it matched so far carry over.
*/
void pty_terminal::feed(const char *data, std::size_t n) {
    if (held_) {
        kept_.append(data, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (data[i] == frame_end[frame_end_matched_]) {
            ++frame_end_matched_;
        } else {
            frame_end_matched_ = data[i] == frame_end[0] ? 1 : 0;
        }
        if (frame_end_matched_ < frame_end.size()) continue;
        frame_end_matched_ = 0;
        ++frames_;
        if (hold_at_ > 0 && frames_ >= hold_at_) {
            show_now(data, i + 1);
            held_ = true;
            kept_.append(data + i + 1, n - i - 1);
            return;
        }
    }
    show_now(data, n);
}

void pty_terminal::release() {
    held_ = false;
    hold_at_ = 0;
    std::string kept;
    kept.swap(kept_);
    feed(kept.data(), kept.size());
}

// The length of the UTF-8 sequence a lead byte begins (1 for any other byte).
static std::size_t utf8_length(unsigned char lead) {
    return lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

/*
** Output as it is read. libvterm can misread a character whose UTF-8 bytes
** come in two writes, so a character cut off at the end of a read waits for
** the rest of it.
*/
void pty_terminal::take(const char *data, std::size_t n) {
    bytes_read_ += n;
    if (on_output) on_output(std::string_view(data, n));
    cut_.append(data, n);
    std::size_t whole = cut_.size();
    for (std::size_t back = 1; back <= 3 && back <= cut_.size(); ++back) {
        const auto byte = static_cast<unsigned char>(cut_[cut_.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        if (utf8_length(byte) > back) whole = cut_.size() - back;
        break;
    }
    feed(cut_.data(), whole);
    cut_.erase(0, whole);
}

void pty_terminal::pump(int timeout_ms) {
    if (master_ < 0) {  // hung up: nothing to read, only time to pass
        usleep(static_cast<useconds_t>(timeout_ms) * 1000);
        return;
    }
    if (rate_ > 0) {
        pump_limited(timeout_ms);
        return;
    }
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return;
        take(buf, static_cast<std::size_t>(n));
    }
}

// ---- a slow link ---------------------------------------------------------------------

void pty_terminal::limit_rate(double bytes_per_second) {
    rate_ = bytes_per_second;
    allowance_ = 0;
    allowed_at_ = clock_type::now();
}

/*
** The line passes rate_ bytes a second: the allowance grows with the time
** gone by, up to 10 ms' worth (at least 16 bytes), and a read takes no more
** than it. Waits for output, or for the allowance of one more byte, within
** timeout_ms.
*/
void pty_terminal::pump_limited(int timeout_ms) {
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    const double most = std::max(16.0, rate_ / 100);
    for (;;) {
        const auto t = clock_type::now();
        allowance_ = std::min(most, allowance_ + rate_ * std::chrono::duration<double>(t - allowed_at_).count());
        allowed_at_ = t;
        if (allowance_ >= 1) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, ms_left(deadline)) <= 0) return;
            char buf[65536];
            const auto want = std::min(sizeof buf, static_cast<std::size_t>(allowance_));
            const ssize_t n = read(master_, buf, want);
            if (n <= 0) return;
            allowance_ -= static_cast<double>(n);
            take(buf, static_cast<std::size_t>(n));
            return;
        }
        const auto until_one = std::chrono::duration<double>((1 - allowance_) / rate_);
        if (t + until_one > deadline) {
            usleep(static_cast<useconds_t>(ms_left(deadline)) * 1000);
            return;
        }
        usleep(static_cast<useconds_t>(until_one.count() * 1e6) + 1);
    }
}

bool pty_terminal::wait_until(const std::function<bool()> &cond, int timeout_ms, int look_ms) {
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        pump(0);
        if (cond()) return true;
        const int left = ms_left(deadline);
        if (left == 0) return false;
        pump(std::min(left, look_ms));
    }
}

bool pty_terminal::wait_text(int row, std::string_view needle, int timeout_ms) {
    return wait_until([&] { return row_text(row).find(needle) != std::string::npos; }, timeout_ms);
}

pty_cell pty_terminal::cell(int col, int row) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    // The cell right of a double-width glyph holds no character of its own.
    VTermScreenCell left{};
    const bool tail = !c.chars[0] && col > 0 &&
                      vterm_screen_get_cell(screen_, VTermPos{row, col - 1}, &left) && left.width == 2;
    return {c.chars[0] ? static_cast<char32_t>(c.chars[0])
            : tail     ? U'\0'
                       : U' ',
            c.fg,
            c.bg,
            c.attrs.blink != 0,
            c.attrs.bold != 0,
            c.attrs.reverse != 0};
}

VTermColor pty_terminal::rgb_of(VTermColor colour) const {
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return colour;
}

std::string pty_terminal::row_text(int row) const {
    std::string s;
    for (int col = 0; col < cols_; ++col)
        if (const char32_t ch = cell(col, row).ch) s += pty_utf8(ch);
    return s;
}

VTermPos pty_terminal::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
}

int pty_terminal::on_prop(VTermProp prop, VTermValue *val, void *user) {
    auto *self = static_cast<pty_terminal *>(user);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE: self->cursor_visible_ = val->boolean; break;
        case VTERM_PROP_CURSORSHAPE: self->cursor_shape_ = val->number; break;
        case VTERM_PROP_ALTSCREEN: self->alt_screen_ = val->boolean; break;
        case VTERM_PROP_MOUSE: self->mouse_mode_ = val->number; break;
        default: break;
    }
    return 1;
}

int pty_terminal::on_bell(void *user) {
    ++static_cast<pty_terminal *>(user)->bells_;
    return 1;
}

// ---- the terminal and the process ----------------------------------------------------

void pty_terminal::resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    vterm_set_size(vt_, rows, cols);
    winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

termios pty_terminal::modes() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
}

void pty_terminal::signal(int sig) { kill(pid_, sig); }

// Asked of the terminal's program side, opened anew (not as a controlling
// terminal) for the question alone.
int pty_terminal::unread_input() const {
    if (master_ < 0) return 0;
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) return 0;
    const int fd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 0;
    int n = 0;
    if (ioctl(fd, FIONREAD, &n) != 0) n = 0;
    close(fd);
    return n;
}

std::optional<int> pty_terminal::wait_exit(int timeout_ms) {
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        if (!reaped_ && waitpid(leader_, &status, WNOHANG) == leader_) {
            reaped_ = true;
            pump(0);  // what it wrote last is still in the pty
            return status;
        }
        if (ms_left(deadline) == 0) return std::nullopt;
        pump(10);
    }
}

namespace {

// The limit of the input wait the process's main thread is blocked in, read
// from /proc: -1 for none; no value when it is in no such wait, or in one
// whose limit lies in its memory (a timespec, a timeval), not in its
// arguments.
constexpr long no_limit = -1;
std::optional<long> input_wait_limit(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/syscall", static_cast<int>(pid));
    FILE *f = std::fopen(path, "r");
    if (!f) return std::nullopt;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!read) return std::nullopt;
    long number = -1;
    unsigned long a0 = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0;
    if (std::sscanf(line, "%ld %lx %lx %lx %lx %lx", &number, &a0, &a1, &a2, &a3, &a4) < 4) return std::nullopt;
    // A limit in milliseconds as the call takes it: negative is none.
    const auto ms = [](unsigned long arg) -> std::optional<long> {
        const int limit = static_cast<int>(arg);
        return limit < 0 ? no_limit : limit;
    };
    // A pointer to a limit: null is none.
    const auto pointed = [](unsigned long arg) -> std::optional<long> {
        return arg == 0 ? std::optional<long>(no_limit) : std::nullopt;
    };
#ifdef SYS_poll
    if (number == SYS_poll) return ms(a2);
#endif
#ifdef SYS_select
    if (number == SYS_select) return pointed(a4);
#endif
#ifdef SYS_epoll_wait
    if (number == SYS_epoll_wait) return ms(a3);
#endif
    if (number == SYS_epoll_pwait) return ms(a3);
    if (number == SYS_pselect6) return pointed(a4);
    if (number == SYS_read) return a0 == 0 ? std::optional<long>(no_limit) : std::nullopt;
    if (number == SYS_ppoll) return pointed(a2);
    return std::nullopt;
}

}  // namespace

bool pty_waiting_for_key(pid_t pid) { return input_wait_limit(pid) == no_limit; }

bool pty_waiting_for_input(pid_t pid, int min_limit_ms) {
    const std::optional<long> limit = input_wait_limit(pid);
    return limit && (*limit == no_limit || *limit >= min_limit_ms);
}

long pty_sleeps(pid_t pid) {
    char path[80];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/status", static_cast<int>(pid), static_cast<int>(pid));
    FILE *f = std::fopen(path, "r");
    if (!f) return -1;
    long sleeps = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &sleeps) == 1) break;
    std::fclose(f);
    return sleeps;
}

// The state letter of /proc/<pid>/stat: 'T' when stopped.
static char process_state(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE *f = std::fopen(path, "r");
    if (!f) return 0;
    char buf[512];
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char *end = std::strrchr(buf, ')');  // after the command name
    return end && end[1] == ' ' ? end[2] : 0;
}

bool pty_terminal::wait_stopped(int timeout_ms) {
    return wait_until([&] { return process_state(pid_) == 'T'; }, timeout_ms);
}

void pty_terminal::hang_up() {
    close(master_);
    master_ = -1;
}
