// The export control and the naming of group materials.
#include <exception>
#include <vector>

#include "capture/LocalTime.h"
#include "editor/AlertTexts.h"
#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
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

}  // namespace cw
