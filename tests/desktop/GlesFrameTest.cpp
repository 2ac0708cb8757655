// The same shaders and draw code on an OpenGL ES 3.0 context (what a phone offers): the
// editor's first block shows in its colour, and the UI is drawn over the view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/CaptureService.h"
#include "platform/ui/UI.h"
#include "scenes/SceneRegistry.h"

using namespace cw;

namespace {

TEST(GlesFrame, EditorDrawsOnAnEs3Context) {
    std::string error;
    std::shared_ptr<engine::GlSurface> es = engine::EglOffscreen::create(error, true);
    if (!es) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << error;
    ASSERT_TRUE(es->isGles());
    GlobalValues::reset();
    std::string folder = (std::filesystem::temp_directory_path() / "cw_es_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    {
        AppOptions options;
        options.dataDir = folder;
        auto world = makeAppWorld(options);
        world->addSubsystem<engine::FrameRenderer>(*world, es);
        world->loadSceneNow(kFirstScene);
        std::ostringstream out;
        ScriptRunner runner(*world, out);
        addEditorCommands(runner);
        ASSERT_TRUE(runner.runText("tap-cell 0.5 0.5\nwait 0.3", "es")) << runner.error();

        const glm::vec3 s = engine::Camera::main(*world)->worldToScreenPoint({0.5f, 0.0f, 0.5f});
        auto shot = world->get<engine::ScreenCaptureService>().capture().readScreen(
            static_cast<int>(s.x), static_cast<int>(s.y), 1, 1);
        ASSERT_TRUE(shot);
        // The start colour (0.2, 0.6, 1.0), shaded: blue over green over red.
        const auto& px = shot->pixels();
        EXPECT_GT(px[2], px[1]);
        EXPECT_GT(px[1], px[0]);
        EXPECT_GT(px[2], 120);

        engine::GameObject* palette = world->get<engine::UI>().findControl("openColoringPanel");
        ASSERT_TRUE(palette);
        const glm::vec2 c = world->get<engine::UI>().screenRect(*palette).center();
        auto button = world->get<engine::ScreenCaptureService>().capture().readScreen(
            static_cast<int>(c.x), static_cast<int>(c.y), 1, 1);
        ASSERT_TRUE(button);
        EXPECT_NEAR(button->pixels()[2], 255, 8) << "the UI is not drawn";
    }
    GlobalValues::reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
