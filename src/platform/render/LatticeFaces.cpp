/*
 * Works out which faces of lattice cells are exposed and how occluded their corners are, from
 * per-cell block counts held in chunks. add and remove keep the counts, creating a chunk for its
 * first block and erasing it with its last. Lookups go through a one-entry cache of the last chunk
 * found, which must be dropped when that chunk goes.
 */
#include "platform/render/LatticeFaces.h"

#include <memory>

#include "platform/render/Mesh.h"

namespace engine {

namespace {

// Indexed by CellFace value, so the order has to match both the enum and the order of the faces in
// the cube mesh.
constexpr glm::ivec3 kDirections[kCellFaceCount] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                                    {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

}  // namespace

glm::ivec3 faceDirection(CellFace face) { return kDirections[static_cast<int>(face)]; }

FaceCorners faceCorners(CellFace face, glm::vec3 centre) {
    // Taken from the cube mesh itself, so a face drawn from here matches a cube's face
    // vertex for vertex.
    static const std::shared_ptr<const Mesh> cube = Mesh::cube();
    // The cube mesh holds four vertices per face in CellFace order: face 2 uses vertices 8 to 11.
    const auto first = static_cast<std::size_t>(face) * 4;
    FaceCorners out;
    for (std::size_t i = 0; i < 4; ++i) {
        out.position[i] = centre + cube->vertices[first + i];
        out.uv[i] = cube->uv[first + i];
    }
    out.normal = cube->normals[first];
    return out;
}

// Updates the cache although it is const. A miss is not cached, so a chunk created later is still
// found.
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
    // A full count ignores further adds, opaque ones included, so opaque never exceeds blocks.
    if (c.blocks == 0xffff) return;
    if (c.blocks++ == 0) {
        ++chunk->filled;
        ++filled_;
    }
    if (opaque) ++c.opaque;
}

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
    // Either branch above has shown that blocks is at least 1, so this cannot go below zero.
    if (--c.blocks == 0) {
        --filled_;
        if (--chunk->filled == 0) {
            // The cache would otherwise point at the freed chunk, and the next lookup with the
            // same key would return it.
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

std::array<std::uint8_t, 4> faceOcclusion(glm::ivec3 cell, CellFace face,
                                          const CellOccupancy& covers) {
    const glm::ivec3 n = faceDirection(face);
    // The two axes the face spans.
    const int a = n.x != 0 ? 1 : 0;
    const int b = n.z != 0 ? 1 : 2;
    const FaceCorners corners = faceCorners(face, glm::vec3(0.0f));
    std::array<std::uint8_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        glm::ivec3 u{0}, v{0};
        u[a] = corners.position[i][a] > 0.0f ? 1 : -1;
        v[b] = corners.position[i][b] > 0.0f ? 1 : -1;
        const glm::ivec3 front = cell + n;
        const bool side1 = covers.covers(front + u);
        const bool side2 = covers.covers(front + v);
        const bool corner = covers.covers(front + u + v);
        // Two covered sides give 3 whether or not the diagonal cell is covered; otherwise the sum
        // is at most 2, as with one side and the corner.
        out[i] = side1 && side2 ? 3 : static_cast<std::uint8_t>(side1 + side2 + corner);
    }
    return out;
}

// Appends without clearing out, and a cell listed twice gives its faces twice.
void appendExposedFaces(std::span<const glm::ivec3> cells, const CellOccupancy& covers,
                        std::vector<ExposedFace>& out) {
    for (const glm::ivec3& cell : cells)
        for (int f = 0; f < kCellFaceCount; ++f)
            if (!covers.covers(cell + kDirections[f]))
                out.push_back({cell, static_cast<CellFace>(f)});
}

}  // namespace engine
