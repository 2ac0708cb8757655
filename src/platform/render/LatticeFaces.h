// Faces of unit cells on an integer lattice that no neighbouring cell covers: the geometry
// that a voxel renderer or a mesh writer needs instead of six faces per cube.
// Cells are integer coordinates; face neighbours are one unit apart on one axis. The caller
// maps its blocks to cells and decides which cells hide their neighbours' faces (an opaque block does, a
// see-through one does not). Face order and corners are those of Mesh::cube().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
// blocks may share a cell, so removing one of two leaves the cell filled.
class CellOccupancy {
public:
    void add(glm::ivec3 cell, bool opaque);
    // Removing from a cell that holds no such block changes nothing.
    void remove(glm::ivec3 cell, bool opaque);
    void clear() { cells_.clear(); }

    bool contains(glm::ivec3 cell) const { return cells_.find(cell) != cells_.end(); }
    // True when an opaque block fills the cell, so its neighbours' faces toward it are hidden.
    bool covers(glm::ivec3 cell) const {
        auto it = cells_.find(cell);
        return it != cells_.end() && it->second.opaque > 0;
    }
    std::size_t size() const { return cells_.size(); }

private:
    struct Count {
        std::uint32_t blocks = 0;
        std::uint32_t opaque = 0;
    };
    std::unordered_map<glm::ivec3, Count, CellHash> cells_;
};

// Appends, for each cell of `cells` in order, its faces in face order whose neighbour
// `covers` does not fill. A cell listed twice gives its faces twice.
void appendExposedFaces(std::span<const glm::ivec3> cells, const CellOccupancy& covers,
                        std::vector<ExposedFace>& out);

}  // namespace engine
