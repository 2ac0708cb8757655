// The placement preview for a mouse: while the pointer hovers over the 3D view with no button
// down, it shows what a click there would do, from VoxelManager::aimAt, the step the tap
// itself takes: in draw mode a translucent block in the current colour where the block would
// go (and one at each mirror image that would get a block), edged in a colour that stands out
// from it (dark on light colours, white on dark ones), in erase and paint mode (and for
// the pick tool) an outline around each block the click would act on. Touch input shows
// nothing, and so does a shape other than single or a brush above 1 (ShapeTools takes those
// taps and ShapePreview shows what they do). It changes nothing of the model; its objects
// hang under the grid object in the model root's frame and carry no collider. It shows only over the 3D view (never under a
// control or a panel) and never in a frame that is read back (a snapshot).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Material;
}
namespace cw {

class VoxelManager;

class PlacementPreview : public engine::Cloneable<PlacementPreview> {
public:
    engine::Ref<VoxelManager> editor;  // scene

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }

    // The cell (model root's frame) of the block the preview shows: the block a click adds,
    // or the block it erases, paints or picks; none while nothing is shown.
    const std::optional<glm::vec3>& shown() const { return shown_; }

private:
    void hide();
    // The first cells.size() objects of the pool at those cells, the rest hidden.
    void show(std::vector<engine::ObjectRef>& pool, const std::vector<glm::vec3>& cells);

    std::vector<engine::ObjectRef> ghosts_;    // translucent blocks
    std::vector<engine::ObjectRef> edges_;     // the frame around each translucent block
    std::vector<engine::ObjectRef> outlines_;  // frames around blocks
    std::shared_ptr<engine::Material> ghostMaterial_;
    std::shared_ptr<engine::Material> edgeMaterial_;
    std::optional<glm::vec3> shown_;
};

}  // namespace cw
