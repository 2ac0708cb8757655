// Tooltips: after half a second of rest beside the control, never for a finger, not again
// after a click until the pointer leaves.
#include "DeskFixture.h"
#include "platform/ui/TooltipLayer.h"
#include "platform/ui/UI.h"

using namespace cw;
using engine::GameObject;

namespace {

class Tooltips : public Desk {
protected:
    glm::vec2 centreOf(const char* control) {
        auto& ui = world().get<engine::UI>();
        GameObject* o = ui.findControl(control);
        EXPECT_TRUE(o) << control;
        return o ? ui.screenRect(*o).center() : glm::vec2(-1.0f);
    }
    std::string hoverAt(glm::vec2 p) {
        return "hover " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    std::string tooltip() {
        run("print tooltip");
        return output();
    }
    void mouseClick(glm::vec2 p) {
        auto& input = world().get<engine::Input>();
        for (bool down : {true, false}) {
            input.beginFrame();
            input.mouseButton(down, p);
            world().step(1.0 / 60.0);
        }
    }
};

}  // namespace

TEST_F(Tooltips, ShowAfterHalfASecondOfRestBesideTheControl) {
    const std::pair<const char*, const char*> cases[] = {
        {"gridVisibility", "Grid on/off (G)"},
        {"colorPickerSelection", "Pick a colour from a block"},
        {"changeTexture", "Block texture"},
        {"modeSelection", "Tool: draw (1, 2, 3)"},
        {"symmetry", "Mirror: off, X, Z, X and Z"},
        {"undo", "Undo (Ctrl+Z)"},
        {"openandCloseMenu", "Menu: projects, export, help"},
        {"Reset", "Reset the view (R)"},
    };
    auto& ui = world().get<engine::UI>();
    const engine::Rect screen{{0, 0}, {540, 960}};
    for (const auto& [control, text] : cases) {
        SCOPED_TRACE(control);
        const glm::vec2 c = centreOf(control);
        run(hoverAt(c) + "wait 0.4");
        EXPECT_EQ(tooltip(), "\n");
        run("wait 0.15");
        EXPECT_EQ(tooltip(), std::string(text) + "\n");
        // The bubble lies on screen, off the control, and lets presses through to it.
        GameObject* layer = nullptr;
        for (const auto& r : world().roots())
            if (r->getComponent<engine::TooltipLayer>()) layer = r.get();
        ASSERT_TRUE(layer);
        const engine::Rect bubble = layer->getComponent<engine::TooltipLayer>()->bubbleRect();
        EXPECT_EQ(bubble.intersect(screen), bubble);
        EXPECT_TRUE(bubble.intersect(ui.screenRect(*ui.findControl(control))).empty());
        EXPECT_EQ(ui.hitTest(c), ui.findControl(control));
    }
    // The tool's tooltip names the tool chosen now.
    run(hoverAt(centreOf("modeSelection")) + "wait 0.6\nkey 2");
    EXPECT_EQ(tooltip(), "Tool: erase (1, 2, 3)\n");
    // Moving onto another control starts the wait again; the view has none.
    run(hoverAt(centreOf("gridVisibility")));
    EXPECT_EQ(tooltip(), "\n");
    run(hoverAt({270, 480}) + "wait 1");
    EXPECT_EQ(tooltip(), "\n");
}

TEST_F(Tooltips, NeverForAFingerAndNotAgainAfterAClickUntilThePointerLeaves) {
    const glm::vec2 grid = centreOf("gridVisibility");
    // A finger resting on the control: no tooltip.
    run("tap " + std::to_string(grid.x) + " " + std::to_string(grid.y) + "\nwait 1");
    EXPECT_EQ(tooltip(), "\n");
    // A mouse click hides it; the pointer resting on afterwards does not bring it back.
    run(hoverAt(grid) + "wait 0.6");
    ASSERT_EQ(tooltip(), "Grid on/off (G)\n");
    mouseClick(grid);
    EXPECT_EQ(tooltip(), "\n");
    run("wait 1");
    EXPECT_EQ(tooltip(), "\n");
    run(hoverAt({270, 480}) + hoverAt(grid) + "wait 0.6");
    EXPECT_EQ(tooltip(), "Grid on/off (G)\n");
}
