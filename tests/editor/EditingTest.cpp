// The model, its centres and block editing, driven by taps through the real input path.
#include <cmath>

#include "common/GroupMaterial.h"
#include "support/EditorFixture.h"
#include "common/ColorNames.h"
#include "editor/AlertTexts.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

using namespace cw;

using engine::Color;
using engine::GameObject;

namespace {

// Each channel is 0 or 1, so the six-digit names compared below are exact: FF0000 for this one and
// 00FF00 for the next.
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The helpers turn the model's state into plain strings, so one comparison checks order, count and
// colour together.
class Editing : public EditorFixture {
protected:
    // Joins each group's object name, which holds its block count, to the name of its first block:
    // a red group of one reads "1:FF0000". It reads block 0 of each group, so it relies on a group
    // being removed along with its last block.
    std::vector<std::string> groupNames() {
        std::vector<std::string> out;
        for (std::size_t g = 0; g < root().childCount(); ++g)
            out.push_back(root().child(g).name() + ":" + test::blockName(vm(), g, 0));
        return out;
    }
    // Reads the colours from the swatch images themselves and not from colorList, so the tests
    // notice when the two drift apart. Each child of the layout must carry an Image.
    std::vector<std::string> swatchNames() {
        std::vector<std::string> out;
        for (const auto& s : vm().gridLayoutParent->children())
            out.push_back(colorName(s->getComponent<engine::Image>()->color));
        return out;
    }
    std::string record() {
        run("print record");
        return output();
    }
};

}  // namespace

TEST_F(Editing, StartsEmpty) {
    // The root's name is the model's block counter kept as decimal text, so an empty model is "0"
    // and not an empty name.
    EXPECT_EQ(root().name(), "0");
    EXPECT_EQ(root().childCount(), 0u);
    EXPECT_TRUE(vm().colorList.empty());
    EXPECT_TRUE(vm().centerofParent.empty());
    EXPECT_EQ(vm().gridLayoutParent->childCount(), 0u);
    EXPECT_TRUE(vm().isColorFirstTime);
    EXPECT_EQ(vm().currentMode, Modes::Draw);
    EXPECT_EQ(vm().iconIdentifer, 1);
    ASSERT_TRUE(vm().colorMaterial->mainTexture());
    EXPECT_EQ(vm().colorMaterial->mainTexture()->name(), "0");
    EXPECT_EQ(vm().texture->width(), 540);
    EXPECT_EQ(vm().texture->format(), engine::PixelFormat::RGB8);
}

TEST_F(Editing, FirstBlockCreatesGroupListsSwatchAndCentre) {
    run("tap-grid 2.3 -0.7");
    ASSERT_EQ(root().childCount(), 1u);
    GameObject& group = root().child(0);
    EXPECT_EQ(group.name(), "1");
    EXPECT_EQ(root().name(), "1");
    EXPECT_FALSE(vm().isColorFirstTime);
    EXPECT_EQ(vm().currentParent.get(), &group);
    ASSERT_EQ(vm().colorList.size(), 1u);
    EXPECT_TRUE(sameColor(vm().colorList[0], vm().currentColour()));
    ASSERT_EQ(test::blockCount(vm(), 0), 1u);
    EXPECT_EQ(test::blockName(vm(), 0, 0), colorName(vm().currentColour()));
    // The tap at (2.3, -0.7) falls in the cell that starts at (2, -1); adding half a cell gives
    // the centre (2.5, -0.5).
    expectNear(test::localPosition(vm(), 0, 0), {2.5f, 0.0f, -0.5f});
    // With a single block, the group's centre and the model's centre both equal that block's world
    // position.
    expectNear(vm().centerofParent.at(0), test::worldPosition(vm(), 0, 0));
    expectNear(GlobalValues::center, test::worldPosition(vm(), 0, 0));
    EXPECT_EQ(swatchNames(), std::vector<std::string>{colorName(vm().currentColour())});
    EXPECT_EQ(GroupMaterial::of(group), vm().currentMaterial);
}

