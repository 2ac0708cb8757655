// The OBJ export controls (every cube, or the surface only) and the naming of group materials.
#include <exception>
#include <vector>

#include "capture/LocalTime.h"
#include "editor/AlertTexts.h"
#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
#include "formats/VoxelModel.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace cw {

std::string VoxelManager::exportStem() {
    // The capture files' clock, which a script can set, so scripted exports repeat.
    return "Model_" + capture_time::galleryStamp();
}

void VoxelManager::exportModel() {
    // Every block a cube in its group's material, posed in the model root's frame (its group's
    // pose composed over its own, as the exporter composes an object's up to its frame).
    const auto model = blocks();
    const auto cube = engine::Mesh::cube();
    auto meshes = [&](const ModelExporter::MeshVisit& visit) {
        std::size_t index = 0;
        for (std::size_t g = 0; g < model.groupCount(); ++g) {
            const engine::Material* material = model.material(g);
            const BlockPose group = model.groupPose(g);
            ModelExporter::MeshItem item;
            item.mesh = cube.get();
            item.materials = std::span<const engine::Material* const>(&material, 1);
            model.forEach(g, [&](const BlockItem& b) {
                item.name = b.name;
                item.position =
                    group.rotation * (group.scale * b.pose.position) + group.position;
                item.rotation = group.rotation * b.pose.rotation;
                item.scale = b.pose.scale * group.scale;
                visit(index++, item);
            });
        }
    };
    std::string path;
    try {
        path = modelExporter->Export(meshes, exportStem());
    } catch (const std::exception& e) {
        // A full disk or a missing folder: say so rather than point at a file that is not there.
        world().log().write("exportModel on '" + gameObject().name() + "': " + e.what());
        showAertMessage(alerts::kExportFailed);
        return;
    }
    showNote("<size=12> Save at " + path + ".</size>");
}

void VoxelManager::exportObjSurface() {
    std::vector<ModelExporter::SurfaceGroup> groups;
    const auto model = blocks();
    for (std::size_t i = 0; i < model.groupCount(); ++i) {
        if (model.blockCount(i) == 0) continue;
        ModelExporter::SurfaceGroup g;
        g.material = model.material(i);
        // The colour name, as the blocks' "g" lines have it.
        g.name = std::string(model.colourName(i));
        g.cells.reserve(model.blockCount(i));
        // Positions in the model root's frame (groups stand at its origin), so the view's
        // turn never enters the file.
        const glm::vec3 at = model.groupPose(i).position;
        model.forEachPosition(i,
                              [&](const glm::vec3& p) { g.cells.push_back(cellOfBlock(p + at)); });
        groups.push_back(std::move(g));
    }
    std::string path;
    try {
        path = modelExporter->ExportSurface(groups, exportStem());
    } catch (const std::exception& e) {
        world().log().write("exportObjSurface on '" + gameObject().name() + "': " + e.what());
        showAertMessage(alerts::kExportFailed);
        return;
    }
    showNote("<size=12> Save at " + path + ".</size>");
}

}  // namespace cw
