/*
 * Keeps slot 0 in first_ and any further slots in rest_, which is either null or non-empty, so
 * material i above 0 is entry i - 1 there. The setters that replace slot 0 also clear
 * ownInstance_, and instanceMaterial() relies on that flag to copy a shared material only once.
 */
#include "platform/render/Renderer.h"

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"

namespace engine {

Renderer::Renderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), first_(std::move(material)) {}

// The vector itself is duplicated, so later slot changes stay separate, but its handles still
// point to the same materials.
Renderer::Renderer(const Renderer& other)
    : Cloneable<Renderer>(other), mesh_(other.mesh_), first_(other.first_),
      rest_(other.rest_ ? std::make_unique<std::vector<std::shared_ptr<Material>>>(*other.rest_)
                        : nullptr) {}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
    first_ = std::move(material);
    ownInstance_ = false;
}

const std::shared_ptr<Material>& Renderer::material(std::size_t i) const {
    if (i >= materialCount()) {
        const GameObject* owner = objectRef().get();  // null while not attached
        throw std::out_of_range("Renderer::material(): slot " + std::to_string(i) + " of " +
                                std::to_string(materialCount()) + " on '" +
                                (owner ? owner->name() : std::string("?")) + "'");
    }
    return i == 0 ? first_ : (*rest_)[i - 1];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materialCount());
    for (std::size_t i = 0; i < materialCount(); ++i) out.push_back(material(i));
    return out;
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    ownInstance_ = false;
    if (materials.empty()) {
        first_.reset();
        rest_.reset();
        return;
    }
    // Four materials become first_ plus a rest_ of three. A list holding just one null handle
    // leaves a count of 0.
    first_ = std::move(materials.front());
    materials.erase(materials.begin());
    if (materials.empty()) {
        rest_.reset();
    } else {
        materials.shrink_to_fit();
        rest_ = std::make_unique<std::vector<std::shared_ptr<Material>>>(std::move(materials));
    }
}

// Only slot 0 is ever made private; the slots in rest_ stay shared.
const std::shared_ptr<Material>& Renderer::instanceMaterial() {
    if (!ownInstance_) {
        first_ = first_ ? first_->copy() : std::make_shared<Material>();
        ownInstance_ = true;
    }
    return first_;
}

}  // namespace engine