TEST_F(Editing, GridTapsSnapToTheCellRoundingDown) {
    // The negative cases tell rounding down from rounding towards zero: -0.2 goes down to -1 and
    // gives -0.5, where truncation would give 0 and then 0.5.
    struct Case {
        float x, z;
        glm::vec3 cell;
    };
    // (Points exactly on a cell edge are left out: the ray's rounding may land either side.)
    const Case cases[] = {{2.3f, -0.7f, {2.5f, 0, -0.5f}},
                          {-0.2f, -0.01f, {-0.5f, 0, -0.5f}},
                          {-3.2f, 4.1f, {-3.5f, 0, 4.5f}},
                          {0.01f, 0.99f, {0.5f, 0, 0.5f}},
                          {-9.7f, 9.7f, {-9.5f, 0, 9.5f}}};
    for (const Case& c : cases) {
        run("tap-grid " + std::to_string(c.x) + " " + std::to_string(c.z));
        // The colour stays the same throughout, so all five blocks land in group 0 and the newest
        // is its last.
        expectNear(test::localPosition(vm(), 0, test::blockCount(vm(), 0) - 1), c.cell);
    }
    EXPECT_EQ(root().name(), "5");
}

TEST_F(Editing, SnappingStaysOnTheLatticeOfATurnedGrid) {
    // After these two turns a block's local and world positions differ. The local one must still
    // be a whole cell centre, while the model's centre follows the world one.
    GameObject& grid = *world().find("grid");
    grid.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 30.0f);
    grid.transform().rotateAround({0, 0, 0}, {1, 0, 0}, 10.0f);
    run("tap-grid 2.3 -0.7");
    expectNear(test::localPosition(vm(), 0, 0), {2.5f, 0.0f, -0.5f});
    // The centre is the block's world position, taken at the edit.
    expectNear(GlobalValues::center, test::worldPosition(vm(), 0, 0));
}

TEST_F(Editing, FaceTapAddsTheNeighbourGrowingIn) {
    // The 0.2 s wait outlasts the first block's 0.15 s of growth, so that block has left the
    // growing list and the check for exactly one entry below counts the new block alone.
    run("tap-cell 0.5 0.5\nwait 0.2\ntap-block 0.5 0 0.5 up");
    GameObject& group = root().child(0);
    ASSERT_EQ(test::blockCount(vm(), 0), 2u);
    expectNear(test::localPosition(vm(), 0, 1), {0.5f, 1.0f, 0.5f});
    EXPECT_EQ(group.name(), "2");
    EXPECT_EQ(root().name(), "2");
    // In the model at once at its size; drawn growing in over 0.15 s: nine steps of 1/60 s
    // from the frame after the release.
    EXPECT_EQ(test::blockPose(vm(), 0, 1).scale, glm::vec3(1.0f));
    const cw::BlockId grown = vm().store().at(0, 1);
    // Looks the block up by its id, since the growing list has its own order. No matching entry
    // means the growth is over, which counts as full size.
    auto drawnScale = [&] {
        for (const auto& g : vm().growing())
            if (g.block == grown && g.object) return g.object->transform().localScale();
        return glm::vec3(1.0f);  // settled: drawn as its cell
    };
    ASSERT_EQ(vm().growing().size(), 1u);
    EXPECT_LT(drawnScale().x, 0.9f);
    // Eight more frames bring the block to full size, so one of the nine steps has already run
    // when the tap command returns. The entry's removal is checked one frame after that.
    run("frames 7");
    EXPECT_LT(drawnScale().x, 1.0f);
    run("frames 1");
    EXPECT_EQ(drawnScale(), glm::vec3(1.0f));
    run("frames 1");
    EXPECT_TRUE(vm().growing().empty());
    run("tap-block 0.5 0 0.5 back");
    ASSERT_EQ(test::blockCount(vm(), 0), 3u);
    expectNear(test::localPosition(vm(), 0, 2), {0.5f, 0.0f, -0.5f});
}

