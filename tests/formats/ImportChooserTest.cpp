// The import chooser in the menu: the .vox files of Models/, Downloads and Documents, newest
// first, each an entry that imports its file.
#include <fstream>

#include "formats/VoxFile.h"
#include "platform/ui/Text.h"
#include "support/EditorFixture.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// A file of `blocks` voxels in a row, written at `folder`/`name` with its time `age` seconds
// back.
void voxAt(const fs::path& folder, const std::string& name, int blocks, int age) {
    VoxelModel m;
    m.groups.push_back({"", {1, 0, 0, 1}, {}});
    for (int i = 0; i < blocks; ++i) m.groups[0].cells.push_back({i, 0, 0});
    const VoxWriteResult w = writeVox(m);
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(w.bytes.data(), static_cast<std::streamsize>(w.bytes.size()));
    fs::last_write_time(folder / name,
                        fs::file_time_type::clock::now() - std::chrono::seconds(age));
}

class ImportChooser : public EditorFixture {
protected:
    // A pressed entry starts the import; its blocks come over the next frames.
    void untilImported() {
        for (int i = 0; i < 600 && vm().importing(); ++i) run("frames 1");
        EXPECT_FALSE(vm().importing());
    }
    std::vector<std::string> entries() {
        std::vector<std::string> names;
        for (const auto& e : vm().importList->children())
            names.push_back(e->findChild("name")->getComponent<engine::Text>()->text());
        return names;
    }
};

TEST_F(ImportChooser, ListsTheVoxFilesOfModelsDownloadsAndDocumentsNewestFirst) {
    voxAt(dataDir() / "Models", "old.vox", 1, 300);
    voxAt(dataDir() / "Downloads", "newest.vox", 3, 10);
    voxAt(dataDir() / "Documents", "middle.VOX", 2, 100);
    std::ofstream(dataDir() / "Downloads" / "notes.txt") << "not a model";
    fs::create_directories(dataDir() / "Documents" / "folder.vox");  // a folder is no file
    run("click openandCloseMenu\nwait 1\nclick openImportChooser");
    EXPECT_TRUE(vm().importChooser->activeSelf());
    EXPECT_EQ(entries(), (std::vector<std::string>{"newest.vox   <size=16>Downloads</size>",
                                                   "middle.VOX   <size=16>Documents</size>",
                                                   "old.vox   <size=16>Models</size>"}));
    EXPECT_FALSE(vm().importEmpty->activeSelf());

    run("click importFile#1");
    untilImported();
    EXPECT_FALSE(vm().importChooser->activeSelf());
    EXPECT_EQ(blocks(), 2);
    EXPECT_NE(vm().alertMessage->text().find("Imported middle.VOX"), std::string::npos);
    run("click openImportChooser\nclick importFile#0");
    untilImported();
    EXPECT_EQ(blocks(), 3);
}

TEST_F(ImportChooser, SaysWhenThereIsNothingAndClosesByCancelOrEscape) {
    run("click openandCloseMenu\nwait 1\nclick openImportChooser");
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(vm().importEmpty->activeSelf());
    run("click closeImportChooser");
    EXPECT_FALSE(vm().importChooser->activeSelf());
    run("click openImportChooser\nkey Escape");
    EXPECT_FALSE(vm().importChooser->activeSelf());
    EXPECT_EQ(blocks(), 0);
}

}  // namespace
}  // namespace cw
