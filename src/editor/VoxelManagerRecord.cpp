// The project record on the editor's side: saveProgress turns the model into its record and
// stores it; loadSelectedProject reads the record handed over in GlobalValues::values and
// rebuilds the model. Grammar and parsing live in projects/ (ProjectRecord, RecordReader);
// the parse finishes before anything is built, so a bad record leaves the editor empty.

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "common/GroupMaterial.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "projects/ProjectLibrary.h"
#include "projects/ProjectRecord.h"
#include "projects/RecordReader.h"

namespace cw {

using engine::GameObject;

std::string VoxelManager::saveProgress(const std::string& name) {
    // No commit here: inside a save's transaction a failed write dooms it, so the record
    // and the name list are saved together or not at all.
    std::string record = writeProjectRecord(blocks(), textureIdentifier);
    library().writeRecord(name, record);
    return record;
}

void VoxelManager::loadSelectedProject() {
    const RecordReadResult read = readProjectRecord(GlobalValues::values.value_or(""));
    if (!read.ok()) {
        // Nothing has been built yet: the editor stays empty and the record stays as stored.
        world().log().write("loadSelectedProject on '" + gameObject().name() + "': " + read.error);
        showProjectToast("Project could not be opened");
        return;
    }
    buildProject(read.project);
}

void VoxelManager::buildProject(const ProjectData& data) {
    // Read first: a root whose name is not a number stops the load before anything is built.
    int total = readCounter(*character);
    textureIdentifier = data.textureIdentifier;
    // Before the groups, so every group material copied below carries the texture.
    colorMaterial->setMainTexture(loadBlockTexture(textureIdentifier));
    for (const ProjectGroup& g : data.groups) {
        GameObject& group = world().instantiate(*parent, character.get(), engine::Pose::AsWorld);
        currentParent = group.ref();
        writeCounter(group, static_cast<int>(group.childCount()));
        currentMaterial = newGroupMaterial(g.colour);
        GroupMaterial::set(group, currentMaterial);
        colorList.push_back(g.colour);
        centerofParent.emplace_back(0.0f);
        addSwatch(g.colour);
        // Each block is placed with the template's pose taken as a world pose, then moved to
        // its world position: the same group under every block, so its inverse is taken once
        // (as setPosition would take it for each) and so are the turn and scale the template's
        // pose comes to under it.
        const glm::mat4 toGroup = glm::inverse(group.transform().localToWorld());
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        bool first = true;
        for (const glm::vec3& p : g.blocks) {
            GameObject& block = world().instantiate(
                *voxel, &group, first ? engine::Pose::AsWorld : engine::Pose::KeepLocal);
            if (first) {
                turn = block.transform().localRotation();
                scale = block.transform().localScale();
                first = false;
            }
            block.setName(g.colourName);
            block.transform().setLocalPose(glm::vec3(toGroup * glm::vec4(p, 1.0f)), turn, scale);
        }
        // Counting up once per block gives these values; writing them once keeps a
        // 100,000-block load free of 200,000 name rewrites.
        writeCounter(group, readCounter(group) + static_cast<int>(g.blocks.size()));
        total += static_cast<int>(g.blocks.size());
        writeCounter(*character, total);
        centerCalculationOfParent(group);
    }
    finishModelLoad();
    modelChanges.publish({}, Direction::Forward, true);
}

void VoxelManager::finishModelLoad() {
    forgetCells();
    centerCalculation();
    // The cell index that the taps' ray casts walk is entered here, in one pass, so that the
    // first tap costs what any other does instead of paying for the whole model.
    cells();
    const int current = indexOfColor(colorList, currentColour());
    if (current >= 0) {
        GameObject& group = character->child(static_cast<std::size_t>(current));
        currentParent = group.ref();
        currentMaterial = GroupMaterial::of(group);
        isColorFirstTime = false;
    } else {
        currentParent = {};
        isColorFirstTime = true;
    }
}

}  // namespace cw
