// Carrying a selection through the real editor: moved by keys and by a drag, turned and
// flipped, each one change that undo takes back exactly; the selection follows; refusals; the
// mirror; how a new selection meets the last.
#include <string>

#include "SelectFixture.h"
#include "editor/AlertTexts.h"

using namespace cw;

TEST_F(Select, KeysMoveTheSelectionOneCellAPressAsOneStepEach) {
    buildScene();
    const std::string before = record();
    const auto beforeState = modelState();
    const auto beforeCells = cellColours();
    tapTop({-3.5f, 0.0f, -3.5f});
    ASSERT_EQ(selected(), 1);
    const int steps = undoSteps();
    // The view faces +z at the start: Right is +x, Up is away (+z), Page Up is up.
    run("key Right\nkey Up\nkey PageUp");
    EXPECT_EQ(blockAt({-2.5f, 1.0f, -2.5f}), "FF0000");
    EXPECT_EQ(blockAt({-3.5f, 0.0f, -3.5f}), "");
    EXPECT_EQ(blocks(), 8);
    EXPECT_EQ(undoSteps(), steps + 3);
    EXPECT_EQ(selected(), 1);
    // An undo takes the last move back with the selection, which moves on from there.
    run("click undo");
    EXPECT_EQ(blockAt({-2.5f, 0.0f, -2.5f}), "FF0000");
    EXPECT_EQ(selected(), 1);
    run("key PageUp");
    EXPECT_EQ(blockAt({-2.5f, 1.0f, -2.5f}), "FF0000");
    run("key Left\nkey Down\nkey PageDown");
    EXPECT_EQ(blockAt({-3.5f, 0.0f, -3.5f}), "FF0000");
    EXPECT_EQ(cellColours(), beforeCells);
    // Below the grid: refused, nothing changes.
    run("key PageDown");
    EXPECT_EQ(alert(), alerts::kSelectionOffGrid);
    EXPECT_EQ(undoSteps(), steps + 6);
    for (int i = 0; i < 6; ++i) run("click undo");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(modelState(), beforeState);
}

