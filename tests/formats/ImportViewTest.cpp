// A .vox import in the editor: one undo step over the history before it, the model centred on
// the grid and framed in the view (also by the frame control after turning and zooming), and a
// long import that shows its progress while the window goes on drawing.
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include "common/ColorNames.h"

#include "VoxBytes.h"
#include "camera/CameraPan.h"
#include "formats/VoxFile.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "projects/ProjectRecord.h"
#include "support/EditorFixture.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// A box of voxels x by y by z (the file's z up) in one colour.
std::vector<std::uint8_t> boxFile(int x, int y, int z) {
    VoxelModel m;
    VoxelGroup g{"", {0.2f, 0.6f, 1.0f, 1.0f}, {}};
    for (int i = 0; i < x; ++i)
        for (int j = 0; j < y; ++j)
            for (int k = 0; k < z; ++k) g.cells.push_back({i, k, j});
    m.groups.push_back(std::move(g));
    const VoxWriteResult w = writeVox(m);
    return {w.bytes.begin(), w.bytes.end()};
}

class ImportInEditor : public EditorFixture {
protected:
    fs::path write(const char* name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = dataDir() / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string record() { return writeProjectRecord(vm().blocks(), vm().textureIdentifier); }

    // The model's cells: lowest and highest corner.
    std::pair<glm::ivec3, glm::ivec3> cellBox() {
        glm::ivec3 lo(1 << 30), hi(-(1 << 30));
        for (const test::BlockRead& b : test::allBlocks(vm())) {
            const glm::ivec3 c = cellOfBlock(b.pose.position);
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        return {lo, hi};
    }

    // Where the model's box lands on screen against the view between the bars: whether all
    // of it is inside, and how much of the view's width or height it fills (the larger).
    struct Framing {
        bool inside = true;
        float fill = 0.0f;
    };
    Framing framing() {
        const auto [lo, hi] = cellBox();
        const glm::vec3 a = blockPosition(lo) - glm::vec3(0.5f), b = blockPosition(hi) + 0.5f;
        const engine::Rect view = vm().viewRect();
        glm::vec2 smin(1e9f), smax(-1e9f);
        Framing f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local{i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z};
            const glm::vec3 world = root().transform().transformPoint(local);
            const glm::vec3 s = camera().worldToScreenPoint(world);
            if (s.z <= camera().nearClip || s.z >= camera().farClip) f.inside = false;
            smin = glm::min(smin, glm::vec2(s));
            smax = glm::max(smax, glm::vec2(s));
        }
        f.inside = f.inside && smin.x >= view.min.x && smin.y >= view.min.y &&
                   smax.x <= view.max.x && smax.y <= view.max.y;
        const glm::vec2 share = (smax - smin) / view.size();
        f.fill = std::max(share.x, share.y);
        return f;
    }
};

TEST_F(ImportInEditor, IsOneUndoStepKeepingTheHistoryBeforeIt) {
    run("tap-cell 0.5 0.5\ntap-cell 1.5 0.5");
    const std::string two = record();
    run("tap-cell -0.5 0.5");
    const std::string three = record();
    run("import " + write("box.vox", boxFile(3, 2, 2)).string());
    ASSERT_EQ(blocks(), 12);
    const std::string imported = record();
    EXPECT_EQ(state()["undo"], 4);

    run("click undo");
    EXPECT_EQ(record(), three);
    run("click undo");
    EXPECT_EQ(record(), two);
    run("click redo\nclick redo");
    EXPECT_EQ(record(), imported);
    EXPECT_EQ(blocks(), 12);
    // An edit on the imported model undoes on its own, and the import once more behind it.
    run("tap-block 0.5 1 0.5 up\nclick undo");
    EXPECT_EQ(record(), imported);
    run("click undo");
    EXPECT_EQ(record(), three);
}

TEST_F(ImportInEditor, ModelIsCentredOnTheGridAndFramed) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"one block", boxFile(1, 1, 1)},
        {"a bar", boxFile(7, 1, 1)},
        {"a tower", boxFile(1, 2, 60)},
        {"a floor 256 cells across", boxFile(256, 256, 1)},
    };
    for (const auto& c : cases) {
        run("import " + write("model.vox", c.bytes).string());
        const auto [lo, hi] = cellBox();
        EXPECT_EQ(lo.y, 0) << c.what;
        // x and z about the grid's centre: as many cells each side, or one more on the low one.
        for (int a : {0, 2}) EXPECT_TRUE(lo[a] + hi[a] == 0 || lo[a] + hi[a] == -1) << c.what;
        const Framing f = framing();
        EXPECT_TRUE(f.inside) << c.what;
        EXPECT_GE(f.fill, 1.0f / 3.0f) << c.what;
    }
}

