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
    RecordReadResult read = readProjectRecord(GlobalValues::values.value_or(""));
    if (!read.ok()) {
        // Nothing has been built yet: the editor stays empty and the record stays as stored.
        world().log().write("loadSelectedProject on '" + gameObject().name() + "': " + read.error);
        showProjectToast("Project could not be opened");
        return;
    }
    buildProject(std::move(read.project));
}

void VoxelManager::buildProject(ProjectData data) {
    // Read first: a root whose name is not a number stops the load before anything is built.
    int total = readCounter(*character);
    textureIdentifier = data.textureIdentifier;
    // Before the groups, so every group material copied below carries the texture.
    colorMaterial->setMainTexture(loadBlockTexture(textureIdentifier));
    BlockStore& st = store();
    std::size_t all = 0;
    for (const ProjectGroup& g : data.groups) all += g.blocks.size();
    st.reserve(all);
    for (ProjectGroup& g : data.groups) {
        GameObject& group = world().instantiate(*parent, character.get(), engine::Pose::AsWorld);
        currentParent = group.ref();
        writeCounter(group, 0);
        currentMaterial = newGroupMaterial(g.colour);
        GroupMaterial::set(group, currentMaterial);
        const std::size_t gi = st.groupCount();
        st.insertGroup(gi, g.colourName, currentMaterial);
        colorList.push_back(g.colour);
        centerofParent.emplace_back(0.0f);
        addSwatch(g.colour);
        // Each block stands where the block template, placed with its pose taken as a world
        // pose, would be moved to its world position: the same group under every block, so
        // its inverse is taken once and so are the turn and scale the template's pose comes
        // to under it (read off one block made for the purpose).
        const glm::mat4 toGroup = glm::inverse(group.transform().localToWorld());
        BlockPose pose;
        if (!g.blocks.empty()) {
            GameObject& probe = world().instantiate(*voxel, &group, engine::Pose::AsWorld);
            pose.rotation = probe.transform().localRotation();
            pose.scale = probe.transform().localScale();
            world().destroy(probe);
        }
        const std::size_t n = g.blocks.size();
        for (glm::vec3& p : g.blocks) p = glm::vec3(toGroup * glm::vec4(p, 1.0f));
        if (pose.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && pose.scale == glm::vec3(1.0f)) {
            st.appendPlain(gi, g.blocks.data(), n);
        } else {
            for (const glm::vec3& p : g.blocks) {
                pose.position = p;
                st.append(gi, pose, g.colourName);
            }
        }
        // Counting up once per block gives these values; writing them once keeps a
        // 100,000-block load free of 200,000 name rewrites.
        writeCounter(group, static_cast<int>(n));
        total += static_cast<int>(n);
        // The parsed positions are in the store now: their memory goes before the next
        // group's, and before the lattice and the journal take theirs.
        std::vector<glm::vec3>().swap(g.blocks);
        writeCounter(*character, total);
        centerCalculationOfParent(group);
    }
    finishModelLoad();
    modelChanges.publish({}, Direction::Forward, true);
}

void VoxelManager::finishModelLoad() {
    centerCalculation();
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
