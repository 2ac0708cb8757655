/*
 * Finds which faces of lattice cells are open to view and how dark their corners are, from counts
 * of the blocks in each cell. CellOccupancy keeps those counts in chunks, created by the first
 * block put into them and erased with the last. ChunkCovers copies one chunk and its border into a
 * bit grid, a snapshot that does not follow later edits, so it has to be built after them. Both
 * answer covers(), which lets one occlusion template serve either. Corner positions come from the
 * cube mesh, so the shading values follow its vertex order.
 */
#include "platform/render/LatticeFaces.h"

#include <memory>

#include "platform/render/Mesh.h"

namespace engine {

namespace {

// Indexed by CellFace, so the rows must keep the enum's order, which is also the order of the cube
// mesh's faces.
constexpr glm::ivec3 kDirections[kCellFaceCount] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                                    {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

}  // namespace

glm::ivec3 faceDirection(CellFace face) { return kDirections[static_cast<int>(face)]; }

FaceCorners faceCorners(CellFace face, glm::vec3 centre) {
    // Taken from the cube mesh itself, so a face drawn from here matches a cube's face
    // vertex for vertex.
    static const std::shared_ptr<const Mesh> cube = Mesh::cube();
    // Four vertices per face: Right is 5, so its corners are vertices 20 to 23.
    const auto first = static_cast<std::size_t>(face) * 4;
    FaceCorners out;
    for (std::size_t i = 0; i < 4; ++i) {
        out.position[i] = centre + cube->vertices[first + i];
        out.uv[i] = cube->uv[first + i];
    }
    out.normal = cube->normals[first];
    return out;
}

// Const look-ups write the cache too, so even they must not run at once on several threads. A miss
// is not remembered, and last_ must be cleared whenever the chunk it points to is erased.
CellOccupancy::Chunk* CellOccupancy::find(glm::ivec3 chunk) const {
    if (last_ && chunk == lastKey_) return last_;
    auto it = chunks_.find(chunk);
    if (it == chunks_.end()) return nullptr;
    lastKey_ = chunk;
    last_ = it->second.get();
    return last_;
}

CellOccupancy::Count CellOccupancy::count(glm::ivec3 cell) const {
    const Chunk* chunk = find(chunkOf(cell));
    return chunk ? chunk->cells[static_cast<std::size_t>(indexInChunk(cell))] : Count{};
}

void CellOccupancy::add(glm::ivec3 cell, bool opaque) {
    const glm::ivec3 key = chunkOf(cell);
    Chunk* chunk = find(key);
    if (!chunk) {
        auto& slot = chunks_[key];
        slot = std::make_unique<Chunk>();
        chunk = slot.get();
        lastKey_ = key;
        last_ = chunk;
    }
    Count& c = chunk->cells[static_cast<std::size_t>(indexInChunk(cell))];
    // A full cell turns the block away before either count moves, so opaque never exceeds blocks.
    if (c.blocks == 0xffff) return;
    if (c.blocks++ == 0) {
        ++chunk->filled;
        ++filled_;
    }
    if (opaque) ++c.opaque;
}

// With blocks 2 and opaque 1, taking the opaque one leaves 1 and 0: the cell is still filled but
// no longer covers. Taking an opaque one again then returns false and changes nothing.
bool CellOccupancy::remove(glm::ivec3 cell, bool opaque) {
    const glm::ivec3 key = chunkOf(cell);
    Chunk* chunk = find(key);
    if (!chunk) return false;
    Count& c = chunk->cells[static_cast<std::size_t>(indexInChunk(cell))];
    if (opaque) {
        if (c.opaque == 0) return false;
        --c.opaque;
    } else if (c.blocks == c.opaque) {
        return false;  // no see-through block to take away
    }
    if (--c.blocks == 0) {
        --filled_;
        if (--chunk->filled == 0) {
            if (last_ == chunk) last_ = nullptr;
            chunks_.erase(key);
        }
    }
    return true;
}

void CellOccupancy::clear() {
    chunks_.clear();
    filled_ = 0;
    last_ = nullptr;
}

ChunkCovers::ChunkCovers(const CellOccupancy& occupancy, glm::ivec3 chunk)
    : origin_(chunk * CellOccupancy::kChunkSize - 1) {
    constexpr int n = CellOccupancy::kChunkSize;
    // The chunk and its 26 neighbours, each only where it meets the grid: a neighbour across
    // a face gives one layer, across an edge one row, across a corner one cell.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::ivec3 d{dx, dy, dz};
                const CellOccupancy::Chunk* c = occupancy.find(chunk + d);
                if (!c) continue;
                glm::ivec3 lo, hi;
                for (int a = 0; a < 3; ++a) {
                    // With n = 16, d = -1 gives 15 to 15, d = 0 gives 0 to 15 and d = 1 gives 0 to
                    // 0 on that axis.
                    lo[a] = d[a] < 0 ? n - 1 : 0;
                    hi[a] = d[a] > 0 ? 0 : n - 1;
                }
                // Grid place of the neighbour's local cell (0, 0, 0).
                const glm::ivec3 at = (chunk + d) * n - origin_;
                for (int z = lo.z; z <= hi.z; ++z)
                    for (int y = lo.y; y <= hi.y; ++y)
                        for (int x = lo.x; x <= hi.x; ++x) {
                            // Must match the layout of indexInChunk: x in the lowest bits, then y,
                            // then z.
                            const int i = x | (y << CellOccupancy::kChunkShift) |
                                          (z << (2 * CellOccupancy::kChunkShift));
                            if (c->cells[static_cast<std::size_t>(i)].opaque == 0) continue;
                            // For chunk 0 the origin is -1 on each axis, so cell -1 lands at place
                            // 0, cell 0 at 1 and cell 16 at 17, the last of the 18.
                            const glm::ivec3 g = at + glm::ivec3(x, y, z);
                            bits_.set(static_cast<std::size_t>(g.x + kSide * (g.y + kSide * g.z)));
                        }
            }
}

namespace {

// Per face and corner, the two cells beside the corner in the layer the face looks into, as
// steps from the cell in front of the face (the cell across the corner is their sum).
struct CornerSteps {
    std::array<std::array<glm::ivec3, 2>, 4> side;
};
const std::array<CornerSteps, kCellFaceCount>& cornerSteps() {
    static const std::array<CornerSteps, kCellFaceCount> steps = [] {
        std::array<CornerSteps, kCellFaceCount> out{};
        for (int f = 0; f < kCellFaceCount; ++f) {
            const glm::ivec3 n = kDirections[f];
            // The two axes the face spans.
            const int a = n.x != 0 ? 1 : 0;
            const int b = n.z != 0 ? 1 : 2;
            // Around a centre of zero, the sign of a corner's coordinate tells which way to step
            // from the face toward that corner.
            const FaceCorners corners = faceCorners(static_cast<CellFace>(f), glm::vec3(0.0f));
            for (std::size_t i = 0; i < 4; ++i) {
                glm::ivec3 u{0}, v{0};
                u[a] = corners.position[i][a] > 0.0f ? 1 : -1;
                v[b] = corners.position[i][b] > 0.0f ? 1 : -1;
                out[static_cast<std::size_t>(f)].side[i] = {u, v};
            }
        }
        return out;
    }();
    return steps;
}

// The face direction, u and v lie on three different axes, so no cell asked about is more than one
// step from `cell` on an axis. That keeps the queries inside the border ChunkCovers holds,
// provided `cell` is in its chunk.
template <class Covers>
std::array<std::uint8_t, 4> occlusion(glm::ivec3 cell, CellFace face, const Covers& covers) {
    const CornerSteps& steps = cornerSteps()[static_cast<std::size_t>(face)];
    const glm::ivec3 front = cell + faceDirection(face);
    std::array<std::uint8_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::ivec3 u = steps.side[i][0], v = steps.side[i][1];
        const bool side1 = covers.covers(front + u);
        const bool side2 = covers.covers(front + v);
        const bool corner = covers.covers(front + u + v);
        // A filled corner cell alone gives 1, one side with it gives 2, and two sides give 3 even
        // when the corner cell is empty.
        out[i] = side1 && side2 ? 3 : static_cast<std::uint8_t>(side1 + side2 + corner);
    }
    return out;
}

}  // namespace

std::array<std::uint8_t, 4> faceOcclusion(glm::ivec3 cell, CellFace face,
                                          const CellOccupancy& covers) {
    return occlusion(cell, face, covers);
}

std::array<std::uint8_t, 4> faceOcclusion(glm::ivec3 cell, CellFace face,
                                          const ChunkCovers& covers) {
    return occlusion(cell, face, covers);
}

// Does not clear `out`, and looks only at neighbours: `cell` itself need not be filled in
// `covers`.
void appendExposedFaces(std::span<const glm::ivec3> cells, const CellOccupancy& covers,
                        std::vector<ExposedFace>& out) {
    for (const glm::ivec3& cell : cells)
        for (int f = 0; f < kCellFaceCount; ++f)
            if (!covers.covers(cell + kDirections[f]))
                out.push_back({cell, static_cast<CellFace>(f)});
}

}  // namespace engine
