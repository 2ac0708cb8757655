// A colour group's material, kept on the group itself (set where a group is made or replayed),
// and the one place that answers "which material is this group's?". Every way a group comes
// about (made, replayed, read from a record, an import or recovered work) sets it.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace cw {

class GroupMaterial : public engine::Cloneable<GroupMaterial> {
public:
    std::shared_ptr<engine::Material> material;

    // The material of `group`: its GroupMaterial's, else null.
    static std::shared_ptr<engine::Material> of(const engine::GameObject& group);
    // Keeps `material` on `group`, adding the component when the group has none.
    static void set(engine::GameObject& group, std::shared_ptr<engine::Material> material);
};

}  // namespace cw
