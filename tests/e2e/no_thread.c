/*
** Preloaded into a program (LD_PRELOAD) so that no thread can be started:
** pthread_create refuses as it does when the system has no room for one.
*/
#include <errno.h>
#include <pthread.h>

int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*start)(void *), void *arg) {
    (void)thread;
    (void)attr;
    (void)start;
    (void)arg;
    return EAGAIN;
}