TEST_F(Editing, FaceTableOfCalculateVoxelPosition) {
    run("tap-cell 0.5 0.5");
    const cw::BlockId block = vm().store().at(0, 0);
    // Indices come in pairs, one pair per face: +z, +y, -z, -y, -x, +x. Index 5 is in the third
    // pair, so the block at (0.5, 0, 0.5) gets the neighbour (0.5, 0, -0.5).
    const glm::vec3 expected[12] = {{0.5f, 0, 1.5f},  {0.5f, 0, 1.5f},  {0.5f, 1, 0.5f},
                                    {0.5f, 1, 0.5f},  {0.5f, 0, -0.5f}, {0.5f, 0, -0.5f},
                                    {0.5f, -1, 0.5f}, {0.5f, -1, 0.5f}, {-0.5f, 0, 0.5f},
                                    {-0.5f, 0, 0.5f}, {1.5f, 0, 0.5f},  {1.5f, 0, 0.5f}};
    for (int i = 0; i < 12; ++i) expectNear(vm().calculateVoxelPosition(block, i), expected[i]);
    // An index outside 0 to 11 gives the origin. No neighbour can be mistaken for it, because cell
    // centres lie at halves in x and z.
    for (int bad : {-1, 12, 1000}) expectNear(vm().calculateVoxelPosition(block, bad), {0, 0, 0});
}

TEST_F(Editing, TapBesideTheGridOnlyAlerts) {
    run("tap 270 850");
    EXPECT_EQ(vm().alertMessage->text(), alerts::kOutsideGrid);
    EXPECT_EQ(root().childCount(), 0u);
    EXPECT_TRUE(vm().isColorFirstTime);
    // In erase and paint mode a tap on nothing says nothing.
    run("wait 1.3");
    // The wait before this loop lets the first note expire, so an empty text here shows that these
    // modes set none of their own.
    for (Modes m : {Modes::Erase, Modes::singleBlockColor}) {
        vm().currentMode = m;
        run("tap 270 850");
        EXPECT_EQ(vm().alertMessage->text(), "");
    }
}

// The second note comes 0.5 s after the first and is checked 1.15 s and 1.25 s later. A surviving
// first timer would fire about 0.7 s after the second note and blank it before the first of those
// checks.
TEST_F(Editing, AlertClearsOneAndAHalfAfterTheLastNote) {
    run("tap 270 850\nwait 0.5");
    vm().showAertMessage("second");
    EXPECT_EQ(vm().alertMessage->text(), "second");
    run("wait 1.15");
    EXPECT_EQ(vm().alertMessage->text(), "second") << "the first note's timer was cancelled";
    run("wait 0.1");
    EXPECT_EQ(vm().alertMessage->text(), "");
}

TEST_F(Editing, EraseTheOnlyBlockOfTheCurrentGroup) {
    useColour(kRed);
    run("tap-cell 0.5 0.5");
    useColour(kGreen);
    run("tap-cell 2.5 0.5\nwait 0.2");
    vm().currentMode = Modes::Erase;
    run("tap-block 2.5 0 0.5 up");
    EXPECT_EQ(groupNames(), std::vector<std::string>{"1:FF0000"});
    EXPECT_EQ(swatchNames(), std::vector<std::string>{"FF0000"});
    EXPECT_EQ(vm().colorList.size(), 1u);
    EXPECT_EQ(vm().centerofParent.size(), 1u);
    // The current group went with its last block, so the flag is set again. Without that, the next
    // draw would look for a group that no longer exists instead of making one.
    EXPECT_TRUE(vm().isColorFirstTime);
    EXPECT_EQ(root().name(), "1");
    expectNear(GlobalValues::center, test::worldPosition(vm(), 0, 0));
    // The next draw makes a fresh green group at the end.
    vm().currentMode = Modes::Draw;
    run("tap-cell 4.5 0.5");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"1:FF0000", "1:00FF00"}));
    EXPECT_EQ(swatchNames(), (std::vector<std::string>{"FF0000", "00FF00"}));
}

