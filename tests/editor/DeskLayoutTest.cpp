// The editor's bars on a portrait phone and on a landscape desk window: every control on
// screen, none over another, large enough to press and not covered; the 3D view keeps most
// of the screen and still takes taps; the tall panels open on screen; a window turned while
// the editor runs takes the other layout and turns back to the same rectangles.
#include <string>
#include <vector>

#include "support/EditorFixture.h"
#include "platform/ui/Control.h"
#include "platform/ui/UI.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::Rect;

struct Shown {
    std::string name;
    Rect rect;
};

void controlsBelow(const engine::UI& ui, const GameObject& obj, std::vector<Shown>& out) {
    if (!obj.activeSelf()) return;
    const auto* c = obj.getComponent<engine::Control>();
    if (c && c->enabled()) out.push_back(Shown{obj.name(), ui.screenRect(obj)});
    for (const auto& child : obj.children()) controlsBelow(ui, *child, out);
}

class DeskLayout : public EditorFixture, public ::testing::WithParamInterface<engine::ScreenSize> {
protected:
    Options options() override {
        Options o;
        o.screen = GetParam();
        return o;
    }
    engine::UI& ui() { return world().get<engine::UI>(); }
    Rect screenRect() const {
        const engine::ScreenSize s = GetParam();
        return Rect{{0, 0}, {static_cast<float>(s.width), static_cast<float>(s.height)}};
    }
    std::vector<Shown> controls() {
        std::vector<Shown> out;
        controlsBelow(ui(), *vm().canvasOne, out);
        return out;
    }
    Rect rectOf(const char* name) {
        GameObject* o = vm().canvasOne->findChild(name);
        EXPECT_TRUE(o) << name;
        return o ? ui().screenRect(*o) : Rect{};
    }
    // Every bar control on screen, apart from the others, at least 40 px a side (the corner
    // controls' 56 reference px at 960 x 540, the smallest landscape scale), and the one the
    // hit test finds at its centre.
    void expectUsableBars() {
        const std::vector<Shown> shown = controls();
        ASSERT_GE(shown.size(), 12u);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Shown& a = shown[i];
            SCOPED_TRACE(a.name);
            EXPECT_EQ(a.rect.intersect(screenRect()), a.rect);
            EXPECT_GE(a.rect.size().x, 40.0f);
            EXPECT_GE(a.rect.size().y, 40.0f);
            EXPECT_EQ(ui().hitTest(a.rect.center()), ui().findControl(a.name));
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_TRUE(a.rect.intersect(shown[j].rect).empty()) << "over " << shown[j].name;
        }
    }
    // The view: the screen less the two bars, cut off along the sides they run along.
    Rect view() {
        Rect v = screenRect();
        for (const char* bar : {"topBar", "toolbar"}) {
            const Rect b = rectOf(bar);
            const bool column = b.size().y > b.size().x;
            if (column && b.center().x < v.center().x) v.min.x = std::max(v.min.x, b.max.x);
            if (column && b.center().x >= v.center().x) v.max.x = std::min(v.max.x, b.min.x);
            if (!column && b.center().y < v.center().y) v.min.y = std::max(v.min.y, b.max.y);
            if (!column && b.center().y >= v.center().y) v.max.y = std::min(v.max.y, b.min.y);
        }
        return v;
    }
};

TEST_P(DeskLayout, BarsFitTheScreenAndLeaveTheViewItsArea) {
    const engine::ScreenSize s = GetParam();
    const bool landscape = s.width > s.height;
    expectUsableBars();
    // The bars run along the long side: rows in portrait, columns in landscape.
    for (const char* bar : {"topBar", "toolbar"}) {
        const Rect b = rectOf(bar);
        EXPECT_EQ(b.size().y > b.size().x, landscape) << bar;
    }
    const Rect v = view();
    const Rect whole = screenRect();
    EXPECT_GE(v.size().x * v.size().y, 0.75f * whole.size().x * whole.size().y);
    // Scaled by the short side: a toolbar control (64 reference px) is 64 px at 540 x 960 and at
    // 1280 x 720 alike.
    GameObject* tool = ui().findControl("modeSelection");
    ASSERT_TRUE(tool);
    const float scale =
        landscape ? static_cast<float>(s.height) / 720.0f : static_cast<float>(s.width) / 540.0f;
    EXPECT_NEAR(ui().screenRect(*tool).size().x, 64.0f * scale, 0.01f);
    // A tap in the middle of the view reaches the grid.
    run("tap " + std::to_string(v.center().x) + " " + std::to_string(v.center().y));
    EXPECT_EQ(root().name(), "1");
}

