// tvxloop: the window manager at work, cycle after cycle, until a key.
#include "loop.h"

int main() { return loop_main(); }
