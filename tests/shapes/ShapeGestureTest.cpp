// The shape tools through the real editor: gestures from the session script's drags and taps
// (or hand-made frames), their edits, undo steps, mirror images and the camera beside them.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/EditorCommands.h"
#include "editor/AlertTexts.h"
#include "editor/tools/ShapePreview.h"
#include "editor/tools/ShapeTools.h"
#include "support/EditorFixture.h"
#include "support/ModelState.h"
#include "platform/render/CaptureService.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

using namespace cw;

using engine::Color;
using engine::GameObject;

namespace {

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
using alerts::kFillOpen;
using alerts::kSameColour;

class Shapes : public EditorFixture {
protected:
    ShapeTools& tools() { return *vm().gameObject().getComponent<ShapeTools>(); }
    std::string record() {
        output();
        run("print record");
        return output();
    }
    int undoSteps() { return vm().history.undoCount(); }
    glm::vec3 gridEuler() { return grid().transform().eulerAngles(); }
    // Draw, erase or paint, through the tool button.
    void mode(Modes m) {
        while (vm().currentMode != m) run("click modeSelection");
    }
    // One finger from the centre of a block's face to the screen point of a model point.
    void dragFace(glm::vec3 block, const char* face, glm::vec3 to, int frames = 10) {
        runner().drag(faceCentreOnScreen(world(), block, face), onScreen(to), frames);
        run("wait 0.3");
    }
    glm::vec2 cellPixel(float x, float z) { return gridPointOnScreen(world(), x, z); }
    int changesPublished = 0;
    void countChanges() {
        vm().modelChanges.subscribe(
            [this](const ModelChange&, Direction, bool) { ++changesPublished; });
    }
};

}  // namespace

TEST_F(Shapes, TheChooserIsTwoTapsAndNamesTheShape) {
    GameObject& chooser = *tools().chooser;
    EXPECT_FALSE(chooser.activeSelf());
    run("click openShapeChooser");
    EXPECT_TRUE(chooser.activeSelf());
    run("click chooseBox");
    EXPECT_FALSE(chooser.activeSelf());
    EXPECT_EQ(tools().tool, ToolShape::Box);
    EXPECT_EQ(state()["tool"], "box");
    run("tool single\nbrush 3");
    EXPECT_EQ(state()["brush"], 3);
    const auto* caption = tools().chooserButton->findChild("caption")->getComponent<engine::Text>();
    EXPECT_EQ(caption->text(), "Brush 3");
    // At a desk: a key each, and the brush stepped by [ and ].
    run("key L");
    EXPECT_EQ(tools().tool, ToolShape::Line);
    run("key ]\nkey ]");
    EXPECT_EQ(tools().brush, 1);  // 3, 5, then round to 1
    run("key [");
    EXPECT_EQ(tools().brush, 5);
    EXPECT_FALSE(tryRun("brush 4"));
    EXPECT_FALSE(tryRun("tool sphere"));
}

TEST_F(Shapes, ABoxOnTheGridIsOneUndoStepAndTurnsNothing) {
    countChanges();
    run("tool box\ndrag-cell 0.5 0.5 2.5 1.5 12\nwait 0.3");
    EXPECT_EQ(blocks(), 6);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(changesPublished, 1);  // one change: one journal entry
    expectNear(gridEuler(), glm::vec3(0.0f));
    EXPECT_FALSE(GlobalValues::isShapeDragging);
    EXPECT_EQ(record(),
              "3399FF/0.50,0.00,0.50:1.50,0.00,0.50:2.50,0.00,0.50:0.50,0.00,1.50:1.50,0.00,1.50:"
              "2.50,0.00,1.50|0\n");
    run("click undo");
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(undoSteps(), 0);
    // An erase over cells without blocks changes nothing and makes no step.
    mode(Modes::Erase);
    run("drag-cell -8.5 -8.5 -6.5 -6.5 12");
    EXPECT_EQ(undoSteps(), 0);
    mode(Modes::Draw);
    EXPECT_EQ(blocks(), 0);
    // Cells beyond the grid's edge are left out.
    run("drag-cell 8.5 8.5 10.5 8.5 12\nwait 0.3");
    EXPECT_EQ(blocks(), 2);
}

