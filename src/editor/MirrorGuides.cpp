#include "editor/MirrorGuides.h"

#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace cw {

using engine::GameObject;

namespace {

constexpr float kWidth = 0.1f;
constexpr float kThickness = 0.01f;
constexpr float kHeight = -0.49f;  // just above the grid's plane, which lies at y = -0.5
const engine::Color kStripColour{0.9f, 0.25f, 0.45f, 0.7f};

const char* stateText(cw::Symmetry s) {
    switch (s) {
        case cw::Symmetry::Off:
            return "off";
        case cw::Symmetry::X:
            return "X";
        case cw::Symmetry::Z:
            return "Z";
        case cw::Symmetry::XZ:
            return "XZ";
    }
    // Reached only by a value outside the enum, which then reads as no mirror.
    return "off";
}

}  // namespace

// Copies position and rotation but not scale, so a scaled model root does not stretch what hangs
// under `obj`.
void followPose(GameObject& obj, const engine::Transform& model) {
    auto& t = obj.transform();
    if (t.localPosition() != model.localPosition()) t.setLocalPosition(model.localPosition());
    if (t.localRotation() != model.localRotation()) t.setLocalRotation(model.localRotation());
}

void place(GameObject& obj, glm::vec3 position, glm::vec3 scale) {
    auto& t = obj.transform();
    // Only real changes: a set marks the subtree for the renderer and the physics.
    if (t.localPosition() != position) t.setLocalPosition(position);
    if (t.localScale() != scale) t.setLocalScale(scale);
}

void MirrorGuides::onStart() {
    // One material serves both strips, so a change to it would show on both.
    auto material = std::make_shared<engine::Material>("MirrorPlane", kStripColour);
    auto strip = [&](const char* name) {
        GameObject& o = world().create(name, &gameObject());
        o.addComponent<engine::Renderer>(engine::Mesh::cube(), material);
        // Hidden until the first update has placed it; without an editor it stays hidden.
        o.setActive(false);
        return o.ref();
    };
    stripX_ = strip("mirrorX");
    stripZ_ = strip("mirrorZ");
}

void MirrorGuides::onUpdate() {
    if (!editor) return;
    const VoxelManager& vm = *editor;
    // Follow the model root, in case it ever leaves the identity under the grid.
    if (vm.character) followPose(gameObject(), vm.character->transform());
    const float plane = cw::mirrorPlane(vm.mirrorCentred);
    // The strips lie on the grid: they hide with it.
    const bool shown = !vm.grid || vm.grid->enabled();
    stripX_->setActive(shown && cw::mirrorsX(vm.mirror));
    place(*stripX_, {plane, kHeight, 0.0f}, {kWidth, kThickness, length});
    stripZ_->setActive(shown && cw::mirrorsZ(vm.mirror));
    place(*stripZ_, {0.0f, kHeight, plane}, {length, kThickness, kWidth});
    if (symmetryState && symmetryState->text() != stateText(vm.mirror))
        symmetryState->setText(stateText(vm.mirror));
    if (centreMark && centreMark->enabled() != vm.mirrorCentred)
        centreMark->setEnabled(vm.mirrorCentred);
}

}  // namespace cw
