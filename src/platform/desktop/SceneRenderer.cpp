/*
 * Turns the world into an ordered list of batches, then issues them as instanced draws. draw()
 * resets the frame's state, notes which objects are lattice frames and lets collect() walk the
 * tree, filling batches_ through add() and collectLattice(); after that drawBatch() runs over the
 * first used_ entries. One buffer, instanceBuffer_, carries the model matrices for meshes and
 * lattices alike and is refilled before the draws that read it. GL copies of lattice chunks stay
 * in lattices_ between frames, and every method that touches GL needs the context current.
 */
#include "platform/desktop/SceneRenderer.h"

#include <time.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/desktop/GlSetup.h"
#include "platform/desktop/Shaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace engine {

namespace {

// Counts only the time this thread runs on a CPU, so time spent asleep waiting for something else
// does not show up in drawCallCpu_.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

// Multiplying the material's hash spreads it before the xor, so that two nearby addresses do not
// largely cancel out. A collision costs only time, since index_ still compares whole keys.
std::size_t SceneRenderer::KeyHash::operator()(const Key& k) const noexcept {
    const std::size_t a = std::hash<const void*>()(k.mesh);
    const std::size_t b = std::hash<const void*>()(k.material);
    return a ^ (b * 0x9E3779B97F4A7C15ull) ^ (k.submesh << 1);
}

// Members are initialised in the order the class declares them, so program_ and instanceBuffer_
// must stay declared ahead of meshes_ and the uniform locations, which are built from them.
SceneRenderer::SceneRenderer(TextureCache& textures, bool gles)
    : textures_(textures), program_(kSceneVertexSource, kSceneFragmentSource, gles),
      instanceBuffer_([] {
          GLuint b = 0;
          glGenBuffers(1, &b);
          return b;
      }()),
      meshes_(instanceBuffer_), uViewProjection_(program_.uniform("uViewProjection")),
      uColor_(program_.uniform("uColor")), uTexture_(program_.uniform("uTexture")),
      uGridCells_(program_.uniform("uGridCells")) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, lattice] : lattices_)
        for (auto& [cell, chunk] : lattice.chunks) release(chunk);
    glDeleteBuffers(1, &instanceBuffer_);
}

// Resetting the struct to zero makes a later upload() create new GL objects, as it tests
// vertexArray for 0. GL ignores the name 0 on deletion, so an empty chunk may be passed too.
void SceneRenderer::release(GpuChunk& gpu) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
    gpu = {};
}

