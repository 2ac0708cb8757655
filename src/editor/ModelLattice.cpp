#include "editor/ModelLattice.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_map>

#include "common/GroupMaterial.h"
#include "editor/VoxelManager.h"
#include "formats/VoxelModel.h"
#include "platform/core/World.h"
#include "platform/render/LatticeModel.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/store/Storage.h"

namespace cw {

using engine::GameObject;

namespace {

bool near(float a, float b) { return std::abs(a - b) <= ModelLattice::kTolerance; }
bool nearWhole(float v) { return near(v, std::round(v)); }

bool unturnedUnitScale(const LocalPose& p) {
    return near(p.rotation.x, 0.0f) && near(p.rotation.y, 0.0f) && near(p.rotation.z, 0.0f) &&
           near(p.scale.x, 1.0f) && near(p.scale.y, 1.0f) && near(p.scale.z, 1.0f);
}

// Groups sit at the model root's origin: their blocks' local poses are poses in its frame.
bool atRootOrigin(const GameObject& group) {
    const LocalPose p = LocalPose::of(group);
    return unturnedUnitScale(p) && near(p.position.x, 0.0f) && near(p.position.y, 0.0f) &&
           near(p.position.z, 0.0f);
}

std::shared_ptr<engine::Material> materialOf(const GameObject& group) {
    return GroupMaterial::of(group);
}

bool opaque(const engine::Material* m) { return !m || m->color().a >= 1.0f; }

}  // namespace

bool ModelLattice::onLattice(const LocalPose& p) {
    // Cell centres lie at (x + 0.5, y, z + 0.5) for whole x, y, z.
    return unturnedUnitScale(p) && nearWhole(p.position.x - 0.5f) && nearWhole(p.position.y) &&
           nearWhole(p.position.z - 0.5f);
}

void ModelLattice::onStart() {
    VoxelManager& vm = *manager;
    model_ = std::make_shared<engine::LatticeModel>(vm.character, glm::vec3(0.5f, 0.0f, 0.5f));
    if (const auto* storage = world().subsystem<engine::Storage>())
        model_->setAmbientOcclusion(storage->prefs().getInt(kAmbientOcclusionKey, 1) != 0);
    auto* models = world().subsystem<engine::LatticeModels>();
    if (!models) models = &world().addSubsystem<engine::LatticeModels>();
    models->add(model_);
    subscription_ = vm.modelChanges.subscribe(
        [this](const ModelChange& change, Direction direction, bool rebuilt) {
            // Whatever goes wrong here must not stop the edit's own bookkeeping (history,
            // journal) that runs after the notice: the model is walked again instead.
            try {
                onChange(change, direction, rebuilt);
            } catch (const std::exception& e) {
                world().log().write("ModelLattice on '" + gameObject().name() + "': " + e.what());
                rebuild();
            }
        });
    rebuild();  // whatever the controller's start-up has built already
}

void ModelLattice::onDestroy() {
    if (VoxelManager* vm = manager.get()) vm->modelChanges.unsubscribe(subscription_);
    if (auto* models = world().subsystem<engine::LatticeModels>()) models->remove(model_.get());
}

void ModelLattice::onUpdate() {
    // Blocks put in or taken out without a notice (code that builds a model by hand) would be
    // drawn wrong: a look at the counts, one per group, catches that.
    if (!countsAddUp()) return rebuild();
    // Blocks that grow in settle on the lattice when their tween ends.
    // One pass: a batch of blocks that settle in the same frame leave the list together.
    const std::size_t before = loose_.size();
    std::erase_if(loose_, [this](const Loose& l) {
        const GameObject* block = l.block.get();
        if (block && !settled(*block)) return false;
        if (block) model_->addCell(l.surface, cellOfBlock(block->transform().localPosition()));
        return true;
    });
    if (loose_.size() != before) syncGroups(false);
}

bool ModelLattice::countsAddUp() const {
    const GameObject* root = manager->character.get();
    if (!root) return groups_.empty();
    if (groups_.size() != root->childCount()) return false;
    std::size_t blocks = loose_.size();
    for (std::size_t i = 0; i < groups_.size(); ++i) blocks += model_->blockCount(groups_[i]);
    std::size_t inScene = 0;
    for (const auto& group : root->children()) inScene += group->childCount();
    return blocks == inScene;
}

bool ModelLattice::settled(const GameObject& block) const {
    return block.parent() && atRootOrigin(*block.parent()) && onLattice(LocalPose::of(block));
}

int ModelLattice::surfaceOf(int group) const {
    if (group < 0 || static_cast<std::size_t>(group) >= groups_.size()) return -1;
    return groups_[static_cast<std::size_t>(group)];
}

void ModelLattice::rebuild() {
    ++rebuilds_;
    model_->clear();
    groups_.clear();
    loose_.clear();
    const GameObject* root = manager->character.get();
    if (root) {
        for (const auto& group : root->children()) {
            auto material = materialOf(*group);
            const int surface = model_->addSurface(material, opaque(material.get()));
            groups_.push_back(surface);
            const bool flat = atRootOrigin(*group);
            for (const auto& block : group->children()) {
                const LocalPose pose = LocalPose::of(*block);
                if (flat && onLattice(pose))
                    model_->addCell(surface, cellOfBlock(pose.position));
                else
                    loose_.push_back({block->ref(), surface});
            }
        }
    }
    syncGroups(false);
}

void ModelLattice::onChange(const ModelChange& change, Direction direction, bool rebuilt) {
    std::vector<Added> added;
    if (rebuilt || !apply(change, direction, added)) return rebuild();
    const GameObject* root = manager->character.get();
    if (!root || groups_.size() != root->childCount()) return rebuild();
    // The blocks as the scene has them now: one still growing in is drawn loose until it
    // settles, one put off the lattice stays loose.
    for (const Added& a : added) {
        GameObject* block = find(a);
        if (!block) return rebuild();
        if (a.onLattice && settled(*block)) continue;
        if (a.onLattice) model_->removeCell(a.surface, cellOfBlock(a.position));
        loose_.push_back({block->ref(), a.surface});
    }
    // Loose blocks that went are gone; the others follow their groups (paint, merge).
    std::erase_if(loose_, [](const Loose& l) { return !l.block; });
    for (Loose& l : loose_) l.surface = surfaceOf(l.block->parent()->siblingIndex());
    if (!syncGroups(true)) rebuild();
}

bool ModelLattice::apply(const ModelChange& change, Direction direction,
                         std::vector<Added>& added) {
    using N = BlockNotice::Kind;
    bool ok = true;
    const bool forward = direction == Direction::Forward;
    auto put = [&](int surface, const BlockState& b) {
        const bool flat = onLattice(b.pose);
        if (flat) model_->addCell(surface, cellOfBlock(b.pose.position));
        // Played back, a block is put exactly where the step says; an edit may grow it in.
        if (forward || !flat) added.push_back({surface, b.index, b.pose.position, flat});
    };
    forEachNotice(change, direction, [&](const BlockNotice& n) {
        if (!ok) return;
        const ModelStep& s = *n.step;
        switch (n.kind) {
            case N::GroupAdded: {
                const int g = s.groupState.group;
                if (g < 0 || static_cast<std::size_t>(g) > groups_.size()) {
                    ok = false;
                    return;
                }
                groups_.insert(groups_.begin() + g,
                               model_->addSurface(nullptr, s.groupState.colour.a >= 1.0f));
                return;
            }
            case N::GroupRemoved: {
                const int surface = surfaceOf(s.groupState.group);
                if (surface < 0) {
                    ok = false;
                    return;
                }
                model_->removeSurface(surface);
                groups_.erase(groups_.begin() + s.groupState.group);
                return;
            }
            case N::Added: {
                const int surface = surfaceOf(s.block.group);
                if (surface < 0) ok = false;
                if (ok) put(surface, s.block);
                return;
            }
            case N::Removed: {
                // Not in a cell: it was loose, and its entry goes with its object below.
                const int surface = surfaceOf(s.block.group);
                if (surface < 0) ok = false;
                if (ok && onLattice(s.block.pose))
                    model_->removeCell(surface, cellOfBlock(s.block.pose.position));
                return;
            }
            case N::Moved: {
                const int from = surfaceOf(s.block.group), to = surfaceOf(s.to.group);
                if (from < 0 || to < 0) {
                    ok = false;
                    return;
                }
                // A loose block keeps its entry, which follows the object.
                if (onLattice(s.block.pose) &&
                    model_->removeCell(from, cellOfBlock(s.block.pose.position)))
                    put(to, s.to);
                return;
            }
            case N::GroupRecoloured:
            case N::Texture:
                return;  // the shared material changed; syncGroups reads its alpha
        }
    });
    return ok;
}

GameObject* ModelLattice::find(const Added& a) const {
    const auto g = std::find(groups_.begin(), groups_.end(), a.surface);
    if (g == groups_.end()) return nullptr;
    const GameObject& group =
        manager->character->child(static_cast<std::size_t>(g - groups_.begin()));
    auto at = [&](const GameObject& block) {
        const glm::vec3 p = block.transform().localPosition();
        return near(p.x, a.position.x) && near(p.y, a.position.y) && near(p.z, a.position.z);
    };
    // Where the step put it, unless later steps of the change moved it along.
    if (a.index >= 0 && static_cast<std::size_t>(a.index) < group.childCount() &&
        at(group.child(static_cast<std::size_t>(a.index))))
        return &group.child(static_cast<std::size_t>(a.index));
    for (const auto& block : group.children())
        if (at(*block)) return block.get();
    return nullptr;
}

bool ModelLattice::syncGroups(bool check) {
    const GameObject* root = manager->character.get();
    std::unordered_map<int, std::size_t> looseIn;
    for (const Loose& l : loose_) ++looseIn[l.surface];
    if (root) {
        for (std::size_t i = 0; i < groups_.size() && i < root->childCount(); ++i) {
            const GameObject& group = root->child(i);
            auto material = materialOf(group);
            const int surface = groups_[i];
            if (check && (model_->blockCount(surface) + looseIn[surface] != group.childCount() ||
                          (!atRootOrigin(group) && model_->blockCount(surface) > 0)))
                return false;
            if (material) {
                model_->setOpaque(surface, opaque(material.get()));
                model_->setMaterial(surface, std::move(material));
            }
        }
    }
    model_->setDrawOrder(groups_);
    std::vector<engine::LatticeModel::Loose> drawn;
    drawn.reserve(loose_.size());
    for (const Loose& l : loose_) drawn.push_back({l.block, l.surface});
    model_->setLoose(std::move(drawn));
    return true;
}

}  // namespace cw
