// The placement preview in a real window: the mouse resting on the camera button and then
// clicking it must not leave a preview block in the snapshot. (A script's hover and click are
// no mouse: this happens only with SDL's own mouse events.)
#include <SDL.h>

#include <map>
#include <vector>

#include "editor/VoxelManager.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/UI.h"
#include "support/DrawnScreens.h"
#include "support/EditorFixture.h"

using namespace cw;

namespace {

class WindowPreview : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.firstFrame = false;
        o.attachScreen = windowScreen(false, &window_);
        return o;
    }
    std::shared_ptr<engine::SdlWindow> window_;
};

TEST_F(WindowPreview, ASnapshotTakenWithTheMouseOnTheCameraButtonHoldsNoPreview) {
    engine::SdlWindow& window = *window_;
    engine::World& w = world();
    auto points = [&](glm::vec2 pixel) {
        const engine::ScreenSize pts = window.windowSize(), px = window.drawableSize();
        return glm::ivec2(static_cast<int>(pixel.x * pts.width / px.width),
                          static_cast<int>((px.height - pixel.y) * pts.height / px.height));
    };
    auto push = [&](Uint32 type, glm::ivec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window.handle());
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.windowID = SDL_GetWindowID(window.handle());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    };
    engine::GameObject* camera = w.get<engine::UI>().findControl("takeScreenshot");
    ASSERT_TRUE(camera);
    const engine::Rect rect = w.get<engine::UI>().screenRect(*camera);
    const glm::ivec2 on = points(rect.center());
    // The snapshot's pixels under the button, as a list of RGB triples.
    auto underButton = [&] {
        std::vector<std::uint8_t> px;
        const engine::Texture& shot = *vm().texture;
        const auto& bytes = shot.pixels();
        const int n = shot.channels();
        // Screen rows count from the bottom, the texture's from the top.
        for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
            for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
                const std::size_t at =
                    (static_cast<std::size_t>(shot.height() - 1 - y) * shot.width() + x) * n;
                px.insert(px.end(), bytes.begin() + at, bytes.begin() + at + 3);
            }
        return px;
    };

    // First a snapshot with no mouse over the window: the reference.
    std::vector<std::uint8_t> reference, resting;
    const std::map<int, std::pair<Uint32, glm::ivec2>> script = {
        {12, {SDL_MOUSEMOTION, {on.x + 1, on.y}}},  // then it rests there
        {40, {SDL_MOUSEBUTTONDOWN, on}},
        {42, {SDL_MOUSEBUTTONUP, on}}};
    // Zoomed in, so the grid lies under the button too (as a large model would).
    engine::Camera::main(w)->fieldOfView = 20.0f;
    engine::runWindowLoop(w, window, [&](int frame) {
        if (frame == 2) vm().takeScreenshot();
        if (frame == 10) {
            reference = underButton();
            vm().cancelScreenshotPanel();
        }
        if (auto it = script.find(frame); it != script.end())
            push(it->second.first, it->second.second);
        if (frame == 46) resting = underButton();
        return frame < 46;
    });
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(resting, reference) << "the preview followed the mouse into the snapshot";
}

}  // namespace