void SceneRenderer::sweep() {
    meshes_.sweep();
    textures_.sweep();
    for (auto it = lattices_.begin(); it != lattices_.end();) {
        // lattices_ holds its models weakly and so keeps none alive; the GL objects of a model
        // that has died wait here until this test finds it expired.
        if (it->second.model.expired()) {
            for (auto& [cell, chunk] : it->second.chunks) release(chunk);
            it = lattices_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::add(const Renderer& renderer, const glm::mat4& model) {
    const std::size_t slots = renderer.mesh()->submeshes.size();
    for (std::size_t i = 0; i < slots; ++i) {
        // A sub-mesh past the last material has nothing to draw it with.
        const Material* material =
            i < renderer.materialCount() ? renderer.material(i).get() : nullptr;
        // The first sub-mesh is the exception: without a material it is still drawn, with the
        // default Color and white texture that useMaterial() picks for null.
        if (i > 0 && !material) continue;
        add(renderer.mesh(), i, material, model);
    }
}

void SceneRenderer::add(const std::shared_ptr<const Mesh>& mesh, std::size_t submesh,
                        const Material* material, const glm::mat4& model) {
    const Key key{mesh.get(), submesh, material};
    // A new key claims slot used_, while a known key returns its earlier slot. Meeting A, B, A
    // thus gives slot 0 two matrices and slot 1 one, and A draws where it was first met.
    auto [it, fresh] = index_.try_emplace(key, used_);
    if (fresh) {
        if (used_ == batches_.size()) batches_.emplace_back();
        Batch& b = batches_[used_++];
        b.mesh = &mesh;
        b.submesh = submesh;
        b.material = material;
        b.models.clear();
        // The slot may have stood for a lattice in an earlier frame. drawBatch() tests this
        // pointer first and would draw that model instead of the mesh.
        b.lattice = nullptr;
    }
    batches_[it->second].models.push_back(model);
}

void SceneRenderer::collectLattice(const LatticeModel& model) {
    // Its place in the draw order, so see-through things before and after it blend as before.
    if (used_ == batches_.size()) batches_.emplace_back();
    // This slot gets no entry in index_, so no mesh instance can join it. The reference must not
    // be used once the loose objects are added below, because add() may grow batches_ and move its
    // elements.
    Batch& b = batches_[used_++];
    b = Batch{};
    b.lattice = &model;
    // Loose objects are cubes in their surface's material; they need no renderer of their own.
    static const std::shared_ptr<const Mesh> cube = Mesh::cube();
    for (const LatticeModel::Loose& l : model.loose()) {
        const GameObject* obj = l.object.get();
        // These objects are not reached by the tree walk, so their parents have not been checked
        // on the way down; that is why this asks activeInHierarchy() where collect() needs only
        // activeSelf().
        if (!obj || !obj->activeInHierarchy() || !model.hasSurface(l.surface)) continue;
        add(cube, 0, model.material(l.surface).get(), obj->transform().localToWorld());
    }
}

// Goes depth first, an object's own renderers before its children, which fixes the order of the
// batches. Returning at an inactive object drops its whole subtree.
void SceneRenderer::collect(const GameObject& obj) {
    if (!obj.activeSelf()) return;
    // The return comes before the component loop, so renderers on the frame object itself are
    // passed over along with its children.
    for (const auto& [frame, model] : frames_)
        if (frame == &obj) return collectLattice(*model);
    for (const auto& c : obj.components()) {
        const auto* r = dynamic_cast<const Renderer*>(c.get());
        if (r && r->enabled() && r->mesh()) add(*r, obj.transform().localToWorld());
    }
    for (const auto& child : obj.children()) collect(*child);
}

void SceneRenderer::drawInstanced(const MeshCache::SubMesh& sub, GLsizei count) {
    const double before = threadCpuSeconds();
    glDrawElementsInstanced(GL_TRIANGLES, sub.count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(sub.offset), count);
    drawCallCpu_ += threadCpuSeconds() - before;
    ++drawCalls_;
}

// Sets uniforms of the program in use, so draw() must have called program_.use(). Each value is
// written every time, including 0 for a material without the grid property, since a uniform
// otherwise keeps the previous material's value.
void SceneRenderer::useMaterial(const Material* m) {
    const Color c = m ? m->color() : Color{};
    glUniform4f(uColor_, c.r, c.g, c.b, c.a);
    glUniform1f(uGridCells_, m && m->hasProperty(Material::gridCellsProperty)
                                 ? m->getFloat(Material::gridCellsProperty)
                                 : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m ? textures_.get(m->mainTexture()) : textures_.white());
}

void SceneRenderer::upload(GpuChunk& gpu, const LatticeModel::ChunkMesh& mesh) {
    using Vertex = LatticeModel::Vertex;
    // The attribute layout is recorded once, when the chunk is first built. A rebuild keeps the
    // same GL names and only refills the two buffers.
    if (gpu.vertexArray == 0) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        vertexAttribute(0, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
        vertexAttribute(1, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, normal));
        vertexAttribute(2, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
        vertexAttribute(7, 1, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, light));
        // The model's frame is the one instance (attributes 3..6), as for meshes.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A matrix attribute takes four locations, one per column: column 2 is location 5, at byte
        // 32 of the 64-byte matrix.
        for (GLuint column = 0; column < 4; ++column)
            vertexAttribute(3 + column, 4, GL_FLOAT, sizeof(glm::mat4), column * sizeof(glm::vec4),
                            false, true);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);  // recorded in the vertex array
    } else {
        glBindVertexArray(gpu.vertexArray);
    }
    // On the first build GL_ARRAY_BUFFER is still the instance buffer here, so without this bind
    // the vertices would be written over the matrices.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // An element buffer bound while a vertex array is bound becomes part of it, so this one is let
    // go before other code binds its own.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    gpu.pieces = mesh.pieces;
    ++chunksBuilt_;
}

// Brings the GL chunks in line with the model on two levels: an equal model version returns at
// once, otherwise only the chunks whose own version differs are built again.
SceneRenderer::GpuLattice& SceneRenderer::upload(const std::shared_ptr<const LatticeModel>& model) {
    GpuLattice& gpu = lattices_[model.get()];
    // The map is keyed by address, which a new model can reuse once the old one is freed; the weak
    // pointer tells them apart. A newly made entry also takes this path, its weak pointer being
    // empty.
    if (gpu.model.lock() != model) {  // a new model where an old one was
        for (auto& [cell, chunk] : gpu.chunks) release(chunk);
        gpu = {};
        gpu.model = model;
    }
    if (gpu.version == model->version()) return gpu;
    std::unordered_map<glm::ivec3, GpuChunk, CellHash> kept;
    model->forEachChunk([&](glm::ivec3 key, std::uint64_t version) {
        GpuChunk chunk;
        // The GL names pass to `chunk` and the old entry is erased, so whatever remains in
        // gpu.chunks after the walk belongs to no kept chunk and can be released.
        if (auto it = gpu.chunks.find(key); it != gpu.chunks.end()) {
            chunk = it->second;
            gpu.chunks.erase(it);
        }
        if (chunk.version != version) {
            upload(chunk, model->buildChunk(key));
            chunk.version = version;
            const int side = CellOccupancy::kChunkSize;
            // The chunk covers cells key * side to key * side + side - 1 on each axis; were the
            // side 16, key 1 would cover 16 to 31. The half cell at both ends widens the box from
            // cell centres to the outer faces.
            chunk.low = model->cellCentre(key * side) - glm::vec3(0.5f);
            chunk.high = model->cellCentre(key * side + (side - 1)) + glm::vec3(0.5f);
        }
        kept.emplace(key, std::move(chunk));
    });
    for (auto& [key, chunk] : gpu.chunks) release(chunk);  // chunks the model no longer has
    gpu.chunks = std::move(kept);
    gpu.version = model->version();
    return gpu;
}

void SceneRenderer::drawLattice(const LatticeModel& model) {
    const GameObject* frame = model.frame().get();
    if (!frame) return;
    std::shared_ptr<const LatticeModel> shared;
    // upload() takes the shared pointer so that it can store a weak one; frames_ still holds it,
    // as draw() clears that list only after the last batch.
    for (const auto& [f, m] : frames_)
        if (m.get() == &model) shared = m;
    GpuLattice& gpu = upload(shared);
    const glm::mat4 toWorld = frame->transform().localToWorld();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(glm::mat4), &toWorld, GL_STREAM_DRAW);
    // Chunks, and pieces of them, whose box lies wholly outside one side of the view are left
    // out.
    const glm::mat4 toClip = viewProjection_ * toWorld;
    // A box (its eight corners) lies wholly outside one side of the view.
    const auto outsideView = [&](glm::vec3 low, glm::vec3 high) {
        // Counts, for each of the six clip planes, the corners beyond it. Only all 8 beyond the
        // same plane reject the box: with 4 off the left and 4 off the right it may still span the
        // view. Comparing with w avoids a division that would go wrong for corners behind the eye.
        int outside[6] = {0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the corner: 5 is binary 101, so it takes high x, low y and high
            // z.
            const glm::vec4 p = toClip * glm::vec4(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y,
                                                   i & 4 ? high.z : low.z, 1.0f);
            for (int a = 0; a < 3; ++a) {
                outside[2 * a] += p[a] < -p.w;
                outside[2 * a + 1] += p[a] > p.w;
            }
        }
        return std::find(std::begin(outside), std::end(outside), 8) != std::end(outside);
    };
    std::vector<const GpuChunk*> seen;
    for (const auto& [key, chunk] : gpu.chunks)
        if (!chunk.pieces.empty() && !outsideView(chunk.low, chunk.high)) seen.push_back(&chunk);
    // Only the face directions that can face the eye are sent; the rest the GPU would cull.
    const glm::vec3 eye = glm::vec3(glm::inverse(view_ * toWorld) * glm::vec4(0, 0, 0, 1));
    // Surfaces form the outer loop so that the model's draw order holds across all chunks in view,
    // and so that each surface sets its material at most once, on its first actual draw.
    for (int surface : model.drawOrder()) {
        bool used = false;
        for (const GpuChunk* chunk : seen) {
            // Pieces that lie back to back in the index list go in one draw.
            std::uint32_t first = 0, count = 0;
            const auto send = [&] {
                if (count == 0) return;
                if (!used) useMaterial(model.material(surface).get());
                used = true;
                glBindVertexArray(chunk->vertexArray);
                drawInstanced({static_cast<GLsizei>(count), first * sizeof(std::uint32_t)}, 1);
                latticeFaces_ += count / 6;
                count = 0;
            };
            for (const LatticeModel::Piece& piece : chunk->pieces) {
                if (piece.surface != surface || !LatticeModel::mayFace(piece, eye) ||
                    outsideView(piece.low, piece.high))
                    continue;
                // A run with first 0 and count 36 takes in a piece starting at 36, but one
                // starting at 60 sends the run and begins another. A piece skipped in between
                // breaks the run in the same way.
                if (count && first + count != piece.first) send();
                if (count == 0) first = piece.first;
                count += piece.count;
                if (piece.face != LatticeModel::kAnyFace)
                    facesByDirection_[static_cast<std::size_t>(piece.face)] += piece.count / 6;
            }
            // The last run has no later piece to push it out.
            send();
        }
    }
}

