// The physics layers of the editor's objects, set by the scene. A tap looks for a block first
// (by a walk through the model's cells: blocks carry no collider), then casts at the grid's
// layer.
#pragma once

#include <cstdint>

namespace cw {

inline constexpr int kBlockLayer = 0;
inline constexpr int kGridLayer = 8;

constexpr std::uint32_t layerMask(int layer) { return 1u << layer; }

}  // namespace cw
