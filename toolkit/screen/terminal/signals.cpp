// The signal handlers and the exit path: every way the program can end or
// stop while the device is open (a fatal or ending signal, std::terminate, a
// stop from outside, a hang-up) gives the user's terminal back first; a
// resize or a continue is noted for the next present.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "private.h"

inline namespace tvx {
tvx_signal_side tvx_sig;
}  // namespace tvx

namespace tvx_terminal {

namespace {

constexpr int handled_signals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,  SIGFPE,  SIGABRT,
                                   SIGILL,  SIGTRAP, SIGSYS,  SIGTSTP, SIGCONT, SIGWINCH};

// A full wake-up pipe already holds a wake-up, so a refused write loses nothing.
void wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(tvx_sig.wake_w, &byte, 1);
}

}  // namespace

void wake_up_terminal() { wake(); }

namespace {

bool is_program_handler(const struct sigaction &a) {
    return (a.sa_flags & SA_SIGINFO) ? a.sa_sigaction != nullptr
                                     : a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN;
}

// The handler the program had installed before start-up, with what it is
// owed: its own mask of blocked signals, and the signal's information.
void run_program_handler(int signo, siginfo_t *info, void *context) {
    const struct sigaction &p = tvx_sig.previous[signo];
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &p.sa_mask, &old);
    if (p.sa_flags & SA_SIGINFO)
        p.sa_sigaction(signo, info, context);
    else
        p.sa_handler(signo);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

/*
** A signal that ends the program. The terminal is given back first, then:
** - the program's own handler, installed before start-up, runs; when it
**   returns, the program goes on and the terminal is taken again as after a
**   stop (raw mode and the whole picture at the next present);
** - otherwise the signal's previous action is put back and the signal raised
**   again. It is blocked while this runs, so it arrives when the handler
**   returns: a real fault then dumps core at the instruction that caused it.
*/
void on_fatal(int signo, siginfo_t *info, void *context) {
    const int saved_errno = errno;
    restore_terminal();
    if (is_program_handler(tvx_sig.previous[signo])) {
        run_program_handler(signo, info, context);
        tvx_sig.resumed = 1;
        wake();
        errno = saved_errno;
        return;
    }
    if (tvx_sig.saved_stdout >= 0 && getpid() == tvx_sig.owner) dup_onto(tvx_sig.saved_stdout, STDOUT_FILENO);
    sigaction(signo, &tvx_sig.previous[signo], nullptr);
    raise(signo);
    errno = saved_errno;
}

// std::terminate ends the program as a fatal signal does: the terminal back,
// then the handler that was in force before start-up (by default abort,
// which SIGABRT's handler above sees with the terminal already given back).
[[noreturn]] void on_terminate() {
    restore_terminal();
    if (tvx_sig.saved_stdout >= 0 && getpid() == tvx_sig.owner) dup_onto(tvx_sig.saved_stdout, STDOUT_FILENO);
    if (const std::terminate_handler previous = tvx_term().previous_terminate) previous();
    std::abort();
}

// An outside stop: the terminal is given back before stopping; when the
// program goes on, raw mode and the picture come back (see apply_signals).
void on_stop(int) {
    const int saved_errno = errno;
    restore_terminal();
    struct sigaction ours, dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
    tvx_sig.resumed = 1;
    wake();
    errno = saved_errno;
}

// A continue or a resize: noted for the next present, which the wake-up
// brings at once to a program waiting for a key or in a pause.
template <volatile sig_atomic_t tvx_signal_side::*flag>
void note_and_wake(int) {
    const int saved_errno = errno;
    tvx_sig.*flag = 1;
    wake();
    errno = saved_errno;
}

// The action for a handled signal: the stop, the two notes, or an ending.
struct sigaction action_for(int signo) {
    struct sigaction act {};
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART | SA_ONSTACK;
    if (signo == SIGTSTP)
        act.sa_handler = on_stop;
    else if (signo == SIGCONT)
        act.sa_handler = note_and_wake<&tvx_signal_side::resumed>;
    else if (signo == SIGWINCH)
        act.sa_handler = note_and_wake<&tvx_signal_side::resized>;
    else {
        act.sa_sigaction = on_fatal;
        act.sa_flags |= SA_SIGINFO;
    }
    return act;
}

}  // namespace

// Gives the user's terminal back, the cursor's shape only when a present set
// it. Async-signal-safe. Nothing is left to try when the terminal refuses: it
// is gone.
void restore_terminal() {
    if (!tvx_sig.raw_active || getpid() != tvx_sig.owner) return;
    if (tvx_sig.mouse_on) write_fully(tvx_sig.tty_fd, tvx_sig.mouse_off_bytes, tvx_sig.mouse_off_length);
    write_fully(tvx_sig.tty_fd, tvx_sig.restore_bytes, tvx_sig.restore_length);
    if (tvx_sig.shape_set) {
        write_fully(tvx_sig.tty_fd, tvx_sig.shape_reset_bytes, tvx_sig.shape_reset_length);
        tvx_sig.shape_set = 0;
    }
    set_modes(tvx_sig.tty_fd, TCSANOW, tvx_sig.original);
}

/*
** Installs the handlers. Without a stack of their own (sigaltstack refused)
** they run on the program's stack, which serves every signal but a stack
** overflow; a signal whose handler the system refuses keeps the action it
** had, and is not put back at close.
*/
void hook_signals() {
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours{};
        ours.ss_sp = tvx_term().handler_stack;
        ours.ss_size = sizeof tvx_term().handler_stack;
        sigaltstack(&ours, nullptr);
    }
    for (const int signo : handled_signals) {
        struct sigaction old;
        if (sigaction(signo, nullptr, &old) != 0) continue;
        // A signal the program was started with ignored stays ignored.
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
        const struct sigaction act = action_for(signo);
        tvx_sig.previous[signo] = old;
        tvx_sig.hooked[signo] = sigaction(signo, &act, nullptr) == 0;
    }
    tvx_term().previous_terminate = std::set_terminate(on_terminate);
}

void unhook_signals() {
    for (const int signo : handled_signals)
        if (tvx_sig.hooked[signo]) {
            sigaction(signo, &tvx_sig.previous[signo], nullptr);
            tvx_sig.hooked[signo] = false;
        }
    std::set_terminate(tvx_term().previous_terminate);
}

/*
** Nobody can type or see any more: the program ends as on a hang-up, with
** the terminal given back as far as it still exists. A program that ignores
** SIGHUP exits; its exit handler sends nothing more (the device is hung up).
*/
void terminal_gone() {
    if (tvx_sig.hung_up) return;
    tvx_sig.hung_up = 1;
    raise(SIGHUP);
    std::exit(128 + SIGHUP);
}

// A write the terminal refused for good: a hung-up terminal ends the program.
void check_write_refusal() {
    if (errno == EIO || errno == EPIPE || errno == ENXIO) terminal_gone();
}

bool ignore_interrupt_terminal() {
    struct sigaction act {};
    act.sa_handler = SIG_IGN;
    sigemptyset(&act.sa_mask);
    return sigaction(SIGINT, &act, nullptr) == 0;
}

}  // namespace tvx_terminal
