/*
 * Derives totals and names from the virtual accessors, caching nothing.
 */
#include "common/ModelBlocks.h"

namespace cw {

std::size_t ModelBlocks::totalBlocks() const {
    std::size_t n = 0;
    for (std::size_t g = 0; g < groupCount(); ++g) n += blockCount(g);
    return n;
}

// Checks the count first, since block 0 need not exist.
std::string_view ModelBlocks::colourName(std::size_t group) const {
    return blockCount(group) ? block(group, 0).name : std::string_view();
}

}  // namespace cw
