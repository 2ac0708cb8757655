#include "common/GroupMaterial.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace cw {

std::shared_ptr<engine::Material> GroupMaterial::of(const engine::GameObject& group) {
    if (const auto* own = group.getComponent<GroupMaterial>(); own && own->material)
        return own->material;
    // A group made before it kept its own: its blocks' renderers hold the shared one.
    if (group.childCount())
        if (const auto* r = group.child(0).getComponent<engine::Renderer>(); r && r->material())
            return r->material();
    return nullptr;
}

void GroupMaterial::set(engine::GameObject& group, std::shared_ptr<engine::Material> material) {
    auto* own = group.getComponent<GroupMaterial>();
    if (!own) own = &group.addComponent<GroupMaterial>();
    own->material = std::move(material);
}

}  // namespace cw