TEST_F(Select, AMoveIntoBlocksThatStayOrOffTheGridIsRefused) {
    buildScene();
    const std::string before = record();
    const int steps = undoSteps();
    struct Case {
        const char* what;
        glm::vec3 tapped;  // a tap selects the blocks of its colour joined to it
        const char* keys;
        const char* alertText;
    } cases[] = {
        {"the red block onto the floor", {0.5f, 1.0f, 0.5f}, "key PageDown", alerts::kSelectionBlocked},
        {"the floor into the red block", {2.5f, 0.0f, 1.5f}, "key PageUp", alerts::kSelectionBlocked},
        {"the red block past the grid's edge", {-3.5f, 0.0f, -3.5f},
         "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left", alerts::kSelectionOffGrid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run("key Escape");
        tapTop(c.tapped);
        const std::string placed = record();
        run(c.keys);
        EXPECT_EQ(alert(), c.alertText);
        if (c.alertText == alerts::kSelectionBlocked) {
            EXPECT_EQ(record(), placed);
        }
    }
    // Six of the seven moves left went through; the seventh would leave the grid.
    EXPECT_EQ(blockAt({-9.5f, 0.0f, -3.5f}), "FF0000");
    EXPECT_EQ(undoSteps(), steps + 6);
    for (int i = 0; i < 6; ++i) run("click undo");
    EXPECT_EQ(record(), before);
}

TEST_F(Select, FourTurnsOrTwoFlipsBringTheModelBackAndUndoTakesEachBack) {
    buildScene();
    const std::string before = record();
    const auto beforeState = modelState();
    const auto beforeCells = cellColours();
    run("drag-cell 0.5 -0.5 2.5 1.5 12");
    ASSERT_EQ(selected(), 7);  // the floor and the red block on it
    const int steps = undoSteps();
    // A flip across x takes the red block to the floor's other end, in its colour.
    run("click flipSelectionX");
    EXPECT_EQ(blockAt({2.5f, 1.0f, 0.5f}), "FF0000");
    EXPECT_EQ(blockAt({0.5f, 1.0f, 0.5f}), "");
    EXPECT_EQ(undoSteps(), steps + 1);
    run("key Z");
    EXPECT_EQ(blockAt({2.5f, 1.0f, 1.5f}), "FF0000");
    // A turn makes the 3 x 2 floor 2 x 3 about the same middle.
    run("click rotateSelection");
    EXPECT_EQ(blocks(), 8);
    EXPECT_EQ(blockAt({1.5f, 1.0f, 0.5f}), "FF0000");
    EXPECT_NE(blockAt({0.5f, 0.0f, 2.5f}), "");
    EXPECT_NE(blockAt({1.5f, 0.0f, 2.5f}), "");
    EXPECT_EQ(blockAt({2.5f, 0.0f, 0.5f}), "");
    EXPECT_EQ(selected(), 7);
    run("key T\nkey T\nkey T\nkey X\nclick flipSelectionZ");
    EXPECT_EQ(cellColours(), beforeCells);
    EXPECT_EQ(undoSteps(), steps + 8);
    for (int i = 0; i < 8; ++i) run("click undo");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(modelState(), beforeState);
}

TEST_F(Select, ADragOnASelectedBlockMovesTheSelectionAlongTheGround) {
    buildScene();
    tapTop({-3.5f, 0.0f, -3.5f});
    const int steps = undoSteps();
    const glm::vec2 from = faceCentreOnScreen(world(), {-3.5f, 0.0f, -3.5f}, "up");
    const glm::vec2 to = onScreen(root().transform().transformPoint({-1.5f, 0.5f, -2.5f}));
    runner().drag(from, to, 12);
    run("frames 1");
    EXPECT_EQ(blockAt({-1.5f, 0.0f, -2.5f}), "FF0000");
    EXPECT_EQ(blockAt({-3.5f, 0.0f, -3.5f}), "");
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(selected(), 1);
    EXPECT_FALSE(GlobalValues::isShapeDragging);
}

TEST_F(Select, TheMirrorCarriesTheImagesBlocksAlong) {
    run("click symmetry\ntap-cell -3.5 -5.5\nwait 0.3");
    ASSERT_EQ(blocks(), 2);  // the tapped cell and its image at x 3.5
    run("tool select");
    tapTop({-3.5f, 0.0f, -5.5f});
    ASSERT_EQ(selected(), 1);
    const int steps = undoSteps();
    // While a drag holds the selection a cell away, the preview shows both blocks landing;
    // dragged back to where it was, nothing; let go there, nothing changes.
    const glm::vec2 from = faceCentreOnScreen(world(), {-3.5f, 0.0f, -5.5f}, "up");
    const glm::vec2 to = onScreen(root().transform().transformPoint({-2.5f, 0.5f, -5.5f}));
    frame([&](engine::Input& in) { in.touchDown(1, from); });
    frame([&](engine::Input& in) { in.touchMove(1, to); });
    frame([](engine::Input&) {});
    EXPECT_EQ(preview().ghostCells(), 2u);
    frame([&](engine::Input& in) { in.touchMove(1, from); });
    frame([](engine::Input&) {});
    EXPECT_EQ(preview().ghostCells(), 0u);
    frame([&](engine::Input& in) { in.touchUp(1, from); });
    run("frames 1");
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(selected(), 1);
    run("key Up\nkey Left");
    EXPECT_NE(blockAt({-4.5f, 0.0f, -4.5f}), "");
    EXPECT_NE(blockAt({4.5f, 0.0f, -4.5f}), "");  // the image moved the other way across x
    EXPECT_EQ(blocks(), 2);
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_EQ(selected(), 1);
}

TEST_F(Select, ANewSelectionAddsToOrComesOutOfTheLast) {
    buildScene();
    run("drag-cell 0.5 -0.5 0.5 1.5 12");
    ASSERT_EQ(selected(), 3);
    run("click selectAdd\ndrag-cell 2.5 -0.5 2.5 1.5 12");
    EXPECT_EQ(selected(), 5);
    run("drag-cell 0.5 -0.5 2.5 1.5 12");  // adds only what is not selected yet
    EXPECT_EQ(selected(), 7);
    run("click selectSubtract\ndrag-cell 1.5 -0.5 1.5 1.5 12");
    EXPECT_EQ(selected(), 5);
    // Switched off again, a selection replaces; Shift held adds, Ctrl held takes out.
    run("click selectSubtract\ndrag-cell 1.5 -0.5 1.5 1.5 12");
    EXPECT_EQ(selected(), 2);
    run("hold Shift\ndrag-cell 0.5 -0.5 0.5 1.5 12\nhold none");
    EXPECT_EQ(selected(), 5);
    run("hold Ctrl\ndrag-cell 0.5 -0.5 0.5 1.5 12\nhold none");
    EXPECT_EQ(selected(), 2);
}

TEST_F(Select, AFlipThatSwapsColoursInPlaceIsOneChangeThatTheJournalBringsBack) {
    buildScene();
    // The floor's front row red, blue, blue, the red block on its first.
    run("drag-cell 0.5 -0.5 0.5 0.5 12");  // a selection: the shape chooser opens over its bar
    run("tool single\nclick modeSelection\nclick modeSelection\ntap-block 0.5 0 0.5 back\n"
        "wait 0.3\nclick modeSelection");
    run("tool select\ndrag-cell 0.5 -0.5 2.5 0.5 12");
    ASSERT_EQ(selected(), 4);
    ASSERT_EQ(blockAt({0.5f, 0.0f, 0.5f}), "FF0000");
    const auto beforeCells = cellColours();
    const int steps = undoSteps();
    run("click flipSelectionX");
    EXPECT_EQ(blockAt({0.5f, 0.0f, 0.5f}), "3399FF");
    EXPECT_EQ(blockAt({2.5f, 0.0f, 0.5f}), "FF0000");
    EXPECT_EQ(blockAt({2.5f, 1.0f, 0.5f}), "FF0000");
    EXPECT_EQ(undoSteps(), steps + 1);
    const auto flipped = cellColours();
    const auto flippedState = modelState();
    // The unsaved work comes back after a restart as it was, the flip one undo step of it.
    restart();
    run("click restoreWork\nframes 2");
    EXPECT_EQ(cellColours(), flipped);
    EXPECT_EQ(modelState(), flippedState);
    run("click undo");
    EXPECT_EQ(cellColours(), beforeCells);
}
