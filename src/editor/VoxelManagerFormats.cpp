// Model formats beyond OBJ: the export chooser, glTF and .vox export (import: VoxelManagerImport.cpp). The
// formats themselves live in formats/ and see only plain model data.
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/AlertTexts.h"
#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
#include "formats/GlbWriter.h"
#include "formats/VoxFile.h"
#include "platform/core/WholeFile.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace cw {

using engine::GameObject;

namespace {

// Group numbers are not kept, since a group without blocks is left out: block counts of 3, 0 and 2
// give two model groups, the second taken from group 2.
VoxelModel modelOf(const ModelBlocks& blocks) {
    VoxelModel model;
    for (std::size_t i = 0; i < blocks.groupCount(); ++i) {
        if (blocks.blockCount(i) == 0) continue;
        VoxelGroup g;
        // A group with no material still exports its cells, under VoxelGroup's default name and
        // colour.
        if (const engine::Material* m = blocks.material(i)) {
            g.name = m->name();
            g.colour = m->color();
        }
        g.cells.reserve(blocks.blockCount(i));
        // Positions go in without the group's pose, so the cells are right only while groups stand
        // at the model root's origin.
        blocks.forEachPosition(i, [&g](const glm::vec3& p) { g.cells.push_back(cellOfBlock(p)); });
        model.groups.push_back(std::move(g));
    }
    return model;
}

}  // namespace

void VoxelManager::openExportChooser() {
    if (exportChooser) exportChooser->setActive(true);
}

void VoxelManager::closeExportChooser() {
    if (exportChooser) exportChooser->setActive(false);
}

void VoxelManager::exportGltf() {
    const std::string folder = ModelExporter::modelSavePath(world());
    std::vector<std::uint8_t> png;
    // With no texture, or one whose pixels can't be read back, png stays empty and the model is
    // written all the same.
    if (const auto& t = colorMaterial->mainTexture(); t && t->readable()) png = t->encodePng();
    const std::vector<char> bytes = writeGlb(modelOf(blocks()), png);
    // Preset for the case where the folder is empty and no write is tried; otherwise the write
    // gets its address to report its own reason.
    std::string error = "no app data folder";
    const std::string path =
        folder.empty() ? std::string()
                       : engine::writeUnderFreeName(folder, exportStem(), ".glb", bytes, &error).string();
    if (path.empty()) {
        world().log().write("exportGltf on '" + gameObject().name() + "': " + error);
        showAertMessage(alerts::kExportFailed);
        return;
    }
    showNote("<size=12> Save at " + path + ".</size>");
}

void VoxelManager::exportVox() {
    // Converted before the folder is looked up: a model the format can't hold ends here with its
    // reason on screen, and vox.bytes is used only after ok().
    const VoxWriteResult vox = writeVox(modelOf(blocks()));
    if (!vox.ok()) {
        showAertMessage("<size=12> Cannot export as .vox: " + vox.error + ".</size>");
        return;
    }
    const std::string folder = ModelExporter::modelSavePath(world());
    std::string error = "no app data folder";
    const std::string path =
        folder.empty()
            ? std::string()
            : engine::writeUnderFreeName(folder, exportStem(), ".vox", vox.bytes, &error).string();
    // An empty path stands for both failures, no folder and a failed write; the log line tells
    // them apart.
    if (path.empty()) {
        world().log().write("exportVox on '" + gameObject().name() + "': " + error);
        showAertMessage(alerts::kExportFailed);
        return;
    }
    // Shown on the alert line in noteColour, and cleared after 1.2 seconds like an alert.
    showNote("<size=12> Save at " + path + ".</size>");
}

}  // namespace cw
