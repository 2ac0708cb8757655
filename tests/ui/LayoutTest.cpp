/*
 * Checks where UI elements land on the screen, from single anchored rects through scaled parents
 * and grids to layouts that change with the screen's orientation. Most tests build a small tree
 * under a canvas, change a scale, a setting or the screen size, and compare the rects with numbers
 * worked out by hand. The rects and hit tests are read straight after a change, without stepping
 * the world. The landscape tests differ: there a new screen size or density reaches the listed
 * objects through apply(), so it must be called after each change and before the layouts are read.
 */
#include <glm/gtx/string_cast.hpp>

#include "UiFixture.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/LandscapeLayouts.h"
#include "platform/ui/RectSolver.h"

using namespace uitest;

namespace {

// The tolerance of a thousandth of a pixel takes up float rounding in the scaled cases. `what`
// names the case, since a failure is reported at these shared lines.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    const float eps = 1e-3f;
    EXPECT_NEAR(got.min.x, want.min.x, eps) << what;
    EXPECT_NEAR(got.min.y, want.min.y, eps) << what;
    EXPECT_NEAR(got.max.x, want.max.x, eps) << what;
    EXPECT_NEAR(got.max.y, want.max.y, eps) << what;
}

}  // namespace

// Screen A is the reference size (scale 1). Screen B is wider than the reference aspect:
// scale min(1080/540, 1200/960) = 1.25, and the canvas spans 864 x 960 reference pixels.
TEST(RectLayout, AnchorsOffsetPivotScaleAtTwoScreens) {
    // `onA` and `onB` are in screen pixels with y upwards, while the layout's offset and size are
    // in reference pixels.
    struct Case {
        const char* name;
        RectLayout layout;
        glm::vec2 scale;
        Rect onA, onB;
    };
    const glm::vec2 c(0.5f), lo(0.0f), hi(1.0f);
    // On B the 864 x 960 canvas is laid out first and then scaled by 1.25: the centred rect starts
    // at x = 864 / 2 - 50 = 382, which is 477.5 on the screen. On a stretched axis the size is
    // added to the span between the anchors, so -20 leaves 520 of 540 on A. The mirrored case
    // expects the same rect as the unmirrored one, with min still below max.
    const Case cases[] = {
        {"centred fixed size",
         {c, c, {0, 0}, {100, 50}},
         {1, 1},
         {{220, 455}, {320, 505}},
         {{477.5f, 568.75f}, {602.5f, 631.25f}}},
        {"bottom-left corner",
         {lo, lo, {10, 20}, {100, 50}, lo},
         {1, 1},
         {{10, 20}, {110, 70}},
         {{12.5f, 25}, {137.5f, 87.5f}}},
        {"top-right corner",
         {hi, hi, {-10, -10}, {100, 50}, hi},
         {1, 1},
         {{430, 900}, {530, 950}},
         {{942.5f, 1125}, {1067.5f, 1187.5f}}},
        {"stretched along the bottom",
         {lo, {1, 0}, {0, 5}, {-20, 80}, {0.5f, 0}},
         {1, 1},
         {{10, 5}, {530, 85}},
         {{12.5f, 6.25f}, {1067.5f, 106.25f}}},
        {"stretched in both axes",
         {{0.25f, 0.5f}, {0.75f, 1}, {0, 0}, {0, 0}},
         {1, 1},
         {{135, 480}, {405, 960}},
         {{270, 600}, {810, 1200}}},
        {"scaled about a corner pivot",
         {c, c, {0, 0}, {100, 100}, lo},
         {0.5f, 0.5f},
         {{270, 480}, {320, 530}},
         {{540, 600}, {602.5f, 662.5f}}},
        {"mirrored about the centre",
         {c, c, {0, 0}, {100, 50}},
         {-1, 1},
         {{220, 455}, {320, 505}},
         {{477.5f, 568.75f}, {602.5f, 631.25f}}},
    };
    for (const Case& k : cases) {
        // Each case gets a world of its own, which starts on screen A; the change to B further
        // down would otherwise carry over into the next case.
        World world;
        UI& ui = world.addSubsystem<UI>(world);
        GameObject& canvas = world.create("canvas");
        canvas.addComponent<Canvas>();
        GameObject& e = world.create("e", &canvas);
        e.addComponent<RectLayout>(k.layout);
        e.transform().setLocalScale({k.scale, 1});
        expectRect(ui.screenRect(e), k.onA, std::string(k.name) + " on A");
        world.screen() = {1080, 1200};
        expectRect(ui.screenRect(e), k.onB, std::string(k.name) + " on B");
    }
}

