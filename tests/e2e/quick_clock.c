/*
** Preloaded into a program (LD_PRELOAD) so that time passes quick_clock_speedup
** times as fast for it: its monotonic clock runs that much faster, and its
** timed waits (poll, ppoll, nanosleep, clock_nanosleep) are that much
** shorter. A program paced by that clock does all it would, step by step and
** in the same order, in a fraction of the time. Waits without a limit and
** the other clocks are left alone.
*/
#define _GNU_SOURCE
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

enum { quick_clock_speedup = 10 };

static const long long ns_per_s = 1000000000LL;

static int (*real_clock_gettime)(clockid_t, struct timespec *);
static int (*real_poll)(struct pollfd *, nfds_t, int);
static int (*real_ppoll)(struct pollfd *, nfds_t, const struct timespec *, const sigset_t *);
static int (*real_nanosleep)(const struct timespec *, struct timespec *);
static int (*real_clock_nanosleep)(clockid_t, int, const struct timespec *, struct timespec *);

/* The real monotonic time at load: the quick clock starts from it. */
static long long origin_ns;

static long long ns_of(const struct timespec *t) { return t->tv_sec * ns_per_s + t->tv_nsec; }

static struct timespec timespec_of(long long ns) {
    struct timespec t = {(time_t)(ns / ns_per_s), (long)(ns % ns_per_s)};
    return t;
}

static struct timespec shortened(const struct timespec *t) {
    return timespec_of(ns_of(t) / quick_clock_speedup);
}

__attribute__((constructor)) static void quick_clock_load(void) {
    *(void **)&real_clock_gettime = dlsym(RTLD_NEXT, "clock_gettime");
    *(void **)&real_poll = dlsym(RTLD_NEXT, "poll");
    *(void **)&real_ppoll = dlsym(RTLD_NEXT, "ppoll");
    *(void **)&real_nanosleep = dlsym(RTLD_NEXT, "nanosleep");
    *(void **)&real_clock_nanosleep = dlsym(RTLD_NEXT, "clock_nanosleep");
    struct timespec now;
    real_clock_gettime(CLOCK_MONOTONIC, &now);
    origin_ns = ns_of(&now);
}

int clock_gettime(clockid_t clock, struct timespec *t) {
    const int r = real_clock_gettime(clock, t);
    if (r == 0 && clock == CLOCK_MONOTONIC)
        *t = timespec_of(origin_ns + (ns_of(t) - origin_ns) * quick_clock_speedup);
    return r;
}

int poll(struct pollfd *fds, nfds_t n, int timeout_ms) {
    /* Rounded up: a wait of 1 to 9 ms lasts 1 ms, so that it still waits. */
    if (timeout_ms > 0) timeout_ms = (timeout_ms + quick_clock_speedup - 1) / quick_clock_speedup;
    return real_poll(fds, n, timeout_ms);
}

int ppoll(struct pollfd *fds, nfds_t n, const struct timespec *timeout, const sigset_t *mask) {
    if (!timeout) return real_ppoll(fds, n, timeout, mask);
    const struct timespec t = shortened(timeout);
    return real_ppoll(fds, n, &t, mask);
}

/* What an interrupted sleep has left, on the quick clock. */
static void lengthen(struct timespec *left) {
    if (left) *left = timespec_of(ns_of(left) * quick_clock_speedup);
}

int nanosleep(const struct timespec *span, struct timespec *left) {
    const struct timespec t = shortened(span);
    const int r = real_nanosleep(&t, left);
    if (r != 0) lengthen(left);
    return r;
}

/* A deadline on the quick monotonic clock: the real time at which that clock
 * reaches it. */
int clock_nanosleep(clockid_t clock, int flags, const struct timespec *when, struct timespec *left) {
    struct timespec t = *when;
    if (!(flags & TIMER_ABSTIME))
        t = shortened(when);
    else if (clock == CLOCK_MONOTONIC)
        t = timespec_of(origin_ns + (ns_of(when) - origin_ns) / quick_clock_speedup);
    const int r = real_clock_nanosleep(clock, flags, &t, left);
    if (r != 0 && !(flags & TIMER_ABSTIME)) lengthen(left);
    return r;
}
