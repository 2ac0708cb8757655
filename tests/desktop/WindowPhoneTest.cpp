// In a real window, through SDL: a text field that takes the selection starts SDL's text
// input (the soft keyboard on a phone) and stops it when it loses it, and the system's Back
// key (SDLK_AC_BACK) in the window loop closes the open panel, then goes home, then leaves.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/SdlWindow.h"
#include "support/TempDir.h"

using namespace cw;

namespace {

TEST(PhoneWindow, SoftKeyboardFollowsTheFieldAndBackClosesThePanelThenLeaves) {
    if (!engine::windowAvailable()) GTEST_SKIP() << "no display to open a window on";
    GlobalValues::reset();
    engine::test::TempDir tmp;
    {
        AppOptions options;
        options.dataDir = tmp.path();
        auto world = makeAppWorld(options);
        std::string error;
        auto window = engine::attachWindow(*world, {540, 960}, false, error);
        ASSERT_TRUE(window) << error;
        engine::holdScreenForScript(*world, *window, {540, 960});
        world->loadSceneNow("Cubewright");
        std::ostringstream out;
        ScriptRunner runner(*world, out);
        addEditorCommands(runner);
        auto run = [&](const char* script) {
            ASSERT_TRUE(runner.runText(script, "window")) << runner.error();
        };
        VoxelManager* vm = nullptr;
        for (const auto& root : world->roots())
            if (!vm) vm = root->getComponentInChildren<VoxelManager>(true);
        ASSERT_TRUE(vm);

        EXPECT_FALSE(SDL_IsTextInputActive()) << "typing is on before any field is selected";
        run("click openandCloseMenu\nwait 0.3\nclick openSavePanel\nclick inputField");
        EXPECT_TRUE(SDL_IsTextInputActive());
        run("click cancelSavePanel");
        EXPECT_FALSE(SDL_IsTextInputActive());
        run("click openandCloseMenu\nwait 0.3\nclick openSavePanel\nclick inputField");
        ASSERT_TRUE(SDL_IsTextInputActive());

        // Back through SDL's queue, as the window loop reads a phone's key.
        window->setDrainEventsOnPresent(false);
        auto back = [] {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_AC_BACK;
            e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
            SDL_PushEvent(&e);
        };
        int frames = 0;
        engine::runWindowLoop(*world, *window, [&](int frame) {
            frames = frame;
            if (frame == 2) back();
            if (frame == 4) {
                EXPECT_FALSE(vm->saveProjectPanel->activeSelf()) << "Back did not close the panel";
                EXPECT_FALSE(SDL_IsTextInputActive())
                    << "the keyboard stayed with the closed field";
                EXPECT_FALSE(world->quitRequested());
                back();  // no panel open: the editor's back control, home
            }
            if (frame == 8) {
                EXPECT_EQ(world->activeSceneName(), "Home");
                EXPECT_FALSE(world->quitRequested());
                back();  // on the home screen, the app's first: the app leaves
            }
            return frame < 60;
        });
        EXPECT_TRUE(world->quitRequested());
        EXPECT_LT(frames, 14) << "the loop did not end when the app left";
    }
    GlobalValues::reset();
}

}  // namespace
