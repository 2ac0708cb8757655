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
#include "platform/render/Renderer.h"

namespace cw {

std::string VoxelManager::exportStem() {
    // The capture files' clock, which a script can set, so scripted exports repeat.
    return "Model_" + capture_time::galleryStamp();
}

void VoxelManager::exportModel() {
    std::vector<const engine::Renderer*> meshes;
    for (const auto& group : character->children())
        for (const auto& block : group->children())
            if (const auto* r = block->getComponent<engine::Renderer>()) meshes.push_back(r);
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
    for (const auto& group : character->children()) {
        if (group->childCount() == 0) continue;
        ModelExporter::SurfaceGroup g;
        if (const auto* r = group->child(0).getComponent<engine::Renderer>())
            g.material = r->material().get();
        g.name = group->child(0).name();  // the colour name, as the blocks' "g" lines have it
        g.cells.reserve(group->childCount());
        // Positions in the model root's frame (groups stand at its origin), so the view's
        // turn never enters the file.
        for (const auto& block : group->children())
            g.cells.push_back(cellOfBlock(block->transform().localPosition() +
                                          group->transform().localPosition()));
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
