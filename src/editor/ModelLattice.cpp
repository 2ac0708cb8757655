/*
 * Keeps a lattice model for drawing in step with the editor's blocks. A block that fits a cell
 * becomes a cell on its group's surface; a growing block, or one that is turned, scaled or off the
 * grid, is drawn by an object instead. The first walk builds everything, after which change
 * notices are applied step by step, and whatever they cannot express or leave inconsistent leads
 * to a new walk by rebuild. groups_ ties each group's index to its surface number, so it must
 * follow the order of the root's children.
 */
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
    // The quaternion's w needs no test: with x, y and z near zero a unit quaternion has w near 1
    // or -1, and both mean no turn.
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

// A group without a material counts as opaque; any alpha below 1 makes it see-through.
bool opaque(const engine::Material* m) { return !m || m->color().a >= 1.0f; }

}  // namespace

bool ModelLattice::onLattice(const LocalPose& p) {
    // Cell centres lie at (x + 0.5, y, z + 0.5) for whole x, y, z.
    return unturnedUnitScale(p) && nearWhole(p.position.x - 0.5f) && nearWhole(p.position.y) &&
           nearWhole(p.position.z - 0.5f);
}

void ModelLattice::onStart() {
    VoxelManager& vm = *manager;
    // The offset is the centre of cell (0, 0, 0), the same half steps in x and z that onLattice
    // tests for.
    model_ = std::make_shared<engine::LatticeModel>(vm.character, glm::vec3(0.5f, 0.0f, 0.5f));
    if (const auto* storage = world().subsystem<engine::Storage>())
        model_->setAmbientOcclusion(storage->prefs().getInt(kAmbientOcclusionKey, 1) != 0);
    auto* models = world().subsystem<engine::LatticeModels>();
    if (!models) models = &world().addSubsystem<engine::LatticeModels>();
    models->add(model_);
    // The callback captures this, so onDestroy has to unsubscribe before the component goes.
    subscription_ = vm.modelChanges.subscribe(
        [this](const ModelChange& change, Direction direction, bool rebuilt) {
            // Whatever goes wrong here must not stop the edit's own bookkeeping (history,
            // journal) that runs after the notice: the model is walked again instead.
            try {
                onChange(change, direction, rebuilt);
            } catch (const std::exception& e) {
                world().log().write("ModelLattice on '" + gameObject().name() + "': " + e.what());
                // The failed update may have applied some of its steps; the walk starts from
                // nothing and so clears them away.
                rebuild();
            }
        });
    rebuild();  // whatever the controller's start-up has built already
}

void ModelLattice::onDestroy() {
    // The manager may be gone before this component, and its subscriber list with it.
    if (VoxelManager* vm = manager.get()) vm->modelChanges.unsubscribe(subscription_);
    if (auto* models = world().subsystem<engine::LatticeModels>()) models->remove(model_.get());
}

void ModelLattice::onUpdate() {
    // Blocks put in or taken out without a notice (code that builds a model by hand) would be
    // drawn wrong: a look at the counts catches that.
    if (!countsAddUp()) return rebuild();
    // Blocks that grow in settle on the lattice when their tween ends.
    VoxelManager& vm = *manager;
    // Runs before the version is compared, so a version that it moves on is picked up in this same
    // frame.
    vm.settleGrowth();
    if (vm.growthVersion() != growthSeen_) {
        syncGrowth();
        syncGroups(false);
    }
}

bool ModelLattice::countsAddUp() const {
    const VoxelManager& vm = *manager;
    const GameObject* root = vm.character.get();
    const BlockStore& st = vm.store();
    // With no root, rebuild leaves groups_ empty, so this holds from then on and the walk is not
    // repeated each frame.
    if (!root) return groups_.empty();
    if (groups_.size() != root->childCount() || groups_.size() != st.groupCount()) return false;
    // Each stored block must be accounted for once: 100 blocks with 3 growing and 2 drawn by their
    // own objects need 95 cells.
    return model_->blockCount() + growing_.size() + own_.size() == st.size();
}

int ModelLattice::surfaceOf(std::size_t group) const {
    return group < groups_.size() ? groups_[group] : -1;
}

bool ModelLattice::flat(std::size_t group) const {
    const GameObject* root = manager->character.get();
    return root && group < root->childCount() && atRootOrigin(root->child(group));
}

void ModelLattice::dropOwn() {
    // Only these objects were created here. Those in growing_ come from the manager's list, so
    // rebuild forgets them without destroying them. An object already gone is skipped.
    for (const Loose& l : own_)
        if (GameObject* o = l.object.get()) world().destroy(*o);
    own_.clear();
}

