// The editor as drawn: a session script builds three blocks in two colours, and the
// screenshot's pixels must show each block in its colour, shaded, with distinct face shades,
// and the alert line after a tap beside the grid; at a second screen size a click still
// lands. Built twice: headless on EGL (no X server), and in a real window (CW_TEST_IN_WINDOW).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/GroupMaterial.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "support/DrawnScreens.h"
#include "support/EditorFixture.h"

using namespace cw;

namespace {

using engine::Color;
using engine::ScreenSize;

struct Pixel {
    float r, g, b;
};

class DrawnEditor : public EditorFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    Options options() override {
        Options o;
        o.screen = GetParam();
        o.attachScreen = drawnScreen();
        o.firstFrame = false;
        return o;
    }

    // The last frame, at the screen's size.
    std::shared_ptr<engine::Texture> screenshot() {
        auto shot = EditorHarness::screenshot();
        EXPECT_TRUE(shot);
        if (shot) {
            EXPECT_EQ(shot->width(), world().screen().width);
            EXPECT_EQ(shot->height(), world().screen().height);
        }
        return shot;
    }

    // The pixel at screen point p (origin bottom-left), 0..1.
    static Pixel at(const engine::Texture& t, glm::vec2 p) {
        const int x = std::clamp(static_cast<int>(p.x), 0, t.width() - 1);
        const int y = std::clamp(t.height() - 1 - static_cast<int>(p.y), 0, t.height() - 1);
        const auto& px = t.pixels();
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) +
                               static_cast<std::size_t>(x)) *
                              static_cast<std::size_t>(t.channels());
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f};
    }

    // How much light the pixel shows of colour c: the k for which the pixel is k * c; -1 when
    // the pixel is not c darkened or lightened as a whole.
    static float shadeOf(const Pixel& p, const Color& c) {
        const float cc = c.r * c.r + c.g * c.g + c.b * c.b;
        const float k = (p.r * c.r + p.g * c.g + p.b * c.b) / cc;
        const float off =
            std::max({std::abs(p.r - k * c.r), std::abs(p.g - k * c.g), std::abs(p.b - k * c.b)});
        return off < 0.05f ? k : -1.0f;
    }

    glm::vec2 onScreen(glm::vec3 worldPoint) {
        const glm::vec3 s = engine::Camera::main(world())->worldToScreenPoint(worldPoint);
        EXPECT_GT(s.z, 0.0f);
        return {s.x, s.y};
    }

    // Three blocks: one in the start colour, two red; each grown to full size.
    void buildThreeBlocks() {
        run("tap-cell 0.5 0.5\nwait 0.3\n"
            "click openColoringPanel\npick 1 0 0\nclick ok\n"
            "tap-cell 3.5 -1.5\nwait 0.3\ntap-cell -6.5 -2.5\nwait 0.3\nframes 1");
    }
};

