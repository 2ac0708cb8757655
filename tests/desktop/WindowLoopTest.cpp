// The interactive loop in a real window: mouse events in SDL's queue reach the editor as a
// user's clicks. A click on the grid adds a block in the cell under the pointer; a click on
// a control presses it and edits nothing.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/DrawnScreens.h"
#include "support/EditorFixture.h"

using namespace cw;

namespace {

// The fixture opens the editor on a real window and keeps a handle to it, so the test can both
// push events at that window and measure it. Click targets are worked out from the camera and the
// UI before the loop starts, converted to window points, and then sent at fixed frame numbers from
// the loop's callback. The model is inspected once between the two clicks and again after the
// loop, to tell the effect of one click from the other. The window is resized only after the last
// click, since the targets hold for the original size.
class WindowLoop : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.firstFrame = false;
        o.attachScreen = windowScreen(false, &window_);  // the screen follows the window
        return o;
    }
    std::shared_ptr<engine::SdlWindow> window_;
};

TEST_F(WindowLoop, MouseClicksAddABlockOnTheGridAndPressControlsWithoutEditing) {
    engine::SdlWindow* window = window_.get();
    engine::World* world = &this->world();
    VoxelManager* vm = &this->vm();

    // Screen pixels (origin bottom-left) to the window's points (origin top-left).
    auto points = [&](glm::vec2 pixel) {
        const engine::ScreenSize pts = window->windowSize(), px = window->drawableSize();
        return glm::ivec2(static_cast<int>(pixel.x * static_cast<float>(pts.width) /
                                           static_cast<float>(px.width)),
                          static_cast<int>((static_cast<float>(px.height) - pixel.y) *
                                           static_cast<float>(pts.height) /
                                           static_cast<float>(px.height)));
    };
    auto button = [&](Uint32 type, glm::ivec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        SDL_PushEvent(&e);
    };
    const glm::vec3 cell = engine::Camera::main(*world)->worldToScreenPoint({1.5f, -0.5f, -2.5f});
    const glm::ivec2 onGrid = points({cell.x, cell.y});
    engine::GameObject* palette = world->get<engine::UI>().findControl("openColoringPanel");
    ASSERT_TRUE(palette);
    const glm::ivec2 onControl = points(world->get<engine::UI>().screenRect(*palette).center());

    const std::map<int, std::pair<Uint32, glm::ivec2>> script = {
        {3, {SDL_MOUSEBUTTONDOWN, onGrid}},
        {5, {SDL_MOUSEBUTTONUP, onGrid}},
        {30, {SDL_MOUSEBUTTONDOWN, onControl}},
        {32, {SDL_MOUSEBUTTONUP, onControl}}};
    int blocksBeforeControl = -1;
    engine::runWindowLoop(*world, *window, [&](int frame) {
        if (frame == 29) blocksBeforeControl = std::stoi(vm->character->name());
        if (auto it = script.find(frame); it != script.end())
            button(it->second.first, it->second.second);
        if (frame == 36) SDL_SetWindowSize(window->handle(), 600, 700);
        return frame < 40;
    });
    // The screen follows the resized window.
    const engine::ScreenSize drawable = window->drawableSize();
    EXPECT_EQ(world->screen().width, drawable.width);
    EXPECT_EQ(world->screen().height, drawable.height);
    EXPECT_EQ(window->windowSize().width, 600);
    EXPECT_EQ(window->windowSize().height, 700);

    EXPECT_EQ(blocksBeforeControl, 1);
    ASSERT_EQ(vm->character->childCount(), 1u);
    ASSERT_EQ(test::blockCount(*vm, 0), 1u);
    EXPECT_EQ(test::localPosition(*vm, 0, 0), glm::vec3(1.5f, 0.0f, -2.5f));
    EXPECT_TRUE(GlobalValues::isPanelOpen)
        << "the click on the palette button did not open the panel";
    EXPECT_EQ(vm->character->name(), "1") << "the click on a control edited the model";
}

// Counts the frames drawn and when its timed call ran.
struct FrameCounter : engine::Cloneable<FrameCounter> {
    int frames = 0;
    double calledAt = -1.0;
    void onUpdate() override { ++frames; }
    bool hasUpdate() const override { return true; }
    void due() { calledAt = world().time(); }
    const engine::MethodTableBase* methods() const override {
        static const engine::MethodTable<FrameCounter> table{{"due", &FrameCounter::due}};
        return &table;
    }
};

TEST_F(WindowLoop, WithNothingPendingNoFrameIsDrawnYetATimedCallRunsOnTime) {
    engine::World& w = world();
    FrameCounter& counter = w.create("counter").addComponent<FrameCounter>();
    const double due = w.time() + 0.6;
    counter.invoke("due", 0.6);
    // Work that ends on another thread wakes the sleeping loop; then the window closes.
    std::thread user([&w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        w.keepDrawing();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    const auto start = std::chrono::steady_clock::now();
    engine::runWindowLoop(w, *window_);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    user.join();
    EXPECT_GE(counter.calledAt, due - 1e-9);
    // World time: the step after the sleep reaches the due time, however late the wake was.
    EXPECT_LT(counter.calledAt, due + engine::FramePacer::kMaxStep)
        << "the call waited for something else";
    // At 60 a second that would be 90 frames; settling after start-up, the call, the worker's
    // wake and the quit take a few each.
    EXPECT_LT(counter.frames, 40) << "in " << seconds << " s";
}

}  // namespace

