// Edit steps on explicit targets, and an edit planned and applied as one change.
#include <algorithm>
#include <unordered_set>

#include "common/ColorNames.h"
#include "editor/AlertTexts.h"
#include "editor/VoxelManager.h"
#include "formats/VoxelModel.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace cw {

using engine::GameObject;

template <class Steps>
void VoxelManager::inPass(Steps&& steps) {
    ++passDepth_;
    try {
        steps();
    } catch (...) {
        // What the steps did before the error stays, with counters and centres that agree.
        if (--passDepth_ == 0) {
            try {
                colourGroups().finishTally();
            } catch (const std::exception&) {  // the error already on its way says enough
            }
        }
        throw;
    }
    if (--passDepth_ == 0) colourGroups().finishTally();
}

void VoxelManager::addBlock(glm::vec3 cell, float growSeconds) {
    inPass([&] { addStep(cell, growSeconds); });
}

void VoxelManager::eraseBlock(BlockId block) {
    inPass([&] { eraseStep(block); });
}

bool VoxelManager::paintBlock(BlockId block) {
    bool painted = false;
    inPass([&] { painted = paintStep(block); });
    return painted;
}

const BlockStore& VoxelManager::store() const { return *store_; }

BlockStore& VoxelManager::store() { return *store_; }

GameObject& VoxelManager::groupOf(BlockId block) const {
    return character->child(store().groupOf(block));
}

void VoxelManager::startGrowth(BlockId block, GameObject& group, float seconds) {
    GameObject& object = world().create(group.name(), &group);
    object.transform().setLocalPosition(store().positionAt(block));
    object.transform().setLocalScale(glm::vec3(0.0f));
    world().get<engine::Tweens>().scaleTo(object, glm::vec3(1.0f), seconds);
    growing_.push_back({block, object.ref()});
    ++growthVersion_;
}

void VoxelManager::endGrowth(BlockId block) {
    if (growing_.empty()) return;
    const auto it = std::find_if(growing_.begin(), growing_.end(),
                                 [&](const Growing& g) { return g.block == block; });
    if (it == growing_.end()) return;
    if (GameObject* o = it->object.get()) world().destroy(*o);
    growing_.erase(it);
    ++growthVersion_;
}

void VoxelManager::settleGrowth() {
    if (growing_.empty()) return;
    auto* tweens = world().subsystem<engine::Tweens>();
    const BlockStore& s = store();
    const std::size_t before = growing_.size();
    std::erase_if(growing_, [&](const Growing& g) {
        GameObject* o = g.object.get();
        const bool going = !o || !s.contains(g.block) ||
                           (o->transform().localScale() == glm::vec3(1.0f) &&
                            !(tweens && tweens->isTweening(*o)));
        if (going && o) world().destroy(*o);
        return going;
    });
    if (growing_.size() != before) ++growthVersion_;
}

void VoxelManager::dropBlock(BlockId block) {
    endGrowth(block);
    store().erase(block);
}

void VoxelManager::moveBlock(BlockId block, std::size_t to, std::size_t index) {
    BlockStore& s = store();
    const std::size_t from = s.groupOf(block);
    const engine::Transform& a = character->child(from).transform();
    const engine::Transform& b = character->child(to).transform();
    s.move(block, to, index);
    if (from == to || a.localToWorld() == b.localToWorld()) return;
    // Groups that stand apart (old records, recovered work): the block keeps its place in
    // the world, as a block moved between objects would.
    BlockPose p = s.pose(block);
    const glm::mat4 m = b.worldToLocal() * a.localToWorld();
    p.position = glm::vec3(m * glm::vec4(p.position, 1.0f));
    p.rotation = glm::inverse(b.rotation()) * a.rotation() * p.rotation;
    s.setPose(block, p);
}

void VoxelManager::addStep(glm::vec3 cell, float growSeconds) {
    if (isColorFirstTime) createColourGroup(currentColour());
    GameObject& group = *currentParent;
    const auto g = static_cast<std::size_t>(groupIndex(group));
    BlockPose pose;
    pose.position = cell;
    const std::string name = colorName(currentColour());
    const BlockId block = store().append(g, pose, name);
    if (recording()) {
        // A new block: last in its group, at the size it grows to.
        cw::ModelStep step{};
        step.kind = cw::ModelStep::Kind::BlockAdded;
        step.block.group = static_cast<int>(g);
        step.block.index = static_cast<int>(store().blockCount(g)) - 1;
        step.block.pose = LocalPose::from(pose);
        step.block.name = name;
        step.block.material = currentMaterial;
        record(std::move(step));
    }
    colourGroups().touch(group, +1);
    colourGroups().touch(*character, +1);
    // No grow-in at 0 s: a large tool edit appears at once, instead of thousands of blocks
    // drawn one by one until they settle.
    if (growSeconds > 0.0f) startGrowth(block, group, growSeconds);
}

