#include "platform/desktop/SceneRenderer.h"

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/desktop/Shaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace engine {

std::size_t SceneRenderer::KeyHash::operator()(const Key& k) const noexcept {
    const std::size_t a = std::hash<const void*>()(k.mesh);
    const std::size_t b = std::hash<const void*>()(k.material);
    return a ^ (b * 0x9E3779B97F4A7C15ull) ^ (k.submesh << 1);
}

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

SceneRenderer::~SceneRenderer() { glDeleteBuffers(1, &instanceBuffer_); }

void SceneRenderer::sweep() {
    meshes_.sweep();
    textures_.sweep();
}

void SceneRenderer::add(const Renderer& renderer, const glm::mat4& model) {
    const std::size_t slots = renderer.mesh()->submeshes.size();
    for (std::size_t i = 0; i < slots; ++i) {
        // A sub-mesh past the last material has nothing to draw it with.
        const Material* material =
            i < renderer.materialCount() ? renderer.material(i).get() : nullptr;
        if (i > 0 && !material) continue;
        const Key key{renderer.mesh().get(), i, material};
        auto [it, fresh] = index_.try_emplace(key, used_);
        if (fresh) {
            if (used_ == batches_.size()) batches_.emplace_back();
            Batch& b = batches_[used_++];
            b.mesh = &renderer.mesh();
            b.submesh = i;
            b.material = material;
            b.models.clear();
        }
        batches_[it->second].models.push_back(model);
    }
}

void SceneRenderer::collect(const GameObject& obj) {
    if (!obj.activeSelf()) return;
    for (const auto& c : obj.components()) {
        const auto* r = dynamic_cast<const Renderer*>(c.get());
        if (r && r->enabled() && r->mesh()) add(*r, obj.transform().localToWorld());
    }
    for (const auto& child : obj.children()) collect(*child);
}

void SceneRenderer::drawInstanced(const MeshCache::SubMesh& sub, GLsizei count) {
    glDrawElementsInstanced(GL_TRIANGLES, sub.count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(sub.offset), count);
    ++drawCalls_;
}

void SceneRenderer::drawBatch(const Batch& batch) {
    const MeshCache::GpuMesh& gpu = meshes_.get(*batch.mesh);
    if (batch.submesh >= gpu.submeshes.size() || gpu.submeshes[batch.submesh].count == 0) return;
    const Material* m = batch.material;
    const Color c = m ? m->color() : Color{};
    glUniform4f(uColor_, c.r, c.g, c.b, c.a);
    glUniform1f(uGridCells_, m && m->hasProperty(Material::gridCellsProperty) ? m->getFloat(Material::gridCellsProperty) : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m ? textures_.get(m->mainTexture()) : textures_.white());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Orphan and refill: the driver need not wait for the previous batch's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.models.size() * sizeof(glm::mat4)),
                 batch.models.data(), GL_STREAM_DRAW);
    glBindVertexArray(gpu.vertexArray);
    drawInstanced(gpu.submeshes[batch.submesh], static_cast<GLsizei>(batch.models.size()));
    instances_ += static_cast<int>(batch.models.size());
}

void SceneRenderer::draw(World& world, ScreenSize screen) {
    drawCalls_ = 0;
    instances_ = 0;
    glViewport(0, 0, screen.width, screen.height);
    const Camera* camera = Camera::main(world);
    const Color bg = camera ? camera->background : Color{0, 0, 0, 1};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    used_ = 0;
    index_.clear();
    for (const auto& root : world.roots()) collect(*root);

    const glm::mat4 viewProjection =
        camera->projectionMatrix(Camera::aspect(screen)) * camera->viewMatrix();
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
    for (std::size_t i = 0; i < used_; ++i) drawBatch(batches_[i]);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace engine
