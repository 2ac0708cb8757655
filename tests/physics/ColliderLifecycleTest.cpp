// Colliders as the world changes around them: destroy, growing from zero scale, moves below
// the top, reparenting across tops, copies from templates, and tree-versus-naive agreement
// over many random cubes while all of that goes on.
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "CubeWorld.h"
#include "platform/core/CompilerQuirks.h"

using namespace engine;

namespace {

using Lifecycle = cubeworld::CubeWorld;

const glm::vec3 kDown{0, -1, 0};

}  // namespace

TEST_F(Lifecycle, DestroyRemovesCollidersAndEmptiedTrees) {
    GameObject& top = world.create("top");
    GameObject& group = world.create("group", &top);
    GameObject& a = cube("a", {0, 0, 0}, &group);
    cube("b", {0, -2, 0}, &group);
    GameObject& other = world.create("other");
    cube("c", {5, 0, 0}, &other);
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "a");
    EXPECT_EQ(physics.treeCount(), 2u);

    world.destroy(a);
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "b");
    EXPECT_EQ(physics.colliderCount(), 2u);
    world.destroy(group);
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "");
    EXPECT_FALSE(physics.raycastNaive({{0, 5, 0}, kDown}, 1));
    EXPECT_EQ(physics.treeCount(), 1u);  // top holds no collider any more
    EXPECT_EQ(hitName({5, 5, 0}, kDown), "c");
    world.destroy(other);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_EQ(physics.treeCount(), 0u);
}

TEST_F(Lifecycle, DestroyingATopWithPendingChangesLeavesNothingBehind) {
    GameObject& top = world.create("top");
    for (int i = 0; i < 50; ++i) cube("b", {float(i), 0, 0}, &top);
    EXPECT_EQ(hitName({7, 5, 0}, kDown), "b");
    top.child(7).transform().setLocalPosition({7, 3, 0});  // dirty, not yet refitted
    world.destroy(top);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_EQ(hitName({7, 5, 0}, kDown), "");
    EXPECT_EQ(physics.treeCount(), 0u);
    cube("again", {7, 0, 0});
    EXPECT_EQ(hitName({7, 5, 0}, kDown), "again");
}

TEST_F(Lifecycle, CubeGrowingFromZeroScaleIsHitOnceGrown) {
    GameObject& top = world.create("top");
    GameObject& block = cube("block", {0.5f, 0, 0.5f}, &top);
    block.transform().setLocalScale(glm::vec3(0.0f));
    EXPECT_EQ(hitName({0.5f, 5, 0.5f}, kDown), "");
    // Half grown: the centre is covered, a point near the full size's rim is not yet.
    block.transform().setLocalScale(glm::vec3(0.5f));
    EXPECT_EQ(hitName({0.5f, 5, 0.5f}, kDown), "block");
    EXPECT_EQ(hitName({0.9f, 5, 0.9f}, kDown), "");
    block.transform().setLocalScale(glm::vec3(1.0f));
    auto h = cast({0.9f, 5, 0.9f}, kDown);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 4.5f, 1e-5f);
    EXPECT_TRUE(h->triangleIndex == 2 || h->triangleIndex == 3);
}

TEST_F(Lifecycle, MovedBlockIsHitWhereItIsNow) {
    GameObject& top = world.create("top");
    top.transform().setLocalEulerAngles({0, 40, 0});
    GameObject& group = world.create("group", &top);
    GameObject& block = cube("block", {0, 0, 0}, &group);
    const glm::vec3 before = block.transform().position();
    EXPECT_EQ(hitName(before + glm::vec3(0, 5, 0), kDown), "block");
    group.transform().setLocalPosition({3, 0, 0});  // the group, not the block, moves
    const glm::vec3 after = block.transform().position();
    EXPECT_EQ(hitName(before + glm::vec3(0, 5, 0), kDown), "");
    EXPECT_EQ(hitName(after + glm::vec3(0, 5, 0), kDown), "block");
}

TEST_F(Lifecycle, ReparentingMovesCollidersBetweenTrees) {
    GameObject& a = world.create("a");
    GameObject& b = world.create("b");
    b.transform().setLocalPose({20, 0, 0}, quatFromEuler({0, 90, 0}), glm::vec3(1));
    GameObject& block = cube("block", {0, 0, 0}, &a);
    cube("stay", {0, 0, 0}, &b);
    EXPECT_EQ(physics.treeCount(), 2u);
    ASSERT_EQ(hitName({0, 5, 0}, kDown), "block");

    block.setParent(&b);  // keeps its world pose
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "block");
    EXPECT_EQ(physics.treeCount(), 1u);
    ASSERT_NE(physics.treeOf(b), nullptr);
    EXPECT_EQ(physics.treeOf(b)->leafCount(), 2u);

    block.setParent(nullptr);  // a root: its own tree
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "block");
    EXPECT_EQ(physics.treeCount(), 2u);

    // A whole top goes under another top: its colliders follow into that tree.
    b.setParent(&block);
    EXPECT_EQ(hitName({20, 5, 0}, kDown), "stay");
    EXPECT_EQ(physics.treeCount(), 1u);
    block.transform().setLocalPosition({0, 0, 10});  // a top moves: the child follows
    EXPECT_EQ(hitName({20, 5, 10}, kDown), "stay");
    EXPECT_EQ(hitName({20, 5, 0}, kDown), "");
}

