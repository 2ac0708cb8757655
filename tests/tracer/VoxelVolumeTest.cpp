// The walk over the cells: which cell a ray meets first, through which face, and when it
// meets none; across empty bricks as cell by cell.
#include <random>

#include <gtest/gtest.h>

#include "tracer/VoxelVolume.h"

using namespace cw::tracer;

namespace {

TEST(VoxelVolume, MarchFindsTheFirstCellThatDiffersFromTheMedium) {
    // Cells (2,0,0) surface 1, (4,0,0) surface 2 (see-through, say), (2,3,0) surface 1.
    const std::vector<VoxelVolume::Cell> cells = {
        {{2, 0, 0}, 1}, {{4, 0, 0}, 2}, {{2, 3, 0}, 1}, {{0, 0, 0}, 1}, {{0, 0, 0}, 0}};
    const VoxelVolume v(cells);
    EXPECT_EQ(v.filled(), 3u);  // the cell listed twice kept its last (empty) surface
    EXPECT_EQ(v.at({2, 0, 0}), 1);
    EXPECT_EQ(v.at({9, 9, 9}), 0);

    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        std::uint16_t medium;
        bool hits;
        glm::ivec3 cell;
        int axis;
        float t;
    };
    const Case cases[] = {
        {"along +x from outside", {-3.0f, 0.5f, 0.5f}, {1, 0, 0}, 0, true, {2, 0, 0}, 0, 5.0f},
        {"along -x from beyond", {9.0f, 0.5f, 0.5f}, {-1, 0, 0}, 0, true, {4, 0, 0}, 0, 4.0f},
        {"inside glass, out to empty", {4.5f, 0.5f, 0.5f}, {-1, 0, 0}, 2, true, {3, 0, 0}, 0, 0.5f},
        {"inside glass, out of the box", {4.5f, 0.5f, 0.5f}, {1, 0, 0}, 2, false, {}, 0, 0},
        {"down onto the upper cell", {2.5f, 9.0f, 0.5f}, {0, -1, 0}, 0, true, {2, 3, 0}, 1, 5.0f},
        {"parallel, beside the box", {-3.0f, 0.5f, 1.5f}, {1, 0, 0}, 0, false, {}, 0, 0},
        {"away from the box", {-3.0f, 0.5f, 0.5f}, {-1, 0, 0}, 0, false, {}, 0, 0},
        {"starts in a filled cell", {2.5f, 0.5f, 0.5f}, {0, 1, 0}, 0, true, {2, 0, 0}, -1, 0.0f},
        {"diagonal, over an empty cell", {0.5f, 1.5f, 0.5f}, {1, -0.5f, 0}, 0, true, {2, 0, 0}, 0, 1.5f},
    };
    for (const Case& c : cases) {
        VoxelVolume::Crossing x;
        ASSERT_EQ(v.march(c.origin, c.direction, c.medium, 1e6f, x), c.hits) << c.name;
        if (!c.hits) continue;
        EXPECT_EQ(x.cell, c.cell) << c.name;
        EXPECT_EQ(x.axis, c.axis) << c.name;
        EXPECT_NEAR(x.t, c.t, 1e-5f) << c.name;
    }
    // A cell beyond the end of the ray is not met.
    VoxelVolume::Crossing x;
    EXPECT_FALSE(v.march({-3.0f, 0.5f, 0.5f}, {1, 0, 0}, 0, 4.5f, x));
}

// The first filled cell along the ray, found by small steps: slow, and plainly right away
// from cell corners.
bool reference(const VoxelVolume& v, glm::vec3 o, glm::vec3 d, glm::ivec3& cell) {
    for (float t = 0.0f; t < 120.0f; t += 2e-3f) {
        const glm::ivec3 c(glm::floor(o + d * t));
        if (v.at(c)) {
            cell = c;
            return true;
        }
    }
    return false;
}

TEST(VoxelVolume, TheWalkAcrossEmptyBricksMeetsWhatSmallStepsMeet) {
    // A sparse volume: few cells in a 40 x 20 x 40 box, so most bricks are empty.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> x(0, 39), y(0, 19);
    std::vector<VoxelVolume::Cell> cells{{{0, 0, 0}, 1}, {{39, 19, 39}, 1}};
    for (int i = 0; i < 60; ++i) cells.push_back({{x(rng), y(rng), x(rng)}, 1});
    const VoxelVolume v(cells);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 o(20.0f + 30.0f * u(rng), 10.0f + 20.0f * u(rng), 20.0f + 30.0f * u(rng));
        const glm::vec3 d = glm::normalize(glm::vec3(20.0f, 10.0f, 20.0f) + 12.0f * glm::vec3(u(rng), u(rng), u(rng)) - o);
        if (v.at(glm::ivec3(glm::floor(o)))) continue;
        glm::ivec3 expected;
        const bool met = reference(v, o, d, expected);
        VoxelVolume::Crossing c;
        ASSERT_EQ(v.march(o, d, 0, 1e6f, c), met) << i;
        if (!met) continue;
        ++hits;
        EXPECT_EQ(c.cell, expected) << i;
    }
    EXPECT_GT(hits, 20);
}

TEST(VoxelVolume, AnEmptyVolumeMeetsNothing) {
    const VoxelVolume v;
    VoxelVolume::Crossing x;
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(v.march({0, 0, 0}, {1, 0, 0}, 0, 1e6f, x));
}

}  // namespace
