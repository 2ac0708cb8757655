/*
 * Looks a material up through the group's component, so a missing component and one holding null
 * both read as null.
 */
#include "common/GroupMaterial.h"

#include "platform/core/GameObject.h"

namespace cw {

std::shared_ptr<engine::Material> GroupMaterial::of(const engine::GameObject& group) {
    const auto* own = group.getComponent<GroupMaterial>();
    return own ? own->material : nullptr;
}

void GroupMaterial::set(engine::GameObject& group, std::shared_ptr<engine::Material> material) {
    auto* own = group.getComponent<GroupMaterial>();
    // A later call replaces the material in the component already there.
    if (!own) own = &group.addComponent<GroupMaterial>();
    own->material = std::move(material);
}

}  // namespace cw
