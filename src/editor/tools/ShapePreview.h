// Draws the cells a shape gesture's release would change (ShapeTools::pending): new blocks as
// see-through cells in the colour they will have (a paste's or a move's each in its own
// colour, up to 32 colours apart), drawn as faces (one surface of a lattice
// model, so a large box costs what its outline of faces costs), and blocks to erase or paint
// framed, at most kMostFrames of them; and the box's height handle (ShapeTools::handle) as a
// small cube in orange, apart from any block; without a gesture, the selection's blocks framed
// in yellow (at most kMostFrames of them). It hangs under the grid object in the model root's
// frame and carries no collider, and stays out of frames that are read back (snapshots).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class LatticeModel;
class Material;
}  // namespace engine

namespace cw {

class VoxelManager;
class ShapeTools;

class ShapePreview : public engine::Cloneable<ShapePreview> {
public:
    static constexpr std::size_t kMostFrames = 400;  // a full layer of the grid

    engine::Ref<VoxelManager> editor;  // scene
    engine::Ref<ShapeTools> tools;     // scene

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }
    void onDestroy() override;

    std::size_t ghostCells() const { return ghosts_; }
    std::size_t framedBlocks() const { return framed_; }
    bool handleShown() const { return handle_ && handle_->activeInHierarchy(); }

private:
    void show();

    std::shared_ptr<engine::LatticeModel> lattice_;
    std::shared_ptr<engine::Material> ghostMaterial_;
    std::shared_ptr<engine::Material> frameMaterial_;
    std::shared_ptr<engine::Material> selectionMaterial_;
    std::vector<std::shared_ptr<engine::Material>> colourMaterials_;
    engine::ObjectRef framesHolder_;
    engine::ObjectRef handle_;
    std::vector<engine::ObjectRef> frames_;
    std::uint64_t shownVersion_ = 0;
    std::uint64_t shownSelection_ = 0;
    std::size_t ghosts_ = 0;
    std::size_t framed_ = 0;
};

}  // namespace cw
