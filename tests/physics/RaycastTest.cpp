// Ray against cube: faces, edges, parallel rays, rays from inside, nearest of several, layer
// masks, and posed parents. Every tree answer is checked against the naive scan too.
#include <cmath>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "CubeWorld.h"

using namespace engine;
using cubeworld::kFaceNames;
using cubeworld::kFaceNormals;

namespace {

// Casts rays at unit cubes and compares each hit's triangle, point, distance and normal with
// values worked out from the cube's geometry. Most tests cast through both(), which asks the tree
// and the naive scan the same question, records any disagreement as a failure and hands the tree's
// hit on for closer checks. Tests that build their own World, or that only ask hitName for a name,
// look at the result of raycast alone. Faces count only when struck from outside, so a ray that
// starts inside a cube is expected to miss it.
class Raycast : public cubeworld::CubeWorld {
protected:
    // Casts with both the tree and the naive scan and checks that they agree.
    std::optional<RaycastHit> both(glm::vec3 origin, glm::vec3 dir, std::uint32_t mask = 1,
                                   float maxDistance = Physics::kUnlimited) {
        auto tree = physics.raycast({origin, dir}, mask, maxDistance);
        auto naive = physics.raycastNaive({origin, dir}, mask, maxDistance);
        EXPECT_EQ(tree.has_value(), naive.has_value());
        // If just one of them hit, the check above has already failed, and reading the empty
        // optional would be undefined.
        if (tree && naive) {
            EXPECT_EQ(tree->collider, naive->collider);
            // Exact equality means that a ray on a shared edge, where several triangles tie, must
            // be settled the same way by both searches.
            EXPECT_EQ(tree->triangleIndex, naive->triangleIndex);
            EXPECT_NEAR(tree->distance, naive->distance, 1e-4f);
        }
        return tree;
    }
};

// The tolerance bounds the length of the difference, not each component. A NaN in either vector
// fails the check too, since no comparison with NaN holds.
void expectNear(glm::vec3 a, glm::vec3 b, float tol, const std::string& what) {
    EXPECT_LE(glm::length(a - b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                       << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace

TEST_F(Raycast, FaceCentreFromOutsideHitsThatFacesTriangles) {
    cube("c", {0, 0, 0});
    for (int k = 0; k < 6; ++k) {
        const glm::vec3 n = kFaceNormals[k];
        SCOPED_TRACE(kFaceNames[k]);
        // Straight on, and slanted so the ray lands on each of the face's two triangles.
        const glm::vec3 side = std::abs(n.y) > 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // With n this makes a right-angled frame of unit vectors: for the forward face side is (0,
        // 1, 0) and side2 is (-1, 0, 0), so the second target is (-0.1, 0.3, 0.5).
        const glm::vec3 side2 = glm::cross(n, side);
        for (glm::vec3 target : {n * 0.5f, n * 0.5f + 0.3f * side + 0.1f * side2,
                                 n * 0.5f - 0.3f * side - 0.1f * side2}) {
            // The direction is -3n - 0.5 side for all three targets and is passed on unnormalised.
            // Its length is sqrt(9.25), about 3.04, and the hit distance must be that length, not
            // the ray parameter 1.
            const glm::vec3 origin = target + 3.0f * n + 0.5f * side;
            auto h = both(origin, target - origin);
            ASSERT_TRUE(h);
            EXPECT_TRUE(h->triangleIndex == 2 * k || h->triangleIndex == 2 * k + 1)
                << h->triangleIndex;
            expectNear(h->point, target, 1e-5f, "point");
            EXPECT_NEAR(h->distance, glm::length(target - origin), 1e-5f);
            expectNear(h->normal, n, 1e-5f, "normal");
        }
    }
}

TEST_F(Raycast, BothTrianglesOfAFaceAreReachable) {
    cube("c", {0, 0, 0});
    for (int k = 0; k < 6; ++k) {
        const glm::vec3 n = kFaceNormals[k];
        const glm::vec3 t1 = std::abs(n.y) > 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 t2 = glm::cross(n, t1);
        std::set<int> seen;
        // The four points lie in the four quarters of the face. Whichever way the diagonal runs,
        // two of them are off it, one on each side, so both triangles must turn up; the two on the
        // diagonal may report either.
        for (float a : {-0.4f, 0.4f})
            for (float b : {-0.4f, 0.4f}) {
                auto h = both(n * 2.0f + a * t1 + b * t2, -n);
                ASSERT_TRUE(h) << kFaceNames[k];
                seen.insert(h->triangleIndex);
            }
        EXPECT_EQ(seen, (std::set<int>{2 * k, 2 * k + 1})) << kFaceNames[k];
    }
}

// One ray and its expected result. Where several triangles meet at the hit point, the set lists
// each acceptable one; distance is not read for a miss.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 dir;
    std::set<int> triangles;  // empty: a miss
    float distance;
};

class RayCases : public Raycast, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, AgainstUnitCube) {
    const RayCase& c = GetParam();
    cube("c", {0, 0, 0});
    auto h = both(c.origin, c.dir);
    if (c.triangles.empty()) {
        // The message reads h only when the check fails, which is just when h holds a hit.
        EXPECT_FALSE(h) << "hit triangle " << h->triangleIndex;
        return;
    }
    ASSERT_TRUE(h);
    EXPECT_TRUE(c.triangles.count(h->triangleIndex)) << h->triangleIndex;
    EXPECT_NEAR(h->distance, c.distance, 1e-5f);
}

// The names become part of the test names, so they must be unique and free of blanks and
// punctuation.
std::string caseName(const ::testing::TestParamInfo<RayCase>& p) { return p.param.name; }

// Lengths of (1, 1) and (1, 1, 1). The edge ray goes from (0, 3, 3) to (0, 0.5, 0.5), 2.5 along
// two axes, hence 2.5 * kRoot2; the corner ray covers 1.5 along three.
const float kRoot2 = std::sqrt(2.0f), kRoot3 = std::sqrt(3.0f);

INSTANTIATE_TEST_SUITE_P(
    Cube, RayCases,
    ::testing::Values(
        // Edge between the up and forward faces: one triangle of either.
        RayCase{"EdgeUpForward", {0, 3, 3}, {0, -1, -1}, {0, 1, 2, 3}, 2.5f * kRoot2},
        // Corner shared by forward, up and right.
        RayCase{"Corner", {2, 2, 2}, {-1, -1, -1}, {0, 1, 2, 3, 10, 11}, 1.5f * kRoot3},
        // Diagonal between a face's two triangles, straight on (the face centre is on it).
        RayCase{"FaceDiagonal", {0.2f, 0.2f, -3}, {0, 0, 1}, {4, 5}, 2.5f},
        // In the plane of the up face: the up face is parallel and not hit; the left face's
        // top edge is.
        RayCase{"InUpFacePlane", {-3, 0.5f, 0}, {1, 0, 0}, {8, 9}, 2.5f},
        RayCase{"JustAboveUpFace", {-3, 0.5001f, 0}, {1, 0, 0}, {}, 0},
        RayCase{"FromCentreOutward", {0, 0, 0}, {1, 0, 0}, {}, 0},
        RayCase{"FromInsideSlanted", {0.3f, -0.2f, 0.1f}, {-0.3f, 0.8f, 0.2f}, {}, 0},
        RayCase{"FromInsideAlongFace", {0, 0.5f, 0}, {0, 0, 1}, {}, 0},
        RayCase{"PointingAway", {0, 0, 3}, {0, 0, 1}, {}, 0},
        RayCase{"PassingBeside", {0.51f, 3, 0}, {0, -1, 0}, {}, 0},
        RayCase{"LongDirection", {0, 0, -3}, {0, 0, 40}, {4, 5}, 2.5f}),
    caseName);

TEST_F(Raycast, DistanceLimitAndDegenerateRays) {
    cube("c", {0, 0, 0});
    EXPECT_TRUE(both({0, 0, -3}, {0, 0, 1}, 1, 2.5f));  // the limit is inclusive
    EXPECT_FALSE(both({0, 0, -3}, {0, 0, 1}, 1, 2.4f));
    EXPECT_FALSE(both({0, 0, -3}, {0, 0, 1}, 1, -1.0f));
    // A zero direction points nowhere and has to give a miss, not a NaN distance.
    EXPECT_FALSE(both({0, 0, -3}, {0, 0, 0}));
    EXPECT_FALSE(both({0, 0, -3}, {0, 0, 1}, 1, std::nanf("")));
}

TEST_F(Raycast, NearestOfSeveralWhateverTheOrderMade) {
    for (bool farFirst : {false, true}) {
        SCOPED_TRACE(farFirst);
        // A fresh world for each order, so that the cubes of the first pass are not in the second.
        World w;
        Physics& p = w.addSubsystem<Physics>();
        auto make = [&](const char* name, float z) {
            GameObject& o = w.create(name);
            o.transform().setLocalPosition({0, 0, z});
            o.addComponent<MeshCollider>(Mesh::cube());
        };
        if (farFirst) make("far", 3);
        make("near", 0);
        if (!farFirst) make("far", 3);
        auto h = p.raycast({{0, 0, -5}, {0, 0, 1}}, 1);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->collider->gameObject().name(), "near");
        EXPECT_FLOAT_EQ(h->distance, 4.5f);
        // From the other side the far cube comes first: its face is at z = 3.5, which is 6.5 from
        // z = 10.
        h = p.raycast({{0, 0, 10}, {0, 0, -1}}, 1);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->collider->gameObject().name(), "far");
        EXPECT_FLOAT_EQ(h->distance, 6.5f);
    }
}

