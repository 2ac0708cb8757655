// The colouring panel and the texture switch as drawn: the colour picker is driven by
// pointer input on its drawn square (no `pick`), and the texture switch must change the
// pixels of the blocks. Built twice: headless on EGL (no X server), and in a real window
// (CW_TEST_IN_WINDOW, label gl).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/DrawnScreens.h"
#include "support/EditorFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"

using namespace cw;

namespace {

using engine::Color;

class DrawnPalette : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.attachScreen = drawnScreen();
        return o;
    }

    // The picker's saturation/value square on screen (origin bottom-left). The widget is
    // drawn as the square with the hue and alpha bars to its right, centred in its rect,
    // each bar 44 reference pixels wide after a 10 pixel gap.
    engine::Rect pickerSquare() {
        const engine::Rect r = world().get<engine::UI>().screenRect(vm().colorPicker->gameObject());
        const glm::vec2 size = r.size();
        const float side = std::min(size.y, size.x - 2.0f * (44.0f + 10.0f));
        const float used = side + 2.0f * (44.0f + 10.0f);
        const glm::vec2 min{r.min.x + (size.x - used) * 0.5f, r.min.y + (size.y - side) * 0.5f};
        return {min, min + glm::vec2(side)};
    }
    // A screenshot's pixel at a screen point (origin bottom-left).
    static Color at(const engine::Texture& t, glm::vec2 p) {
        return t.getPixel(static_cast<int>(p.x), t.height() - 1 - static_cast<int>(p.y));
    }
    glm::vec2 inSquare(float saturation, float value) {
        const engine::Rect sq = pickerSquare();
        return sq.min + sq.size() * glm::vec2(saturation, value);
    }

    // Sum of absolute channel differences over the pixels of the blocks' top faces.
    long long topFaceDifference(const engine::Texture& a, const engine::Texture& b) {
        const engine::Camera& cam = *engine::Camera::main(world());
        long long diff = 0;
        for (const test::BlockRead& block : test::allBlocks(vm()))
            for (float u = -0.4f; u <= 0.41f; u += 0.05f)
                for (float v = -0.4f; v <= 0.41f; v += 0.05f) {
                    const glm::vec3 p = block.world + glm::vec3(u, 0.5f, v);
                    const glm::vec3 s = cam.worldToScreenPoint(p);
                    const int x = static_cast<int>(s.x), y = a.height() - 1 - static_cast<int>(s.y);
                    const std::size_t i =
                        (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width()) +
                         static_cast<std::size_t>(x)) *
                        static_cast<std::size_t>(a.channels());
                    for (int c = 0; c < 3; ++c)
                        diff += std::abs(int(a.pixels()[i + c]) - int(b.pixels()[i + c]));
                }
        return diff;
    }
};

bool onTenths(float x) { return std::abs(x * 10.0f - std::round(x * 10.0f)) < 1e-4f; }

}  // namespace

TEST_F(DrawnPalette, PointerOnTheDrawnPickerArrivesRoundedThroughChangeColor) {
    run("click openColoringPanel\nframes 2");
    ASSERT_TRUE(vm().coloringPanel->activeSelf());

    // Pressing inside the square picks that saturation and value of the shown hue; the
    // widget holds the raw colour, the current colour and the palette button its tenths.
    const glm::vec2 p = inSquare(0.37f, 0.63f);
    runner().drag(p, p, 2);
    const Color raw = vm().colorPicker->color();
    const Color current = vm().currentColour();
    EXPECT_FALSE(onTenths(raw.r) && onTenths(raw.g) && onTenths(raw.b))
        << "the drawn pick landed on the lattice";
    EXPECT_TRUE(sameColor(current, round1(raw)));
    EXPECT_TRUE(sameColor(vm().colorPalleteColor->color, current));
    EXPECT_FALSE(sameColor(current, Color{0.2f, 0.6f, 1.0f, 1.0f}));

    // A drag from inside to past the top-right corner ends at full saturation and value of
    // the starting hue (210 degrees): (0, 0.5, 1).
    run("click showDefaultColor\nframes 2");
    runner().drag(inSquare(0.5f, 0.5f), inSquare(1.2f, 1.1f), 10);
    EXPECT_TRUE(sameColor(vm().currentColour(), Color{0.0f, 0.5f, 1.0f, 1.0f}))
        << colorName(vm().currentColour());

    run("click ok\ntap-cell 0.5 0.5");
    EXPECT_EQ(test::blockName(vm(), 0, 0), "0080FF");
    screenshot();  // the panel after OK, for a look by hand when the test is run with a window
}

TEST_F(DrawnPalette, TextureSwitchChangesTheBlocksPixelsAndWrapsAfterEight) {
    run("tap-cell 0.5 0.5\ntap-cell 1.5 0.5\ntap-cell 0.5 -0.5\n"
        "click openColoringPanel\npick 1 0.5 0\nclick ok\ntap-cell -1.5 0.5\ntap-cell -1.5 "
        "1.5\nwait 0.3");
    auto first = screenshot();
    ASSERT_TRUE(first);
    auto previous = first;
    for (int press = 1; press <= 8; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        run("click changeTexture\nframes 2");
        auto shot = screenshot();
        ASSERT_TRUE(shot);
        if (press < 8) {
            EXPECT_GT(topFaceDifference(*previous, *shot), 2000)
                << "the texture did not change the blocks";
        } else {
            EXPECT_EQ(topFaceDifference(*first, *shot), 0)
                << "eight presses did not bring back the first look";
        }
        previous = shot;
    }
}

TEST_F(DrawnPalette, PaletteButtonsEdgeShowsOnEveryColour) {
    auto& ui = world().get<engine::UI>();
    const engine::Rect button = ui.screenRect(vm().colorPalleteColor->gameObject());
    const float y = button.center().y;
    for (const char* rgb : {"1 1 1", "0 0 0", "0.5 0.5 0.5", "1 0 0", "0.9 0.9 0.9"}) {
        SCOPED_TRACE(rgb);
        run(std::string("click openColoringPanel\npick ") + rgb + "\nclick ok\nwait 0.6");
        const auto shot = screenshot();
        ASSERT_TRUE(shot);
        const Color fill = at(*shot, button.center());
        // Along a line from just outside the button to its middle, something stands out from
        // both the colour and the bar around it.
        float most = 0.0f;
        for (float x = button.min.x - 2.0f; x < button.center().x; x += 1.0f) {
            const Color c = at(*shot, {x, y});
            const float apart = std::abs(c.r - fill.r) + std::abs(c.g - fill.g) +
                                std::abs(c.b - fill.b);
            most = std::max(most, apart);
        }
        EXPECT_GT(most, 1.2f) << "the edge does not stand out from the colour";
    }
}
