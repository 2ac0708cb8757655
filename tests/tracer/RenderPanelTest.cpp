// The snapshot panel's Render and Turntable in the real editor scene: the picture of the
// current view takes the snapshot's place (Save and Share then act on it), Cancel and a new
// snapshot leave the snapshot as it was, the sun's shadow falls where the default view shows
// it, and a turntable goes to the gallery and plays on the panel, which saves and shares it.
#include <filesystem>

#include "capture/LocalTime.h"
#include "editor/ModelRender.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "support/EditorFixture.h"

using namespace cw;
namespace fs = std::filesystem;

namespace {

// A small screen keeps the renders quick under the sanitizers.
class RenderPanel : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        capture_time::clock = [] { return std::time_t{1709647629}; };  // a fixed second
    }
    void TearDown() override { capture_time::clock = nullptr; }
    Options options() override {
        Options o;
        o.screen = {108, 192};
        return o;
    }
    ModelRender& render() {
        for (const auto& r : world().roots())
            if (auto* mr = r->getComponentInChildren<ModelRender>(true)) return *mr;
        throw std::logic_error("no ModelRender");
    }
    float luminanceAt(const engine::Texture& t, glm::vec2 screenPoint) {
        // Screen points count from the bottom, texture rows from the top.
        const engine::Color c = t.getPixel(static_cast<int>(screenPoint.x),
                                           t.height() - 1 - static_cast<int>(screenPoint.y));
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    }
};

TEST_F(RenderPanel, TheRenderTakesTheSnapshotsPlaceAndSaveAndShareActOnIt) {
    run("tap-grid 0.5 0.5\nclick takeScreenshot");
    const std::vector<std::uint8_t> snapshot = vm().texture->pixels();
    run("render 4 7\nprint render");
    EXPECT_EQ(output(),
              R"({"kind":"render","state":"working","done":0,"total":4,"width":108,"height":192,"seed":7})"
              "\n");
    run("wait-render\nprint render");
    EXPECT_EQ(output(),
              R"({"kind":"render","state":"done","done":4,"total":4,"width":108,"height":192,"seed":7})"
              "\n");
    EXPECT_EQ(vm().eye->sprite, vm().texture);
    EXPECT_EQ(vm().texture->width(), 108);
    EXPECT_EQ(vm().texture->height(), 192);
    EXPECT_NE(vm().texture->pixels(), snapshot);
    const std::vector<std::uint8_t> rendered = vm().texture->pixels();

    run("click downloadToGallery\nprint gallery\nclick sharing\nprint shares");
    const std::string out = output();
    EXPECT_NE(out.find(R"("width":108,"height":192)"), std::string::npos) << out;
    const fs::path album = dataDir() / "Pictures" / "Cubewright";
    ASSERT_TRUE(fs::exists(album));
    auto saved = engine::Texture::loadPng(fs::directory_iterator(album)->path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixels(), rendered);
    auto shared = engine::Texture::loadPng(dataDir() / "screenshot.png");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->pixels(), rendered);
}

TEST_F(RenderPanel, CancelAndANewSnapshotLeaveTheSnapshotAsItWas) {
    run("tap-grid 0.5 0.5\nclick takeScreenshot");
    const std::vector<std::uint8_t> snapshot = vm().texture->pixels();
    run("click render");
    EXPECT_EQ(render().state(), ModelRender::State::Working);
    run("click cancelRender");
    EXPECT_EQ(render().state(), ModelRender::State::Cancelled);
    EXPECT_EQ(vm().eye->sprite, vm().texture);
    EXPECT_EQ(vm().texture->pixels(), snapshot);
    run("click render");  // Render is back in the row once the work has stopped

    // A snapshot taken while the render runs wins over it.
    run("render 100000\nclick takeScreenshot\nframes 2");
    EXPECT_EQ(render().state(), ModelRender::State::Cancelled);
    EXPECT_EQ(vm().eye->sprite, vm().texture);
}