TEST_F(ImportInEditor, FrameControlAndKeyBringTheModelBackIntoView) {
    run("import " + write("bar.vox", boxFile(9, 3, 2)).string());
    // Turned, zoomed in close and panned away: most of the model is out of view.
    run("drag 270 500 420 600 30\npinch 270 480 100 400 20\ndrag2 200 400 340 400 200 0 20");
    EXPECT_FALSE(framing().inside);
    run("click frameModel");
    const Framing f = framing();
    EXPECT_TRUE(f.inside);
    EXPECT_GE(f.fill, 1.0f / 3.0f);
    run("drag 270 500 100 420 30\nkey F");
    EXPECT_TRUE(framing().inside);
    // A pan from where framing put the camera goes on as before.
    EXPECT_TRUE(tryRun("drag2 200 400 340 400 20 0 10")) << runner().error();
}

TEST_F(ImportInEditor, ALongImportShowsItsProgressAndHoldsTheEditorUntilDone) {
    const fs::path file = write("large.vox", boxFile(30, 30, 30));
    const std::string before = record();
    // Dropped as onto the window: the editor sees it in the next frame.
    frame([&](engine::Input& in) { in.dropFile(file.string()); });
    run("frames 1");
    bool sawPercent = false;
    int frames = 0;
    while (vm().importing() && frames < 100000) {
        if (vm().importPanel->activeSelf() &&
            vm().importProgress->text().find('%') != std::string::npos)
            sawPercent = true;
        // A tap meets the panel: nothing is added to the half-built model.
        run("tap-cell 0.5 0.5");
        ++frames;
    }
    EXPECT_TRUE(sawPercent);
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(vm().importPanel->activeSelf());
    EXPECT_EQ(blocks(), 27000);
    EXPECT_NE(vm().alertMessage->text().find("Imported large.vox"), std::string::npos);
    run("click undo");
    EXPECT_EQ(record(), before);
}

TEST_F(ImportInEditor, ImportThenExportGivesTheSameVoxelsForUpTo255Colours) {
    // 255 colours on the tenths lattice, each a few voxels of a 16 x 16 x 4 model, with gaps.
    VoxelModel m;
    for (int i = 0; i < 255; ++i)
        m.groups.push_back(
            {"", {(i % 11) / 10.0f, (i / 11 % 11) / 10.0f, (i / 121) / 10.0f, 1.0f}, {}});
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z)
            for (int y = 0; y < 4; ++y)
                if ((x + 2 * y + 3 * z) % 5 != 0)
                    m.groups[static_cast<std::size_t>((x * 64 + z * 4 + y) % 255)].cells.push_back(
                        {x, y, z});
    const VoxWriteResult file = writeVox(m);
    ASSERT_TRUE(file.ok()) << file.error;
    const fs::path in = write("colours.vox", {file.bytes.begin(), file.bytes.end()});
    run("import " + in.string() +
        "\nclick openandCloseMenu\nwait 1\nclick openExportChooser\n"
        "click exportVox");
    fs::path out;
    for (const auto& e : fs::directory_iterator(dataDir() / "Models"))
        if (e.path().extension() == ".vox") out = e.path();
    ASSERT_FALSE(out.empty()) << vm().alertMessage->text();
    std::ifstream back(out, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(back)),
                                          std::istreambuf_iterator<char>());
    const VoxReadResult again = readVox(bytes), first = readVox(std::vector<std::uint8_t>(
                                                    file.bytes.begin(), file.bytes.end()));
    ASSERT_TRUE(again.ok()) << again.error;
    // The same cells in the same colours, up to a shift.
    auto cells = [](const VoxelModel& model) {
        glm::ivec3 lo(1 << 30);
        for (const auto& g : model.groups)
            for (const auto& c : g.cells) lo = glm::min(lo, c);
        std::set<std::tuple<int, int, int, std::string>> s;
        for (const auto& g : model.groups)
            for (const auto& c : g.cells)
                s.emplace(c.x - lo.x, c.y - lo.y, c.z - lo.z, colorName(g.colour));
        return s;
    };
    EXPECT_EQ(again.model.groups.size(), 255u);
    EXPECT_EQ(cells(again.model), cells(first.model));
}

TEST_F(ImportInEditor, AFileThatIsNoVoxSaysWhyOnTheAlertLine) {
    const fs::path png = write("picture.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0});
    run("import " + png.string());
    EXPECT_NE(vm().alertMessage->text().find("Cannot import picture.png: it is not a MagicaVoxel "
                                             "file"),
              std::string::npos)
        << vm().alertMessage->text();
    EXPECT_EQ(blocks(), 0);
    EXPECT_FALSE(vm().importing());
    run("tap-cell 0.5 0.5");
    EXPECT_EQ(blocks(), 1);
}

}  // namespace
}  // namespace cw
