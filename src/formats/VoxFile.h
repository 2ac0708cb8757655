// MagicaVoxel's .vox format: "VOX " and a version, then a MAIN chunk whose children are
// SIZE (x, y, z, z up), XYZI (voxels: x, y, z, colour index) and RGBA (256 colours; colour
// index i names entry i - 1). All integers little-endian.
// Our cell (x, y, z) is voxel (x, z, y) shifted into the size box; a model holds at most 255
// colours and 256 cells on an axis.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/VoxelModel.h"

namespace cw {

inline constexpr int kVoxMaxSide = 256;
inline constexpr std::size_t kVoxMaxColours = 255;
// More voxels than the editor can hold usefully; a larger file is refused, not half read.
inline constexpr std::size_t kVoxMaxVoxels = 1'000'000;

struct VoxWriteResult {
    std::vector<char> bytes;  // empty when error is set
    std::string error;        // the reason for the user, e.g. "more than 255 colours"
    bool ok() const { return error.empty(); }
};

// One voxel per block (blocks sharing a cell give one voxel, the later wins); colours
// 0..1 become bytes rounded to nearest. Refuses an empty model, more than 255 colours or
// more than 256 cells along an axis.
VoxWriteResult writeVox(const VoxelModel& model);

struct VoxReadResult {
    VoxelModel model;
    std::string error;  // the reason for the user; the model is then empty
    bool ok() const { return error.empty(); }
};

// Reads the first model of a .vox file. Groups come in the order their colours first
// appear, named "" (the editor names them), colours rounded to tenths with alpha 1;
// colours that round alike share a group; of two voxels in one cell the last wins. Unknown
// chunks are skipped. Refused with a reason: bad magic, a chunk that runs past its parent,
// no SIZE, XYZI or RGBA chunk, more than one model, a side above 256, a voxel outside the
// size box, colour index 0, more voxels than the box holds or than kVoxMaxVoxels.
VoxReadResult readVox(std::span<const std::uint8_t> bytes);

}  // namespace cw
