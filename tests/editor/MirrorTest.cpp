// Mirror drawing at a desk: adds, erases and paints at the tapped cell's mirror images.
#include "DeskFixture.h"
#include "editor/AlertTexts.h"
#include "platform/ui/Text.h"

using namespace cw;
using engine::GameObject;

namespace {

const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct MirrorCase {
    cw::Symmetry symmetry;
    bool centred;
    float x, z;  // the tapped cell
    Cells expected;
};

}  // namespace

TEST_F(Desk, MirroredAddsInEverySetting) {
    const MirrorCase cases[] = {
        {cw::Symmetry::Off, false, 2.5f, 1.5f, {{2.5f, 0, 1.5f}}},
        {cw::Symmetry::X, false, 2.5f, 1.5f, {{2.5f, 0, 1.5f}, {-2.5f, 0, 1.5f}}},
        {cw::Symmetry::Z, false, 2.5f, 1.5f, {{2.5f, 0, 1.5f}, {2.5f, 0, -1.5f}}},
        {cw::Symmetry::XZ,
         false,
         2.5f,
         1.5f,
         {{2.5f, 0, 1.5f}, {-2.5f, 0, 1.5f}, {2.5f, 0, -1.5f}, {-2.5f, 0, -1.5f}}},
        // Planes between columns: the cells next to a plane mirror to their neighbours.
        {cw::Symmetry::XZ,
         false,
         0.5f,
         -0.5f,
         {{0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}},
        // Centred planes: x -> 1 - x; a cell on a plane is its own image and gets one block.
        {cw::Symmetry::X, true, 2.5f, 1.5f, {{2.5f, 0, 1.5f}, {-1.5f, 0, 1.5f}}},
        {cw::Symmetry::X, true, 0.5f, 1.5f, {{0.5f, 0, 1.5f}}},
        {cw::Symmetry::XZ, true, 0.5f, 3.5f, {{0.5f, 0, 3.5f}, {0.5f, 0, -2.5f}}},
        {cw::Symmetry::XZ, true, 0.5f, 0.5f, {{0.5f, 0, 0.5f}}},
        // The grid runs from -10 to 10: an image off it gets no block, as a tap there would
        // not; the tap's own block still lands.
        {cw::Symmetry::X, true, -9.5f, 0.5f, {{-9.5f, 0, 0.5f}}},
        {cw::Symmetry::X, true, -8.5f, 0.5f, {{-8.5f, 0, 0.5f}, {9.5f, 0, 0.5f}}},
        {cw::Symmetry::XZ, true, -9.5f, 9.5f, {{-9.5f, 0, 9.5f}, {-9.5f, 0, -8.5f}}},
        {cw::Symmetry::XZ, true, -9.5f, -7.5f, {{-9.5f, 0, -7.5f}, {-9.5f, 0, 8.5f}}},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(std::string(cw::symmetryName(c.symmetry)) + (c.centred ? " centred " : " ") +
                     std::to_string(c.x) + " " + std::to_string(c.z));
        // The last case left unsaved work: the editor offers it first.
        run("scene Cubewright\nframes 1\nanswer-recovery discardWork");
        setMirror(c.symmetry, c.centred);
        run("tap-cell " + std::to_string(c.x) + " " + std::to_string(c.z));
        EXPECT_EQ(blocks(), sorted(c.expected));
        // The centres count every block the tap added.
        glm::vec3 mean(0.0f);
        for (const auto& [x, y, z] : c.expected) mean += glm::vec3(x, y, z);
        mean /= static_cast<float>(c.expected.size());
        expectNear(GlobalValues::center, mean);
        expectNear(vm().centerofParent.at(0), mean);
        EXPECT_EQ(state()["symmetry"], cw::symmetryName(c.symmetry));
    }
}

TEST_F(Desk, MirrorAddsOnFacesAndLeavesFilledImagesAlone) {
    run("tap-cell 1.5 0.5\ntap-cell -0.5 0.5");  // built without a mirror
    setMirror(cw::Symmetry::X, false);
    // The left face of (1.5, 0, 0.5) adds at (0.5, 0, 0.5); its image (-0.5, 0, 0.5) holds a
    // block already, which gets no second block inside it.
    run("tap-block 1.5 0 0.5 left");
    EXPECT_EQ(blocks(), sorted({{1.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}}));
    // The up face: the new block and its image stand at y = 1.
    run("tap-block 1.5 0 0.5 up");
    EXPECT_EQ(blocks(), sorted({{1.5f, 0, 0.5f},
                                {-0.5f, 0, 0.5f},
                                {0.5f, 0, 0.5f},
                                {1.5f, 1, 0.5f},
                                {-1.5f, 1, 0.5f}}));
}

TEST_F(Desk, MirroredErasesAndPaints) {
    // Built without a mirror: a pair across x = 0, a pair across z = 0, and a lone block.
    for (const char* cell : {"2.5 1.5", "-2.5 1.5", "4.5 3.5", "4.5 -3.5", "6.5 6.5"})
        run(std::string("tap-cell ") + cell);
    const std::string blue = colorName(vm().currentColour());

    setMirror(cw::Symmetry::X, false);
    useColour(kRed);
    run("click modeSelection\nclick modeSelection");  // erase, then paint
    ASSERT_EQ(vm().currentMode, Modes::singleBlockColor);
    run("tap-cell 2.5 1.5");
    ASSERT_EQ(root().childCount(), 2u);
    EXPECT_EQ(root().child(1).name(), "2");
    EXPECT_EQ(VoxelManager::readCounter(root().child(0)), 3);
    EXPECT_EQ(root().name(), "5");
    // A paint whose image has no block paints the tapped block only.
    run("tap-cell 6.5 6.5");
    EXPECT_EQ(root().child(1).name(), "3");
    // Painting the pair again changes nothing and shows the alert once.
    run("tap-cell -2.5 1.5");
    EXPECT_EQ(vm().alertMessage->text(), alerts::kSameColour);
    EXPECT_EQ(root().child(1).name(), "3");

    setMirror(cw::Symmetry::Z, false);
    run("click modeSelection\nclick modeSelection");  // draw, erase
    ASSERT_EQ(vm().currentMode, Modes::Erase);
    run("tap-cell 4.5 -3.5");
    EXPECT_EQ(blocks(), sorted({{2.5f, 0, 1.5f}, {-2.5f, 0, 1.5f}, {6.5f, 0, 6.5f}}));
    // The blue group is gone with its swatch and list entries; the red one is all that is left.
    ASSERT_EQ(root().childCount(), 1u);
    EXPECT_EQ(vm().colorList.size(), 1u);
    EXPECT_EQ(vm().gridLayoutParent->childCount(), 1u);
    EXPECT_NE(test::blockName(vm(), 0, 0), blue);
    glm::vec3 mean =
        (glm::vec3(2.5f, 0, 1.5f) + glm::vec3(-2.5f, 0, 1.5f) + glm::vec3(6.5f, 0, 6.5f)) / 3.0f;
    expectNear(GlobalValues::center, mean);
}

TEST_F(Desk, MirrorPlanesHideWithTheGrid) {
    GameObject* guides = nullptr;
    for (const auto& c : vm().grid->gameObject().children())
        if (c->name() == "mirrorGuides") guides = c.get();
    ASSERT_NE(guides, nullptr);
    auto shown = [&] {
        std::string out;
        for (const auto& strip : guides->children())
            if (strip->activeSelf()) out += strip->name() + " ";
        return out;
    };
    setMirror(cw::Symmetry::XZ, false);
    run("frames 1");
    EXPECT_EQ(shown(), "mirrorX mirrorZ ");
    run("click gridVisibility\nframes 1");
    ASSERT_FALSE(vm().grid->enabled());
    EXPECT_EQ(shown(), "");
    // The mirror still acts while its planes are hidden.
    run("tap-cell 2.5 1.5");
    EXPECT_EQ(blocks().size(), 4u);
    run("click gridVisibility\nframes 1");
    EXPECT_EQ(shown(), "mirrorX mirrorZ ");
}
