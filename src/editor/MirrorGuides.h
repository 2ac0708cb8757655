// Shows the mirror of VoxelManager: while a mirror plane is on and the grid shows, a faint
// strip lies on the grid along it, and the symmetry controls show the setting (the state text on the symmetry
// control, the outline of the centre control). The strips hang under the grid object in the
// model root's frame, carry no collider (taps pass through) and are not part of the model.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class Text;
class Outline;
}  // namespace engine
namespace cw {

class VoxelManager;

// Overlay helpers: `obj` takes the local pose of the model root `model` (so its children are
// in the root's frame); `place` sets a pose only where it changed.
void followPose(engine::GameObject& obj, const engine::Transform& model);
void place(engine::GameObject& obj, glm::vec3 position, glm::vec3 scale);

class MirrorGuides : public engine::Cloneable<MirrorGuides> {
public:
    engine::Ref<VoxelManager> editor;         // scene
    engine::Ref<engine::Text> symmetryState;  // scene, optional: "off", "X", "Z", "XZ"
    engine::Ref<engine::Outline> centreMark;  // scene, optional: on while centred
    float length = 20.0f;                     // scene: the grid's side, world units

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }

private:
    engine::ObjectRef stripX_;  // the plane x = const
    engine::ObjectRef stripZ_;  // the plane z = const
};

}  // namespace cw
