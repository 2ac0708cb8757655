// The placement preview: where the next tap adds, the blocks it would erase or paint.
#include "DeskFixture.h"
#include "platform/render/Camera.h"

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
            GameObject& group = *vm().currentParent;
            const glm::vec3 added = group.child(group.childCount() - (now.size() - was.size()))
                                        .transform()
                                        .localPosition();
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
    const glm::vec3 top = root().child(0).child(0).transform().position() + glm::vec3(0, 0.5f, 0);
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
