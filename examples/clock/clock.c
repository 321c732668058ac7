/* A clock on the message line kept current while a form is open, and a
 * worker thread that wakes the program whenever it has news to show. */
#define _POSIX_C_SOURCE 200809L
#include <pthread.h>
#include <stdio.h>
#include <time.h>

#include "tavolux.h"

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static int copied; /* files the worker has copied, under lock */

static void *worker(void *arg) {
    struct timespec work = {0, 200000000}; /* each file takes 0.2 s */
    for (int i = 0; i < 5; ++i) {
        nanosleep(&work, NULL);
        pthread_mutex_lock(&lock);
        ++copied;
        pthread_mutex_unlock(&lock);
        Tvx_wake(); /* the form calls show_status now */
    }
    return arg;
}

/* The idle hook: every second, and at each wake-up, while the form waits. */
static void show_status(void *ctx) {
    char line[81], now[9];
    const time_t t = time(NULL);
    strftime(now, sizeof now, "%H:%M:%S", localtime(&t));
    pthread_mutex_lock(&lock);
    snprintf(line, sizeof line, "%s  %s  copied %d of 5", now, (const char *)ctx, copied);
    pthread_mutex_unlock(&lock);
    Tvx_message(line, 0x70);
}

int main(void) {
    char name[21];
    pthread_t thread;
    if (Tvx_init(1, 1, 400) != TVX_OK) return 1;
    Tvx_define(0, 40, 3, FRAME_DOUBLE, 0x1F, 0x1E, 0x1C, 40, 3, "Form");
    Tvx_write(0, 1, 1, "Name:", 0x1E);
    Tvx_open(0, ISTANT, POS_CENTER, POS_CENTER);
    Tvx_idle(show_status, "Enter ends the form", 1000);
    if (pthread_create(&thread, NULL, worker, NULL) != 0) return 1;
    Tvx_input(IT_ALFANUM, 8, 1, 20, "", name);
    Tvx_idle(NULL, NULL, 0);
    pthread_join(thread, NULL);
    Tvx_close(ISTANT);
    return 0;
}