void ModelLattice::rebuild() {
    ++rebuilds_;
    model_->clear();
    groups_.clear();
    growing_.clear();
    dropOwn();
    VoxelManager& vm = *manager;
    GameObject* root = vm.character.get();
    const BlockStore& st = vm.store();
    if (root) {
        // Scene and store may disagree on the number of groups; only those both have are walked,
        // and countsAddUp stays false until they agree.
        const std::size_t n = std::min(root->childCount(), st.groupCount());
        for (std::size_t g = 0; g < n; ++g) {
            GameObject& group = root->child(g);
            auto material = materialOf(group);
            const int surface = model_->addSurface(material, opaque(material.get()));
            groups_.push_back(surface);
            // In a group that is moved, turned or scaled, a block's local pose says nothing about
            // the root's cells, so all its blocks get objects.
            const bool level = atRootOrigin(group);
            st.forEach(g, [&](BlockId b) {
                // Most blocks are a position alone: only that needs a look.
                if (level && st.plain(b)) {
                    // Tests the bare position against its cell and so avoids building a full pose;
                    // a plain block between cells falls through to the general case.
                    const glm::vec3& p = st.positionAt(b);
                    const glm::ivec3 c = BlockStore::cellAt(p);
                    if (near(p.x - 0.5f, static_cast<float>(c.x)) &&
                        near(p.y, static_cast<float>(c.y)) &&
                        near(p.z - 0.5f, static_cast<float>(c.z))) {
                        model_->addCell(surface, c);
                        return;
                    }
                }
                const BlockPose pose = st.pose(b);
                if (level && onLattice(LocalPose::from(pose))) {
                    model_->addCell(surface, cellOfBlock(pose.position));
                    return;
                }
                // Drawn by an object of its own, at its pose under its group.
                GameObject& o = world().create(std::string(st.name(b)), &group);
                o.transform().setLocalPose(pose.position, pose.rotation, pose.scale);
                own_.push_back({b, o.ref()});
            });
        }
    }
    // The walk entered growing blocks as cells too. With growing_ emptied above, this takes those
    // cells out again and lists the blocks afresh.
    syncGrowth();
    syncGroups(false);
}

void ModelLattice::syncGrowth() {
    VoxelManager& vm = *manager;
    const BlockStore& st = vm.store();
    const auto& grow = vm.growing();
    auto growingNow = [&grow](const Loose& l) {
        if (!l.object) return false;
        // Block and object must both match: if a block grows again with another object, the old
        // entry ends and a new one is made below.
        for (const auto& g : grow)
            if (g.block == l.block && g.object == l.object) return true;
        return false;
    };
    // Settled, or gone: its cell comes back if it is still there.
    std::erase_if(growing_, [&](const Loose& l) {
        if (growingNow(l)) return false;
        // A block that settled where no cell fits gets none here. The counts then fall short, and
        // the rebuild that follows gives it an object.
        if (st.contains(l.block)) {
            const std::size_t g = st.groupOf(l.block);
            const int surface = surfaceOf(g);
            if (surface >= 0 && flat(g) && onLattice(LocalPose::from(st.pose(l.block))))
                model_->addCell(surface, st.cell(l.block));
        }
        return true;
    });
    for (const auto& g : grow) {
        if (!g.object || !st.contains(g.block)) continue;
        const bool known = std::any_of(growing_.begin(), growing_.end(), [&](const Loose& l) {
            return l.block == g.block && l.object == g.object;
        });
        if (known) continue;
        const std::size_t gi = st.groupOf(g.block);
        const int surface = surfaceOf(gi);
        // Listed only if a cell was really taken out; a block already drawn by its own object
        // would otherwise be counted twice.
        if (surface >= 0 && model_->removeCell(surface, st.cell(g.block)))
            growing_.push_back({g.block, g.object});
    }
    growthSeen_ = vm.growthVersion();
}

void ModelLattice::onChange(const ModelChange& change, Direction direction, bool rebuilt) {
    bool off = false;
    // A rebuilt notice carries an empty change, so it is not applied at all.
    if (rebuilt || !apply(change, direction, off) || off) return rebuild();
    // The scene already shows the whole change, so after the last step the group counts must
    // agree.
    const GameObject* root = manager->character.get();
    if (!root || groups_.size() != root->childCount() ||
        groups_.size() != manager->store().groupCount())
        return rebuild();
    // Must follow apply: a block placed with a growth tween has just come in as a cell, which is
    // taken out here while its object draws it.
    syncGrowth();
    if (!syncGroups(true)) rebuild();
}

