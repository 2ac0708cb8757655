// In a real window, through SDL: a text field that takes the selection starts SDL's text
// input (the soft keyboard on a phone) and stops it when it loses it, and the system's Back
// key (SDLK_AC_BACK) in the window loop closes the open panel, then goes home, then leaves.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>

#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/desktop/SdlWindow.h"
#include "support/DrawnScreens.h"

using namespace cw;

namespace {

TEST(PhoneWindow, SoftKeyboardFollowsTheFieldAndBackClosesThePanelThenLeaves) {
    std::shared_ptr<engine::SdlWindow> window;
    EditorHarness::Options options;
    options.attachScreen = windowScreen(true, &window);
    options.firstFrame = false;
    EditorHarness editor(std::move(options));
    if (!editor.skipReason().empty()) GTEST_SKIP() << editor.skipReason();
    engine::World& world = editor.world();
    VoxelManager& vm = editor.vm();
    auto run = [&](const char* script) { editor.run(script); };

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
    engine::runWindowLoop(world, *window, [&](int frame) {
        frames = frame;
        if (frame == 2) back();
        if (frame == 4) {
            EXPECT_FALSE(vm.saveProjectPanel->activeSelf()) << "Back did not close the panel";
            EXPECT_FALSE(SDL_IsTextInputActive()) << "the keyboard stayed with the closed field";
            EXPECT_FALSE(world.quitRequested());
            back();  // no panel open: the editor's back control, home
        }
        if (frame == 8) {
            EXPECT_EQ(world.activeSceneName(), "Home");
            EXPECT_FALSE(world.quitRequested());
            back();  // on the home screen, the app's first: the app leaves
        }
        return frame < 60;
    });
    EXPECT_TRUE(world.quitRequested());
    EXPECT_LT(frames, 14) << "the loop did not end when the app left";
}

}  // namespace