void SceneRenderer::drawBatch(const Batch& batch) {
    if (batch.lattice) return drawLattice(*batch.lattice);
    const MeshCache::GpuMesh& gpu = meshes_.get(*batch.mesh);
    if (batch.submesh >= gpu.submeshes.size() || gpu.submeshes[batch.submesh].count == 0) return;
    const Material* m = batch.material;
    useMaterial(m);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Orphan and refill: the driver need not wait for the previous batch's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.models.size() * sizeof(glm::mat4)),
                 batch.models.data(), GL_STREAM_DRAW);
    glBindVertexArray(gpu.vertexArray);
    drawInstanced(gpu.submeshes[batch.submesh], static_cast<GLsizei>(batch.models.size()));
    instances_ += static_cast<int>(batch.models.size());
}

void SceneRenderer::draw(World& world, ScreenSize screen) {
    // The counters are reset ahead of the early return, so a frame without a camera reports zeros
    // and not the previous frame's numbers.
    drawCalls_ = 0;
    instances_ = 0;
    latticeFaces_ = 0;
    facesByDirection_ = {};
    chunksBuilt_ = 0;
    drawCallCpu_ = 0.0;
    glViewport(0, 0, screen.width, screen.height);
    const Camera* camera = Camera::main(world);
    const Color bg = camera ? camera->background : Color{0, 0, 0, 1};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask; with writes off, the old depths would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    used_ = 0;
    index_.clear();
    frames_.clear();
    // Must be filled before the walk, since collect() looks up each object in it to know where to
    // stop.
    if (const auto* lattices = world.subsystem<LatticeModels>())
        for (const auto& model : lattices->models())
            if (const GameObject* frame = model->frame().get()) frames_.emplace_back(frame, model);
    for (const auto& root : world.roots()) collect(*root);

    const glm::mat4 viewProjection =
        camera->projectionMatrix(Camera::aspect(screen)) * camera->viewMatrix();
    viewProjection_ = viewProjection;
    view_ = camera->viewMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the engine's fronts stay clockwise through the camera's matrices
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    program_.use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(uTexture_, 0);
    glVertexAttrib1f(7, 1.0f);  // meshes without their own light are fully lit
    for (std::size_t i = 0; i < used_; ++i) drawBatch(batches_[i]);
    glBindVertexArray(0);
    frames_.clear();  // holds no model past its frame
    // Depth test, culling and winding go back to GL's defaults for whatever draws next; blending
    // stays on.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace engine
