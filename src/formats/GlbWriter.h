// glTF 2.0 binary (.glb) writer: one mesh per colour group holding only the faces that no
// opaque block covers (a block with alpha below 1 covers nothing), vertices shared within a
// face, unit normals pointing out, counter-clockwise seen from outside. x is negated, as for
// OBJ, turning the left-handed lattice into glTF's right-handed, y-up space. Each group has a
// material whose base colour factor is the group colour in linear light (alpha below 1
// blends) times the embedded block texture; one node per group under a root node "Model".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/VoxelModel.h"

namespace cw {

// texturePng: the block texture as PNG bytes, embedded and multiplied by each group colour;
// empty leaves the groups untextured. Groups whose faces are all covered get a node and no
// mesh.
std::vector<char> writeGlb(const VoxelModel& model, std::span<const std::uint8_t> texturePng);

// The sRGB transfer function undone: a channel as shown on screen to linear light.
float srgbToLinear(float c);

}  // namespace cw
