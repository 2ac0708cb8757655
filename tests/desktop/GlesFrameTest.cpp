// The same shaders and draw code on an OpenGL ES 3.0 context (what a phone offers): the
// editor's first block shows in its colour, and the UI is drawn over the view.
#include <memory>
#include <string>

#include "platform/desktop/EglOffscreen.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/CaptureService.h"
#include "platform/ui/UI.h"
#include "support/EditorFixture.h"

using namespace cw;

namespace {

class GlesFrame : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.firstFrame = false;
        o.attachScreen = [](engine::World& w, std::string& skip) -> std::shared_ptr<void> {
            std::string error;
            std::shared_ptr<engine::GlSurface> es = engine::EglOffscreen::create(error, true);
            if (!es) {
                skip = "no OpenGL ES 3.0 context: " + error;
                return nullptr;
            }
            if (!es->isGles()) throw std::runtime_error("the context asked for is not ES");
            w.addSubsystem<engine::FrameRenderer>(w, es);
            return es;
        };
        return o;
    }
};

TEST_F(GlesFrame, EditorDrawsOnAnEs3Context) {
    run("tap-cell 0.5 0.5\nwait 0.3");

    const glm::vec2 s = onScreen({0.5f, 0.0f, 0.5f});
    auto& capture = world().get<engine::ScreenCaptureService>().capture();
    auto shot = capture.readScreen(static_cast<int>(s.x), static_cast<int>(s.y), 1, 1);
    ASSERT_TRUE(shot);
    // The start colour (0.2, 0.6, 1.0), shaded: blue over green over red.
    const auto& px = shot->pixels();
    EXPECT_GT(px[2], px[1]);
    EXPECT_GT(px[1], px[0]);
    EXPECT_GT(px[2], 120);

    engine::GameObject* palette = world().get<engine::UI>().findControl("openColoringPanel");
    ASSERT_TRUE(palette);
    const glm::vec2 c = world().get<engine::UI>().screenRect(*palette).center();
    auto button = capture.readScreen(static_cast<int>(c.x), static_cast<int>(c.y), 1, 1);
    ASSERT_TRUE(button);
    EXPECT_NEAR(button->pixels()[2], 255, 8) << "the UI is not drawn";
}

}  // namespace
