// The export chooser and .vox import in the editor, through the script's real input path.
#include <fstream>

#include "VoxBytes.h"
#include "platform/store/Storage.h"
#include "platform/ui/Text.h"
#include "projects/ProjectRecord.h"
#include "support/EditorFixture.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

class FormatsInEditor : public EditorFixture {
protected:
    std::string alert() { return output(); }
    fs::path exported(const char* extension) {
        for (const auto& e : fs::directory_iterator(dataDir() / "Models"))
            if (e.path().extension() == extension) return e.path();
        return {};
    }
    std::string record() { return writeProjectRecord(vm().blocks(), vm().textureIdentifier); }
    void writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(FormatsInEditor, VoxExportedThroughTheChooserImportsBackAsTheSameModel) {
    run("tap-cell 0.5 0.5\ntap-block 0.5 0 0.5 up\ntap-cell 2.5 -1.5");
    useColour({1.0f, 0.4f, 0.0f, 1.0f});
    run("tap-cell -3.5 0.5\nclick openandCloseMenu\nwait 1\nclick openExportChooser\nclick "
        "exportVox");
    const fs::path vox = exported(".vox");
    ASSERT_FALSE(vox.empty());
    EXPECT_NE(vm().alertMessage->text().find(vox.string()), std::string::npos);
    EXPECT_FALSE(vm().exportChooser->activeSelf());
    const std::string before = record();

    run("click openNewProjectPanel\nclick startNewProjectOk\nwait 1");
    ASSERT_EQ(blocks(), 0);
    run("import " + vox.string());
    EXPECT_EQ(blocks(), 4);
    EXPECT_EQ(root().childCount(), 2u);
    EXPECT_EQ(vm().colorList.size(), 2u);
    EXPECT_EQ(vm().gridLayoutParent->childCount(), 2u);
    EXPECT_EQ(VoxelManager::readCounter(root()), 4);
    // The import centres the model on the grid: cells (0,0,0) (0,1,0) (2,0,-2) and (-4,0,0),
    // 7 x 3 cells across, shift by (1, 0, 1); colours keep their names.
    const std::string first = before.substr(0, 6), second = before.substr(before.find('^') + 1, 6);
    EXPECT_EQ(record(), first + "/1.50,0.00,1.50:1.50,1.00,1.50:3.50,0.00,-0.50^" + second +
                            "/-2.50,0.00,1.50|0");
}

TEST_F(FormatsInEditor, AFileThatDoesNotCheckLeavesTheModelAsItWas) {
    run("tap-cell 0.5 0.5\ntap-cell 1.5 0.5");
    const std::string before = record();
    const fs::path bad = dataDir() / "bad.vox";
    // The box is 2 cells wide each way, so coordinates run from 0 to 1 and the 5 falls outside.
    auto bytes = test::voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 5, 0, 1}}),
                                test::rgbaChunk({{255, 0, 0, 255}})});
    writeFile(bad, bytes);
    run("import " + bad.string());
    EXPECT_EQ(record(), before);
    EXPECT_NE(vm().alertMessage->text().find("Cannot import bad.vox: a voxel lies outside"),
              std::string::npos)
        << vm().alertMessage->text();
    run("import " + (dataDir() / "missing.vox").string());
    EXPECT_EQ(record(), before);
    EXPECT_NE(vm().alertMessage->text().find("not a file"), std::string::npos);
}

TEST_F(FormatsInEditor, ImportedModelTakesTheCurrentColoursGroupAndCanBeEditedOn) {
    const fs::path file = dataDir() / "two.vox";
    // The starting colour of the editor is one of the file's colours after rounding.
    const engine::Color start = vm().currentImage->color;
    auto byte = [](float c) { return static_cast<std::uint8_t>(std::lround(c * 255.0f)); };
    writeFile(file, test::voxFile(
                        {test::sizeChunk(3, 1, 1), test::xyziChunk({{0, 0, 0, 1}, {2, 0, 0, 2}}),
                         test::rgbaChunk({{0, 0, 0, 255},
                                          {byte(start.r), byte(start.g), byte(start.b), 255}})}));
    run("import " + file.string());
    ASSERT_EQ(blocks(), 2);
    EXPECT_FALSE(vm().isColorFirstTime);
    EXPECT_EQ(vm().currentParent.get(), &root().child(1));
    // Centred: the blocks at -0.5 and 1.5, the cell between them free.
    run("tap-cell 0.5 0.5");
    EXPECT_EQ(test::blockCount(vm(), 1), 2u);
    EXPECT_EQ(VoxelManager::readCounter(root()), 3);
}

TEST_F(FormatsInEditor, AnImportsJournalBaseIsTheModelAsItStandsAfterItsRedoToo) {
    // The base is made on the journal's worker from the import's cells: byte for byte the
    // text the editor would write of the model, in a model with blocks before it (its groups
    // go, its counters move on), also after an undo and a redo of the import.
    run("tap-cell 4.5 4.5\ntap-block 4.5 0 4.5 up");
    const fs::path file = dataDir() / "three.vox";
    writeFile(file, test::voxFile({test::sizeChunk(3, 2, 2),
                                   test::xyziChunk({{0, 0, 0, 1}, {2, 1, 1, 2}, {1, 0, 1, 1}}),
                                   test::rgbaChunk({{255, 0, 0, 255}, {0, 0, 255, 255}})}));
    const auto stored = [&] {
        // A read waits for the base the worker writes.
        EXPECT_TRUE(vm().journal().read().has_value());
        return world().get<engine::Storage>().prefs().getString("journal:base");
    };
    run("import " + file.string());
    ASSERT_EQ(blocks(), 3);
    EXPECT_EQ(stored(), vm().snapshotText());
    const std::string imported = vm().snapshotText();
    run("click undo\nframes 2\nclick redo\nframes 2");
    ASSERT_EQ(blocks(), 3);
    EXPECT_EQ(vm().snapshotText(), imported);
    EXPECT_EQ(stored(), imported);
}

TEST_F(FormatsInEditor, GltfExportWritesAGlbIntoModels) {
    run("tap-cell 0.5 0.5\nclick openandCloseMenu\nwait 1\nclick openExportChooser\nclick "
        "exportGltf");
    const fs::path glb = exported(".glb");
    ASSERT_FALSE(glb.empty());
    std::ifstream in(glb, std::ios::binary);
    // A GLB file begins with the four ASCII characters glTF. The zeroed buffer makes a short read
    // fail the comparison.
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "glTF");
    EXPECT_NE(vm().alertMessage->text().find(glb.string()), std::string::npos);
}

}  // namespace
}  // namespace cw