TEST_F(Lifecycle, TemplateCopiesCollideAndTemplatesDoNot) {
    GameObject& tpl = world.createTemplate("voxel");
    tpl.addComponent<MeshCollider>(Mesh::cube());
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "");
    GameObject& top = world.create("top");
    GameObject& copy = world.instantiate(tpl, &top);
    copy.transform().setLocalPosition({2, 0, 0});
    EXPECT_EQ(hitName({2, 5, 0}, kDown), "voxel");
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "");
    EXPECT_EQ(physics.colliderCount(), 1u);
    world.destroy(copy);
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(Lifecycle, ColliderAddedToALiveObjectAndNewMesh) {
    GameObject& top = world.create("top");
    GameObject& o = world.create("o", &top);
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "");
    auto& c = o.addComponent<MeshCollider>();
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "");  // no mesh yet
    c.setMesh(Mesh::plane(4.0f, -0.5f));
    auto h = cast({1.5f, 5, 1.5f}, kDown);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 5.5f, 1e-5f);
    c.setMesh(Mesh::cube());
    EXPECT_EQ(hitName({1.5f, 5, 1.5f}, kDown), "");
    EXPECT_EQ(hitName({0, 5, 0}, kDown), "o");
}

// A few hundred random cubes under posed tops, cast at by many random rays, with random edits
// between rounds: the trees must give the naive scan's answer every time.
TEST_F(Lifecycle, TreeAgreesWithNaiveScanOverRandomScenes) {
    std::mt19937 rng(7);
    auto uni = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto vec = [&](float r) { return glm::vec3(uni(-r, r), uni(-r, r), uni(-r, r)); };
    std::vector<GameObject*> parents;
    for (int t = 0; t < 3; ++t) {
        GameObject& top = world.create("top" + std::to_string(t));
        top.transform().setLocalPose(vec(5), quatFromEuler(vec(180)), glm::vec3(uni(0.5f, 2)));
        GameObject& group = world.create("group", &top);
        group.transform().setLocalPose(vec(2), quatFromEuler(vec(180)),
                                       {uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)});
        parents.push_back(&top);
        parents.push_back(&group);
    }
    std::vector<ObjectRef> cubes;
    auto addCube = [&] {
        CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
        GameObject& c = cube("c" + std::to_string(cubes.size()), vec(8),
                             parents[rng() % parents.size()], (rng() % 4 == 0) ? 8 : 0);
        CW_GCC12_FALSE_STRING_WARNINGS_END
        c.transform().setLocalRotation(quatFromEuler(vec(180)));
        c.transform().setLocalScale(glm::vec3(uni(0.2f, 1.5f)));
        cubes.push_back(c.ref());
    };
    for (int i = 0; i < 300; ++i) addCube();

    int hits = 0;
    for (int round = 0; round < 6; ++round) {
        for (int r = 0; r < 400; ++r) {
            const glm::vec3 origin = vec(25);
            const glm::vec3 dir =
                (rng() % 2) ? vec(1) : (vec(9) - origin);  // random, or aimed inwards
            const std::uint32_t mask = (r % 3 == 0) ? 256u : (r % 3 == 1 ? 1u : ~0u);
            auto tree = physics.raycast({origin, dir}, mask);
            auto naive = physics.raycastNaive({origin, dir}, mask);
            ASSERT_EQ(tree.has_value(), naive.has_value()) << "round " << round << " ray " << r;
            if (!tree) continue;
            ++hits;
            EXPECT_NEAR(tree->distance, naive->distance, 1e-3f * (1 + naive->distance));
            // Two colliders may touch at the hit; then either answer is right.
            if (tree->collider != naive->collider) {
                EXPECT_NEAR(tree->distance, naive->distance, 1e-4f)
                    << "different colliders at different depths";
            } else {
                EXPECT_EQ(tree->triangleIndex, naive->triangleIndex);
            }
        }
        // Edits: destroy some, add some, move some below their tops, turn a top, reparent.
        for (int e = 0; e < 40; ++e) {
            GameObject* c = cubes[rng() % cubes.size()].get();
            if (!c) continue;
            switch (rng() % 5) {
                case 0:
                    world.destroy(*c);
                    break;
                case 1:
                    addCube();
                    break;
                case 2:
                    c->transform().setLocalPosition(vec(8));
                    break;
                case 3:
                    c->setParent(parents[rng() % parents.size()], rng() % 2 == 0);
                    break;
                case 4:
                    c->transform().setLocalScale(glm::vec3(uni(0.0f, 1.5f)));
                    break;
            }
        }
        parents[0]->transform().rotateAround(vec(3), vec(1), uni(-90, 90));
        parents[3]->transform().setLocalPosition(vec(3));
        if (round == 3) parents[4]->setParent(parents[1]);  // a whole top under another tree
    }
    EXPECT_GT(hits, 300);  // the scene is dense enough that the comparison means something
}