TEST_P(DrawnEditor, BlocksShowTheirColoursShadedByFace) {
    buildThreeBlocks();
    VoxelManager& editor = vm();
    ASSERT_EQ(editor.character->childCount(), 2u);
    auto shot = screenshot();
    ASSERT_TRUE(shot);

    const glm::vec3 camera = engine::Camera::main(world())->transform().position();
    const glm::vec3 normals[6] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                  {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    std::vector<float> faceShades;
    int blocks = 0;
    for (std::size_t g = 0; g < editor.character->childCount(); ++g) {
        const Color colour = GroupMaterial::of(editor.character->child(g))->color();
        for (std::size_t i = 0; i < test::blockCount(editor, g); ++i) {
            ++blocks;
            const glm::vec3 centre = test::worldPosition(editor, g, i);
            const float k = shadeOf(at(*shot, onScreen(centre)), colour);
            EXPECT_GT(k, 0.3f) << "block " << blocks << " at its centre does not show its colour";
            EXPECT_LE(k, 1.02f);
            // Every face turned to the camera, sampled at its centre.
            for (const glm::vec3& n : normals) {
                const glm::vec3 face = centre + 0.5f * n;
                if (glm::dot(n, face - camera) >= 0.0f) continue;
                const float s = shadeOf(at(*shot, onScreen(face)), colour);
                if (s > 0.0f) faceShades.push_back(s);
            }
        }
    }
    EXPECT_EQ(blocks, 3);
    std::sort(faceShades.begin(), faceShades.end());
    int distinct = faceShades.empty() ? 0 : 1;
    for (std::size_t i = 1; i < faceShades.size(); ++i)
        if (faceShades[i] - faceShades[i - 1] > 0.04f) ++distinct;
    EXPECT_GE(distinct, 3) << "the faces do not differ in shade";
}

TEST_P(DrawnEditor, AGrowingBlockIsDrawnInItsGroupsColourWithoutARendererOfItsOwn) {
    run("click openColoringPanel\npick 1 0 0\nclick ok\ntap-cell 0.5 0.5\nframes 4");
    // Drawn growing by a short-lived object of its own, which has no renderer either.
    ASSERT_EQ(vm().growing().size(), 1u);
    engine::GameObject* grows = vm().growing()[0].object.get();
    ASSERT_TRUE(grows);
    ASSERT_LT(grows->transform().localScale().x, 1.0f) << "it has grown already";
    ASSERT_EQ(grows->getComponent<engine::Renderer>(), nullptr);
    run("frames 1");
    auto shot = screenshot();
    ASSERT_TRUE(shot);
    EXPECT_GT(shadeOf(at(*shot, onScreen(test::worldPosition(vm(), 0, 0))), {1, 0, 0, 1}), 0.3f);
}

TEST_P(DrawnEditor, AlertLineAppearsAfterATapBesideTheGrid) {
    VoxelManager& editor = vm();
    const engine::Rect line =
        world().get<engine::UI>().screenRect(editor.alertMessage->gameObject());
    ASSERT_FALSE(line.empty());
    auto inkIn = [&](const engine::Texture& shot) {
        int ink = 0;
        for (float y = line.min.y; y < line.max.y; y += 1.0f)
            for (float x = line.min.x; x < line.max.x; x += 1.0f) {
                const Pixel p = at(shot, {x, y});
                if (p.r > 0.5f && p.g < 0.4f && p.b < 0.4f) ++ink;  // the alert's red
            }
        return ink;
    };
    run("frames 1");
    auto before = screenshot();
    ASSERT_TRUE(before);
    EXPECT_EQ(inkIn(*before), 0);

    // Above the grid's far edge: the 3D view, where a draw tap hits nothing.
    const ScreenSize s = world().screen();
    run("tap " + std::to_string(s.width / 2) + " " + std::to_string(s.height * 5 / 6));
    EXPECT_FALSE(editor.alertMessage->text().empty());
    auto after = screenshot();
    ASSERT_TRUE(after);
    EXPECT_GT(inkIn(*after), 40) << "no alert text drawn in its line";
}

TEST_P(DrawnEditor, ClickLandsOnTheDrawnControl) {
    // The control's drawn colour is at its centre (the hit test agrees, or click fails), and
    // the click opens the panel without editing the model.
    VoxelManager& editor = vm();
    run("frames 1");
    auto shot = screenshot();
    ASSERT_TRUE(shot);
    engine::GameObject* palette = world().get<engine::UI>().findControl("openColoringPanel");
    ASSERT_TRUE(palette);
    const glm::vec2 centre = world().get<engine::UI>().screenRect(*palette).center();
    EXPECT_GT(shadeOf(at(*shot, centre), editor.currentColour()), 0.9f);
    run("click openColoringPanel\nframes 1");
    EXPECT_TRUE(GlobalValues::isPanelOpen);
    EXPECT_EQ(editor.character->childCount(), 0u);
    // The picker is drawn in its rect: many distinct colours there.
    auto open = screenshot();
    ASSERT_TRUE(open);
    const engine::Rect picker =
        world().get<engine::UI>().screenRect(editor.colorPicker->gameObject());
    std::vector<int> seen;
    for (float x = picker.min.x + 4; x < picker.max.x; x += 12) {
        const Pixel p = at(*open, {x, picker.center().y});
        seen.push_back(static_cast<int>(p.r * 8) * 100 + static_cast<int>(p.g * 8) * 10 +
                       static_cast<int>(p.b * 8));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 5) << "no colour picker drawn";
}

TEST_P(DrawnEditor, DragInThePickersSquareReportsTheColourUnderThePointer) {
    // The square's bottom edge is black whatever the hue: a drag that ends there picks black.
    VoxelManager& editor = vm();
    run("click openColoringPanel\nframes 2");
    const engine::Rect r = world().get<engine::UI>().screenRect(editor.colorPicker->gameObject());
    ASSERT_FALSE(r.empty());
    const glm::vec2 from = r.center(), to{r.min.x + 0.45f * r.size().x, r.min.y + 1.0f};
    std::ostringstream drag;
    drag << "drag " << from.x << ' ' << from.y << ' ' << to.x << ' ' << to.y << " 6";
    run(drag.str());
    EXPECT_EQ(editor.currentColour(), (Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(GlobalValues::isPanelOpen);
    EXPECT_EQ(editor.character->childCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawnEditor,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{800, 600}),
                         [](const auto& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

}  // namespace
