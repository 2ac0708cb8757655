// Edit steps on explicit targets, and an edit planned and applied as one change.
#include <charconv>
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

void VoxelManager::eraseBlock(GameObject& block) {
    inPass([&] { eraseStep(block); });
}

bool VoxelManager::paintBlock(GameObject& block) {
    bool painted = false;
    inPass([&] { painted = paintStep(block); });
    return painted;
}

void VoxelManager::addStep(glm::vec3 cell, float growSeconds) {
    if (isColorFirstTime) createColourGroup(currentColour());
    GameObject& group = *currentParent;
    GameObject& block = world().instantiate(*voxel, &group, engine::Pose::KeepLocal);
    block.transform().setLocalPosition(cell);
    block.setName(colorName(currentColour()));
    if (recording()) {
        // A new block: last in its group, not growing yet (blockStateOf would search for both).
        cw::ModelStep step{};
        step.kind = cw::ModelStep::Kind::BlockAdded;
        step.block.group = groupIndex(group);
        step.block.index = static_cast<int>(group.childCount()) - 1;
        step.block.pose = LocalPose::of(block);
        step.block.name = block.name();
        step.block.material = currentMaterial;
        record(std::move(step));
    }
    indexBlock(block);
    colourGroups().touch(group, +1);
    colourGroups().touch(*character, +1);
    // No grow-in at 0 s: a large tool edit appears at once, instead of thousands of blocks
    // drawn one by one until they settle.
    if (growSeconds <= 0.0f) return;
    block.transform().setLocalScale(glm::vec3(0.0f));
    world().get<engine::Tweens>().scaleTo(block, glm::vec3(1.0f), growSeconds);
}

void VoxelManager::eraseStep(GameObject& block) {
    GameObject& group = *block.parent();
    if (recording()) {
        cw::ModelStep step{};
        step.kind = cw::ModelStep::Kind::BlockRemoved;
        step.block = blockStateOf(block);
        record(std::move(step));
    }
    unindexBlock(block);
    if (group.childCount() == 1) {
        // The last block of the current group: the next draw makes a new group.
        if (&group == currentParent.get()) isColorFirstTime = true;
        removeColourGroup(group);
    } else {
        colourGroups().touch(group, -1);
        world().destroy(block);
    }
    colourGroups().touch(*character, -1);
}

bool VoxelManager::paintStep(GameObject& block) {
    if (isColorFirstTime) createColourGroup(currentColour());
    GameObject& oldGroup = *block.parent();
    if (&oldGroup == currentParent.get()) return false;
    cw::ModelStep step{};
    step.kind = cw::ModelStep::Kind::BlockMoved;
    if (recording()) step.block = blockStateOf(block);
    block.setParent(currentParent.get(), true);
    block.setName(colorName(currentColour()));
    if (recording()) {
        step.to = blockStateOf(block);
        record(std::move(step));
    }
    colourGroups().touch(oldGroup, -1);
    colourGroups().touch(*currentParent, +1);
    if (oldGroup.childCount() == 0) removeColourGroup(oldGroup);
    return true;
}

EditPlan VoxelManager::planEdit(const EditRequest& request) {
    EditPlan plan;
    plan.kind = request.kind;
    plan.growSeconds = request.growSeconds;
    plan.cells.reserve(request.cells.size());
    const CellIndex& index = cells();
    std::unordered_set<glm::ivec3, CellHash> planned;
    planned.reserve(request.cells.size());
    const bool adds = request.kind == EditKind::Add;
    for (std::size_t t = 0; t < request.cells.size(); ++t) {
        const glm::vec3 target = request.cells[t];
        // As a tap on the target would: nothing where it cannot act, its images included.
        if (planned.count(cellOfBlock(target))) continue;
        GameObject* targetBlock = nullptr;
        if (adds) {
            if (index.taken(target)) continue;
        } else {
            targetBlock =
                t == 0 && request.firstBlock ? request.firstBlock.get() : index.first(target);
            if (!targetBlock) continue;
        }
        const std::vector<glm::vec3> images =
            request.mirrored ? mirrorCells(target) : std::vector<glm::vec3>{target};
        for (std::size_t i = 0; i < images.size(); ++i) {
            const glm::vec3 c = images[i];
            if (!planned.insert(cellOfBlock(c)).second) continue;
            if (adds) {
                // The target itself lands wherever the tool put it; an image needs the grid.
                if (i > 0 && (index.taken(c) || !onGrid(c))) continue;
                plan.cells.push_back(c);
                if (!request.colours.empty()) plan.colours.push_back(request.colours.at(t));
            } else {
                GameObject* b = i == 0 ? targetBlock : index.first(c);
                if (!b) continue;
                plan.cells.push_back(c);
                plan.blocks.emplace_back(b);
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
                    if (cells().taken(c)) continue;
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
                for (const engine::ObjectRef& b : plan.blocks)
                    if (GameObject* block = b.get()) {
                        eraseStep(*block);
                        ++done;
                    }
                break;
            case EditKind::Paint:
                for (const engine::ObjectRef& b : plan.blocks)
                    if (GameObject* block = b.get(); block && paintStep(*block)) ++done;
                break;
        }
    });
    // One alert at most, and only when the whole paint changed nothing.
    if (plan.kind == EditKind::Paint && done == 0 && !plan.blocks.empty())
        showAertMessage(alerts::kSameColour);
    return done;
}

CellIndex& VoxelManager::cells() {
    // Outside an edit the root's counter is the number of blocks: a model changed by a path
    // that did not enter its blocks here is entered again.
    if (cellsValid_ && passDepth_ == 0) {
        // A root whose name is not a number is left to the step that counts it.
        const std::string& n = character->name();
        std::size_t total = 0;
        const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), total);
        if (ec == std::errc() && end == n.data() + n.size() && total != cells_.size())
            cellsValid_ = false;
    }
    if (!cellsValid_) {
        std::size_t total = 0;
        for (const auto& group : character->children()) total += group->childCount();
        std::vector<CellIndex::Entry> all;
        all.reserve(total);
        for (const auto& group : character->children())
            for (const auto& block : group->children()) all.push_back({cellOf(*block), block.get()});
        cells_.assign(all);
        cellsValid_ = true;
    }
    return cells_;
}

GameObject* VoxelManager::blockAtCell(glm::vec3 cell) { return cells().first(cell); }

}  // namespace cw
