// Model formats beyond OBJ: the export chooser, glTF and .vox export, and .vox import. The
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

// A .vox of 256^3 voxels with its chunks is about 64 MB; nothing valid is larger.
constexpr std::uintmax_t kMaxImportBytes = 80u << 20;

VoxelModel modelOf(const GameObject& character) {
    VoxelModel model;
    for (const auto& group : character.children()) {
        if (group->childCount() == 0) continue;
        const auto* r = group->child(0).getComponent<engine::Renderer>();
        VoxelGroup g;
        if (r && r->material()) {
            g.name = r->material()->name();
            g.colour = r->material()->color();
        }
        g.cells.reserve(group->childCount());
        for (const auto& block : group->children())
            g.cells.push_back(cellOfBlock(block->transform().localPosition()));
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
    if (const auto& t = colorMaterial->mainTexture(); t && t->readable()) png = t->encodePng();
    const std::vector<char> bytes = writeGlb(modelOf(*character), png);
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
    const VoxWriteResult vox = writeVox(modelOf(*character));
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
    if (path.empty()) {
        world().log().write("exportVox on '" + gameObject().name() + "': " + error);
        showAertMessage(alerts::kExportFailed);
        return;
    }
    showNote("<size=12> Save at " + path + ".</size>");
}

bool VoxelManager::importModelFile(const std::string& path) {
    auto refuse = [&](const std::string& why) {
        world().log().write("importModelFile on '" + gameObject().name() + "': " + path + ": " +
                            why);
        showAertMessage("<size=12> Cannot import " +
                        std::filesystem::path(path).filename().string() + ": " + why + ".</size>");
        return false;
    };
    // The colouring panel edits a group in place; it must not lose it underneath.
    if (GlobalValues::isPanelOpen) return refuse("close the colouring panel first");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return refuse("it is not a file");
    if (std::filesystem::file_size(path, ec) > kMaxImportBytes) return refuse("it is too large");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return refuse("it cannot be read");
    // The whole file is checked before the model is touched.
    const VoxReadResult read = readVox(bytes);
    if (!read.ok()) return refuse(read.error);

    while (character->childCount() > 0)
        removeColourGroup(character->child(character->childCount() - 1));
    writeCounter(*character, 0);
    int total = 0;
    for (const VoxelGroup& g : read.model.groups) {
        createColourGroup(g.colour);
        GameObject& group = *currentParent;
        const std::string name = colorName(g.colour);
        for (const glm::ivec3& cell : g.cells) {
            GameObject& block = world().instantiate(*voxel, &group, engine::Pose::KeepLocal);
            block.getComponent<engine::Renderer>()->setMaterial(currentMaterial);
            block.setName(name);
            block.transform().setLocalPosition(blockPosition(cell));
        }
        // Written once per group rather than counted up per block, as a project load does.
        writeCounter(group, static_cast<int>(g.cells.size()));
        total += static_cast<int>(g.cells.size());
        centerCalculationOfParent(group);
    }
    writeCounter(*character, total);
    finishModelLoad();  // centres, the ray-cast tree, the current colour's group
    // A whole new model: the steps before it no longer apply, and the journal starts over
    // from it, as work no save covers.
    history.clear();
    if (!recoveryShown()) journal().start(snapshot(), true, "");
    modelChanges.publish({}, Direction::Forward, true);
    showNote("<size=12> Imported " + std::filesystem::path(path).filename().string() +
                    ".</size>");
    return true;
}

}  // namespace cw
