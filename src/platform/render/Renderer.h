// Draws its object's mesh with its materials: material i draws sub-mesh i. The mesh and the
// materials are shared handles, so instantiating a template shares them with the copy, and
// changing a shared material changes every renderer that holds it. The first material sits
// inline and the rest in a vector that stays empty for the usual single material, because a
// renderer sits on every block. Drawn only while enabled and its object is active.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class Renderer : public Cloneable<Renderer> {
public:
    Renderer() = default;
    explicit Renderer(std::shared_ptr<const Mesh> mesh,
                      std::shared_ptr<Material> material = nullptr);
    // The copy shares mesh and materials, and has no own instance yet.
    Renderer(const Renderer& other);
    Renderer& operator=(const Renderer&) = delete;

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    // Slot 0; may be null.
    const std::shared_ptr<Material>& material() const { return first_; }
    void setMaterial(std::shared_ptr<Material> material);
    // A renderer whose only slot is empty has no materials.
    std::size_t materialCount() const { return rest_ ? 1 + rest_->size() : (first_ ? 1 : 0); }
    // Throws std::out_of_range past materialCount().
    const std::shared_ptr<Material>& material(std::size_t i) const;
    std::vector<std::shared_ptr<Material>> materials() const;
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of slot 0, made on the first call (and again after
    // setMaterial), so that changing it leaves the other users of the shared material alone.
    // With no material it makes a default one.
    const std::shared_ptr<Material>& instanceMaterial();

private:
    bool ownInstance_ = false;  // first, so it fills the base's tail padding
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> first_;
    // Slots after the first; almost no renderer has them, so they cost a block one pointer.
    std::unique_ptr<std::vector<std::shared_ptr<Material>>> rest_;
};

}  // namespace engine
