// The export control in the real editor scene: taps build a model, the menu's control exports
// it, and the files are read back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>
#include <algorithm>

#include "capture/LocalTime.h"
#include "support/EditorFixture.h"
#include "ReadBack.h"
#include "editor/AlertTexts.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

using namespace cw;

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportControl : public EditorFixture {
protected:
    // `set clock` reads this test's world: it must not outlive it.
    void TearDown() override { capture_time::clock = nullptr; }
    // Presses the export control in the opened menu; returns the OBJ path the alert names.
    std::string exportModel() {
        run("click openandCloseMenu\nwait 1\nclick openExportChooser\nclick exportModel");
        const std::string alert = vm().alertMessage->text();
        const std::regex shown(
            "<size=12> Save at "
            "(.*/Models/Model_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.obj)\\.</size>");
        std::smatch m;
        EXPECT_TRUE(std::regex_match(alert, m, shown)) << alert;
        return m.size() > 1 ? m[1].str() : std::string();
    }
};

TEST_F(ExportControl, WritesEveryGroupInSiblingOrderAndShowsThePath) {
    run("tap-grid 0.5 0.5\ntap-grid 1.5 0.5\nclick openColoringPanel\npick 1 0 0\nclick "
        "ok\ntap-grid -1.5 0.5");
    const std::string path = exportModel();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), dataDir() / "Models");
    const std::string obj = slurp(path);
    const std::string mtl = slurp(fs::path(path).replace_extension(".mtl"));
    EXPECT_TRUE(obj.starts_with("# Export of Cubewright\nmtllib " + fs::path(path).stem().string() +
                                ".mtl\ng 3399FF\n"));
    const ReadBackResult read = readBack(path, countLines(obj, mtl));
    EXPECT_EQ(read.positions.size(), 72u);
    EXPECT_EQ(read.materialNames, (std::vector<std::string>{"Group_1", "Group_2"}));
    EXPECT_EQ(read.diffuse, (std::vector<glm::vec3>{{0.2f, 0.6f, 1.0f}, {1.0f, 0.0f, 0.0f}}));
    // Each material's texture, tinted by its colour, lands next to the OBJ file.
    for (const char* material : {"Group_1", "Group_2"})
        EXPECT_TRUE(fs::exists(dataDir() / "Models" /
                               (fs::path(path).stem().string() + "_" + material + ".png")))
            << material;
    // The third block (the red group) sits at cell (-1.5, 0, 0.5): x negated on output.
    const auto red = obj.find("\ng FF0000\n");
    ASSERT_NE(red, std::string::npos);
    EXPECT_NE(obj.find("\nv 1 0.5 1\n", red), std::string::npos);
    EXPECT_NE(obj.find("\nv 2 -0.5 0\n", red), std::string::npos);
}

TEST_F(ExportControl, RecolouredGroupAndANewGroupOfItsOldColourKeepTheirOwnEntries) {
    // Recolour the only group in place with the pick-colour tool, then start a new group in
    // the colour the first one had.
    run("tap-grid 0.5 0.5\nclick colorPickerSelection\ntap-block 0.5 0 0.5 up\npick 1 0 0\nclick "
        "ok");
    run("click openColoringPanel\npick 0.2 0.6 1\nclick ok\ntap-grid 2.5 0.5");
    ASSERT_EQ(root().childCount(), 2u);
    const std::string path = exportModel();
    const std::string mtl = slurp(fs::path(path).replace_extension(".mtl"));
    // Each material's tinted texture beside the MTL, named by its file name alone.
    const std::string stem = fs::path(path).stem().string();
    EXPECT_EQ(mtl, "newmtl Group_1\nKd 1 0 0\nmap_Kd " + stem +
                       "_Group_1.png\nillum 2\n\nnewmtl Group_2\nKd 0.2 0.6 1\nmap_Kd " + stem +
                       "_Group_2.png\nillum 2\n\n");
    const std::string obj = slurp(path);
    EXPECT_NE(obj.find("g FF0000\n"), std::string::npos);
    EXPECT_NE(obj.find("g 3399FF\n"), std::string::npos);
    readBack(path, countLines(obj, mtl));
}

TEST_F(ExportControl, EmptyModelStillExportsAndAFailureSaysSo) {
    const std::string path = exportModel();
    EXPECT_EQ(slurp(path),
              "# Export of Cubewright\nmtllib " + fs::path(path).stem().string() + ".mtl\n");
    // Where the file went is news, not a warning: the note colour, not the alert's red.
    EXPECT_TRUE(vm().alertMessage->color == vm().noteColour);
    EXPECT_FALSE(vm().noteColour == vm().alertColour);
    // Without the folder nothing can be written: the alert must not point at a file.
    fs::remove_all(dataDir() / "Models");
    run("wait 2\nclick openExportChooser\nclick exportModel");
    EXPECT_EQ(vm().alertMessage->text(), alerts::kExportFailed);
    EXPECT_TRUE(vm().alertMessage->color == vm().alertColour);
    EXPECT_FALSE(fs::exists(dataDir() / "Models"));
}

