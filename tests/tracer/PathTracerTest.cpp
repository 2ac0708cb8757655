// The tracer's light on small scenes: shadows where the sun is blocked, darker inner
// corners, glass that tints what passes, and pictures that repeat for a seed and lose their
// noise as samples grow.
#include <cmath>

#include <gtest/gtest.h>

#include "tracer/PathTracer.h"
#include "tracer/ProgressiveRender.h"
#include "TracerScenes.h"

using namespace cw::tracer;
using namespace cw::tracer::testing;

namespace {

float luminance(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The mean radiance of `samples` paths through the pixel where `p` is seen.
glm::vec3 seenAt(const PathTracer& tracer, const View& view, glm::vec3 p, int samples = 400) {
    const glm::ivec2 px = pixelOf(view, p);
    glm::vec3 sum(0.0f);
    std::uint64_t rays = 0;
    for (int k = 0; k < samples; ++k)
        sum += tracer.sample(view, px.x, px.y, 7, static_cast<std::uint32_t>(k), rays);
    return sum / static_cast<float>(samples);
}

const View kAbove = lookAt({0.5f, 22.0f, -14.0f}, {0.5f, 1.0f, 0.5f}, 160, 160);

TEST(PathTracer, ThePillarsShadowIsDarkerThanThePlateAwayFromItButNotBlack) {
    const Scene scene = pillarOnPlate();
    const PathTracer tracer(scene);
    // On the plate's top (y = 1): in the shadow along +x, and as far on the lit side and
    // across the plate, away from the pillar.
    const float shade = luminance(seenAt(tracer, kAbove, {3.5f, 1.0f, 0.5f}));
    const float lit = luminance(seenAt(tracer, kAbove, {-2.5f, 1.0f, 0.5f}));
    const float across = luminance(seenAt(tracer, kAbove, {0.5f, 1.0f, -3.5f}));
    EXPECT_LT(shade, 0.6f * lit);
    EXPECT_LT(shade, 0.6f * across);
    // The sky still lights the shadow: the sun gives most of a lit face's light, not all.
    EXPECT_GT(shade, 0.12f * lit);
    // The quick shading of animation frames agrees.
    std::uint64_t rays = 0;
    auto quickAt = [&](glm::vec3 p) {
        const glm::ivec2 px = pixelOf(kAbove, p);
        return luminance(tracer.quick(kAbove, px.x + 0.5f, px.y + 0.5f, rays));
    };
    EXPECT_LT(quickAt({3.5f, 1.0f, 0.5f}), 0.6f * quickAt({-2.5f, 1.0f, 0.5f}));
    EXPECT_GT(quickAt({3.5f, 1.0f, 0.5f}), 0.12f * quickAt({-2.5f, 1.0f, 0.5f}));
}

TEST(PathTracer, ACornerWhereTwoWallsMeetIsDarkerThanTheOpenWall) {
    // Two walls meeting at x = 0, z = 0, their inner faces toward +x and +z, in the shade
    // (the sun behind them), lit by the sky alone.
    Scene scene;
    std::vector<VoxelVolume::Cell> cells;
    addBox(cells, {0, 0, 0}, {8, 5, 0}, 1);
    addBox(cells, {0, 0, 1}, {0, 5, 8}, 1);
    scene.volume = VoxelVolume(cells);
    scene.surfaces = {{{0.8f, 0.8f, 0.8f}, 1.0f}};
    scene.light.toSun = glm::normalize(glm::vec3(-1.0f, 1.0f, -1.0f));
    const PathTracer tracer(scene);
    const View view = lookAt({9.0f, 6.0f, 9.0f}, {2.0f, 2.0f, 1.0f}, 160, 160);
    const float corner = luminance(seenAt(tracer, view, {1.15f, 2.5f, 1.0f}));
    const float open = luminance(seenAt(tracer, view, {6.5f, 2.5f, 1.0f}));
    EXPECT_LT(corner, 0.85f * open);
    // The quick shading of animation frames darkens the corner too.
    std::uint64_t rays = 0;
    auto quickAt = [&](glm::vec3 p) {
        const glm::ivec2 px = pixelOf(view, p);
        return luminance(tracer.quick(view, px.x + 0.5f, px.y + 0.5f, rays));
    };
    EXPECT_LT(quickAt({1.15f, 2.5f, 1.0f}), 0.9f * quickAt({6.5f, 2.5f, 1.0f}));
}

TEST(PathTracer, GlassLetsTintedLightThroughWhereAnOpaqueBlockCastsShadow) {
    Scene scene = pillarOnPlate();
    scene.surfaces[1] = {{1.0f, 0.2f, 0.2f}, 0.4f};  // the pillar now of red glass
    const PathTracer glass(scene);
    const Scene plain = pillarOnPlate();
    const PathTracer opaque(plain);
    const glm::vec3 behindGlass = seenAt(glass, kAbove, {3.5f, 1.0f, 0.5f});
    const glm::vec3 behindBlock = seenAt(opaque, kAbove, {3.5f, 1.0f, 0.5f});
    EXPECT_GT(luminance(behindGlass), 1.2f * luminance(behindBlock));
    EXPECT_GT(behindGlass.r, 1.3f * behindGlass.g);
}

TEST(PathTracer, TheSkyAndTheGroundFillWhatTheModelDoesNotCover) {
    const Scene scene = pillarOnPlate();
    const PathTracer tracer(scene);
    std::uint64_t rays = 0;
    const View level = lookAt({0.5f, 3.0f, -30.0f}, {0.5f, 3.0f, 0.0f}, 64, 64, 60.0f);
    const glm::vec3 up = tracer.sample(level, 32, 1, 1, 0, rays);       // the sky
    const glm::vec3 down = tracer.sample(level, 2, 62, 1, 0, rays);     // the ground, far out
    EXPECT_GT(up.b, up.r);
    EXPECT_GT(luminance(down), 0.05f);
    Scene none = pillarOnPlate();
    none.light.ground = false;
    const PathTracer floating(none);
    EXPECT_LT(glm::length(floating.sample(level, 2, 62, 1, 0, rays) - down), 10.0f);
}

std::vector<std::uint8_t> picture(int samples, std::uint64_t seed, int threads) {
    auto scene = std::make_shared<Scene>(pillarOnPlate());
    ProgressiveRender r(scene, lookAt({0.5f, 22.0f, -14.0f}, {0.5f, 1.0f, 0.5f}, 40, 32), samples,
                        seed, threads);
    r.wait();
    EXPECT_TRUE(r.completed());
    auto p = r.latest();
    EXPECT_EQ(p->samples, samples);
    return p->rgb;
}

double meanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

TEST(ProgressiveRender, ASeedGivesTheSamePictureOnAnyNumberOfThreads) {
    const auto one = picture(6, 11, 1);
    EXPECT_EQ(one, picture(6, 11, 3));
    EXPECT_NE(one, picture(6, 12, 3));
}

TEST(ProgressiveRender, TwoSeedsDifferByNoiseThatShrinksAsSamplesGrow) {
    const double few = meanDifference(picture(4, 1, 0), picture(4, 2, 0));
    const double many = meanDifference(picture(64, 1, 0), picture(64, 2, 0));
    EXPECT_GT(few, 0.0);
    EXPECT_LT(many, 0.6 * few);
    // Still the same picture: far less apart than the picture is from black.
    EXPECT_LT(many, 4.0);
}

TEST(ProgressiveRender, RefinesInPassesAndStopsWhenCancelled) {
    auto scene = std::make_shared<Scene>(pillarOnPlate());
    ProgressiveRender r(scene, lookAt({0.5f, 22.0f, -14.0f}, {0.5f, 1.0f, 0.5f}, 64, 64),
                        100000, 3, 2);
    while (r.samplesDone() < 2) std::this_thread::yield();
    r.cancel();
    r.wait();
    EXPECT_TRUE(r.finished());
    EXPECT_FALSE(r.completed());
    EXPECT_LT(r.samplesDone(), 100000);
    std::shared_ptr<const Picture> p;
    while (!p) p = r.latest();
    EXPECT_EQ(p->samples, r.samplesDone());
    EXPECT_EQ(p->rgb.size(), 64u * 64u * 3u);
    EXPECT_GT(r.rays(), 64u * 64u * 2u);
}

TEST(ProgressiveRender, AnEmptyImageIsFinishedAtOnce) {
    auto scene = std::make_shared<Scene>(pillarOnPlate());
    View v = lookAt({0, 5, -5}, {0, 0, 0}, 0, 0);
    ProgressiveRender r(scene, v, 4, 1);
    r.wait();
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(r.latest(), nullptr);
}

}  // namespace
