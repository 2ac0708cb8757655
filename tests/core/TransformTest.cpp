/*
 * Checks the rotation conventions and the parent-child pose arithmetic: Euler angles to
 * quaternions and back, world poses derived through ancestors, and world-space setters under a
 * turned parent. Expected points are worked out by hand; a quarter turn about y takes (x, z) to
 * (z, -x).
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace engine;

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerRoundTripTable) {
    const glm::vec3 cases[] = {{0, 0, 0},      {10, 20, 30}, {350, 90.5f, 0},
                               {45, 180, 270}, {0, 359, 1},  {300, 10, 200}};
    for (glm::vec3 e : cases) {
        const glm::quat q = quatFromEuler(e);
        const glm::quat back = quatFromEuler(eulerFromQuat(q));
        // q and -q are the same rotation, so the dot product of equal rotations may be 1 or -1.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        const glm::vec3 r = eulerFromQuat(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(r[i], 0.0f);
            EXPECT_LT(r[i], 360.0f);
        }
    }
    // Left-handed, y up: a quarter turn about y carries forward (+z) to right (+x);
    // about x it carries forward to down.
    expectNear(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    expectNear(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // The order is z, then x, then y.
    const glm::quat zxy = quatFromEuler({90, 90, 90});
    // In a quaternion product the rightmost factor acts first, hence z stands last.
    const glm::quat byHand =
        quatFromEuler({0, 90, 0}) * quatFromEuler({90, 0, 0}) * quatFromEuler({0, 0, 90});
    EXPECT_NEAR(std::fabs(glm::dot(zxy, byHand)), 1.0f, 1e-5f);
}

TEST(Transform, WorldMatricesFollowAncestorChangesLazily) {
    World w;
    GameObject& grid = w.create("grid");
    GameObject& root = w.create("root", &grid);
    GameObject& block = w.create("block", &root);
    block.transform().setLocalPosition({0.5f, 0, 0.5f});
    expectNear(block.transform().position(), {0.5f, 0, 0.5f});
    grid.transform().setLocalPosition({0, 0, 10});
    // The position was already read before grid moved, so a cached matrix not invalidated two
    // levels down would still give z 0.5.
    expectNear(block.transform().position(), {0.5f, 0, 10.5f});
    grid.transform().setLocalEulerAngles({0, 90, 0});
    // The turn takes block's offset (0.5, 0, 0.5) to (0.5, 0, -0.5); grid's z of 10 is added after
    // it.
    expectNear(block.transform().position(), {0.5f, 0, 9.5f});
    expectNear(block.transform().inverseTransformPoint(block.transform().position()), {0, 0, 0});
    // Doubling root also doubles block's offset, so without grid's turn and shift block sits at
    // (1, 0, 1).
    root.transform().setLocalScale({2, 2, 2});
    expectNear(block.transform().lossyScale(), {2, 2, 2});
    // The top frame leaves the top-level ancestor's own pose out.
    expectNear(glm::vec3(block.transform().localToTop()[3]), {1, 0, 1});
}

TEST(Transform, RotateAroundSwingsPositionAndTurnsOrientation) {
    World w;
    GameObject& grid = w.create("grid");
    grid.transform().setLocalPosition({2, 0, 0});
    grid.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    expectNear(grid.transform().position(), {0, 0, -2});
    expectNear(grid.transform().forward(), {1, 0, 0});
    // About its own position it turns in place.
    grid.transform().rotateAround(grid.transform().position(), {0, 1, 0}, -90);
    expectNear(grid.transform().position(), {0, 0, -2});
    expectNear(grid.transform().forward(), {0, 0, 1});
    expectNear(grid.transform().eulerAngles(), {0, 0, 0});
}

TEST(Transform, SetWorldPoseUnderTurnedParent) {
    World w;
    GameObject& p = w.create("p");
    p.transform().setLocalEulerAngles({0, 90, 0});
    p.transform().setLocalPosition({1, 0, 0});
    GameObject& c = w.create("c", &p);
    // Relative to p the offset is (1.3, 0, -0.7); undoing p's turn gives the local position (0.7,
    // 0, 1.3).
    c.transform().setPosition({2.3f, 0, -0.7f});
    expectNear(c.transform().position(), {2.3f, 0, -0.7f});
    c.transform().setEulerAngles({0, 0, 0});
    expectNear(c.transform().eulerAngles(), {0, 0, 0});
    // Cancelling the parent's 90 takes -90, reported as 270. Floats near 270 lie about 3e-5 apart,
    // so the tolerance is wider here.
    expectNear(c.transform().localEulerAngles(), {0, 270, 0}, 1e-3f);
}
