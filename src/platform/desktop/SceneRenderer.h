// Draws the 3D scene through the main camera (its view and projection, its background as the
// clear colour): every enabled Renderer on an active object, sub-mesh i with material i.
// Renderers are batched by (mesh, sub-mesh, material) and each batch is one instanced draw,
// so draw calls grow with the materials in use (one per colour group), never with blocks.
// Lattice models (LatticeModels in the world) draw their faces instead: the renderer does not
// walk under a model's frame, keeps one vertex array per chunk of the model and rebuilds only
// the chunks whose version changed, draws a chunk only when its box is in view (a draw per
// colour in it, or a few: of an opaque colour only the face directions that can face the eye
// are sent, see LatticeModel::Piece), and draws the model's loose objects with the batches. A frame where nothing
// changed thus costs nothing per cell.
// A material's colour multiplies its main texture; a material with a float
// Material::gridCellsProperty ("_GridCells") > 0 draws as a grid of that many cells a side.
// Depth tested, back faces culled (the engine's clockwise fronts). Draws into the bound
// framebuffer; with no camera it only clears.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/desktop/MeshCache.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/desktop/TextureCache.h"
#include "platform/render/LatticeModel.h"

namespace engine {

class Material;
class Renderer;

class SceneRenderer {
public:
    SceneRenderer(TextureCache& textures, bool gles);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `screen` is the size of the bound framebuffer in pixels (the viewport is set to it).
    void draw(World& world, ScreenSize screen);
    // Draw calls issued by the last draw(); every one goes through drawInstanced().
    int drawCalls() const { return drawCalls_; }
    // Instances drawn by the last draw() (renderers, counted per sub-mesh).
    int instances() const { return instances_; }
    // Lattice faces drawn by the last draw(), and chunk meshes rebuilt by it.
    long latticeFaces() const { return latticeFaces_; }
    // Of those, the faces of opaque surfaces by direction (CellFace order).
    const std::array<long, kCellFaceCount>& latticeFacesByDirection() const {
        return facesByDirection_;
    }
    int chunksBuilt() const { return chunksBuilt_; }
    // This thread's CPU seconds inside the last draw()'s draw calls: the driver's share of the
    // frame (a software rasterizer shades vertices there), apart from the renderer's own.
    double drawCallCpu() const { return drawCallCpu_; }
    // Forgets GL copies of meshes and textures that no one holds any more.
    void sweep();

private:
    struct Batch {
        const std::shared_ptr<const Mesh>* mesh = nullptr;
        std::size_t submesh = 0;
        const Material* material = nullptr;
        std::vector<glm::mat4> models;
        const LatticeModel* lattice = nullptr;  // set: this place in the order draws that model
    };
    struct GpuChunk {
        GLuint vertexArray = 0, vertices = 0, indices = 0;
        std::uint64_t version = 0;
        std::vector<LatticeModel::Piece> pieces;
        glm::vec3 low{0.0f}, high{0.0f};  // the chunk's box in the model's frame
    };
    struct GpuLattice {
        std::weak_ptr<const LatticeModel> model;
        std::uint64_t version = 0;
        std::unordered_map<glm::ivec3, GpuChunk, CellHash> chunks;
    };
    struct Key {
        const Mesh* mesh;
        std::size_t submesh;
        const Material* material;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };

    void collect(const GameObject& obj);
    void collectLattice(const LatticeModel& model);
    void add(const Renderer& renderer, const glm::mat4& model);
    // `mesh` must outlive the frame's batches (they point at it).
    void add(const std::shared_ptr<const Mesh>& mesh, std::size_t submesh,
             const Material* material, const glm::mat4& model);
    void drawBatch(const Batch& batch);
    void useMaterial(const Material* m);
    void drawLattice(const LatticeModel& model);
    GpuLattice& upload(const std::shared_ptr<const LatticeModel>& model);
    void upload(GpuChunk& gpu, const LatticeModel::ChunkMesh& mesh);
    static void release(GpuChunk& gpu);
    // The single place where the renderer asks GL to draw.
    void drawInstanced(const MeshCache::SubMesh& sub, GLsizei count);

    TextureCache& textures_;
    ShaderProgram program_;
    GLuint instanceBuffer_ = 0;
    MeshCache meshes_;
    GLint uViewProjection_, uColor_, uTexture_, uGridCells_;

    std::vector<Batch> batches_;  // kept between frames so their storage is reused
    std::size_t used_ = 0;
    std::unordered_map<Key, std::size_t, KeyHash> index_;
    int drawCalls_ = 0;
    int instances_ = 0;
    long latticeFaces_ = 0;
    std::array<long, kCellFaceCount> facesByDirection_{};
    int chunksBuilt_ = 0;
    double drawCallCpu_ = 0.0;
    // The models of this frame by their frames (few: a linear look-up per object walked).
    std::vector<std::pair<const GameObject*, std::shared_ptr<const LatticeModel>>> frames_;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 view_{1.0f};
    std::unordered_map<const LatticeModel*, GpuLattice> lattices_;
};

}  // namespace engine