bool ModelLattice::apply(const ModelChange& change, Direction direction, bool& off) {
    using N = BlockNotice::Kind;
    (void)direction;
    bool ok = true;
    forEachNotice(change, direction, [&](const BlockNotice& n) {
        // forEachNotice cannot be stopped early, so once a rebuild is certain the remaining
        // notices are passed over.
        if (!ok || off) return;
        const ModelStep& s = *n.step;
        auto surface = [&](int group) {
            // An index that fits no known group clears ok, which makes onChange rebuild.
            const int sf = group < 0 ? -1 : surfaceOf(static_cast<std::size_t>(group));
            if (sf < 0) ok = false;
            return sf;
        };
        switch (n.kind) {
            case N::GroupAdded: {
                const int g = s.groupState.group;
                // An index equal to the size is valid: it appends the group.
                if (g < 0 || static_cast<std::size_t>(g) > groups_.size()) {
                    ok = false;
                    return;
                }
                // Later groups move up by one: surfaces [4, 7] with a new surface 9 at index 1
                // become [4, 9, 7]. The material is null until syncGroups reads it from the scene.
                groups_.insert(groups_.begin() + g,
                               model_->addSurface(nullptr, s.groupState.colour.a >= 1.0f));
                return;
            }
            case N::GroupRemoved: {
                const int sf = surface(s.groupState.group);
                if (sf < 0) return;
                model_->removeSurface(sf);
                groups_.erase(groups_.begin() + s.groupState.group);
                return;
            }
            case N::Added: {
                const int sf = surface(s.block.group);
                if (sf < 0) return;
                // A block off the lattice needs an object, which only rebuild creates. Only the
                // local pose is tested here; syncGroups catches a group that is not at the root's
                // origin.
                if (onLattice(s.block.pose))
                    model_->addCell(sf, cellOfBlock(s.block.pose.position));
                else
                    off = true;
                return;
            }
            case N::Removed: {
                // A block growing in holds no cell: its entry goes with its growth.
                const int sf = surface(s.block.group);
                if (sf < 0) return;
                // A block off the lattice was drawn by an object in own_, and rebuild is what
                // drops it.
                if (onLattice(s.block.pose))
                    model_->removeCell(sf, cellOfBlock(s.block.pose.position));
                else
                    off = true;
                return;
            }
            case N::Moved: {
                const int from = surface(s.block.group), to = surface(s.to.group);
                if (from < 0 || to < 0) return;
                if (!onLattice(s.block.pose) || !onLattice(s.to.pose)) {
                    off = true;
                    return;
                }
                // A block growing in holds no cell: its growth follows it.
                if (model_->removeCell(from, cellOfBlock(s.block.pose.position)))
                    model_->addCell(to, cellOfBlock(s.to.pose.position));
                return;
            }
            case N::GroupRecoloured:
            case N::Texture:
                return;  // the shared material changed; syncGroups reads its alpha
        }
    });
    return ok;
}

// With check set, returns false at the first mismatch so that the caller rebuilds; without it,
// entries of vanished blocks are skipped and the result is true.
bool ModelLattice::syncGroups(bool check) {
    VoxelManager& vm = *manager;
    const GameObject* root = vm.character.get();
    const BlockStore& st = vm.store();
    std::unordered_map<int, std::size_t> looseIn;
    std::vector<engine::LatticeModel::Loose> drawn;
    drawn.reserve(growing_.size() + own_.size());
    for (const std::vector<Loose>* list : {&growing_, &own_})
        for (const Loose& l : *list) {
            if (!st.contains(l.block)) {
                if (check) return false;
                continue;
            }
            const int surface = surfaceOf(st.groupOf(l.block));
            ++looseIn[surface];
            drawn.push_back({l.object, surface});
        }
    if (root) {
        for (std::size_t i = 0; i < groups_.size() && i < root->childCount(); ++i) {
            const GameObject& group = root->child(i);
            auto material = materialOf(group);
            const int surface = groups_[i];
            // A surface with 7 cells and 2 loose blocks must belong to a group of 9. Cells in a
            // group away from the root's origin would be drawn in the wrong place, so they fail as
            // well.
            if (check && (i >= st.groupCount() ||
                          model_->blockCount(surface) + looseIn[surface] != st.blockCount(i) ||
                          (!atRootOrigin(group) && model_->blockCount(surface) > 0)))
                return false;
            if (material) {
                // The alpha is read before the next line moves the pointer away.
                model_->setOpaque(surface, opaque(material.get()));
                model_->setMaterial(surface, std::move(material));
            }
        }
    }
    // Surface numbers need not follow group order once groups were inserted or removed, so the
    // order is handed over separately.
    model_->setDrawOrder(groups_);
    model_->setLoose(std::move(drawn));
    return true;
}

}  // namespace cw
