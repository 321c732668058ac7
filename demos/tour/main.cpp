// tvxtour: a guided tour of the toolkit, in Italian.
#include "tour.h"

int main() { return tour_main(); }
