// MagicaVoxel's .vox format: "VOX " and a version, then a MAIN chunk whose children are
// SIZE (x, y, z, z up), XYZI (voxels: x, y, z, colour index) and RGBA (256 colours; colour
// index i names entry i - 1), and in later files a scene graph placing several models. All
// integers little-endian.
// Our cell (x, y, z) is voxel (x, z, y) shifted into the size box; a model holds at most 255
// colours and 256 cells on an axis.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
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

// Scenes wider than this along an axis are refused: shapes placed that far apart are a damaged
// file, not a model, and the editor's float positions would lose their halves.
inline constexpr int kVoxMaxSceneSide = 4096;

// Reads the model of a .vox file as the file's own editor shows it at frame 0.
// - With a scene graph (nTRN, nGRP, nSHP from node 0): every shape's model of frame 0 placed by
//   the rotations and translations composed down the tree, a model's voxel v landing at
//   R * (v - size / 2) + t (integer halves rounded down, as the format centres a model on its
//   translation); transforms marked hidden and those on hidden layers (LAYR) are left out with
//   all under them.
// - Without one: the first model (the others of an animation under PACK are its later frames).
// - Without an RGBA chunk the format's default palette applies. Materials and other chunks are
//   skipped.
// Cells are our axes (the file's z is our y); without a scene graph voxel (x, y, z) is cell
// (x, z, y). Groups come in the order their colours first appear, named "" (the editor names
// them), colours rounded to tenths with alpha 1; colours that round alike share a group; of
// two voxels in one cell the last wins.
// Refused with a reason (unprintable chunk ids shown in hex): bad magic, a chunk that runs past
// its parent or is cut short, no model, a side above 256, a voxel outside its model's size,
// colour index 0, more voxels than the box holds or than kVoxMaxVoxels in all, a scene graph
// that names a missing node or model, loops or holds an invalid rotation, a scene wider than
// kVoxMaxSceneSide, and a file with no voxel left to show.
VoxReadResult readVox(std::span<const std::uint8_t> bytes);

// A .vox of 256^3 voxels with its chunks is about 64 MB; nothing valid is larger.
inline constexpr std::uintmax_t kVoxMaxFileBytes = 80u << 20;

// readVox of the file at `path`, read whole in one go. Refused with a reason also when it is
// not a regular file ("it is not a file"), is larger than kVoxMaxFileBytes ("it is too large")
// or cannot be read ("it cannot be read").
VoxReadResult readVoxFile(const std::filesystem::path& path);

// The format's palette when a file has none: entry i is the colour of index i (0 unused).
const std::array<std::uint32_t, 256>& voxDefaultPalette();

// A chunk id for a message: its four characters when all are printable, else its bytes in hex
// ("0x00FF4142").
std::string voxChunkName(std::span<const std::uint8_t, 4> id);

}  // namespace cw
