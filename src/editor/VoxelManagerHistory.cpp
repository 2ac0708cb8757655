// The edit history: recording what each edit changes, and playing changes back and forth.
#include <stdexcept>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "common/GroupMaterial.h"
#include "editor/ModelReplacement.h"
#include "editor/VoxelManager.h"
#include "formats/VoxelModel.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using cw::ModelStep;
namespace cw {

using engine::GameObject;

namespace {

std::size_t at(int index) { return changeIndex(index); }

// A group's blocks share its material: a block played back with the material it was recorded
// with hands it to its group (the same one, but for a group brought back without its own).
void takeMaterial(GameObject& group, const std::shared_ptr<engine::Material>& material) {
    if (GroupMaterial::of(group) != material) GroupMaterial::set(group, material);
}

}  // namespace

// Scopes nest by counting. A handler that calls another handler with its own scope goes 0, 1, 2
// and back, and the steps of both end up in one change.
VoxelManager::ChangeScope::ChangeScope(VoxelManager& vm) : vm_(vm) { ++vm_.changeDepth_; }

VoxelManager::ChangeScope::~ChangeScope() {
    // An inner scope leaves the recorded steps for the outermost one to finish.
    if (--vm_.changeDepth_ > 0) return;
    // Also after a handler stopped on an error: what it did before that stays done, and so
    // stays undoable.
    try {
        // An exception leaving a destructor would end the program, so a failure here goes to the
        // log instead.
        vm_.finishChange();
    } catch (const std::exception& e) {
        vm_.world().log().write("finishing a change on '" + vm_.gameObject().name() +
                                "': " + e.what());
    }
}

// Steps offered outside a scope are dropped. Undo and redo run only at depth zero, so playing a
// change cannot record a new one.
void VoxelManager::record(ModelStep step) {
    if (changeDepth_ > 0) recorded_.steps.push_back(std::move(step));
}

void VoxelManager::finishChange() {
    cw::ModelChange change = std::move(recorded_);
    recorded_ = {};
    if (change.empty()) return;
    change.serial = cw::ModelChange::newSerial();
    journalChange(change, cw::Direction::Forward, cw::EditJournal::Kind::New);
    modelChanges.publish(change, cw::Direction::Forward);
    history.push(std::move(change));
}

cw::BlockState VoxelManager::blockStateOf(BlockId block) {
    const BlockStore& st = store();
    return blockState(block, st.groupOf(block), st.indexOf(block));
}

cw::BlockState VoxelManager::blockState(BlockId block, std::size_t group, std::size_t index) {
    const BlockStore& st = store();
    cw::BlockState b;
    b.group = static_cast<int>(group);
    b.index = static_cast<int>(index);
    // A block growing in is in the store at the size it grows to.
    b.pose = LocalPose::from(st.pose(block));
    b.name = std::string(st.name(block));
    b.material = GroupMaterial::of(character->child(group));
    return b;
}

// An open scope also shuts the gate: replaying then would shift the indexes that the steps being
// recorded rely on.
bool VoxelManager::historyGateOpen() const {
    return !GlobalValues::isPanelOpen && !GlobalValues::isUserUsingGesture && !recoveryShown() &&
           changeDepth_ == 0;
}

void VoxelManager::undo() {
    if (!historyGateOpen()) return;
    if (const cw::ModelChange* change = history.undo()) {
        playChange(*change, cw::Direction::Backward);
        journalChange(*change, cw::Direction::Backward, cw::EditJournal::Kind::Undo);
        // A whole model replaced is a rebuilt model to those who mirror it.
        modelChanges.publish(*change, cw::Direction::Backward, change->replacement != nullptr);
    }
}

void VoxelManager::redo() {
    if (!historyGateOpen()) return;
    if (const cw::ModelChange* change = history.redo()) {
        playChange(*change, cw::Direction::Forward);
        journalChange(*change, cw::Direction::Forward, cw::EditJournal::Kind::Redo);
        modelChanges.publish(*change, cw::Direction::Forward, change->replacement != nullptr);
    }
}

void VoxelManager::playChange(const cw::ModelChange& change, cw::Direction direction) {
    groupBook_.pendingMaterials.clear();
    if (change.replacement) {
        playReplacement(*change.replacement, direction);
        selectGroupOfCurrentColour();
        return;
    }
    if (direction == cw::Direction::Forward) {
        for (const ModelStep& s : change.steps) applyStep(s);
    } else {
        for (auto it = change.steps.rbegin(); it != change.steps.rend(); ++it)
            applyStep(it->inverted());
    }
    groupBook_.pendingMaterials.clear();
    selectGroupOfCurrentColour();
}

void VoxelManager::selectGroupOfCurrentColour() {
    const int i = indexOfColor(colorList, currentColour());
    if (i < 0) {
        isColorFirstTime = true;
        return;
    }
    GameObject& group = character->child(static_cast<std::size_t>(i));
    currentParent = group.ref();
    currentMaterial = groupMaterial(group, i);
    isColorFirstTime = false;
}

void VoxelManager::applyStep(const ModelStep& s) {
    using K = ModelStep::Kind;
    if (colourGroups().apply(s)) return;  // the groups' own steps
    BlockStore& st = store();
    switch (s.kind) {
        case K::BlockAdded: {
            const cw::BlockState& b = s.block;
            GameObject& group = character->child(at(b.group));
            takeMaterial(group, b.material ? b.material : groupMaterial(group, b.group));
            st.insert(at(b.group), at(b.index), b.pose, b.name);
            return;
        }
        case K::BlockRemoved:
            dropBlock(st.at(at(s.block.group), at(s.block.index)));
            return;
        case K::BlockMoved: {
            const BlockId block = st.at(at(s.block.group), at(s.block.index));
            GameObject& target = character->child(at(s.to.group));
            takeMaterial(target, s.to.material ? s.to.material : groupMaterial(target, s.to.group));
            // Exactly where the step says: index, pose and name as recorded.
            st.move(block, at(s.to.group), at(s.to.index));
            st.setPose(block, s.to.pose);
            st.setName(block, s.to.name);
            return;
        }
        case K::TextureSet: {
            textureIdentifier = s.newTexture;
            const auto& groups = character->children();
            // Backwards the exact textures come back; forwards (and from the journal) the
            // numbered one is loaded, as the texture switch does.
            const bool exact = s.backwards && s.oldTextures.size() == groups.size() + 1;
            for (std::size_t i = 0; i < groups.size(); ++i)
                groupMaterial(*groups[i], static_cast<int>(i))
                    ->setMainTexture(exact ? s.oldTextures[i] : loadBlockTexture(s.newTexture));
            colorMaterial->setMainTexture(exact ? s.oldTextures.back()
                                                : loadBlockTexture(s.newTexture));
            return;
        }
        default:
            return;  // played by the groups above
    }
}

}  // namespace cw
