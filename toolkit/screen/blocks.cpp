// The memory blocks of start-up: zeroed, kept for the life of the toolkit,
// all given back at once. The device in use may refuse a request (the
// headless device's failure switch).
//
// The list of blocks is a fixed array, so that keeping a block can never
// fail after it was obtained: nothing here throws or asks the heap for more
// than the block itself.
#include <array>
#include <cstdlib>

#include "device.h"
#include "screen.h"

inline namespace tvx {
namespace memory_blocks {  // a named namespace, for the reason context.h gives
inline constexpr tvx_block_list &blocks = tvx_the_context.rooms.blocks;
}  // namespace memory_blocks
}  // namespace tvx
using tvx::memory_blocks::blocks;

void *tvx_obtain_block(std::size_t bytes) {
    if (blocks.count == tvx_most_blocks || tvx_dev().refuse_block()) return nullptr;
    void *p = std::calloc(bytes ? bytes : 1, 1);
    if (p) blocks.held[blocks.count++] = p;
    return p;
}

void tvx_release_blocks() {
    for (std::size_t i = 0; i < blocks.count; ++i) std::free(blocks.held[i]);
    blocks = tvx_block_list{};
}
