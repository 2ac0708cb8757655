// Keeps the renderer's lattice model (engine::LatticeModel) in step with the voxel model, so
// the renderer draws faces instead of cubes and never walks the blocks: one surface per colour
// group (the group's material, see-through when its colour's alpha is below 1), one cell per
// block of the store that sits on the lattice, and the blocks that do not listed as loose,
// drawn one by one: a block growing in (its own short-lived object, VoxelManager::growing),
// whose cell waits until it settles, and a block off the lattice (turned, scaled, off the
// half-unit grid, in a group that stands apart), drawn by an object made for it here.
// It learns of edits through VoxelManager::modelChanges and walks the whole model only when it
// was built anew (or when a change does not add up, or touches a block off the lattice); in a
// frame without an edit it looks at the growing blocks alone (and at the block counts, so
// that a model built without notices is walked again). The preference "ambientOcclusion" = 0,
// read at start, draws the faces without shaded corners.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "editor/BlockId.h"
#include "editor/ModelChange.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {
class LatticeModel;
}

namespace cw {

class VoxelManager;

class ModelLattice : public engine::Cloneable<ModelLattice> {
public:
    static constexpr const char* kAmbientOcclusionKey = "ambientOcclusion";
    // A block sits on the lattice when its pose in the model root's frame is within this of a
    // cell's centre, unturned, at unit scale.
    static constexpr float kTolerance = 1e-4f;

    engine::Ref<VoxelManager> manager;  // scene

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }
    void onDestroy() override;

    const engine::LatticeModel* model() const { return model_.get(); }
    std::size_t looseBlocks() const { return growing_.size() + own_.size(); }
    int rebuilds() const { return rebuilds_; }  // whole-model builds so far

    static bool onLattice(const LocalPose& pose);

private:
    // A block drawn by an object instead of a cell.
    struct Loose {
        BlockId block;
        engine::ObjectRef object;
    };

    void onChange(const ModelChange& change, Direction direction, bool rebuilt);
    // False when the notices do not match what the mirror holds; `off` is raised by a block
    // off the lattice, which only a walk places.
    bool apply(const ModelChange& change, Direction direction, bool& off);
    void rebuild();
    bool countsAddUp() const;
    // Blocks that started growing leave their cells; those that settled (or went) come back.
    void syncGrowth();
    // Materials, see-through flags, draw order and loose list from the scene's groups; with
    // `check`, false when the block counts do not add up.
    bool syncGroups(bool check);
    int surfaceOf(std::size_t group) const;
    bool flat(std::size_t group) const;  // the group stands at the model root's origin
    void dropOwn();

    std::shared_ptr<engine::LatticeModel> model_;
    std::vector<int> groups_;  // surface of each colour group, in the groups' order
    std::vector<Loose> growing_;  // growing in: their cells held back
    std::vector<Loose> own_;      // off the lattice: objects of ours
    std::uint64_t growthSeen_ = ~std::uint64_t{0};
    int subscription_ = 0;
    int rebuilds_ = 0;
};

}  // namespace cw
