// Edits on explicit targets: a batch of targets is one change that ends as the same taps one
// by one would, mirror images come with every target (never off the grid), and a cell never
// gets a second block, whatever the tap's ray grazes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <tuple>

#include "support/EditorFixture.h"
#include "support/ModelState.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "editor/AlertTexts.h"
#include "formats/VoxelModel.h"

using namespace cw;

using engine::Color;
using engine::GameObject;

namespace {

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

std::vector<glm::vec3> box(glm::ivec3 from, glm::ivec3 to) {
    std::vector<glm::vec3> out;
    for (int y = from.y; y <= to.y; ++y)
        for (int z = from.z; z <= to.z; ++z)
            for (int x = from.x; x <= to.x; ++x) out.push_back(blockPosition({x, y, z}));
    return out;
}

class EditSteps : public EditorFixture {
protected:
    void setMirror(Symmetry s, bool centred) {
        vm().mirror = s;
        vm().mirrorCentred = centred;
    }
    EditPlan plan(EditKind kind, std::vector<glm::vec3> cells) {
        return vm().planEdit({kind, std::move(cells)});
    }
    // Every block's cell; fails the test where two blocks share one.
    std::set<std::tuple<int, int, int>> cellsHeld() {
        std::set<std::tuple<int, int, int>> seen;
        for (const test::BlockRead& b : test::allBlocks(vm())) {
            const glm::ivec3 c = cellOfBlock(b.pose.position);
            EXPECT_TRUE(seen.insert({c.x, c.y, c.z}).second)
                << "two blocks in cell " << c.x << " " << c.y << " " << c.z;
        }
        return seen;
    }
};

struct Phase {
    Color colour;
    EditKind kind;
    std::vector<glm::vec3> cells;
    Symmetry mirror = Symmetry::Off;
    bool centred = false;
};

}  // namespace

TEST_F(EditSteps, ABatchIsOneChangeThatEndsAsTheTargetsOneByOne) {
    std::vector<glm::vec3> scattered = box({-1, 0, -1}, {1, 0, 1});
    scattered.push_back({5.5f, 0.0f, 5.5f});  // no block there: skipped
    const std::vector<Phase> phases = {
        {kRed, EditKind::Add, box({-2, 0, -2}, {1, 1, 1})},
        {kBlue, EditKind::Add, box({-2, 2, -2}, {-1, 2, -1}), Symmetry::XZ, false},
        // Paints blocks of both groups, then a cell without a block.
        {kBlue, EditKind::Paint, scattered},
        // Erases the whole red group (its last block takes the group), and blue ones.
        {kGreen, EditKind::Erase, box({-2, 0, -2}, {1, 1, 1})},
        {kGreen, EditKind::Add, box({2, 0, 2}, {3, 0, 3}), Symmetry::X, true},
        {kGreen, EditKind::Paint, box({-2, 2, -2}, {1, 2, 1})},
    };
    const auto before = test::modelState(state());
    // Target by target, one change each.
    int singles = 0;
    for (const Phase& p : phases) {
        useColour(p.colour);
        setMirror(p.mirror, p.centred);
        for (const glm::vec3& c : p.cells) {
            if (vm().edit({p.kind, {c}}) > 0) ++singles;
        }
    }
    const auto oneByOne = test::modelState(state());
    ASSERT_EQ(vm().history.undoCount(), static_cast<std::size_t>(singles));
    for (int i = 0; i < singles; ++i) run("click undo");
    ASSERT_EQ(test::modelState(state()), before);
    // Each phase as one batch.
    for (const Phase& p : phases) {
        useColour(p.colour);
        setMirror(p.mirror, p.centred);
        vm().edit({p.kind, p.cells});
    }
    EXPECT_EQ(test::modelState(state()), oneByOne);
    EXPECT_EQ(vm().history.undoCount(), phases.size());
    cellsHeld();
    for (std::size_t i = 0; i < phases.size(); ++i) run("click undo");
    EXPECT_EQ(test::modelState(state()), before);
    for (std::size_t i = 0; i < phases.size(); ++i) run("click redo");
    EXPECT_EQ(test::modelState(state()), oneByOne);
}

TEST_F(EditSteps, BatchTapsAndScriptTapsAgree) {
    // The grid taps of a user and the same cells as one batch give the same model. The far
    // row first, so that no grown block stands between the camera and the next cell.
    std::vector<glm::vec3> cells = box({-1, 0, -1}, {1, 0, 1});
    std::reverse(cells.begin(), cells.end());
    const auto before = test::modelState(state());
    for (const glm::vec3& c : cells)
        run("tap-cell " + std::to_string(c.x) + " " + std::to_string(c.z) + "\nframes 2");
    const auto tapped = test::modelState(state());
    for (std::size_t i = 0; i < cells.size(); ++i) run("click undo");
    ASSERT_EQ(test::modelState(state()), before);
    vm().edit({EditKind::Add, cells});
    EXPECT_EQ(test::modelState(state()), tapped);
}

