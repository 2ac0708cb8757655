#include "platform/render/LatticeFaces.h"

#include <memory>

#include "platform/render/Mesh.h"

namespace engine {

namespace {

constexpr glm::ivec3 kDirections[kCellFaceCount] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                                    {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

}  // namespace

glm::ivec3 faceDirection(CellFace face) { return kDirections[static_cast<int>(face)]; }

FaceCorners faceCorners(CellFace face, glm::vec3 centre) {
    // Taken from the cube mesh itself, so a face drawn from here matches a cube's face
    // vertex for vertex.
    static const std::shared_ptr<const Mesh> cube = Mesh::cube();
    const auto first = static_cast<std::size_t>(face) * 4;
    FaceCorners out;
    for (std::size_t i = 0; i < 4; ++i) {
        out.position[i] = centre + cube->vertices[first + i];
        out.uv[i] = cube->uv[first + i];
    }
    out.normal = cube->normals[first];
    return out;
}

void CellOccupancy::add(glm::ivec3 cell, bool opaque) {
    Count& c = cells_[cell];
    ++c.blocks;
    if (opaque) ++c.opaque;
}

void CellOccupancy::remove(glm::ivec3 cell, bool opaque) {
    auto it = cells_.find(cell);
    if (it == cells_.end()) return;
    Count& c = it->second;
    if (opaque) {
        if (c.opaque == 0) return;
        --c.opaque;
    } else if (c.blocks == c.opaque) {
        return;  // no see-through block to take away
    }
    if (--c.blocks == 0) cells_.erase(it);
}

void appendExposedFaces(std::span<const glm::ivec3> cells, const CellOccupancy& covers,
                        std::vector<ExposedFace>& out) {
    for (const glm::ivec3& cell : cells)
        for (int f = 0; f < kCellFaceCount; ++f)
            if (!covers.covers(cell + kDirections[f]))
                out.push_back({cell, static_cast<CellFace>(f)});
}

}  // namespace engine