// A parent's scale carries its children with it, about the parent's pivot.
TEST(RectLayout, ChildrenFollowTheParentsScale) {
    World world;
    UI& ui = world.addSubsystem<UI>(world);
    GameObject& canvas = world.create("canvas");
    canvas.addComponent<Canvas>();
    GameObject& parent = world.create("parent", &canvas);
    parent.addComponent<RectLayout>(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0), glm::vec2(100),
                                    glm::vec2(0));
    parent.transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject& filler = world.create("filler", &parent);  // no layout: fills the parent
    GameObject& small = world.create("small", &parent);
    small.addComponent<RectLayout>(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0), glm::vec2(40));

    expectRect(ui.screenRect(filler), {{270, 480}, {320, 530}}, "filler on A");
    // Unscaled, `small` would start 30 from the parent's pivot at (270, 480) and end 70 from it.
    // Half of that is 15 and 35, hence x from 285 to 305. On B the pivot is at (540, 600) and the
    // distances grow by 1.25, so x starts at 540 + 18.75.
    expectRect(ui.screenRect(small), {{285, 495}, {305, 515}}, "small on A");
    world.screen() = {1080, 1200};
    expectRect(ui.screenRect(small), {{558.75f, 618.75f}, {583.75f, 643.75f}}, "small on B");
    // Not under a canvas: no rect at all.
    GameObject& loose = world.create("loose");
    EXPECT_TRUE(ui.screenRect(loose).empty());
}

TEST_F(Ui, FlatElementAndItsSubtreeAreNotDrawnOrHit) {
    GameObject& menu = panel(canvas, "menuPanel", {0, 0}, {540, 400});
    GameObject& save = button(menu, "openSavePanel", {20, 20}, {200, 80});
    GameObject& label = world.create("label", &save);
    label.addComponent<Text>("Save");
    // The point is taken while the menu has its full size, so the later checks probe the place
    // where the button used to be.
    const glm::vec2 onSave = ui.screenRect(save).center();
    ASSERT_EQ(ui.hitTest(onSave), &save);

    // The first scale is zero in y and z, the second in x alone; either must flatten the menu.
    for (glm::vec3 flat : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 1)}) {
        menu.transform().setLocalScale(flat);
        EXPECT_EQ(ui.hitTest(onSave), nullptr) << glm::to_string(flat);
        EXPECT_TRUE(ui.drawList().empty()) << glm::to_string(flat);
        // The label is two levels below the scaled menu and has a normal scale itself, so being
        // flat must pass down the tree.
        EXPECT_TRUE(RectSolver::solve(label, world.screen()).flat) << glm::to_string(flat);
        // Still found by name, but the script's hit check fails on it.
        EXPECT_EQ(ui.findControl("openSavePanel"), &save);
        EXPECT_FALSE(ui.isHittableAt(save, onSave));
    }
    tap(onSave);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(ui.hasSelection());

    menu.transform().setLocalScale({1, 1, 1});
    EXPECT_EQ(ui.drawList().size(), 3u);
    tap(onSave);
    // The single entry also shows that the tap on the flat menu was dropped and not delivered
    // late.
    EXPECT_EQ(journal, std::vector<std::string>{"openSavePanel:hit"});
}

class Grid : public UiFixture {};

TEST_F(Grid, PlacesActiveChildrenInRows) {
    // The grid spans x 20 to 320 and y 500 to 700, and fills from the top left. With the padding,
    // the first cell's lower left corner is at x = 20 + 5 = 25 and y = 700 - 5 - 40 = 655; each
    // column adds 60 + 10 and each row takes off 40 + 5.
    GameObject& grid = box(canvas, "grid", {20, 500}, {300, 200});
    GridLayout& layout = grid.addComponent<GridLayout>();
    layout.cellSize = {60, 40};
    layout.spacing = {10, 5};
    layout.padding = {5, 5};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&box(grid, "cell", {0, 0}, {1, 1}));  // the grid overrides
    // An inactive child takes up no place, so cell 2 moves into the second one.
    cells[1]->setActive(false);

    struct Case {
        int columns;
        std::vector<glm::vec2> mins;  // of cells 0, 2, 3, 4
    };
    // With 0 columns the grid's width decides: four cells and their gaps take 270, a fifth would
    // need 340.
    const Case cases[] = {
        {3, {{25, 655}, {95, 655}, {165, 655}, {25, 610}}},
        {0, {{25, 655}, {95, 655}, {165, 655}, {235, 655}}},  // 300 wide fits four
        {1, {{25, 655}, {25, 610}, {25, 565}, {25, 520}}},
    };
    for (const Case& k : cases) {
        layout.columns = k.columns;
        const int active[] = {0, 2, 3, 4};
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 m = k.mins[static_cast<std::size_t>(i)];
            expectRect(ui.screenRect(*cells[static_cast<std::size_t>(active[i])]),
                       {m, m + glm::vec2(60, 40)},
                       "columns " + std::to_string(k.columns) + " cell " +
                           std::to_string(active[i]));
        }
    }
    // Reactivating a child shifts the later ones at once.
    layout.columns = 3;
    cells[1]->setActive(true);
    // Cell 1 has its place at x = 95 again, which pushes cell 2 on to 165.
    expectRect(ui.screenRect(*cells[2]), {{165, 655}, {225, 695}}, "cell 2 after reactivation");
}

