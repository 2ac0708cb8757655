// Faces of unit cells on an integer lattice that no neighbouring cell covers: the geometry
// that a voxel renderer or a mesh writer needs instead of six faces per cube.
// Cells are integer coordinates; face neighbours are one unit apart on one axis. The caller
// maps its blocks to cells and decides which cells hide their neighbours' faces (an opaque block does, a
// see-through one does not). Face order and corners are those of Mesh::cube().
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The cube mesh's face order: forward (+z), up (+y), back (-z), down (-y), left (-x), right (+x).
enum class CellFace : std::uint8_t { Forward, Up, Back, Down, Left, Right };
inline constexpr int kCellFaceCount = 6;

// The neighbour across `face`, one unit away.
glm::ivec3 faceDirection(CellFace face);

struct ExposedFace {
    glm::ivec3 cell;
    CellFace face;
};

// The four corners of `face` of the unit cube centred at `centre`, in Mesh::cube()'s order
// (vertices 4 * face .. 4 * face + 3), with the same texture coordinates. The two triangles
// (0, 1, 2) and (0, 2, 3) are wound clockwise seen from outside.
struct FaceCorners {
    std::array<glm::vec3, 4> position;
    std::array<glm::vec2, 4> uv;
    glm::vec3 normal;
};
FaceCorners faceCorners(CellFace face, glm::vec3 centre);

struct CellHash {
    std::size_t operator()(const glm::ivec3& c) const noexcept {
        // Three large odd multipliers spread neighbouring cells over the table.
        return static_cast<std::size_t>(static_cast<std::uint32_t>(c.x) * 73856093u ^
                                        static_cast<std::uint32_t>(c.y) * 19349663u ^
                                        static_cast<std::uint32_t>(c.z) * 83492791u);
    }
};

// How many blocks each cell holds, and how many of them hide what lies behind them. Two
// blocks may share a cell, so removing one of two leaves the cell filled. Cells are kept in
// dense chunks of kChunkSize^3 counts, a few bytes a cell, so a large solid model costs far
// less than a node per cell and neighbouring look-ups stay in one chunk. A cell holds at most
// 65,535 blocks; adding more to it changes nothing.
class CellOccupancy {
public:
    static constexpr int kChunkShift = 4;
    static constexpr int kChunkSize = 1 << kChunkShift;  // cells along each side of a chunk

    CellOccupancy() = default;
    CellOccupancy(CellOccupancy&&) noexcept = default;
    CellOccupancy& operator=(CellOccupancy&&) noexcept = default;

    void add(glm::ivec3 cell, bool opaque);
    // Removing from a cell that holds no such block changes nothing; true when one was there.
    bool remove(glm::ivec3 cell, bool opaque);
    void clear();

    bool contains(glm::ivec3 cell) const { return count(cell).blocks > 0; }
    // True when an opaque block fills the cell, so its neighbours' faces toward it are hidden.
    bool covers(glm::ivec3 cell) const { return count(cell).opaque > 0; }
    // Cells that hold at least one block.
    std::size_t size() const { return filled_; }

    // The chunk that holds `cell`, and the cell's place in it.
    static glm::ivec3 chunkOf(glm::ivec3 cell) {
        return {cell.x >> kChunkShift, cell.y >> kChunkShift, cell.z >> kChunkShift};
    }
    static int indexInChunk(glm::ivec3 cell) {
        constexpr int m = kChunkSize - 1;
        return (cell.x & m) | ((cell.y & m) << kChunkShift) | ((cell.z & m) << (2 * kChunkShift));
    }

private:
    friend class ChunkCovers;
    struct Count {
        std::uint16_t blocks = 0;
        std::uint16_t opaque = 0;
    };
    struct Chunk {
        std::array<Count, kChunkSize * kChunkSize * kChunkSize> cells{};
        int filled = 0;
    };
    Count count(glm::ivec3 cell) const;
    Chunk* find(glm::ivec3 chunk) const;

    std::unordered_map<glm::ivec3, std::unique_ptr<Chunk>, CellHash> chunks_;
    std::size_t filled_ = 0;
    // The chunk of the last look-up: neighbours of a cell are nearly always in it.
    mutable glm::ivec3 lastKey_{0};
    mutable Chunk* last_ = nullptr;
};

// Which cells of one chunk and of the one-cell layer around it an opaque block fills, copied
// out of a CellOccupancy once: the faces and the shading of a chunk's cells ask only about
// those, and ask a few dozen times a cell, each a look-up in a small grid instead of a search
// for the cell's chunk.
class ChunkCovers {
public:
    static constexpr int kSide = CellOccupancy::kChunkSize + 2;

    ChunkCovers(const CellOccupancy& occupancy, glm::ivec3 chunk);
    // `cell` must lie in the chunk or next to it (edges and corners included).
    bool covers(glm::ivec3 cell) const {
        const glm::ivec3 g = cell - origin_;
        return bits_[static_cast<std::size_t>(g.x + kSide * (g.y + kSide * g.z))];
    }

private:
    glm::ivec3 origin_;  // the cell at the grid's first place
    std::bitset<kSide * kSide * kSide> bits_;
};

// How dark each corner of `face` of `cell` is, 0 (open) to 3 (in a corner), in faceCorners'
// order: the two cells beside the corner and the one across it, in the layer the face looks
// into, count when `covers` fills them; both sides filled count 3 whatever the corner holds.
std::array<std::uint8_t, 4> faceOcclusion(glm::ivec3 cell, CellFace face,
                                          const CellOccupancy& covers);
// The same for a cell of the chunk `covers` was copied for.
std::array<std::uint8_t, 4> faceOcclusion(glm::ivec3 cell, CellFace face,
                                          const ChunkCovers& covers);

// Appends, for each cell of `cells` in order, its faces in face order whose neighbour
// `covers` does not fill. A cell listed twice gives its faces twice.
void appendExposedFaces(std::span<const glm::ivec3> cells, const CellOccupancy& covers,
                        std::vector<ExposedFace>& out);

}  // namespace engine
