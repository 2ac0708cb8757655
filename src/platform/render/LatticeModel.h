// A model of unit cells on an integer lattice, drawn as the faces no opaque neighbour covers
// instead of one cube per cell. Its cells lie in the frame of one object (the frame): cell c
// is centred at cellOrigin + c there. Cells belong to surfaces, each drawn with one material
// in the draw order given; a surface is opaque or see-through as a whole (see-through cells
// hide nothing). Faces are kept in chunks of CellOccupancy::kChunkSize^3 cells, and an edit
// marks only the chunks whose faces or shading it can change, so a renderer rebuilds those
// alone (chunkVersion tells it which).
// Objects under the frame that do not sit on the lattice are listed as loose, each with its
// surface: the renderer draws those one by one, as the cube mesh in their surface's material at
// their world pose (they need no renderer of their own), and walks nothing else under the frame.
// Whoever feeds it decides which objects are cells; nothing here knows what they stand for.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/render/LatticeFaces.h"

namespace engine {

class Material;

class LatticeModel {
public:
    // One corner of a face: the cube mesh's position, normal and uv, and the light that
    // reaches it (1 = open; less where neighbouring cells shade it).
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
        float light;
    };
    // The faces of one surface in a chunk: indices [first, first + count) of the chunk's list,
    // lying in the box [low, high] (the frame's coordinates).
    // An opaque surface has its faces listed by direction, so a renderer can leave out the
    // directions that cannot face the eye, and each direction's list in four pieces, a quarter
    // of the chunk's side each (back to back, so a renderer may send them in one draw); `plane` is where the piece's face nearest the back
    // lies along the direction's axis (the least coordinate for +x, +y, +z faces, the greatest
    // for the others): seen from behind that plane, every face of the piece is turned away.
    // A see-through surface keeps its faces in one piece (`face` kAnyFace), cell by cell, the
    // order its blending was drawn in.
    static constexpr int kAnyFace = -1;
    struct Piece {
        int surface = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        int face = kAnyFace;  // a CellFace, or kAnyFace
        float plane = 0.0f;
        glm::vec3 low{0.0f}, high{0.0f};
    };
    // Whether a face of `piece` can face an eye at `eye` (the frame's coordinates).
    static bool mayFace(const Piece& piece, glm::vec3 eye);
    struct ChunkMesh {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;  // two clockwise triangles a face
        std::vector<Piece> pieces;           // by surface id, ascending, then face
    };
    // The light of a corner with 0 .. 3 shading cells.
    static constexpr float kLight[4] = {1.0f, 0.8f, 0.65f, 0.5f};

    LatticeModel(ObjectRef frame, glm::vec3 cellOrigin);

    const ObjectRef& frame() const { return frame_; }
    glm::vec3 cellCentre(glm::ivec3 cell) const { return cellOrigin_ + glm::vec3(cell); }

    // Surfaces: ids stay valid until removed; a removed surface takes its cells with it.
    int addSurface(std::shared_ptr<Material> material, bool opaque);
    void removeSurface(int surface);
    void setMaterial(int surface, std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& material(int surface) const;
    // Turning a surface see-through (or back) changes what its cells hide.
    void setOpaque(int surface, bool opaque);
    bool opaque(int surface) const;
    void setDrawOrder(std::vector<int> surfaces);
    const std::vector<int>& drawOrder() const { return order_; }

    // One block more in `cell`; removeCell is false (and changes nothing) when the surface
    // has none there.
    void addCell(int surface, glm::ivec3 cell);
    bool removeCell(int surface, glm::ivec3 cell);
    // Blocks of the surface (a cell holding two counts two).
    std::size_t blockCount(int surface) const;
    std::size_t blockCount() const;
    void clear();

    // Objects drawn one by one: a unit cube at the object's world pose, in the surface's
    // material (a surface that is gone draws nothing).
    struct Loose {
        ObjectRef object;
        int surface = 0;
    };
    void setLoose(std::vector<Loose> objects) { loose_ = std::move(objects); }
    const std::vector<Loose>& loose() const { return loose_; }
    bool hasSurface(int surface) const;

    // Corners darkened by their neighbours (on by default); off, every light is 1.
    void setAmbientOcclusion(bool on);
    bool ambientOcclusion() const { return ambientOcclusion_; }

    // Changes whenever any chunk, surface, material or order changes.
    std::uint64_t version() const { return version_; }
    // Every chunk that holds cells, with the version of its faces.
    template <class F>
    void forEachChunk(F&& visit) const {
        for (const auto& [key, chunk] : chunks_) visit(key, chunk.version);
    }
    std::size_t chunkCount() const { return chunks_.size(); }
    // The faces of one chunk as they stand now (empty for a chunk with no cells).
    ChunkMesh buildChunk(glm::ivec3 chunk) const;

private:
    struct Surface {
        std::shared_ptr<Material> material;
        bool opaque = true;
        bool live = false;
        std::size_t blocks = 0;
    };
    // The cells of one surface in a chunk, by their index in the chunk, once per block.
    struct SurfaceCells {
        int surface;
        std::vector<std::uint16_t> cells;
    };
    struct Chunk {
        std::vector<SurfaceCells> surfaces;
        std::uint64_t version = 1;
    };
    Surface& at(int surface);
    const Surface& at(int surface) const;
    // The faces of cells near `cell` may change: its chunk, and the neighbouring chunks when
    // it lies on the chunk's border (their faces and shading read this cell).
    void touch(glm::ivec3 cell);
    void touchChunk(glm::ivec3 chunk);
    void touchChunk(Chunk& chunk);
    void touchAll();
    glm::ivec3 cellAt(glm::ivec3 chunk, int index) const;

    ObjectRef frame_;
    glm::vec3 cellOrigin_;
    std::vector<Surface> surfaces_;
    std::vector<int> order_;
    std::unordered_map<glm::ivec3, Chunk, CellHash> chunks_;
    // The chunk of the last cell added: a model's cells come in runs through one chunk.
    glm::ivec3 lastKey_{0};
    Chunk* last_ = nullptr;
    CellOccupancy occupancy_;
    std::vector<Loose> loose_;
    bool ambientOcclusion_ = true;
    std::uint64_t version_ = 1;
    std::uint64_t nextChunkVersion_ = 2;
};

// The world's lattice models, for the renderer to find; whoever makes one adds it here and
// removes it before its frame goes.
class LatticeModels : public Subsystem {
public:
    void add(std::shared_ptr<LatticeModel> model);
    void remove(const LatticeModel* model);
    const std::vector<std::shared_ptr<LatticeModel>>& models() const { return models_; }
    void onSceneUnloaded() override { models_.clear(); }

private:
    std::vector<std::shared_ptr<LatticeModel>> models_;
};

}  // namespace engine