TEST_F(RenderPanel, TheSunsShadowFallsWhereTheDefaultViewSeesIt) {
    // A pillar of five blocks; the ground beside it on the shadow's side is darker than on
    // the other side.
    run("tap-grid 0.5 0.5");
    for (int y = 0; y < 4; ++y) run("tap-block 0.5 " + std::to_string(y) + " 0.5 up");
    ASSERT_EQ(blocks(), 5);
    run("render 24 3\nwait-render");
    const engine::Texture& picture = *vm().texture;
    // World points on the grid's plane (y = -0.5) two cells to either side of the pillar.
    const float shade = luminanceAt(picture, onScreen({2.0f, -0.5f, 1.8f}));
    const float lit = luminanceAt(picture, onScreen({-1.0f, -0.5f, -0.8f}));
    EXPECT_LT(shade, 0.8f * lit) << "shade " << shade << " lit " << lit;
    EXPECT_GT(shade, 0.25f * lit);
}

TEST_F(RenderPanel, ATurntableIsSavedToTheGalleryPlaysOnThePanelAndIsShared) {
    run("tap-grid 0.5 0.5\ntap-grid 1.5 0.5\nclick takeScreenshot\nclick turntable\nwait-render");
    run("print render\nprint gallery");
    const std::string stamp = capture_time::galleryStamp();
    EXPECT_EQ(output(),
              R"({"kind":"turntable","state":"done","done":48,"total":48,"width":108,"height":108})"
              "\n"
              R"({"album":"Cubewright","name":"Voxel_)" + stamp + R"(.gif","width":108,"height":108})"
              "\n");
    const fs::path album = dataDir() / "Pictures" / "Cubewright";
    ASSERT_TRUE(fs::exists(album / ("Voxel_" + stamp + ".gif")));
    EXPECT_EQ(fs::file_size(album / ("Voxel_" + stamp + ".gif")), render().animation().size());
    // It plays: the panel shows its frames, one after another.
    ASSERT_TRUE(render().showsAnimation());
    EXPECT_NE(vm().eye->sprite, vm().texture);
    const std::vector<std::uint8_t> first = vm().eye->sprite->pixels();
    run("wait 0.5");
    EXPECT_NE(vm().eye->sprite->pixels(), first);
    // Save and Share act on the animation while it plays.
    run("click sharing\nprint shares");
    EXPECT_NE(output().find(R"("file":"turntable.gif")"), std::string::npos);
    EXPECT_EQ(fs::file_size(dataDir() / "turntable.gif"), render().animation().size());
    // A new snapshot takes the panel back; Save then stores it as a picture again.
    run("click closeShareSheet\nclick takeScreenshot\nframes 1\nclick downloadToGallery\nprint gallery");
    EXPECT_FALSE(render().showsAnimation());
    EXPECT_EQ(vm().eye->sprite, vm().texture);
    EXPECT_NE(output().find(".png"), std::string::npos);
}

TEST_F(RenderPanel, ARefusedGalleryKeepsTheTurntableOnThePanelToSaveAgain) {
    run("tap-grid 0.5 0.5\nset gallery-permission denied\nturntable 12\nwait-render\nprint gallery");
    EXPECT_EQ(output(), "");
    EXPECT_TRUE(render().showsAnimation());
    run("set gallery-permission granted\nclick downloadToGallery\nprint gallery");
    EXPECT_NE(output().find(".gif"), std::string::npos);
}

TEST_F(RenderPanel, TheOutlineSwitchTakesTheBlockTextureOutOfTheRenderAndBack) {
    run("tap-grid 0.5 0.5\nclick takeScreenshot\nrender 2 1\nwait-render");
    const std::vector<std::uint8_t> outlined = vm().texture->pixels();
    auto caption = [&] {
        const engine::GameObject* chip =
            vm().screenshotPanel->findChild("eyeFrame")->findChild("renderOutline");
        return chip->findChild("caption")->getComponent<engine::Text>()->text();
    };
    EXPECT_EQ(caption(), "Outline: on");
    run("click renderOutline\nprint prefs renderOutline\nrender 2 1\nwait-render");
    EXPECT_EQ(output(), "0\n");
    EXPECT_EQ(caption(), "Outline: off");
    EXPECT_NE(vm().texture->pixels(), outlined);
    run("click renderOutline\nrender 2 1\nwait-render");
    EXPECT_EQ(caption(), "Outline: on");
    EXPECT_EQ(vm().texture->pixels(), outlined);
}

TEST_F(RenderPanel, ACommandOutOfRangeStopsTheScript) {
    for (const char* line : {"render", "render 0", "render 4 -1", "render 4 1 2", "turntable",
                             "turntable 0", "turntable 721"})
        EXPECT_FALSE(tryRun(line)) << line;
}

}  // namespace
