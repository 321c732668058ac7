// tvxloop: a self-running show of the window manager. Everything but main is
// a library of its own, so that the headless tests can run it.
#pragma once

#include "tavolux.h"

// The whole program: start-up, up to six cycles (fewer when a key is
// pressed: the program stops after the cycle in progress and leaves the key
// unread), the closing tone. Returns the exit status: 0, or 1 when the
// toolkit cannot be started.
int loop_main();

// Start-up on the background screen: the tone, two printed lines, the banner
// and the three windows with their fixed texts. 0, or 1 when the toolkit
// cannot be started.
int loop_start();

// One cycle (numbered from 1) of the window operations; cycles 1, 3 and 5
// set the speed VERYFAST, FAST and SLOW. It begins and ends with no window
// open and the background screen intact.
void loop_cycle(int number);

inline constexpr int loop_cycles = 6;
