#include "common/GroupMaterial.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace cw {

std::shared_ptr<engine::Material> GroupMaterial::of(const engine::GameObject& group) {
    // While blocks carry renderers, a replayed change may hand them a material of its own
    // record: theirs is the one drawn, so it comes first.
    if (group.childCount())
        if (const auto* r = group.child(0).getComponent<engine::Renderer>(); r && r->material())
            return r->material();
    const auto* own = group.getComponent<GroupMaterial>();
    return own ? own->material : nullptr;
}

void GroupMaterial::set(engine::GameObject& group, std::shared_ptr<engine::Material> material) {
    auto* own = group.getComponent<GroupMaterial>();
    if (!own) own = &group.addComponent<GroupMaterial>();
    own->material = std::move(material);
}

}  // namespace cw
