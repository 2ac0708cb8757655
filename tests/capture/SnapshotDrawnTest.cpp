// Snapshots as drawn by the headless renderer (EGL, no X server; skipped where there is none):
// the snapshot holds the 3D view and what lies outside canvasOne, never canvasOne's controls;
// a share after a new snapshot sends the new pixels; a resize remakes the texture.
#include <filesystem>

#include "capture/ToastOne.h"
#include "platform/desktop/Desktop.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/UI.h"
#include "support/DrawnScreens.h"
#include "support/EditorFixture.h"

using namespace cw;
namespace fs = std::filesystem;

namespace {

using engine::Color;

bool near(const Color& a, const Color& b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class SnapshotDrawn : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.attachScreen = offscreenScreen();
        return o;
    }
    // Pixel of a texture of the screen at a screen point (origin bottom-left).
    static Color at(const engine::Texture& t, glm::vec2 p) {
        return t.getPixel(static_cast<int>(p.x), t.height() - 1 - static_cast<int>(p.y));
    }
    glm::vec2 centreOf(const std::string& control) {
        auto& ui = world().get<engine::UI>();
        return ui.screenRect(*ui.findControl(control)).center();
    }
    glm::vec2 blockTop(glm::vec3 local) {
        return onScreen(root().transform().transformPoint(local + glm::vec3(0, 0.5f, 0)));
    }
};

TEST_F(SnapshotDrawn, HoldsTheViewAndWhatLiesOutsideCanvasOneButNoneOfItsControls) {
    run("tap-grid 0.5 0.5\nwait 0.2");
    ToastOne::current->Show("outside canvasOne", 5.0f);
    run("frames 1");
    const auto before = screenshot();
    ASSERT_TRUE(before);
    const glm::vec2 back = centreOf("back");
    const glm::vec2 block = blockTop({0.5f, 0.0f, 0.5f});
    auto& ui = world().get<engine::UI>();
    const engine::Rect toastRect = ui.screenRect(ToastOne::current->gameObject());
    const glm::vec2 toastEdge{toastRect.min.x + 40.0f, toastRect.center().y};
    const Color backFace = at(*before, back), blockFace = at(*before, block);
    const Color toastFace = at(*before, toastEdge);
    // The frame before the click shows the control.
    EXPECT_TRUE(near(backFace, Color{0.2f, 0.5f, 0.9f, 1}, 0.1f));
    EXPECT_GT(blockFace.b, blockFace.r + 0.3f);  // the blue block

    run("click takeScreenshot");
    const engine::Texture& shot = *vm().texture;
    ASSERT_EQ(shot.width(), world().screen().width);
    EXPECT_FALSE(near(at(shot, back), backFace, 0.1f)) << "the back button is in the snapshot";
    EXPECT_TRUE(near(at(shot, block), blockFace));
    EXPECT_TRUE(near(at(shot, toastEdge), toastFace));
    // And what the panel shows is that snapshot.
    EXPECT_EQ(vm().eye->sprite.get(), &shot);
}

TEST_F(SnapshotDrawn, SharingAfterANewSnapshotSharesTheNewPixels) {
    run("click takeScreenshot\nclick cancelScreenshotPanel");
    const engine::Texture first = *vm().texture;
    run("tap-grid 0.5 0.5\nwait 0.2\nclick takeScreenshot\nclick sharing");
    auto shared = engine::Texture::loadPng(dataDir() / "screenshot.png");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->pixels(), vm().texture->pixels());
    EXPECT_NE(shared->pixels(), first.pixels());
}

TEST_F(SnapshotDrawn, AResizeBetweenTwoSnapshotsRemakesTheTexture) {
    run("click takeScreenshot\nclick cancelScreenshotPanel");
    EXPECT_EQ(vm().texture->width(), 540);
    world().screen() = {720, 480};
    run("frames 2\nclick takeScreenshot\nclick sharing");
    ASSERT_EQ(vm().texture->width(), 720);
    ASSERT_EQ(vm().texture->height(), 480);
    EXPECT_EQ(vm().eye->sprite, vm().texture);
    const auto opened = world().get<engine::Shares>().takeOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].width, 720);
    EXPECT_EQ(opened[0].height, 480);
}

}  // namespace

namespace {

// Entered from the home screen, so the ad object runs and its banner shows over the editor.
class SnapshotWithAds : public SnapshotDrawn {
protected:
    Options options() override {
        Options o = SnapshotDrawn::options();
        o.scene = "Home";
        return o;
    }
};

}  // namespace

TEST_F(SnapshotWithAds, HoldsNoAdPlaceholderButKeepsTheToasts) {
    run("frames 2\nwait 1.2\nclick start\nclick closeAd\nwait 0.5");
    engine::GameObject* banner = world().find("adLayer");
    ASSERT_TRUE(banner);
    const engine::GameObject* top = nullptr;
    for (const auto& c : banner->children())
        if (c->activeSelf() && c->name().rfind("adBanner", 0) == 0) top = c.get();
    ASSERT_TRUE(top) << "no banner shows over the editor";
    const glm::vec2 onBanner = world().get<engine::UI>().screenRect(*top).center();
    ToastOne::current->Show("a toast", 5.0f);
    run("frames 1");
    const Color bannerFace = at(*screenshot(), onBanner);
    EXPECT_TRUE(near(bannerFace, Color{1.0f, 0.93f, 0.6f, 1})) << "the banner is not drawn here";

    run("click takeScreenshot");
    EXPECT_FALSE(near(at(*vm().texture, onBanner), bannerFace)) << "the banner is in the snapshot";
    // The toast is outside the editor's UI layer: it stays, as on a phone.
    EXPECT_EQ(state()["toasts"], nlohmann::ordered_json::array({"a toast"}));
    // The frame after the snapshot shows the banner again, and so does a share of the snapshot.
    run("frames 1");
    EXPECT_TRUE(near(at(*screenshot(), onBanner), bannerFace));
    run("click sharing");
    auto shared = engine::Texture::loadPng(dataDir() / "screenshot.png");
    ASSERT_TRUE(shared);
    EXPECT_FALSE(near(at(*shared, onBanner), bannerFace));
}
