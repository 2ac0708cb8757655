// The select tool through the real editor: what a box drag and a tap select, the outline, the
// actions on a selection (each one undo step that undo takes back exactly), and Escape.
#include <string>

#include "app/EditorCommands.h"
#include "editor/tools/ShapePreview.h"
#include "editor/tools/ShapeTools.h"
#include "SelectFixture.h"
#include "platform/render/CaptureService.h"

using namespace cw;
using engine::GameObject;

TEST_F(Select, ABoxDragTakesEveryBlockOverItsRectangleAtEveryHeight) {
    buildScene();
    const int steps = undoSteps();
    // Drags start on a free cell beside the floor: a press on a block is on its face.
    // Over the two columns x 0.5 and 1.5 of the floor: four floor blocks and the red one on top.
    run("drag-cell 0.5 -0.5 1.5 1.5 12\nframes 1");
    EXPECT_EQ(selected(), 5);
    EXPECT_EQ(preview().framedBlocks(), 5u);
    EXPECT_EQ(undoSteps(), steps);  // selecting changes nothing
    EXPECT_FALSE(GlobalValues::isShapeDragging);
    // A new drag replaces the selection; one over no block selects nothing.
    run("drag-cell 2.5 -0.5 2.5 1.5 12");
    EXPECT_EQ(selected(), 2);
    run("drag-cell -8.5 8.5 -7.5 8.5 12\nframes 1");
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(preview().framedBlocks(), 0u);
}

TEST_F(Select, ATapTakesTheBlocksOfItsColourJoinedFaceToFace) {
    buildScene();
    runner().tap(faceCentreOnScreen(world(), {2.5f, 0.0f, 1.5f}, "up"));
    run("frames 1");
    EXPECT_EQ(selected(), 6);  // the floor, not the red block on it
    // The red block on the floor and the one apart share a colour but touch no face.
    runner().tap(faceCentreOnScreen(world(), {0.5f, 1.0f, 0.5f}, "up"));
    run("frames 1");
    EXPECT_EQ(selected(), 1);
}

TEST_F(Select, DeleteAndPaintAreOneStepEachAndUndoRestoresTheModel) {
    buildScene();
    const std::string before = record();
    const auto beforeState = modelState();
    run("drag-cell 0.5 -0.5 1.5 1.5 12");
    ASSERT_EQ(selected(), 5);
    const int steps = undoSteps();
    // Paint with the current colour (red): only the floor's four change.
    run("click paintSelection");
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(selected(), 5);
    EXPECT_NE(record(), before);
    run("click undo");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(modelState(), beforeState);
    // Delete, by its key: the blocks and the selection go; the mirror plays no part.
    run("click symmetry\nkey Delete\nwait 0.3");
    EXPECT_EQ(blocks(), 3);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(undoSteps(), steps + 1);
    run("click undo\nwait 0.3");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(modelState(), beforeState);
    // With nothing selected, Delete does nothing.
    run("key Delete");
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(Select, BlocksThatGoLeaveTheSelection) {
    buildScene();
    run("drag-cell 0.5 -0.5 0.5 1.5 12");
    ASSERT_EQ(selected(), 3);  // two floor blocks and the red one on them
    run("click undo\nwait 0.3");  // takes the red block away
    EXPECT_EQ(selected(), 2);
    run("frames 1");
    EXPECT_EQ(preview().framedBlocks(), 2u);
}

TEST_F(Select, EscapeAndBackCloseThePanelFirstThenClearTheSelection) {
    buildScene();
    run("drag-cell 0.5 -0.5 2.5 1.5 12");
    ASSERT_EQ(selected(), 7);
    run("click openandCloseMenu\nwait 0.3\nkey Escape\nwait 0.3");
    EXPECT_FALSE(state()["isPanelOpen"].get<bool>());
    EXPECT_EQ(selected(), 7);
    run("key Escape");
    EXPECT_EQ(selected(), 0);
    // The phone's Back key: the panel, then the selection, then as before (home).
    run("drag-cell 0.5 -0.5 2.5 1.5 12\nclick openandCloseMenu\nwait 0.3\nback\nwait 0.3");
    EXPECT_FALSE(vm().menuPanel->activeSelf());
    EXPECT_EQ(selected(), 7);
    run("back");
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(state()["scene"], "Cubewright");
    run("back\nframes 2");
    EXPECT_EQ(state()["scene"], "Home");
}

TEST_F(Select, TheOutlineStaysOutOfAFrameReadBack) {
    buildScene();
    run("drag-cell 0.5 -0.5 1.5 1.5 12\nframes 1");
    GameObject& frames = *world().find("shapeFrames");
    ASSERT_TRUE(frames.activeInHierarchy());
    world().get<engine::ScreenCaptureService>().markReadBack();  // as a snapshot does
    frame([](engine::Input&) {});
    EXPECT_FALSE(frames.activeInHierarchy());
    run("frames 1");
    EXPECT_TRUE(frames.activeInHierarchy());
}

TEST_F(Select, APasteOfACopyIsOneStepInTheBlocksOwnColoursAndUndoTakesItBack) {
    buildScene();
    // The column x 0.5: two blue floor blocks and the red one on them.
    run("drag-cell 0.5 -0.5 0.5 1.5 12\nkey Ctrl+C");
    EXPECT_EQ(state()["clipboard"], 3);
    const std::string before = record();
    const auto beforeState = modelState();
    const auto colourBefore = state()["currentColour"];
    const int steps = undoSteps();
    run("key Ctrl+V\ntap-cell -6.5 -6.5\nwait 0.3");
    EXPECT_EQ(blocks(), 11);
    EXPECT_EQ(undoSteps(), steps + 1);
    ASSERT_TRUE(test::taken(vm(), {-6.5f, 1.0f, -6.5f}));
    EXPECT_EQ(test::nameAt(vm(), {-6.5f, 1.0f, -6.5f}), "FF0000");
    ASSERT_TRUE(test::taken(vm(), {-6.5f, 0.0f, -5.5f}));
    EXPECT_EQ(test::nameAt(vm(), {-6.5f, 0.0f, -5.5f}), "3399FF");
    // The current colour is as it was, and pasting repeats until Escape.
    EXPECT_EQ(state()["currentColour"], colourBefore);
    run("tap-cell 6.5 6.5\nwait 0.3");
    EXPECT_EQ(blocks(), 14);
    run("key Escape\ntap-cell 3.5 6.5\nwait 0.3");
    EXPECT_EQ(blocks(), 14);
    run("click undo\nwait 0.3\nclick undo\nwait 0.3");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(modelState(), beforeState);
    // A cut is one step too, and its blocks become the clipboard.
    run("drag-cell 2.5 -0.5 2.5 1.5 12\nkey Ctrl+X\nwait 0.3");
    EXPECT_EQ(blocks(), 6);
    EXPECT_EQ(state()["clipboard"], 2);
    run("click undo\nwait 0.3");
    EXPECT_EQ(record(), before);
}
