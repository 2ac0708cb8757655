// A block of the model's store (BlockStore): an index and a generation, so an id held past
// its block's end never reaches the block that took its place.
#pragma once

#include <cstdint>

namespace cw {

struct BlockId {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != kNone; }
    friend bool operator==(const BlockId&, const BlockId&) = default;
};

}  // namespace cw