// Objects listed with the landscape layout before it first turns, while it is turned and
// after it turned back all take their landscape places while turned and come back to the
// places they were built with.
TEST_F(Ui, LandscapeLayoutsTakeObjectsListedInEitherOrientation) {
    canvas.getComponent<Canvas>()->landscapeReferenceSize = {960, 720};
    auto& layouts = canvas.addComponent<LandscapeLayouts>();
    // The last two pairs are the offset and size that each listed object must have while turned.
    const LandscapeLayouts::Place turned{{0, 0}, {0, 0}, {0, 0}, {700, 10}, {50, 60}};
    GameObject& early = box(canvas, "early", {10, 20}, {30, 40});
    layouts.add(early, turned);
    world.screen() = ScreenSize{1280, 720};
    ASSERT_TRUE(layouts.apply());
    GameObject& whileTurned = box(canvas, "whileTurned", {100, 200}, {30, 40});
    // The object is listed with its upright place while the layout is already turned, so that
    // place has to be kept for the way back.
    layouts.add(whileTurned, turned);  // an editor built in a landscape window
    world.screen() = ScreenSize{540, 960};
    ASSERT_FALSE(layouts.apply());
    GameObject& late = box(canvas, "late", {300, 400}, {30, 40});
    layouts.add(late, turned);
    const struct {
        GameObject* object;
        glm::vec2 builtAt;
    } listed[] = {{&early, {10, 20}}, {&whileTurned, {100, 200}}, {&late, {300, 400}}};
    // The second round would fail if turning once had overwritten the places kept for the upright
    // layout.
    for (int round = 0; round < 2; ++round) {
        world.screen() = ScreenSize{1280, 720};
        ASSERT_TRUE(layouts.apply());
        for (const auto& l : listed) {
            const RectLayout& r = *l.object->getComponent<RectLayout>();
            EXPECT_EQ(r.offset, glm::vec2(700, 10)) << l.object->name();
            EXPECT_EQ(r.size, glm::vec2(50, 60)) << l.object->name();
        }
        world.screen() = ScreenSize{540, 960};
        ASSERT_FALSE(layouts.apply());
        for (const auto& l : listed) {
            const RectLayout& r = *l.object->getComponent<RectLayout>();
            EXPECT_EQ(r.offset, l.builtAt) << l.object->name();
            EXPECT_EQ(r.size, glm::vec2(30, 40)) << l.object->name();
        }
    }
}

// A landscape place given by the least control size is placed again when that size changes
// (a window moved to a denser display), and hooks hear of it; without a density it is 0.
TEST_F(Ui, LandscapePlacesFollowTheLeastControlSize) {
    canvas.getComponent<Canvas>()->landscapeReferenceSize = {960, 720};
    auto& layouts = canvas.addComponent<LandscapeLayouts>();
    GameObject& row = box(canvas, "row", {10, 20}, {30, 40});
    layouts.add(row, [](float least) {
        return LandscapeLayouts::Place{{0, 0}, {0, 0}, {0, 0}, {least, 0}, {50, 60}};
    });
    std::vector<float> heard;
    // The hook is called for upright layouts too; only the landscape ones are recorded.
    layouts.onLayout([&](bool landscape, float least) {
        if (landscape) heard.push_back(least);
    });
    // The reference stays in use through all the changes below, so apply() has to alter this
    // component in place.
    const RectLayout& r = *row.getComponent<RectLayout>();
    // This screen sets no density, so the least size is 0 and the row starts at x = 0.
    world.screen() = ScreenSize{1440, 720};
    ASSERT_TRUE(layouts.apply());
    EXPECT_EQ(r.offset.x, 0.0f);
    // 48 dp at 320 dpi is 96 px, at a scale of 1 (720 / 720).
    world.screen().dpi = 320.0f;
    layouts.apply();
    EXPECT_FLOAT_EQ(r.offset.x, 96.0f);
    EXPECT_FLOAT_EQ(layouts.leastControl(), 96.0f);
    world.screen().dpi = 160.0f;
    layouts.apply();
    EXPECT_FLOAT_EQ(r.offset.x, 48.0f);
    // The hook heard each landscape layout once, the first with 0 included.
    EXPECT_EQ(heard, (std::vector<float>{0.0f, 96.0f, 48.0f}));
    // Upright, the built place returns although the density is set, as the function gives
    // landscape places only.
    world.screen() = ScreenSize{540, 960, 0, 0, 320.0f};
    ASSERT_FALSE(layouts.apply());
    EXPECT_EQ(r.offset, glm::vec2(10, 20));
}
