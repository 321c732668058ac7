// The memory blocks of start-up: zeroed, kept for the life of the toolkit,
// all given back at once. The device in use may refuse a request (the
// headless device's failure switch).
#include <cstdlib>
#include <vector>

#include "device.h"
#include "screen.h"

namespace {

std::vector<void *> &blocks() {
    static std::vector<void *> list;
    return list;
}

}  // namespace

void *tvx_obtain_block(std::size_t bytes) {
    if (tvx_dev().refuse_block()) return nullptr;
    void *p = std::calloc(bytes ? bytes : 1, 1);
    if (p) blocks().push_back(p);
    return p;
}

void tvx_release_blocks() {
    for (void *p : blocks()) std::free(p);
    blocks().clear();
}