TEST_F(Editing, EraseTheOnlyBlockOfAnotherGroupKeepsTheCurrentOne) {
    useColour(kRed);
    run("tap-cell 0.5 0.5\nwait 0.2");
    useColour(kGreen);
    run("tap-cell 2.5 0.5\ntap-cell 4.5 0.5\nwait 0.2");
    // Keeps the object and not its index: removing the red group moves green from index 1 to 0,
    // yet it must remain the same current group.
    GameObject* green = vm().currentParent.get();
    vm().currentMode = Modes::Erase;
    run("tap-block 0.5 0 0.5 up");
    EXPECT_EQ(groupNames(), std::vector<std::string>{"2:00FF00"});
    EXPECT_EQ(vm().currentParent.get(), green);
    EXPECT_FALSE(vm().isColorFirstTime);
    // One of two: the group stays, counted down, its centre recomputed.
    run("tap-block 2.5 0 0.5 up");
    EXPECT_EQ(groupNames(), std::vector<std::string>{"1:00FF00"});
    EXPECT_EQ(root().name(), "1");
    // The block at 2.5 was the first of the two, so the survivor at 4.5 is now block 0 and the
    // centre must equal its position alone.
    expectNear(vm().centerofParent[0], test::worldPosition(vm(), 0, 0));
}

// Groups, swatches, colorList and centerofParent are matched by index. Erasing green at index 1
// must move blue from 2 to 1 in all four, or later edits would pair a group with another's colour
// or centre.
TEST_F(Editing, RemovingAMiddleGroupShiftsAllFourSequencesAtOnce) {
    const Color colours[3] = {kRed, kGreen, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        useColour(colours[i]);
        run("tap-cell " + std::to_string(2 * i) + ".5 0.5");
    }
    run("wait 0.2");
    const glm::vec3 blueCentre = vm().centerofParent[2];
    vm().currentMode = Modes::Erase;
    run("tap-block 2.5 0 0.5 up");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"1:FF0000", "1:0000FF"}));
    EXPECT_EQ(swatchNames(), (std::vector<std::string>{"FF0000", "0000FF"}));
    EXPECT_EQ(colorName(vm().colorList[1]), "0000FF");
    expectNear(vm().centerofParent[1], blueCentre);
}

TEST_F(Editing, WeightedCentreOfGroupsOfOneAndThree) {
    useColour(kRed);
    run("tap-cell 0.5 0.5");
    useColour(kGreen);
    run("tap-cell 2.5 2.5\ntap-cell 3.5 2.5\ntap-cell 4.5 2.5");
    const glm::vec3 p = vm().centerofParent[0], q = vm().centerofParent[1];
    expectNear(q, {3.5f, 0.0f, 2.5f});
    // Each group's centre is weighted by its share of the four blocks, 1/4 and 3/4. A plain mean
    // of the two centres would give (2, 0, 1.5) instead.
    expectNear(GlobalValues::center, 0.25f * p + 0.75f * q);
    // 0.25 * (0.5, 0, 0.5) + 0.75 * (3.5, 0, 2.5)
    expectNear(GlobalValues::center, {2.75f, 0.0f, 2.0f});
}

TEST_F(Editing, TurningTheViewLeavesTheCentreUntilTheNextEdit) {
    run("tap-cell 2.5 0.5");
    const glm::vec3 before = GlobalValues::center;
    world().find("grid")->transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    run("frames 2");
    // The turn has moved the block in the world, but the stored centre is only recomputed by an
    // edit.
    expectNear(GlobalValues::center, before);
    run("tap-cell 0.5 0.5");
    // Both blocks in the turned world: (2.5, 0, 0.5) -> (0.5, 0, -2.5), (0.5, 0, 0.5) -> (0.5, 0, -0.5).
    expectNear(GlobalValues::center, {0.5f, 0.0f, -1.5f});
}

