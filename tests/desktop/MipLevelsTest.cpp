// The CPU's mipmap chain: each level halves the sides (down to 1) and averages what it covers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop/MipLevels.h"

using engine::halveLevel;
using engine::MipLevel;

namespace {

// Pixels are interleaved and stored row by row, so `in` holds width * height * channels bytes and
// `out` the same for the halved size.
struct Case {
    const char* what;
    int width, height, channels;
    std::vector<std::uint8_t> in;
    int outWidth, outHeight;
    std::vector<std::uint8_t> out;
};

TEST(MipLevels, HalvesEachSideAndAveragesTheCoveredPixelsRounded) {
    // Channels are averaged independently: in the RGBA case blue gives (100 + 200 + 100 + 200) / 4
    // = 150 although alpha is 0 there. In the 3 x 3 case only 0, 4, 8 and 12 count, giving 6; the
    // 255s would show up if the odd edge leaked in.
    const std::vector<Case> cases = {
        {"2 x 2 grey, the mean rounds half up", 2, 2, 1, {0, 1, 1, 1}, 1, 1, {1}},
        {"4 x 2 RGBA: two pixels, each of its own square",
         4, 2, 4,
         {10, 0, 0, 255, 20, 0, 0, 255, 0, 0, 100, 0, 0, 0, 200, 0,
          30, 0, 0, 255, 40, 0, 0, 255, 0, 0, 100, 0, 0, 0, 200, 0},
         2, 1,
         {25, 0, 0, 255, 0, 0, 150, 0}},
        {"3 x 3: the odd last row and column are left out", 3, 3, 1,
         {0, 4, 255, 8, 12, 255, 255, 255, 255}, 1, 1, {6}},
        {"1 x 4: a side of 1 stays 1, pairs along the other", 1, 4, 3,
         {0, 0, 0, 2, 2, 2, 10, 20, 30, 20, 40, 60}, 1, 2, {1, 1, 1, 15, 30, 45}},
        {"1 x 1 stays itself", 1, 1, 2, {7, 9}, 1, 1, {7, 9}},
    };
    for (const Case& c : cases) {
        const MipLevel l = halveLevel(c.in.data(), c.width, c.height, c.channels);
        EXPECT_EQ(l.width, c.outWidth) << c.what;
        EXPECT_EQ(l.height, c.outHeight) << c.what;
        EXPECT_EQ(l.pixels, c.out) << c.what;
    }
}

TEST(MipLevels, AChainEndsAtOnePixelOfTheWholeImagesMean) {
    // 8 x 4 RGB: left half red 200, right half blue 100; the chain is 4x2, 2x1, 1x1.
    std::vector<std::uint8_t> px;
    // The colour edge at x = 4 stays on a pair boundary until the 2x1 level, so no earlier level
    // mixes red with blue.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            px.insert(px.end(), {static_cast<std::uint8_t>(x < 4 ? 200 : 0), 0,
                                 static_cast<std::uint8_t>(x < 4 ? 0 : 100)});
    MipLevel l{8, 4, px};
    int levels = 0;
    // Either side above 1 keeps the chain going, which 2x1 needs to reach 1x1.
    while (l.width > 1 || l.height > 1) {
        // The call finishes reading the old pixels before the assignment replaces them.
        l = halveLevel(l.pixels.data(), l.width, l.height, 3);
        ++levels;
    }
    EXPECT_EQ(levels, 3);
    // The last step averages (200, 0, 0) and (0, 0, 100); each mean is exact, so no rounding
    // builds up.
    EXPECT_EQ(l.pixels, (std::vector<std::uint8_t>{100, 0, 50}));
}

}  // namespace
