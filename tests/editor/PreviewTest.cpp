// The placement preview: where the next tap adds, the blocks it would erase or paint.
#include "DeskFixture.h"
#include "editor/PlacementPreview.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

using namespace cw;
using engine::GameObject;

TEST_F(Desk, PreviewShowsWhereTheNextTapAdds) {
    run("tap-cell 0.5 0.5\ntap-cell 3.5 -2.5\ntap-block 0.5 0 0.5 up");
    setMirror(cw::Symmetry::X, false);
    const glm::vec2 points[] = {{270, 480}, {200, 430}, {350, 520}, {100, 300}, {270, 560}};
    for (int turned = 0; turned < 3; ++turned) {
        for (glm::vec2 p : points) {
            SCOPED_TRACE("view " + std::to_string(turned) + ", point " + std::to_string(p.x) + " " +
                         std::to_string(p.y));
            const std::string before = record();
            run("hover " + std::to_string(p.x) + " " + std::to_string(p.y));
            const nlohmann::json s = state();
            // Hovering changes nothing.
            EXPECT_EQ(record(), before);
            const Cells was = blocks();
            run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
            const Cells now = blocks();
            if (s["preview"].is_null()) {
                EXPECT_EQ(now, was);
                continue;
            }
            // The first new block of the tap (the tapped cell) is where the preview was.
            const auto group = static_cast<std::size_t>(vm().groupIndex(*vm().currentParent));
            const glm::vec3 added = test::localPosition(
                vm(), group, test::blockCount(vm(), group) - (now.size() - was.size()));
            EXPECT_EQ(s["preview"], nlohmann::json::array({added.x, added.y, added.z}));
            // A tap is a touch: no preview after it.
            EXPECT_TRUE(state()["preview"].is_null());
        }
        run("drag 100 480 190 520 12");  // turn the view for the next round
    }
}

TEST_F(Desk, PreviewOutlinesTheBlocksToEraseOrPaint) {
    run("tap-cell 1.5 1.5\ntap-cell -1.5 1.5\nclick modeSelection");
    setMirror(cw::Symmetry::X, false);
    const std::string before = record();
    // Over the middle of the block's top face.
    const glm::vec3 top = test::worldPosition(vm(), 0, 0) + glm::vec3(0, 0.5f, 0);
    const glm::vec3 s = engine::Camera::main(world())->worldToScreenPoint(top);
    const std::string at = std::to_string(s.x) + " " + std::to_string(s.y);
    run("hover " + at);
    EXPECT_EQ(state()["preview"], nlohmann::json::array({1.5, 0.0, 1.5}));
    EXPECT_EQ(record(), before);
    // Over a control the preview is gone; with the colouring panel open too.
    run("hover 40 40");
    EXPECT_TRUE(state()["preview"].is_null());
    run("key C\nhover " + at);
    EXPECT_TRUE(state()["preview"].is_null());
    run("key Escape\nhover " + at + "\ntap " + at);
    // The erase it showed: the block and its image.
    EXPECT_EQ(root().childCount(), 0u);
}

TEST_F(Desk, PreviewBlockIsEdgedToStandOutFromABlockOfItsOwnColour) {
    // Light and dark colours, each over a block of the same colour.
    const std::pair<const char*, bool> colours[] = {
        {"1 0 0", false}, {"1 1 1", true}, {"0 0 0", false}, {"1 1 0", true}, {"0 0 1", false}};
    for (const auto& [rgb, darkEdge] : colours) {
        SCOPED_TRACE(rgb);
        run(std::string("click openColoringPanel\npick ") + rgb + "\nclick ok\ntap-cell 0.5 0.5");
        const glm::vec3 top = test::worldPosition(vm(), 0, 0) + glm::vec3(0, 0.5f, 0);
        const glm::vec3 s = engine::Camera::main(world())->worldToScreenPoint(top);
        run("hover " + std::to_string(s.x) + " " + std::to_string(s.y));
        ASSERT_EQ(state()["preview"], nlohmann::json::array({0.5, 1.0, 0.5}));
        const GameObject* edge = nullptr;
        for (const auto& r : world().roots())
            if (auto* p = r->getComponentInChildren<PlacementPreview>(true))
                for (const auto& c : p->gameObject().children())
                    if (c->name() == "previewEdge" && c->activeSelf()) edge = c.get();
        ASSERT_TRUE(edge);
        EXPECT_EQ(edge->transform().localPosition(), glm::vec3(0.5f, 1.0f, 0.5f));
        const engine::Color e = edge->getComponent<engine::Renderer>()->material()->color();
        const engine::Color c = vm().currentColour();
        // Far from the block's colour on every lit channel: a dark edge on light, light on dark.
        const float luminance = 0.2126f * e.r + 0.7152f * e.g + 0.0722f * e.b;
        EXPECT_EQ(luminance < 0.5f, darkEdge);
        EXPECT_GT(std::abs(e.r - c.r) + std::abs(e.g - c.g) + std::abs(e.b - c.b), 0.9f);
        run("click modeSelection\ntap-block 0.5 0 0.5 up\nclick modeSelection\nclick modeSelection");
        ASSERT_EQ(root().childCount(), 0u);
    }
}

TEST_F(Desk, NoPreviewUnderAPanel) {
    const glm::vec2 middle{270, 480};
    const std::string hover = "hover " + std::to_string(middle.x) + " " + std::to_string(middle.y);
    run(hover);
    ASSERT_FALSE(state()["preview"].is_null());
    for (const char* open : {"key Ctrl+S", "click openandCloseMenu\nwait 0.3"}) {
        SCOPED_TRACE(open);
        run(std::string(open) + "\n" + hover);
        EXPECT_TRUE(state()["preview"].is_null());
        run("key Escape\nwait 0.3\n" + hover);
        EXPECT_FALSE(state()["preview"].is_null());
    }
}