// Layer n answers to bit n of the mask, so layer 8 needs 256. The cases include the top bit, a
// mask with every bit but the object's own, and an empty mask.
TEST_F(Raycast, LayerMaskSelectsByTheObjectsLayer) {
    struct Case {
        int layer;
        std::uint32_t mask;
        bool hit;
    };
    for (const Case& c :
         {Case{0, 1, true}, Case{8, 256, true}, Case{0, 256, false}, Case{8, 1, false},
          Case{31, 1u << 31, true}, Case{5, ~(1u << 5), false}, Case{0, 0, false}}) {
        World w;
        Physics& p = w.addSubsystem<Physics>();
        GameObject& o = w.create("c");
        o.setLayer(c.layer);
        o.addComponent<MeshCollider>(Mesh::cube());
        EXPECT_EQ(p.raycast({{0, 0, -3}, {0, 0, 1}}, c.mask).has_value(), c.hit)
            << "layer " << c.layer << " mask " << c.mask;
    }
}

TEST_F(Raycast, MaskedOutColliderDoesNotHideTheOneBehind) {
    cube("block", {0, 0, 0}, nullptr, 0);
    cube("grid", {0, 0, 3}, nullptr, 8);
    EXPECT_EQ(hitName({0, 0, -5}, {0, 0, 1}, 256), "grid");
    EXPECT_EQ(hitName({0, 0, -5}, {0, 0, 1}, 1), "block");
    // 257 is 256 + 1 and admits both layers, so the nearer block wins again.
    EXPECT_EQ(hitName({0, 0, -5}, {0, 0, 1}, 257), "block");
    // A layer changed after the collider joined counts at once.
    world.find("grid")->setLayer(0);
    EXPECT_EQ(hitName({0, 0, 10}, {0, 0, -1}, 256), "");
}

