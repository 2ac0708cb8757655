// The export control in the real editor scene: taps build a model, the menu's control exports
// it, and the files are read back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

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
    // Presses the export control in the opened menu; returns the OBJ path the alert names.
    std::string exportModel() {
        run("click openandCloseMenu\nwait 1\nclick openExportChooser\nclick exportModel");
        const std::string alert = vm().alertMessage->text();
        const std::regex shown(
            "<size=12> Save at "
            "(.*/Models/Model_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.obj)\\.</size>");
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
    // The block texture lands next to the OBJ file under its resource name.
    EXPECT_TRUE(fs::exists(dataDir() / "Models" / "0.png"));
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
    EXPECT_EQ(mtl, "newmtl Group_1\nKd 1 0 0\nmap_Kd " + (dataDir() / "Models" / "0.png").string() +
                       "\nillum 2\n\nnewmtl Group_2\nKd 0.2 0.6 1\nmap_Kd " +
                       (dataDir() / "Models" / "0.png").string() + "\nillum 2\n\n");
    const std::string obj = slurp(path);
    EXPECT_NE(obj.find("g FF0000\n"), std::string::npos);
    EXPECT_NE(obj.find("g 3399FF\n"), std::string::npos);
    readBack(path, countLines(obj, mtl));
}

TEST_F(ExportControl, EmptyModelStillExportsAndAFailureSaysSo) {
    const std::string path = exportModel();
    EXPECT_EQ(slurp(path),
              "# Export of Cubewright\nmtllib " + fs::path(path).stem().string() + ".mtl\n");
    // Without the folder nothing can be written: the alert must not point at a file.
    fs::remove_all(dataDir() / "Models");
    run("wait 2\nclick openExportChooser\nclick exportModel");
    EXPECT_EQ(vm().alertMessage->text(), alerts::kExportFailed);
    EXPECT_FALSE(fs::exists(dataDir() / "Models"));
}

}  // namespace
