// Keeps the renderer's lattice model (engine::LatticeModel) in step with the voxel model, so
// the renderer draws faces instead of cubes and never walks the blocks: one surface per colour
// group (the group's material, see-through when its colour's alpha is below 1), one cell per
// block that sits on the lattice, and the blocks that do not (growing in, turned, scaled, off
// the half-unit grid) listed as loose, drawn one by one until they settle.
// It learns of edits through VoxelManager::modelChanges and walks the whole model only when it
// was built anew (or when a change does not add up); in a frame without an edit it looks at
// the loose blocks alone (and at the block counts of the groups, so that a model built without
// notices is walked again). The preference "ambientOcclusion" = 0, read at start, draws the
// faces without shaded corners.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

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
    std::size_t looseBlocks() const { return loose_.size(); }
    int rebuilds() const { return rebuilds_; }  // whole-model builds so far

    static bool onLattice(const LocalPose& pose);

private:
    struct Loose {
        engine::ObjectRef block;
        int surface;
    };
    // A block put in by a change, to be found in the scene once the change has taken effect.
    struct Added {
        int surface;
        int index;  // where the step put it; later steps of the change may have moved it
        glm::vec3 position;
        bool onLattice;  // its cell was entered
    };

    void onChange(const ModelChange& change, Direction direction, bool rebuilt);
    // False when the notices do not match what the mirror holds.
    bool apply(const ModelChange& change, Direction direction, std::vector<Added>& added);
    void rebuild();
    bool settled(const engine::GameObject& block) const;
    bool countsAddUp() const;
    engine::GameObject* find(const Added& a) const;
    // Materials, see-through flags, draw order and loose list from the scene's groups; with
    // `check`, false when the block counts do not add up.
    bool syncGroups(bool check);
    int surfaceOf(int group) const;

    std::shared_ptr<engine::LatticeModel> model_;
    std::vector<int> groups_;  // surface of each colour group, in the groups' order
    std::vector<Loose> loose_;
    int subscription_ = 0;
    int rebuilds_ = 0;
};

}  // namespace cw
