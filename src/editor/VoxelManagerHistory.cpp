// The edit history: recording what each edit changes, and playing changes back and forth.
#include <stdexcept>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/NeedComponent.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using cw::ModelStep;
namespace cw {

using engine::GameObject;

namespace {

std::size_t at(int index) {
    if (index < 0) throw std::out_of_range("a change names index " + std::to_string(index));
    return static_cast<std::size_t>(index);
}

template <class V>
auto position(V& v, int index) {
    if (index < 0 || static_cast<std::size_t>(index) > v.size())
        throw std::out_of_range("a change names list entry " + std::to_string(index));
    return v.begin() + index;
}

}  // namespace

VoxelManager::ChangeScope::ChangeScope(VoxelManager& vm) : vm_(vm) { ++vm_.changeDepth_; }

VoxelManager::ChangeScope::~ChangeScope() {
    if (--vm_.changeDepth_ > 0) return;
    // Also after a handler stopped on an error: what it did before that stays done, and so
    // stays undoable.
    try {
        vm_.finishChange();
    } catch (const std::exception& e) {
        vm_.world().log().write("finishing a change on '" + vm_.gameObject().name() +
                                "': " + e.what());
    }
}

void VoxelManager::record(ModelStep step) {
    if (changeDepth_ > 0) recorded_.steps.push_back(std::move(step));
}

void VoxelManager::finishChange() {
    cw::ModelChange change = std::move(recorded_);
    recorded_ = {};
    if (change.empty()) return;
    journalChange(change, cw::Direction::Forward);
    modelChanges.publish(change, cw::Direction::Forward);
    history.push(std::move(change));
}

void VoxelManager::setCounter(GameObject& obj, int value) {
    if (recording()) {
        ModelStep s{ModelStep::Kind::CounterSet};
        s.counterOf = &obj == character.get() ? -1 : groupIndex(obj);
        s.oldText = obj.name();
        s.newText = std::to_string(value);
        record(std::move(s));
    }
    writeCounter(obj, value);
}

cw::GroupState VoxelManager::groupStateOf(GameObject& group) {
    cw::GroupState g;
    g.group = groupIndex(group);
    const auto i = static_cast<std::size_t>(g.group);
    g.colour = colorList.at(i);
    g.centre = centerofParent.at(i);
    g.name = group.name();
    g.pose = LocalPose::of(group);
    if (group.childCount())
        g.material = need<engine::Renderer>(group.child(0), "renderer").material();
    return g;
}

cw::BlockState VoxelManager::blockStateOf(GameObject& block) {
    cw::BlockState b;
    b.group = groupIndex(*block.parent());
    b.index = block.siblingIndex();
    b.pose = LocalPose::of(block);
    // A block caught growing in is kept at the size it grows to, so that playing the change
    // back never leaves a shrunken block without its animation.
    if (world().get<engine::Tweens>().isTweening(block)) b.pose.scale = glm::vec3(1.0f);
    b.name = block.name();
    b.material = need<engine::Renderer>(block, "renderer").material();
    return b;
}

bool VoxelManager::historyGateOpen() const {
    return !GlobalValues::isPanelOpen && !GlobalValues::isUserUsingGesture && !recoveryShown() &&
           changeDepth_ == 0;
}

void VoxelManager::undo() {
    if (!historyGateOpen()) return;
    if (const cw::ModelChange* change = history.undo()) {
        playChange(*change, cw::Direction::Backward);
        journalChange(*change, cw::Direction::Backward);
        modelChanges.publish(*change, cw::Direction::Backward);
    }
}

void VoxelManager::redo() {
    if (!historyGateOpen()) return;
    if (const cw::ModelChange* change = history.redo()) {
        playChange(*change, cw::Direction::Forward);
        journalChange(*change, cw::Direction::Forward);
        modelChanges.publish(*change, cw::Direction::Forward);
    }
}

void VoxelManager::playChange(const cw::ModelChange& change, cw::Direction direction) {
    pendingMaterials_.clear();
    if (direction == cw::Direction::Forward) {
        for (const ModelStep& s : change.steps) applyStep(s);
    } else {
        for (auto it = change.steps.rbegin(); it != change.steps.rend(); ++it)
            applyStep(it->inverted());
    }
    pendingMaterials_.clear();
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

std::shared_ptr<engine::Material> VoxelManager::groupMaterial(GameObject& group, int index) {
    if (group.childCount()) return need<engine::Renderer>(group.child(0), "renderer").material();
    for (const auto& [ref, material] : pendingMaterials_)
        if (ref.get() == &group) return material;
    // A group is never left empty by a change, so this is a group made earlier in this pass.
    auto material = newGroupMaterial(colorList.at(at(index)));
    pendingMaterials_.emplace_back(group.ref(), material);
    return material;
}

void VoxelManager::applyStep(const ModelStep& s) {
    using K = ModelStep::Kind;
    switch (s.kind) {
        case K::GroupAdded: {
            const cw::GroupState& g = s.groupState;
            colorList.insert(position(colorList, g.group), g.colour);
            centerofParent.insert(position(centerofParent, g.group), g.centre);
            GameObject& group =
                world().instantiate(*parent, character.get(), engine::Pose::KeepLocal);
            g.pose.applyTo(group);
            group.setName(g.name);
            group.setSiblingIndex(g.group);
            addSwatch(g.colour);
            gridLayoutParent->child(gridLayoutParent->childCount() - 1).setSiblingIndex(g.group);
            pendingMaterials_.emplace_back(group.ref(),
                                           g.material ? g.material : newGroupMaterial(g.colour));
            return;
        }
        case K::GroupRemoved: {
            const int i = s.groupState.group;
            GameObject& group = character->child(at(i));
            for (const auto& block : group.children()) unindexBlock(*block);
            colorList.erase(position(colorList, i));
            centerofParent.erase(position(centerofParent, i));
            world().destroy(gridLayoutParent->child(at(i)));
            world().destroy(group);
            return;
        }
        case K::BlockAdded: {
            const cw::BlockState& b = s.block;
            GameObject& group = character->child(at(b.group));
            auto material = b.material ? b.material : groupMaterial(group, b.group);
            GameObject& block = world().instantiate(*voxel, &group, engine::Pose::KeepLocal);
            need<engine::Renderer>(block, "renderer").setMaterial(std::move(material));
            b.pose.applyTo(block);
            block.setName(b.name);
            block.setSiblingIndex(b.index);
            indexBlock(block);
            return;
        }
        case K::BlockRemoved: {
            GameObject& block = character->child(at(s.block.group)).child(at(s.block.index));
            unindexBlock(block);
            world().destroy(block);
            return;
        }
        case K::BlockMoved: {
            GameObject& block = character->child(at(s.block.group)).child(at(s.block.index));
            GameObject& target = character->child(at(s.to.group));
            auto material = s.to.material ? s.to.material : groupMaterial(target, s.to.group);
            unindexBlock(block);
            block.setParent(&target, false);
            block.setSiblingIndex(s.to.index);
            s.to.pose.applyTo(block);
            indexBlock(block);
            block.setName(s.to.name);
            need<engine::Renderer>(block, "renderer").setMaterial(std::move(material));
            return;
        }
        case K::GroupRecoloured: {
            const cw::GroupState& g = s.groupState;
            GameObject& group = character->child(at(g.group));
            // The group's blocks share one material: its colour is the group's.
            groupMaterial(group, g.group)->setColor(g.colour);
            colorList.at(at(g.group)) = g.colour;
            gridLayoutParent->child(at(g.group)).getComponent<engine::Image>()->color = g.colour;
            const auto& blocks = group.children();
            for (std::size_t j = 0; j < blocks.size(); ++j)
                blocks[j]->setName(s.backwards && j < s.oldNames.size() ? s.oldNames[j]
                                                                        : s.newText);
            return;
        }
        case K::CounterSet:
            (s.counterOf < 0 ? *character : character->child(at(s.counterOf))).setName(s.newText);
            return;
        case K::CentreSet:
            centerofParent.at(at(s.counterOf)) = s.newValue;
            return;
        case K::ModelCentre:
            weightedAverage = s.newValue;
            GlobalValues::center = s.newCenter;
            return;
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
    }
}

}  // namespace cw