TEST_F(EditSteps, PlansExpandEachTargetThroughTheMirror) {
    // A row along z at x = 0.5 and one block across the plane x = 0 from it.
    vm().edit({EditKind::Add, {{0.5f, 0, 0.5f}, {0.5f, 0, 1.5f}, {-0.5f, 0, 1.5f}}});
    struct Case {
        const char* what;
        Symmetry mirror;
        bool centred;
        EditKind kind;
        std::vector<glm::vec3> targets;
        std::vector<glm::vec3> cells;  // the plan
    };
    const std::vector<Case> cases = {
        {"an add and its image",
         Symmetry::X,
         false,
         EditKind::Add,
         {{3.5f, 0, 0.5f}},
         {{3.5f, 0, 0.5f}, {-3.5f, 0, 0.5f}}},
        {"all four images",
         Symmetry::XZ,
         false,
         EditKind::Add,
         {{3.5f, 2, 4.5f}},
         {{3.5f, 2, 4.5f}, {-3.5f, 2, 4.5f}, {3.5f, 2, -4.5f}, {-3.5f, 2, -4.5f}}},
        {"next to the plane",
         Symmetry::X,
         false,
         EditKind::Add,
         {{0.5f, 0, -0.5f}},
         {{0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}}},
        {"a taken image is left alone, the target lands",
         Symmetry::X,
         false,
         EditKind::Add,
         {{-0.5f, 0, 0.5f}},
         {{-0.5f, 0, 0.5f}}},
        {"a taken target takes its free image with it",
         Symmetry::X,
         false,
         EditKind::Add,
         {{0.5f, 0, 0.5f}},
         {}},
        {"targets that are each other's images, once each",
         Symmetry::X,
         false,
         EditKind::Add,
         {{4.5f, 0, 0.5f}, {-4.5f, 0, 0.5f}, {4.5f, 0, 0.5f}},
         {{4.5f, 0, 0.5f}, {-4.5f, 0, 0.5f}}},
        {"centred: a cell on the plane is its own image",
         Symmetry::X,
         true,
         EditKind::Add,
         {{0.5f, 1, 4.5f}},
         {{0.5f, 1, 4.5f}}},
        // The grid runs from -10 to 10: a tap at -9.5 mirrors through 0.5 to 10.5, off the grid.
        {"an image off the grid gets no block",
         Symmetry::X,
         true,
         EditKind::Add,
         {{-9.5f, 0, 0.5f}},
         {{-9.5f, 0, 0.5f}}},
        {"the last column on the grid mirrors in",
         Symmetry::X,
         true,
         EditKind::Add,
         {{-8.5f, 0, 0.5f}},
         {{-8.5f, 0, 0.5f}, {9.5f, 0, 0.5f}}},
        {"off the grid both ways",
         Symmetry::Z,
         false,
         EditKind::Add,
         {{0.5f, 3, 10.5f}},
         {{0.5f, 3, 10.5f}}},
        {"an erase takes the images that hold a block",
         Symmetry::X,
         false,
         EditKind::Erase,
         {{0.5f, 0, 1.5f}, {0.5f, 0, 0.5f}},
         {{0.5f, 0, 1.5f}, {-0.5f, 0, 1.5f}, {0.5f, 0, 0.5f}}},
        {"a paint target without a block does nothing",
         Symmetry::X,
         false,
         EditKind::Paint,
         {{-0.5f, 0, 0.5f}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setMirror(c.mirror, c.centred);
        const EditPlan p = plan(c.kind, c.targets);
        EXPECT_EQ(p.cells, c.cells);
        if (c.kind != EditKind::Add) {
            EXPECT_EQ(p.blocks.size(), p.cells.size());
        }
    }
}

TEST_F(EditSteps, PaintThatChangesNothingAlertsOnceAndRecordsNothing) {
    vm().edit({EditKind::Add, box({0, 0, 0}, {2, 0, 0})});
    const int undos = vm().history.undoCount();
    EXPECT_EQ(vm().edit({EditKind::Paint, box({0, 0, 0}, {2, 0, 0})}), 0u);
    EXPECT_EQ(vm().alertMessage->text(), alerts::kSameColour);
    EXPECT_EQ(vm().history.undoCount(), undos);
    // A plan made earlier skips what has changed since: the erased block, the taken cell.
    const EditPlan adds = plan(EditKind::Add, {{5.5f, 0, 0.5f}, {6.5f, 0, 0.5f}});
    const EditPlan erases = plan(EditKind::Erase, box({0, 0, 0}, {2, 0, 0}));
    vm().edit({EditKind::Erase, {{1.5f, 0, 0.5f}}});
    vm().edit({EditKind::Add, {{6.5f, 0, 0.5f}}});
    EXPECT_EQ(vm().applyEdit(erases), 2u);
    EXPECT_EQ(vm().applyEdit(adds), 1u);
    EXPECT_EQ(blocks(), 2);
    cellsHeld();
}

TEST_F(EditSteps, ATapAtABlocksEdgeMeetsTheBlockTheGridPutThere) {
    // The middle of the unturned view: its ray runs exactly in the plane of the block's left
    // face. The grid put the block on the right of that plane, and the cell walk looks there
    // too, so a second tap at the same point adds on the face it meets, never into the cell.
    run("tap 270 480\nwait 0.3");
    const auto first = state()["groups"];
    run("hover 270 480\nframes 2");
    EXPECT_FALSE(state()["preview"].is_null());
    run("tap 270 480\nwait 0.3");
    const auto s = state();
    EXPECT_EQ(s["root"], "2");
    EXPECT_EQ(s["undo"], 2);
    EXPECT_EQ(s["alert"], "");
    EXPECT_EQ(first.size(), 1u);
    cellsHeld();
    // A block that has only begun to grow in holds its cell already.
    vm().edit({EditKind::Add, {{3.5f, 0, 0.5f}}});
    EXPECT_TRUE(plan(EditKind::Add, {{3.5f, 0, 0.5f}}).empty());
}

TEST_F(EditSteps, RecordsWithTwoBlocksInOneCellOpenSaveAndExportAsTheyAre) {
    const std::string record = "FF0000/0.50,0.00,0.50:0.50,0.00,0.50:1.50,0.00,0.50|0";
    GlobalValues::isopenProject = true;
    GlobalValues::values = record;
    run("scene Cubewright\nframes 1");
    GlobalValues::isopenProject = false;
    EXPECT_EQ(blocks(), 3);
    EXPECT_EQ(vm().saveProgress("twice"), record);
    vm().exportModel();
    std::size_t vertices = 0;
    for (const auto& f : std::filesystem::directory_iterator(dataDir() / "Models"))
        if (f.path().extension() == ".obj") {
            std::ifstream in(f.path());
            for (std::string line; std::getline(in, line);) vertices += line.starts_with("v ");
        }
    EXPECT_EQ(vertices, 3u * 24u);
    // Neither cell takes another block.
    EXPECT_TRUE(plan(EditKind::Add, {{0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}}).empty());
}

TEST_F(EditSteps, RandomTapsAnywhereNeverPutTwoBlocksInOneCell) {
    std::mt19937 rng(20261231);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto screen = world().screen();
    const auto& ui = world().get<engine::UI>();
    const Color colours[] = {kRed, kBlue, kGreen};
    // Aims near a block's corner or edge, where rays graze two blocks or a block and the grid.
    auto nearBlock = [&]() -> std::optional<glm::vec2> {
        if (root().childCount() == 0) return std::nullopt;
        const std::size_t gi = rng() % root().childCount();
        GameObject& g = root().child(gi);
        const glm::vec3 b = test::localPosition(vm(), gi, rng() % test::blockCount(vm(), gi));
        glm::vec3 offset;
        for (int k = 0; k < 3; ++k) {
            const float r = unit(rng);
            offset[k] = r < 0.4f ? -0.5f : r < 0.8f ? 0.5f : unit(rng) - 0.5f;
        }
        const glm::vec2 p = onScreen(g.transform().transformPoint(b + offset));
        return p / glm::vec2(screen.width - 1, screen.height - 1);
    };
    for (int tap = 0; tap < 300; ++tap) {
        const float r = unit(rng);
        if (r < 0.04f) useColour(colours[rng() % 3]);
        if (r > 0.97f) run("click symmetry");
        if (r > 0.985f) run("click symmetryCentre");
        const float mode = unit(rng);
        vm().currentMode = mode < 0.8f   ? Modes::Draw
                           : mode < 0.9f ? Modes::Erase
                                         : Modes::singleBlockColor;
        std::optional<glm::vec2> at;
        if (unit(rng) < 0.7f) at = nearBlock();
        if (!at) at = glm::vec2(unit(rng), unit(rng));
        at = glm::clamp(*at, glm::vec2(0.0f), glm::vec2(1.0f)) *
             glm::vec2(screen.width - 1, screen.height - 1);
        // The 3D view only: a control (back, menu) would leave the editor.
        if (ui.pointerOverUI(*at)) continue;
        // Half the taps follow at once, while the last block still grows in.
        run("tap " + std::to_string(at->x) + " " + std::to_string(at->y) +
            (unit(rng) < 0.5f ? "\nwait 0.2" : ""));
        const auto held = cellsHeld();
        ASSERT_EQ(held.size(), static_cast<std::size_t>(blocks())) << "after tap " << tap;
        if (HasFailure()) break;
    }
}
