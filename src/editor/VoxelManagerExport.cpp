// The export control and the naming of group materials.
#include <ctime>
#include <exception>
#include <vector>

#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace cw {

namespace {

std::string localTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return {text, n};
}

}  // namespace

std::shared_ptr<engine::Material> VoxelManager::newGroupMaterial(const engine::Color& c) {
    std::shared_ptr<engine::Material> m = colorMaterial->copy();
    m->setColor(c);
    m->setName("Group_" + std::to_string(++groupMaterialSerial));
    return m;
}

void VoxelManager::exportModel() {
    std::vector<const engine::Renderer*> meshes;
    for (const auto& group : character->children())
        for (const auto& block : group->children())
            if (const auto* r = block->getComponent<engine::Renderer>()) meshes.push_back(r);
    std::string path;
    try {
        path = modelExporter->Export(meshes, "Model_" + localTimeStamp());
    } catch (const std::exception& e) {
        // A full disk or a missing folder: say so rather than point at a file that is not there.
        world().log().write("exportModel on '" + gameObject().name() + "': " + e.what());
        showAertMessage("<size=12> Could not export the model.</size>");
        return;
    }
    showAertMessage("<size=12> Save at " + path + ".</size>");
}

}  // namespace cw