void VoxelManager::eraseStep(BlockId block) {
    const std::size_t g = store().groupOf(block);
    GameObject& group = character->child(g);
    if (recording()) {
        cw::ModelStep step{};
        step.kind = cw::ModelStep::Kind::BlockRemoved;
        step.block = blockStateOf(block);
        record(std::move(step));
    }
    endGrowth(block);
    if (store().blockCount(g) == 1) {
        // The last block of the current group: the next draw makes a new group.
        if (&group == currentParent.get()) isColorFirstTime = true;
        removeColourGroup(group);  // the block goes with it
    } else {
        colourGroups().touch(group, -1);
        store().erase(block);
    }
    colourGroups().touch(*character, -1);
}

bool VoxelManager::paintStep(BlockId block) {
    if (isColorFirstTime) createColourGroup(currentColour());
    const std::size_t from = store().groupOf(block);
    GameObject& oldGroup = character->child(from);
    if (&oldGroup == currentParent.get()) return false;
    const auto to = static_cast<std::size_t>(groupIndex(*currentParent));
    cw::ModelStep step{};
    step.kind = cw::ModelStep::Kind::BlockMoved;
    if (recording()) step.block = blockStateOf(block);
    const std::size_t index = store().blockCount(to);
    moveBlock(block, to, index);
    store().setName(block, colorName(currentColour()));
    if (recording()) {
        step.to = blockState(block, to, index);
        record(std::move(step));
    }
    colourGroups().touch(oldGroup, -1);
    colourGroups().touch(*currentParent, +1);
    if (store().blockCount(from) == 0) removeColourGroup(oldGroup);
    return true;
}

EditPlan VoxelManager::planEdit(const EditRequest& request) {
    EditPlan plan;
    plan.kind = request.kind;
    plan.growSeconds = request.growSeconds;
    plan.cells.reserve(request.cells.size());
    const BlockStore& index = store();
    std::unordered_set<glm::ivec3, CellHash> planned;
    planned.reserve(request.cells.size());
    const bool adds = request.kind == EditKind::Add;
    for (std::size_t t = 0; t < request.cells.size(); ++t) {
        const glm::vec3 target = request.cells[t];
        // As a tap on the target would: nothing where it cannot act, its images included.
        if (planned.count(cellOfBlock(target))) continue;
        BlockId targetBlock;
        if (adds) {
            if (index.taken(cellOfBlock(target))) continue;
        } else {
            targetBlock = t == 0 && index.contains(request.firstBlock)
                              ? request.firstBlock
                              : index.first(cellOfBlock(target));
            if (!targetBlock) continue;
        }
        const std::vector<glm::vec3> images =
            request.mirrored ? mirrorCells(target) : std::vector<glm::vec3>{target};
        for (std::size_t i = 0; i < images.size(); ++i) {
            const glm::vec3 c = images[i];
            if (!planned.insert(cellOfBlock(c)).second) continue;
            if (adds) {
                // The target itself lands wherever the tool put it; an image needs the grid.
                if (i > 0 && (index.taken(cellOfBlock(c)) || !onGrid(c))) continue;
                plan.cells.push_back(c);
                if (!request.colours.empty()) plan.colours.push_back(request.colours.at(t));
            } else {
                const BlockId b = i == 0 ? targetBlock : index.first(cellOfBlock(c));
                if (!b) continue;
                plan.cells.push_back(c);
                plan.blocks.push_back(b);
            }
        }
    }
    return plan;
}

std::size_t VoxelManager::applyEdit(const EditPlan& plan) {
    ChangeScope change(*this);
    std::size_t done = 0;
    inPass([&] {
        switch (plan.kind) {
            case EditKind::Add: {
                // Blocks of their own colours: each colour is current while its blocks go in,
                // and the current colour comes back however the edit ends.
                struct Colour {
                    VoxelManager& vm;
                    engine::Color current;
                    bool swapped = false;
                    ~Colour() {
                        if (!swapped) return;
                        vm.currentImage->color = current;
                        vm.selectGroupOfCurrentColour();
                    }
                } colour{*this, currentColour()};
                for (std::size_t i = 0; i < plan.cells.size(); ++i) {
                    const glm::vec3 c = plan.cells[i];
                    if (store().taken(cellOfBlock(c))) continue;
                    if (i < plan.colours.size() && !sameColor(plan.colours[i], currentColour())) {
                        currentImage->color = plan.colours[i];
                        selectGroupOfCurrentColour();
                        colour.swapped = true;
                    }
                    addStep(c, plan.growSeconds);
                    ++done;
                }
                break;
            }
            case EditKind::Erase:
                for (const BlockId b : plan.blocks)
                    if (store().contains(b)) {
                        eraseStep(b);
                        ++done;
                    }
                break;
            case EditKind::Paint:
                for (const BlockId b : plan.blocks)
                    if (store().contains(b) && paintStep(b)) ++done;
                break;
        }
    });
    // One alert at most, and only when the whole paint changed nothing.
    if (plan.kind == EditKind::Paint && done == 0 && !plan.blocks.empty())
        showAertMessage(alerts::kSameColour);
    return done;
}

BlockId VoxelManager::blockAtCell(glm::vec3 cell) const {
    return store().first(cellOfBlock(cell));
}

glm::vec3 VoxelManager::cellOf(BlockId block) const {
    // Groups sit at the identity under the root, so a block's own position is its cell.
    return store().pose(block).position;
}

}  // namespace cw