// Each switch is set back before the next is tried, so every miss of front has a single cause. The
// cube behind shows that the ray goes on past the skipped one.
TEST_F(Raycast, InactiveAndDisabledCollidersAreSkipped) {
    GameObject& group = world.create("group");
    GameObject& front = cube("front", {0, 0, 0}, &group);
    cube("back", {0, 0, 3});
    EXPECT_EQ(hitName({0, 0, -5}, {0, 0, 1}), "front");
    front.setActive(false);
    EXPECT_EQ(hitName({0, 0, -5}, {0, 0, 1}), "back");
    front.setActive(true);
    // Front's own flag is still set here; the inactive parent alone takes it out.
    group.setActive(false);
    EXPECT_EQ(hitName({0, 0, -5}, {0, 0, 1}), "back");
    group.setActive(true);
    front.getComponent<MeshCollider>()->setEnabled(false);
    EXPECT_EQ(hitName({0, 0, -5}, {0, 0, 1}), "back");
    front.getComponent<MeshCollider>()->setEnabled(true);
    EXPECT_EQ(hitName({0, 0, -5}, {0, 0, 1}), "front");
}

// A posed top-level object, a scaled group in it and a turned block in that: the tree holds
// the block in the top's frame, and casts after turning the top find it where it now is.
TEST_F(Raycast, PosedParentsCarryTheHitIntoTheWorld) {
    GameObject& top = world.create("top");
    top.transform().setLocalPose({10, 2, -3}, quatFromEuler({20, 30, 0}), glm::vec3(2.0f));
    GameObject& group = world.create("group", &top);
    group.transform().setLocalScale({1, 3, 1});
    GameObject& block = cube("block", {1, 0, 0}, &group);
    block.transform().setLocalRotation(quatFromEuler({0, 90, 0}));
    // A reference, so each pass reads the block's pose after the latest turn of top.
    const Transform& bt = block.transform();
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        for (int k = 0; k < 6; ++k) {
            // The face centre in the world, approached along the face's world normal.
            const glm::vec3 target = bt.transformPoint(kFaceNormals[k] * 0.5f);
            // Under uneven scale normals follow the inverse transpose of the matrix, and their
            // length changes, hence the normalize. With a unit n the expected distance is simply
            // 7.
            const glm::vec3 n = glm::normalize(
                glm::transpose(glm::inverse(glm::mat3(bt.localToWorld()))) * kFaceNormals[k]);
            auto h = both(target + 7.0f * n, -n);
            ASSERT_TRUE(h) << kFaceNames[k];
            EXPECT_EQ(h->collider->gameObject().name(), "block");
            // Integer division maps triangles 2k and 2k + 1 both to k.
            EXPECT_TRUE(h->triangleIndex / 2 == k) << kFaceNames[k] << " got " << h->triangleIndex;
            expectNear(h->point, target, 1e-4f, kFaceNames[k]);
            EXPECT_NEAR(h->distance, 7.0f, 1e-4f);
            expectNear(h->normal, n, 1e-4f, "normal");
        }
        // Turning about the world origin changes top's position as well as its rotation, while the
        // local poses below it stay as they were.
        top.transform().rotateAround({0, 0, 0}, {0.3f, 1, 0.2f}, 47.0f);
    }
}

// A negative scale on one axis reverses the winding of the triangles in the world, yet outside and
// inside must not swap. The mesh's left and right faces change places, so the test checks normals
// and distances and leaves the triangle index to the comparison in both().
TEST_F(Raycast, MirroredColliderIsStillHitFromOutside) {
    GameObject& c = cube("c", {0, 0, 0});
    c.transform().setLocalScale({-1, 1, 1});
    for (int k = 0; k < 6; ++k) {
        auto h = both(kFaceNormals[k] * 3.0f, -kFaceNormals[k]);
        ASSERT_TRUE(h) << kFaceNames[k];
        EXPECT_NEAR(h->distance, 2.5f, 1e-5f);
        expectNear(h->normal, kFaceNormals[k], 1e-5f, kFaceNames[k]);
    }
    EXPECT_FALSE(both({0, 0, 0}, {1, 0, 0}));
}