TEST_F(Editing, PaintMovesTheBlockAndRemovesAnEmptiedGroup) {
    useColour(kRed);
    run("tap-cell 0.5 0.5");
    useColour(kGreen);
    run("tap-cell 2.5 0.5\nwait 0.2");
    vm().currentMode = Modes::singleBlockColor;
    run("tap-block 0.5 0 0.5 up");
    EXPECT_EQ(groupNames(), std::vector<std::string>{"2:00FF00"});
    // The painted block is added after the green one already there, so it is block 1 of what is
    // now group 0.
    EXPECT_EQ(test::blockName(vm(), 0, 1), "00FF00");
    EXPECT_EQ(GroupMaterial::of(root().child(0)), vm().currentMaterial);
    EXPECT_EQ(swatchNames(), std::vector<std::string>{"00FF00"});
    EXPECT_EQ(root().name(), "2") << "painting keeps the model's count";
    // The mean of the blocks at x = 0.5 and x = 2.5; the painted block keeps its cell.
    expectNear(GlobalValues::center, {1.5f, 0.0f, 0.5f});
    // Painting a block with its own colour only alerts.
    run("tap-block 2.5 0 0.5 up");
    EXPECT_EQ(vm().alertMessage->text(), alerts::kSameColour);
    EXPECT_EQ(groupNames(), std::vector<std::string>{"2:00FF00"});
}

// No green block has been drawn here, so the paint itself has to make the group. It goes after
// red, which keeps its other block, and the flag is cleared as it is after a first draw.
TEST_F(Editing, PaintWithANewColourCreatesItsGroupFirst) {
    useColour(kRed);
    run("tap-cell 0.5 0.5\ntap-cell 2.5 0.5\nwait 0.2");
    useColour(kGreen);
    vm().currentMode = Modes::singleBlockColor;
    run("tap-block 2.5 0 0.5 up");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"1:FF0000", "1:00FF00"}));
    EXPECT_FALSE(vm().isColorFirstTime);
}

TEST_F(Editing, MultipleColorModeChangesNothing) {
    run("tap-cell 0.5 0.5\nwait 0.2");
    vm().currentMode = Modes::multipleColor;
    const std::string before = record();
    // Three taps that could each do something in another mode: on a block's face, on a free cell
    // and beside the grid. Neither the record nor the alert may change.
    run("tap-block 0.5 0 0.5 up\ntap-cell 3.5 3.5\ntap 270 850");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(vm().alertMessage->text(), "");
}

TEST_F(Editing, TheGateHoldsWhilePanelGestureOrControlHaveThePointer) {
    // Each flag is raised alone, so either one must be enough to block the tap.
    GlobalValues::isPanelOpen = true;
    run("tap-cell 0.5 0.5");
    GlobalValues::isPanelOpen = false;
    GlobalValues::isUserUsingGesture = true;
    run("tap-cell 0.5 0.5");
    GlobalValues::isUserUsingGesture = false;
    EXPECT_EQ(root().childCount(), 0u);

    // A panel over the grid takes the press: its release never edits the model behind it.
    GameObject& canvas = *world().find("canvasOne");
    GameObject& cover = world().create("cover", &canvas);
    cover.addComponent<engine::RectLayout>(
        engine::RectLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 400}));
    cover.addComponent<engine::Image>(Color{1, 1, 1, 0.5f}, true);
    run("tap-cell 0.5 0.5");
    EXPECT_EQ(root().childCount(), 0u);
    world().destroy(cover);
    run("tap-cell 0.5 0.5");
    // The same cell now takes a block, which shows that the earlier taps failed because of the
    // gates and not because of their aim.
    EXPECT_EQ(root().childCount(), 1u) << "a press on the view clears the selection";
}

TEST_F(Editing, ACounterThatIsNotANumberStopsTheHandler) {
    // The group is made and counted before the root's counter is read, so the error leaves a group
    // named "1" under a root still called "many".
    root().setName("many");
    run("tap-cell 0.5 0.5\nprint log");
    EXPECT_NE(output().find("name counter 'many' is not a decimal integer"), std::string::npos);
    // What the handler did before the bad counter stays.
    EXPECT_EQ(root().childCount(), 1u);
    EXPECT_EQ(root().child(0).name(), "1");
    run("frames 2");  // the app goes on
}
