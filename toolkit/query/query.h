// Settings and queries (subsystem 6, this folder): the option string
// (option.cpp) and the system queries and banner (query.cpp). This header
// holds the pieces of the date, time and banner texts that do not depend on
// the moment or the screen, for query.cpp and the toolkit's tests; nothing
// else calls into this folder but programs, through tavolux.h.
#pragma once

#include <ctime>

#include "screen/screen.h"

// dd/mm/yy of t, each part two digits, the year as its last two: 9 bytes.
void tvx_format_date(const std::tm &t, char out[9]);

// hh:mm of t on a 24-hour clock: 6 bytes.
void tvx_format_time(const std::tm &t, char out[6]);

// The banner's first line for a version given as major * 100 + minor: the
// toolkit's name, " version ", then major "." minor in two digits (105 gives
// 1.05). out holds a screen row and its zero; the line is cut to the row.
void tvx_banner_title(int version, char out[tvx_screen_cols + 1]);
