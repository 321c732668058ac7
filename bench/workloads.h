// Recorded frame workloads: what a program shows at each of its present
// points, recorded through the public API on the headless device, so that any
// renderer can be replayed over the same pictures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/screen.h"

// One present: the whole shadow screen and the cursor.
struct frame {
    std::array<uint16_t, tvx_screen_cells> cells;
    tvx_cursor_state cursor;
};

// A kind of frame sequence. frames[0] is the picture the program starts
// from, shown on a terminal that knows nothing; it counts as a frame only
// when the workload is that full repaint itself (first_counted).
struct workload {
    const char *name;
    bool first_counted;
    std::vector<frame> frames;
};

// Every workload, recorded anew (the headless device must be enabled).
std::vector<workload> record_workloads();

// The frames that count.
inline std::size_t counted_frames(const workload &w) { return w.frames.size() - (w.first_counted ? 0 : 1); }