TEST_P(DeskLayout, TallPanelsOpenOnScreenWithTheirControlsFree) {
    const struct {
        const char* open;
        const char* panel;
        const char* close;
    } cases[] = {
        {"click openColoringPanel", "coloringPanel", "cancel"},
        {"click openandCloseMenu\nwait 0.3", "menuPanel", "closeMenu"},
        {"click openandCloseMenu\nwait 0.3\nclick openInstructionPanel\nwait 0.3",
         "instructionPanel", "closeInstructionPanel"},
        {"click takeScreenshot\nframes 2", "screenshotPanel", "cancelScreenshotPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        run(c.open);
        const Rect p = rectOf(c.panel);
        EXPECT_EQ(p.intersect(screenRect()), p);
        std::vector<Shown> inside;
        controlsBelow(ui(), *vm().canvasOne->findChild(c.panel), inside);
        for (const Shown& s : inside) EXPECT_EQ(s.rect.intersect(p), s.rect) << s.name;
        if (vm().eye && std::string(c.panel) == "screenshotPanel") {
            // The snapshot fills its frame's width or height with the screen's proportions.
            const Rect eye = ui().screenRect(vm().eye->gameObject());
            const Rect frame = ui().screenRect(*vm().eye->gameObject().parent());
            EXPECT_EQ(eye.intersect(frame), eye);
            EXPECT_NEAR(eye.size().x / eye.size().y, screenRect().size().x / screenRect().size().y,
                        0.01f);
            EXPECT_GT(std::max(eye.size().x / frame.size().x, eye.size().y / frame.size().y),
                      0.99f);
        }
        // Each closes with its own control, hit where it is drawn.
        run(std::string("click ") + c.close + "\nwait 0.3");
        EXPECT_FALSE(vm().canvasOne->findChild(c.panel)->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DeskLayout,
    ::testing::Values(engine::ScreenSize{540, 960}, engine::ScreenSize{1280, 720},
                      engine::ScreenSize{960, 540}, engine::ScreenSize{1920, 1080}),
    [](const auto& screen) {
        return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
    });

class TurnedWindow : public EditorFixture {};

TEST_F(TurnedWindow, TakesTheOtherLayoutAndTurnsBackToTheSameRectangles) {
    ASSERT_EQ(world().screen().width, 540);
    auto& ui = world().get<engine::UI>();
    std::vector<Shown> portrait;
    controlsBelow(ui, *vm().canvasOne, portrait);
    // The grid's front edge on screen: as long at 1280 x 720 as at 540 x 960, where the UI has
    // the same scale too.
    auto frontEdge = [&] {
        const engine::Camera& cam = camera();
        const glm::vec3 a = cam.worldToScreenPoint({-10, -0.5f, -10});
        const glm::vec3 b = cam.worldToScreenPoint({10, -0.5f, -10});
        return glm::length(glm::vec2(b - a));
    };
    const float portraitEdge = frontEdge();
    world().screen() = engine::ScreenSize{1280, 720};
    run("frames 1");
    EXPECT_NEAR(frontEdge(), portraitEdge, 0.5f);
    // A cell at the grid's corner is tapped where it is drawn.
    run("tap-cell 9.5 -9.5");
    EXPECT_EQ(root().name(), "1");
    const Rect toolbar = ui.screenRect(*vm().canvasOne->findChild("toolbar"));
    EXPECT_GT(toolbar.size().y, toolbar.size().x);
    EXPECT_GT(toolbar.min.x, 1100.0f);
    world().screen() = engine::ScreenSize{540, 960};
    run("frames 1");
    std::vector<Shown> back;
    controlsBelow(ui, *vm().canvasOne, back);
    ASSERT_EQ(back.size(), portrait.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].name, portrait[i].name);
        EXPECT_EQ(back[i].rect, portrait[i].rect) << back[i].name;
    }
}

}  // namespace
}  // namespace cw
