// The home screen as drawn: the gradient's corners drift over a few seconds while corner 3
// (bottom-right) keeps its colour, and the background is opaque.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Texture.h"
#include "support/DrawnScreens.h"
#include "support/EditorFixture.h"

namespace cw {
namespace {

struct Rgb {
    int r, g, b;
    int distance(const Rgb& o) const {
        return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
    }
};

class DrawnHome : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.scene = "Home";
        o.attachScreen = drawnScreen();
        return o;
    }
    // The four corners of the frame, 2 px in, in the gradient's order: bottom-left, top-left,
    // top-right, bottom-right.
    std::array<Rgb, 4> corners() {
        auto shot = screenshot();
        EXPECT_TRUE(shot);
        if (!shot) return {};
        const int w = shot->width(), h = shot->height(), c = shot->channels();
        auto at = [&](int x, int yFromBottom) {
            const std::size_t i = (static_cast<std::size_t>(h - 1 - yFromBottom) * w + x) * c;
            const auto& px = shot->pixels();
            return Rgb{px[i], px[i + 1], px[i + 2]};
        };
        return {at(2, 2), at(2, h - 3), at(w - 3, h - 3), at(w - 3, 2)};
    }
};

TEST_F(DrawnHome, CornersDriftWhileCornerThreeStays) {
    run("wait 0.5");
    const auto before = corners();
    run("wait 3");
    const auto after = corners();
    int moved = 0;
    for (int i = 0; i < 3; ++i) moved += before[i].distance(after[i]) > 6;
    EXPECT_GE(moved, 1);
    EXPECT_LE(before[3].distance(after[3]), 3);
    // The scene's bottom-right colour (0.98, 0.72, 0.52), opaque over the black clear.
    EXPECT_LE(after[3].distance(Rgb{250, 184, 133}), 6);
}

}  // namespace
}  // namespace cw
