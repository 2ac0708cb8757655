// The physics layers of the editor's objects, set by the scene and cast at by the tap
// handler: a tap looks for a block first, then for the grid.
#pragma once

#include <cstdint>

namespace cw {

inline constexpr int kBlockLayer = 0;
inline constexpr int kGridLayer = 8;

constexpr std::uint32_t layerMask(int layer) { return 1u << layer; }

}  // namespace cw
