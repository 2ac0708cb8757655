// The turntable through giflib's own reader: every frame is there and loops, the frames show
// what was rendered, the last leads into the first as any frame into the next, and a
// 540 x 540, 36-frame turntable of a 400-block model stays under 4 MB.
#include <cstring>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "tracer/TurntableRender.h"
#include "TracerScenes.h"

using namespace cw::tracer;
using namespace cw::tracer::testing;

namespace {

struct Read {
    int width = 0, height = 0, frames = 0;
    bool loops = false;
    std::vector<std::vector<std::uint8_t>> rgb;  // each frame composed over the ones before
};

// giflib calls this for input. UserData points at the pair held on readGif's stack, the next byte
// and the count left, and each call moves both on. When fewer bytes remain than asked for, it
// hands over what there is and then 0, so a cut-off GIF ends as a read error and not as a read
// past the vector.
int readBytes(GifFileType* gif, GifByteType* into, int length) {
    auto* source = static_cast<std::pair<const std::uint8_t*, std::size_t>*>(gif->UserData);
    const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length), source->second));
    std::memcpy(into, source->first, static_cast<std::size_t>(n));
    source->first += n;
    source->second -= static_cast<std::size_t>(n);
    return n;
}

// A GIF that can't be opened or decoded comes back with frames at 0, so the callers' checks of the
// frame count fail on it.
Read readGif(const std::vector<std::uint8_t>& bytes) {
    Read r;
    std::pair<const std::uint8_t*, std::size_t> source{bytes.data(), bytes.size()};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readBytes, &error);
    if (!gif) return r;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return r;
    }
    r.width = gif->SWidth;
    r.height = gif->SHeight;
    r.frames = gif->ImageCount;
    // One canvas lives through the whole loop: a pixel that a frame leaves transparent keeps the
    // colour of the frames before it, and black if none has painted it.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(r.width) * r.height * 3, 0);
    for (int k = 0; k < gif->ImageCount; ++k) {
        const SavedImage& image = gif->SavedImages[k];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                r.loops = true;
        }
        GraphicsControlBlock gcb{};
        // For a frame without a control block giflib sets the transparent index to -1, which
        // matches no raster index, so the whole frame is painted.
        DGifSavedExtensionToGCB(gif, k, &gcb);
        // A frame's own palette goes before the one shared by the file.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == gcb.TransparentColor) continue;
                const GifColorType c = map->Colors[index];
                // A frame may cover only part of the canvas, so its pixels are shifted by Left and
                // Top. On a canvas 96 wide, pixel (2, 1) of a frame at (10, 5) starts at byte (6 *
                // 96 + 12) * 3 = 1764.
                std::uint8_t* p = &canvas[(static_cast<std::size_t>(d.Top + y) * r.width + d.Left + x) * 3];
                p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
            }
        r.rgb.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return r;
}

// The mean is per colour byte, from 0 to 255. `b` must be at least as long as `a`, and `a` must
// not be empty, as the sum is divided by its size.
double meanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

TEST(Turntable, EveryFrameIsReadBackLoopingAndTheLastLeadsIntoTheFirst) {
    const int frames = 24;
    TurntableRender t(tower400(), lookAt({0, 14, -20}, {0, 4, 0}, 90, 160), frames, 96);
    t.wait();
    ASSERT_TRUE(t.completed()) << t.error();
    const Read r = readGif(t.gif());
    ASSERT_EQ(r.frames, frames);
    EXPECT_EQ(r.width, 96);
    EXPECT_EQ(r.height, 96);
    EXPECT_TRUE(r.loops);
    // What is read is what was rendered, up to the palette's rounding.
    for (int k = 0; k < frames; ++k)
        EXPECT_LT(meanDifference(r.rgb[k], t.pictures()[k]), 4.0) << k;
    // The step from the last frame to the first is one step of the turn, no jump.
    const double step = meanDifference(r.rgb[0], r.rgb[1]);
    const double join = meanDifference(r.rgb[frames - 1], r.rgb[0]);
    // Frame 12 of 24 is the half turn. It has to differ clearly more than the join does, or a
    // model that hardly changes would meet the bounds above too.
    const double half = meanDifference(r.rgb[0], r.rgb[frames / 2]);
    EXPECT_GT(step, 0.0);
    EXPECT_LT(join, 1.5 * step);
    EXPECT_GT(join, 0.5 * step);
    EXPECT_GT(half, 1.5 * join);
}

TEST(Turntable, A540Square36FrameTurnOf400BlocksIsUnderFourMegabytes) {
    auto scene = tower400();
    // The plate has 100 cells, the tower 11 * 25 = 275 and the ledge 25.
    ASSERT_EQ(scene->volume.filled(), 400u);
    TurntableRender t(scene, lookAt({0, 14, -20}, {0, 4, 0}, 540, 960), 36, 540);
    t.wait();
    ASSERT_TRUE(t.completed()) << t.error();
    // 4u << 20 is 4,194,304 bytes.
    EXPECT_LT(t.gif().size(), 4u << 20);
    EXPECT_EQ(readGif(t.gif()).frames, 36);
}

TEST(Turntable, CancelledItWritesNothing) {
    // With 720 frames to do, the cancel comes long before the work could be complete; wait() must
    // still return.
    TurntableRender t(tower400(), lookAt({0, 14, -20}, {0, 4, 0}, 90, 160), 720, 128, 2);
    t.cancel();
    t.wait();
    EXPECT_TRUE(t.finished());
    EXPECT_FALSE(t.completed());
    EXPECT_TRUE(t.gif().empty());
}

TEST(GifWriter, RefusesFramesOfAnotherSize) {
    GifFrames f;
    f.width = 4;
    f.height = 4;
    std::string error;
    EXPECT_TRUE(encodeAnimatedGif(f, &error).empty());
    EXPECT_FALSE(error.empty());
    // A 4 x 4 frame takes 4 * 4 * 3 = 48 bytes, so the second is one byte short and spoils the
    // whole GIF, though the first is right.
    f.rgb = {std::vector<std::uint8_t>(48, 10), std::vector<std::uint8_t>(47, 10)};
    EXPECT_TRUE(encodeAnimatedGif(f, &error).empty());
    f.rgb.pop_back();
    EXPECT_FALSE(encodeAnimatedGif(f, &error).empty());
}

}  // namespace
