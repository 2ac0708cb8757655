// The renderer's lattice model as the editor keeps it: after edits, undo and redo it must hold
// the faces a fresh build from the scene gives, without falling back to a whole rebuild;
// blocks growing in are drawn loose until they settle; two blocks in one cell leave no hole
// when one goes; a see-through colour hides nothing.
#include <algorithm>
#include <tuple>
#include <vector>

#include "common/GroupMaterial.h"
#include "editor/ModelLattice.h"
#include "formats/VoxelModel.h"
#include "platform/render/LatticeModel.h"
#include "platform/render/Material.h"
#include "support/EditorFixture.h"
#include "support/RandomEdits.h"

using namespace cw;

namespace {

using Face = std::tuple<int, int, int, int, int, int, int, int>;  // group, centre x2, normal, light

// Every face of the model: its group's place in the draw order, its centre (doubled, so
// whole), its normal and its corners' light summed (x100), sorted.
std::vector<Face> facesOf(const engine::LatticeModel& m) {
    std::vector<Face> out;
    m.forEachChunk([&](glm::ivec3 key, std::uint64_t) {
        const auto mesh = m.buildChunk(key);
        for (const auto& piece : mesh.pieces) {
            const auto& order = m.drawOrder();
            const int group = static_cast<int>(
                std::find(order.begin(), order.end(), piece.surface) - order.begin());
            for (std::uint32_t i = piece.first; i < piece.first + piece.count; i += 6) {
                std::uint32_t corners[4];
                for (int k = 0; k < 4; ++k) corners[k] = mesh.indices[i] - mesh.indices[i] % 4 + k;
                glm::vec3 c(0.0f);
                float light = 0.0f;
                for (std::uint32_t k : corners) {
                    c += mesh.vertices[k].position * 0.5f;
                    light += mesh.vertices[k].light;
                }
                const glm::vec3 n = mesh.vertices[corners[0]].normal;
                out.emplace_back(group, static_cast<int>(std::lround(c.x)),
                                 static_cast<int>(std::lround(c.y)),
                                 static_cast<int>(std::lround(c.z)), static_cast<int>(n.x),
                                 static_cast<int>(n.y), static_cast<int>(n.z),
                                 static_cast<int>(std::lround(light * 100.0f)));
            }
        }
    });
    std::sort(out.begin(), out.end());
    return out;
}

class Lattice : public EditorFixture {
protected:
    ModelLattice& lattice() { return *vm().gameObject().getComponent<ModelLattice>(); }
    const engine::LatticeModel& model() { return *lattice().model(); }

    // The lattice model a walk over the scene as it stands gives.
    engine::LatticeModel fresh() {
        engine::LatticeModel m(vm().character, {0.5f, 0.0f, 0.5f});
        m.setAmbientOcclusion(model().ambientOcclusion());
        std::vector<int> order;
        for (std::size_t g = 0; g < root().childCount(); ++g) {
            auto material = GroupMaterial::of(root().child(g));
            const int s = m.addSurface(material, !material || material->color().a >= 1.0f);
            order.push_back(s);
            for (const test::BlockRead& b : test::groupBlocks(vm(), g))
                if (ModelLattice::onLattice(LocalPose::from(b.pose)))
                    m.addCell(s, cellOfBlock(b.pose.position));
        }
        m.setDrawOrder(order);
        return m;
    }

    void expectMatchesScene() {
        EXPECT_EQ(lattice().looseBlocks(), 0u);
        EXPECT_EQ(model().blockCount(), static_cast<std::size_t>(blocks()));
        EXPECT_EQ(facesOf(model()), facesOf(fresh()));
    }
};

TEST_F(Lattice, AGrowingBlockIsLooseUntilItSettles) {
    run("tap-grid 0.5 0.5\nframes 1");
    EXPECT_EQ(lattice().looseBlocks(), 1u);
    EXPECT_EQ(model().blockCount(), 0u);
    ASSERT_EQ(model().loose().size(), 1u);
    EXPECT_EQ(model().loose()[0].object.get()->parent()->parent(), &root());
    EXPECT_EQ(model().material(model().loose()[0].surface), vm().currentMaterial);
    run("wait 0.3");
    expectMatchesScene();
    EXPECT_EQ(facesOf(model()).size(), 6u);
    EXPECT_EQ(model().loose().size(), 0u);
}

TEST_F(Lattice, AProjectOpensInOneBuildAndOneOfTwoBlocksInACellLeavesNoHole) {
    GlobalValues::isopenProject = true;
    // Two blocks share the cell at 0.5, 0, 0.5; a third stands beside them.
    GlobalValues::values = "FF0000/0.50,0.00,0.50:0.50,0.00,0.50:1.50,0.00,0.50|0";
    run("scene Cubewright\nframes 1");
    EXPECT_EQ(lattice().rebuilds(), 1);  // one walk over the opened model
    expectMatchesScene();
    EXPECT_EQ(facesOf(model()).size(), 10u);  // the shared side of the two cells is hidden
    run("click modeSelection\ntap-block 0.5 0 0.5 up");
    ASSERT_EQ(blocks(), 2);
    expectMatchesScene();
    EXPECT_EQ(facesOf(model()).size(), 10u);
    run("tap-block 0.5 0 0.5 up");
    expectMatchesScene();
    EXPECT_EQ(facesOf(model()).size(), 6u);
    EXPECT_EQ(lattice().rebuilds(), 1);
    // Opening tells whoever mirrors the model that it was built anew.
    int rebuilt = 0;
    vm().modelChanges.subscribe([&](const ModelChange&, Direction, bool r) { rebuilt += r; });
    vm().loadSelectedProject();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(lattice().rebuilds(), 2);
    expectMatchesScene();
}

TEST_F(Lattice, ASeeThroughColourHidesNothing) {
    run("tap-grid 0.5 0.5\nwait 0.3");
    useColour({0.2f, 0.8f, 0.4f, 0.5f});
    run("tap-grid 1.5 0.5\nwait 0.3");
    expectMatchesScene();
    // The opaque block's side toward the see-through one shows; the see-through one's side
    // toward the opaque block is hidden.
    EXPECT_EQ(facesOf(model()).size(), 11u);
    EXPECT_FALSE(model().opaque(model().drawOrder()[1]));
}

TEST_F(Lattice, RandomEditsUndoAndRedoKeepTheFacesOfAFreshBuild) {
    using A = RandomEdits::Action;
    RandomEdits::Options options{{A::TapGrid, A::TapGrid, A::TapBlock, A::TapBlock, A::SwitchTool,
                                  A::ChooseColour, A::PickColour, A::Undo, A::Undo, A::Redo}};
    options.gridReach = 3;
    options.tapGridWhenEmpty = false;
    options.seeThroughColours = true;
    RandomEdits edits(*this, 7, options);
    const int startBuilds = lattice().rebuilds();
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE("action " + std::to_string(i));
        edits.step();
        run("wait 0.3");
        expectMatchesScene();
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(blocks(), 5);
    EXPECT_EQ(lattice().rebuilds(), startBuilds) << "a change fell back to a whole rebuild";
}

}  // namespace