// Exports in one second never replace each other: the second gets "_2", the alert names the
// file written, and its OBJ names its own MTL. The names follow the script's clock.
TEST_F(ExportControl, ExportsInOneSecondEachGetTheirOwnFiles) {
    run("tap-grid 0.5 0.5\nclick openandCloseMenu\nwait 0.3\nset clock 2024-03-05 14:07:09");
    const fs::path models = dataDir() / "Models";
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        run("click openExportChooser\nclick exportModel");
        const std::string alert = vm().alertMessage->text();
        const std::string expected = (models / (i == 0   ? "Model_2024-03-05_14-07-09.obj"
                                               : i == 1 ? "Model_2024-03-05_14-07-09_2.obj"
                                                        : "Model_2024-03-05_14-07-09_3.obj"))
                                         .string();
        EXPECT_EQ(alert, "<size=12> Save at " + expected + ".</size>");
        paths.push_back(expected);
    }
    for (const std::string& p : paths) {
        const std::string obj = slurp(p);
        EXPECT_TRUE(obj.starts_with("# Export of Cubewright\nmtllib " + fs::path(p).stem().string() +
                                    ".mtl\n"))
            << p;
        EXPECT_TRUE(fs::exists(fs::path(p).replace_extension(".mtl")));
        readBack(p, countLines(obj, slurp(fs::path(p).replace_extension(".mtl"))));
    }
}

// The script's clock takes only dates that exist: mktime would move them on to one that does,
// and the names of the files would then not be the ones the script asked for.
TEST_F(ExportControl, SetClockRefusesDatesThatDoNotExist) {
    for (const char* date : {"2026-02-30 12:00:00", "2025-02-29 12:00:00", "2026-13-01 12:00:00",
                             "2026-04-31 00:00:00", "2026-01-01 24:00:00", "2026-01-01 12:60:00",
                             "2026-01-01 12:00:60"}) {
        SCOPED_TRACE(date);
        EXPECT_FALSE(tryRun(std::string("set clock ") + date));
        EXPECT_NE(runner().error().find(std::string(": not a date: ") + date), std::string::npos)
            << runner().error();
    }
    EXPECT_TRUE(tryRun("set clock 2024-02-29 23:59:59"));  // a leap day is a date
}

// A file of the export's name that is not an export (a link planted there) is not written
// through: the export takes the next name.
TEST_F(ExportControl, ANamePlantedAheadIsLeftAloneAndTheNextOneWritten) {
    const fs::path models = dataDir() / "Models";
    const fs::path victim = dataDir() / "victim.txt";
    std::ofstream(victim) << "keep";
    fs::create_directories(models);
    fs::create_symlink(victim, models / "Model_2024-03-05_14-07-09.obj");
    fs::create_symlink(victim, models / "Model_2024-03-05_14-07-09_2.mtl");
    run("set clock 2024-03-05 14:07:09\ntap-grid 0.5 0.5\nclick openandCloseMenu\nwait 0.3\nclick "
        "openExportChooser\nclick exportModel");
    EXPECT_EQ(vm().alertMessage->text(),
              "<size=12> Save at " + (models / "Model_2024-03-05_14-07-09_3.obj").string() +
                  ".</size>");
    EXPECT_EQ(slurp(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(models / "Model_2024-03-05_14-07-09.obj"));
}

// An export killed between its MTL and its OBJ leaves the MTL and its texture; the next start
// removes them, and keeps what a finished export (or a file of someone else) holds.
TEST_F(ExportControl, StartUpRemovesTheFilesOfExportsWhoseObjNeverLanded) {
    const fs::path models = dataDir() / "Models";
    fs::create_directories(models);
    auto put = [&](const std::string& name, const std::string& text) {
        std::ofstream(models / name) << text;
    };
    put("Model_A.mtl", "newmtl Group_1\nmap_Kd 5.png\nillum 2\n\n");  // killed
    put("5.png", "png");
    put("Model_B.obj", "# Export of Cubewright\nmtllib Model_B.mtl\n");  // finished
    put("Model_B.mtl", "newmtl Group_1\nmap_Kd 6.png\nillum 2\n\n");
    put("6.png", "png");
    put("Model_C.mtl", "newmtl Group_1\nmap_Kd 6.png\nillum 2\n\n");  // killed, shares 6
    put("Model_D.mtl", "newmtl Group_1\nmap_Kd " + (models / "7.png").string() + "\n\n");
    put("7.png", "png");  // an older build's full path: still its texture
    put("mine.png", "a picture of the user's");
    restart();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(models)) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"6.png", "Model_B.mtl", "Model_B.obj", "mine.png"}));
}

}  // namespace