TEST_F(Shapes, ABoxEndsAsTapsOneByOneWouldHaveLeftTheModel) {
    // Mirrored across x, so each cell brings its image in the order taps would. The rows come
    // towards the camera, so no tap lands on a block already there.
    run("click symmetry\ntool box\ndrag-cell 0.5 1.5 1.5 0.5 12\nwait 0.3");
    EXPECT_EQ(blocks(), 8);
    const std::string boxed = record();
    const auto boxState = modelState();
    EditorHarness taps{EditorHarness::Options{}};
    taps.run("click symmetry");
    for (const char* cell : {"0.5 1.5", "1.5 1.5", "0.5 0.5", "1.5 0.5"})
        taps.run(std::string("tap-cell ") + cell);
    taps.run("wait 0.3");
    taps.output();
    taps.run("print record");
    EXPECT_EQ(taps.output(), boxed);
    EXPECT_EQ(taps.modelState(), boxState);
}

TEST_F(Shapes, ErasingAndPaintingBoxesActOnTheBlocksInside) {
    run("tool box\ndrag-cell -1.5 -1.5 1.5 1.5 12\nwait 0.3");
    ASSERT_EQ(blocks(), 16);
    mode(Modes::Erase);
    dragFace({-0.5f, 0.0f, -0.5f}, "up", {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(blocks(), 12);
    mode(Modes::singleBlockColor);
    useColour(kRed);
    // From a block's up face: the block's own layer.
    dragFace({-1.5f, 0.0f, -1.5f}, "up", {1.5f, 0.5f, -1.5f});
    EXPECT_EQ(blocks(), 12);
    ASSERT_EQ(root().childCount(), 2u);
    EXPECT_EQ(root().child(1).name(), "4");
    EXPECT_EQ(test::blockName(vm(), 1, 0), "FF0000");
    EXPECT_EQ(undoSteps(), 3);
    run("click undo");
    EXPECT_EQ(root().childCount(), 1u);
}

TEST_F(Shapes, ABoxFromAFaceLiesInTheLayerInFrontOfIt) {
    run("tap-cell 0.5 0.5\nwait 0.3\ntool box");
    dragFace({0.5f, 0.0f, 0.5f}, "up", {2.5f, 0.5f, 0.5f});
    EXPECT_EQ(record(), "3399FF/0.50,0.00,0.50:0.50,1.00,0.50:1.50,1.00,0.50:2.50,1.00,0.50|0\n");
}

TEST_F(Shapes, LinesRunOverTheGridAndBetweenFaces) {
    run("tool line\ndrag-cell -2.5 0.5 1.5 2.5 12\nwait 0.3");
    EXPECT_EQ(record(), "3399FF/-2.50,0.00,0.50:-1.50,0.00,1.50:-0.50,0.00,1.50:0.50,0.00,2.50:"
                        "1.50,0.00,2.50|0\n");
    run("click undo\ntool single\ntap-cell 0.5 0.5\ntap-cell 4.5 0.5\ntap-block 4.5 0 0.5 up\n"
        "tap-block 4.5 1 0.5 up\nwait 0.3\ntool line");
    ASSERT_EQ(blocks(), 4);
    // From the up face of one block to the up face of the column's top: a line in 3D.
    dragFace({0.5f, 0.0f, 0.5f}, "up", {4.5f, 2.5f, 0.5f});
    EXPECT_EQ(blocks(), 9);
    for (glm::vec3 c :
         {glm::vec3(0.5f, 1, 0.5f), glm::vec3(1.5f, 2, 0.5f), glm::vec3(2.5f, 2, 0.5f),
          glm::vec3(3.5f, 3, 0.5f), glm::vec3(4.5f, 3, 0.5f)})
        EXPECT_TRUE(test::taken(vm(), c)) << c.x << " " << c.y;
    // Erasing along a line takes the blocks on it: the column, from its bottom block's face up
    // to the top one's.
    mode(Modes::Erase);
    dragFace({4.5f, 0.0f, 0.5f}, "back", {4.5f, 3.0f, 0.0f});
    EXPECT_EQ(blocks(), 5);
    EXPECT_FALSE(test::taken(vm(), {4.5f, 1.0f, 0.5f}));
    EXPECT_TRUE(test::taken(vm(), {3.5f, 3.0f, 0.5f}));
}

TEST_F(Shapes, BrushesCoverASquareForSingleTaps) {
    run("brush 3\ntap-cell 0.5 0.5\nwait 0.3");
    EXPECT_EQ(blocks(), 9);
    EXPECT_EQ(undoSteps(), 1);
    run("brush 2\ntap-block 0.5 0 0.5 up\nwait 0.3");
    EXPECT_EQ(blocks(), 13);  // (0.5, 1, 0.5) and the cells after it in x and z
    EXPECT_TRUE(test::taken(vm(), {1.5f, 1.0f, 1.5f}));
    mode(Modes::Erase);
    run("brush 5\ntap-block -0.5 0 -0.5 up");
    EXPECT_EQ(blocks(), 4);  // the whole lower layer; the upper one stays
    // With the single tool a drag still turns the view.
    run("drag 100 500 300 500 10");
    EXPECT_NE(gridEuler(), glm::vec3(0.0f));
    EXPECT_EQ(blocks(), 4);
}

TEST_F(Shapes, PaintFillRecolorsTheJoinedBlocksOfOneColour) {
    run("tool box\ndrag-cell 0.5 0.5 3.5 0.5 12\ntap-cell 6.5 0.5\nwait 0.3");
    useColour(kGreen);
    run("tool single\ntap-cell 0.5 1.5\nwait 0.3");  // joined to the row, but green
    useColour(kRed);
    mode(Modes::singleBlockColor);
    run("tool fill\ntap-block 1.5 0 0.5 up");
    ASSERT_EQ(root().childCount(), 3u);
    EXPECT_EQ(root().child(0).name(), "1");  // the blue block apart from the row
    EXPECT_EQ(root().child(1).name(), "1");  // green
    EXPECT_EQ(root().child(2).name(), "4");
    EXPECT_EQ(test::blockName(vm(), 2, 0), "FF0000");
    EXPECT_EQ(undoSteps(), 4);
    run("tap-block 1.5 0 0.5 up");
    EXPECT_EQ(state()["alert"], kSameColour);
    EXPECT_EQ(undoSteps(), 4);
    // In erase mode the same tap takes the joined blocks away, and only them.
    mode(Modes::Erase);
    run("tap-block 1.5 0 0.5 up");
    EXPECT_EQ(blocks(), 2);
    ASSERT_EQ(root().childCount(), 2u);
    EXPECT_EQ(undoSteps(), 5);
}

TEST_F(Shapes, DrawFillNeedsARegionClosedInsideTheGrid) {
    // A ring of 4 x 4 with a gap at the far side.
    run("tool box\ndrag-cell -1.5 -1.5 1.5 1.5 12\nwait 0.3");
    mode(Modes::Erase);
    dragFace({-0.5f, 0.0f, -0.5f}, "up", {0.5f, 0.5f, 0.5f});
    run("tool single\ntap-block 0.5 0 1.5 up");
    ASSERT_EQ(blocks(), 11);
    mode(Modes::Draw);
    const int steps = undoSteps();
    run("tool fill\ntap-cell 0.5 0.5");
    EXPECT_EQ(state()["alert"], kFillOpen);
    EXPECT_EQ(blocks(), 11);
    EXPECT_EQ(undoSteps(), steps);
    // Closed again, the fill takes the inside and nothing else.
    run("tool single\ntap-cell 0.5 1.5\nwait 0.3");
    useColour(kRed);
    run("tool fill\ntap-cell 0.5 0.5\nwait 0.3");
    EXPECT_EQ(blocks(), 16);
    ASSERT_EQ(root().childCount(), 2u);
    EXPECT_EQ(root().child(1).name(), "4");
    EXPECT_EQ(undoSteps(), steps + 2);
}

TEST_F(Shapes, ExtrudeMovesAPatchOfOneColourOutOrIn) {
    run("tool box\ndrag-cell 0.5 0.5 1.5 1.5 12\nwait 0.3");
    useColour(kRed);
    run("tap-cell 2.5 0.5\nwait 0.3");  // red beside the patch: not part of it
    ASSERT_EQ(blocks(), 5);
    run("tool extrude");
    dragFace({0.5f, 0.0f, 0.5f}, "up", {0.5f, 2.5f, 0.5f});
    EXPECT_EQ(blocks(), 13);
    EXPECT_EQ(root().child(0).name(), "12");  // the patch's colour, not the current one
    EXPECT_EQ(state()["currentColour"], nlohmann::ordered_json::parse("[1.0,0.0,0.0,1.0]"));
    EXPECT_EQ(undoSteps(), 3);
    // Back in by one: the top layer of the patch goes.
    dragFace({0.5f, 2.0f, 0.5f}, "up", {0.5f, 1.5f, 0.5f});
    EXPECT_EQ(blocks(), 9);
    EXPECT_FALSE(test::taken(vm(), {1.5f, 2.0f, 1.5f}));
    EXPECT_TRUE(test::taken(vm(), {1.5f, 1.0f, 1.5f}));
}

TEST_F(Shapes, ADragShowsWhatItsReleaseChanges) {
    run("tool box");
    const glm::vec2 from = cellPixel(0.5f, 0.5f), to = cellPixel(2.5f, 0.5f);
    frame([&](engine::Input& in) { in.touchDown(1, from); });
    frame([&](engine::Input& in) { in.touchMove(1, (from + to) * 0.5f); });
    frame([&](engine::Input& in) { in.touchMove(1, to); });
    EXPECT_TRUE(tools().dragging());
    EXPECT_EQ(tools().pending().cells.size(), 3u);
    run("frames 1");
    const auto* preview = world().find("shapePreview")->getComponent<ShapePreview>();
    EXPECT_EQ(preview->ghostCells(), 3u);
    EXPECT_EQ(blocks(), 0);
    expectNear(gridEuler(), glm::vec3(0.0f));
    frame([&](engine::Input& in) { in.touchUp(1, to); });
    run("frames 2");
    EXPECT_EQ(blocks(), 3);
    EXPECT_TRUE(tools().pending().empty());
    EXPECT_EQ(preview->ghostCells(), 0u);
}

TEST_F(Shapes, ASecondFingerHandsTheGestureToTheCamera) {
    run("tool box");
    const glm::vec2 from = cellPixel(0.5f, 0.5f), to = cellPixel(3.5f, 0.5f);
    const float fov = camera().fieldOfView;
    frame([&](engine::Input& in) { in.touchDown(1, from); });
    frame([&](engine::Input& in) { in.touchMove(1, to); });
    frame([&](engine::Input& in) { in.touchDown(2, to + glm::vec2(0, 200)); });
    EXPECT_FALSE(tools().dragging());
    EXPECT_FALSE(GlobalValues::isShapeDragging);
    // The fingers pinch apart: a zoom.
    for (int i = 1; i <= 6; ++i)
        frame([&](engine::Input& in) {
            in.touchMove(1, to - glm::vec2(0, 10.0f * i));
            in.touchMove(2, to + glm::vec2(0, 200 + 10.0f * i));
        });
    frame([&](engine::Input& in) {
        in.touchUp(1, to - glm::vec2(0, 60));
        in.touchUp(2, to + glm::vec2(0, 260));
    });
    run("frames 2");
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_LT(camera().fieldOfView, fov);
}

TEST_F(Shapes, ADragThatStartsOffTheModelTurnsTheView) {
    run("tool box\ndrag 270 800 400 800 10");
    EXPECT_NE(gridEuler(), glm::vec3(0.0f));
    EXPECT_EQ(blocks(), 0);
}

TEST_F(Shapes, UndoRedoAndRecoveryBringBackAShapeExactly) {
    // Two colours, and an erase that empties one of them and thins the other.
    run("tool box\ndrag-cell -2.5 0.5 2.5 0.5 12\nwait 0.3");
    useColour(kRed);
    run("drag-cell -2.5 2.5 2.5 2.5 12\ntap-cell 4.5 4.5\nwait 0.3");
    const auto before = modelState();
    mode(Modes::Erase);
    dragFace({-2.5f, 0.0f, 0.5f}, "up", {2.5f, 0.5f, 2.5f});
    EXPECT_EQ(blocks(), 1);
    const auto after = modelState();
    run("click undo");
    EXPECT_EQ(modelState(), before);
    run("click redo");
    EXPECT_EQ(modelState(), after);
    run("click undo");
    // The journal holds the same: a restart offers the work, and restoring it brings it back.
    restart();
    run("click restoreWork");
    EXPECT_EQ(modelState(), before);
}

TEST_F(Shapes, TheHandleRaisesTheBoxJustDrawn) {
    run("tool box\ndrag-cell -1.5 0.5 0.5 1.5 12\nwait 0.3");
    ASSERT_EQ(blocks(), 6);
    ASSERT_TRUE(tools().handle());
    const glm::vec3 handle = *tools().handle();
    expectNear(handle, {-0.5f, 1.0f, 1.0f});
    run("frames 1");
    EXPECT_TRUE(world().find("shapePreview")->getComponent<ShapePreview>()->handleShown());
    // Two layers more, dragged up from the handle.
    runner().drag(onScreen(handle), onScreen(handle + glm::vec3(0.0f, 1.5f, 0.0f)), 12);
    run("wait 0.3");
    EXPECT_EQ(blocks(), 18);
    EXPECT_EQ(undoSteps(), 2);
    expectNear(gridEuler(), glm::vec3(0.0f));
    ASSERT_TRUE(tools().handle());
    expectNear(*tools().handle(), {-0.5f, 3.0f, 1.0f});
    // Once it is not the last change, or with another shape, there is no handle.
    run("click undo");
    EXPECT_FALSE(tools().handle());
    run("click redo\ntool line");
    EXPECT_FALSE(tools().handle());
}

TEST_F(Shapes, ABrushShowsItsSquareWhileTheMouseRests) {
    run("brush 3");
    const glm::vec2 at = cellPixel(0.5f, 0.5f);
    run("hover " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 2");
    EXPECT_EQ(tools().pending().cells.size(), 9u);
    const auto* preview = world().find("shapePreview")->getComponent<ShapePreview>();
    EXPECT_EQ(preview->ghostCells(), 9u);
    EXPECT_EQ(blocks(), 0);
}

namespace {

class ShapesAtADesk : public Shapes {
protected:
    Options options() override {
        Options o;
        o.screen = {1280, 720};
        return o;
    }
};

}  // namespace

TEST_F(ShapesAtADesk, TheChooserOpensBesideTheLeftColumn) {
    run("click openShapeChooser\nframes 1");
    const auto& ui = world().get<engine::UI>();
    const engine::Rect chooser = ui.screenRect(*tools().chooser);
    const engine::Rect column = ui.screenRect(*world().find("topBar"));
    EXPECT_GE(chooser.min.x, column.max.x);
    EXPECT_LE(chooser.max.y, 720.0f);
    // Its choices work there as on a phone.
    run("click chooseExtrude");
    EXPECT_EQ(tools().tool, ToolShape::Extrude);
}

TEST_F(Shapes, AFrameReadBackLeavesThePreviewOut) {
    run("tool box\ndrag-cell -1.5 0.5 0.5 1.5 12\nwait 0.3\nframes 1");
    const auto* preview = world().find("shapePreview")->getComponent<ShapePreview>();
    ASSERT_TRUE(preview->handleShown());
    world().get<engine::ScreenCaptureService>().markReadBack();  // as a snapshot does
    frame([](engine::Input&) {});
    EXPECT_FALSE(preview->handleShown());
    run("frames 1");
    EXPECT_TRUE(preview->handleShown());
}

TEST_F(Shapes, AMouseRestingOverTheViewShowsWhatAPressOfTheShapeStarts) {
    // A 2 x 2 patch of taps, far row first (a box would leave its height handle over it).
    run("tap-cell 0.5 1.5\ntap-cell 1.5 1.5\ntap-cell 0.5 0.5\ntap-cell 1.5 0.5\nwait 0.3");
    const std::vector<glm::vec3> patch = {
        {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 1.5f}, {1.5f, 0.0f, 0.5f}, {1.5f, 0.0f, 1.5f}};
    for (const glm::vec3& c : patch) ASSERT_TRUE(test::taken(vm(), c));
    const glm::vec2 onGrid = cellPixel(-2.5f, 0.5f);
    const glm::vec2 onTop = faceCentreOnScreen(world(), {0.5f, 0.0f, 0.5f}, "up");
    struct Case {
        const char* tool;
        Modes mode;
        std::vector<glm::vec3> grid, face;  // what shows over the grid, over the top face
    };
    const Case cases[] = {
        {"box", Modes::Draw, {{-2.5f, 0.0f, 0.5f}}, {{0.5f, 1.0f, 0.5f}}},
        {"line", Modes::Draw, {{-2.5f, 0.0f, 0.5f}}, {{0.5f, 1.0f, 0.5f}}},
        {"box", Modes::Erase, {}, {{0.5f, 0.0f, 0.5f}}},
        {"line", Modes::singleBlockColor, {}, {{0.5f, 0.0f, 0.5f}}},
        {"fill", Modes::Draw, {}, {}},  // open on every side: the fill would be refused
        {"fill", Modes::Erase, {}, patch},
        {"extrude", Modes::Draw, {}, patch},
        {"extrude", Modes::Erase, {}, patch},
    };
    useColour(kRed);  // paints change the patch
    auto sorted = [](std::vector<glm::vec3> v) {
        std::sort(v.begin(), v.end(), [](const glm::vec3& a, const glm::vec3& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        });
        return v;
    };
    const auto* preview = world().find("shapePreview")->getComponent<ShapePreview>();
    const std::string before = record();
    for (const Case& c : cases) {
        mode(c.mode);
        run(std::string("tool ") + c.tool);
        for (const auto& [at, want] : {std::pair{onGrid, c.grid}, std::pair{onTop, c.face}}) {
            SCOPED_TRACE(std::string(c.tool) + " in " + std::string(modeName(c.mode)) +
                         (at == onGrid ? " over the grid" : " over the face"));
            run("hover " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 2");
            EXPECT_EQ(sorted(tools().pending().cells), sorted(want));
            const bool adds = tools().pending().action == ShapeEdit::Action::Add;
            EXPECT_EQ(preview->ghostCells(), adds ? want.size() : 0u);
            EXPECT_EQ(preview->framedBlocks(), adds ? 0u : want.size());
            // The single block of a plain tap is not shown beside it.
            EXPECT_TRUE(state()["preview"].is_null());
        }
    }
    EXPECT_EQ(record(), before);
    // Back to single: the tap's own preview again, and nothing of the shapes.
    mode(Modes::Draw);
    run("tool single\nhover " + std::to_string(onGrid.x) + " " + std::to_string(onGrid.y));
    EXPECT_EQ(state()["preview"], nlohmann::json::array({-2.5, 0.0, 0.5}));
    EXPECT_TRUE(tools().pending().empty());
}
