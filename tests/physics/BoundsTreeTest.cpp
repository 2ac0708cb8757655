// The bounds tree on its own: structure under churn, depth for boxes arriving in lattice
// order, and ray traversal against a brute-force scan of the same boxes.
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "platform/physics/BoundsTree.h"

using namespace engine;

namespace {

Aabb boxAt(glm::vec3 lo, glm::vec3 size) { return {lo, lo + size}; }

// An AVL-balanced tree of n leaves is at most about 1.44 log2(n) deep.
int depthLimit(std::size_t n) {
    return static_cast<int>(std::ceil(1.45 * std::log2(double(n) + 2.0)));
}

// Starts from 500 boxes, inserted one by one or built at once (the parameter).
class TreeChurn : public ::testing::TestWithParam<bool> {
protected:
    std::mt19937 rng{42};
    BoundsTree tree;
    std::map<std::int32_t, std::pair<Aabb, std::uint32_t>> live;  // leaf -> what was stored
    std::uint32_t nextItem = 0;

    float uni(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Aabb randomBox() {
        return boxAt({uni(-50, 50), uni(-50, 50), uni(-50, 50)}, {uni(0, 4), uni(0, 4), uni(0, 4)});
    }
    void insert() {
        const Aabb b = randomBox();
        live[tree.insert(b, nextItem)] = {b, nextItem};
        ++nextItem;
    }
    void start(std::size_t n) {
        if (!GetParam()) {
            for (std::size_t i = 0; i < n; ++i) insert();
            return;
        }
        std::vector<std::pair<Aabb, std::uint32_t>> boxes;
        for (std::size_t i = 0; i < n; ++i) boxes.emplace_back(randomBox(), nextItem++);
        tree.build(boxes);
        for (std::size_t i = 0; i < n; ++i) live[static_cast<std::int32_t>(i)] = boxes[i];
    }
    std::int32_t anyLeaf() {
        auto it = live.begin();
        std::advance(it, rng() % live.size());
        return it->first;
    }
};

}  // namespace

TEST_P(TreeChurn, StaysSoundBalancedAndKeepsLeafIds) {
    start(500);
    ASSERT_EQ(tree.validate(), "");
    for (int op = 0; op < 3000; ++op) {
        const unsigned kind = rng() % 3;
        if (kind == 0 || live.empty()) {
            insert();
        } else if (kind == 1) {
            const std::int32_t leaf = anyLeaf();
            tree.remove(leaf);
            live.erase(leaf);
        } else {
            const std::int32_t leaf = anyLeaf();
            const Aabb b = randomBox();
            tree.update(leaf, b);
            live[leaf].first = b;
        }
        if (op % 97 == 0) {
            ASSERT_EQ(tree.validate(), "") << "after op " << op;
        }
    }
    ASSERT_EQ(tree.validate(), "");
    EXPECT_EQ(tree.leafCount(), live.size());
    EXPECT_LE(tree.height(), depthLimit(live.size()));
    for (const auto& [leaf, stored] : live) {
        EXPECT_TRUE(tree.bounds(leaf) == stored.first);
        EXPECT_EQ(tree.item(leaf), stored.second);
    }
    // Emptying the tree and starting again works.
    for (const auto& entry : live) tree.remove(entry.first);
    live.clear();
    EXPECT_TRUE(tree.empty());
    EXPECT_EQ(tree.height(), -1);
    insert();
    EXPECT_EQ(tree.validate(), "");
    EXPECT_EQ(tree.height(), 0);
}

// Blocks of a voxel model arrive row by row; a tree that only ever adds next to the last
// box would become a list. Both depth and quality must stay those of a good tree.
TEST(BoundsTree, LatticeOrderStaysShallowAndTight) {
    for (int side : {4, 16, 40}) {
        std::vector<std::pair<Aabb, std::uint32_t>> boxes;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < side; ++x)
                for (int z = 0; z < side; ++z)
                    boxes.emplace_back(boxAt({float(x), float(y), float(z)}, glm::vec3(1)),
                                       std::uint32_t(boxes.size()));
        BoundsTree inserted, built;
        for (const auto& [box, item] : boxes) inserted.insert(box, item);
        built.build(boxes);
        for (const BoundsTree* tree : {&inserted, &built}) {
            const char* how = tree == &built ? "built" : "inserted";
            ASSERT_EQ(tree->validate(), "") << how;
            EXPECT_LE(tree->height(), depthLimit(boxes.size())) << side << " " << how;
            // A ray tests about cost() boxes; a list-like tree would grow with n, a fair one stays
            // near the surface of the lattice in boxes (about side squared over a few).
            EXPECT_LE(tree->cost(), 0.8 * side * side + 20.0) << side << " " << how;
        }
        EXPECT_LE(built.cost(), inserted.cost() * 1.05) << side;
    }
}

TEST_P(TreeChurn, RaycastVisitsExactlyTheBoxesTheRayEnters) {
    start(400);
    for (int i = 0; i < 100; ++i) {
        const std::int32_t leaf = anyLeaf();
        tree.remove(leaf);
        live.erase(leaf);
    }

    for (int r = 0; r < 300; ++r) {
        glm::vec3 o{uni(-80, 80), uni(-80, 80), uni(-80, 80)};
        glm::vec3 d = glm::vec3(uni(-50, 50), uni(-50, 50), uni(-50, 50)) - o;
        if (r % 10 == 0) d = {0, 0, 1};  // axis-aligned: zero components
        if (r % 10 == 1) d = {1, 0, 0};
        const RayQuery q(o, d);
        const float tMax = (r % 3 == 0) ? 0.5f : std::numeric_limits<float>::infinity();
        std::set<std::uint32_t> expected;
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& [leaf, stored] : live) {
            const float t = q.enter(stored.first, tMax);
            if (t >= 0.0f) {
                expected.insert(stored.second);
                nearest = std::min(nearest, t);
            }
        }
        std::set<std::uint32_t> visited;
        float best = tMax;
        tree.raycast(q, best, [&](std::uint32_t item, float&) { visited.insert(item); });
        EXPECT_EQ(visited, expected) << "ray " << r;

        // A visitor that lowers the bound to each entry point ends on the nearest entry.
        std::map<std::uint32_t, float> entryOf;
        for (const auto& [leaf, stored] : live)
            entryOf[stored.second] = q.enter(stored.first, tMax);
        best = tMax;
        tree.raycast(q, best, [&](std::uint32_t item, float& limit) {
            limit = std::min(limit, entryOf[item]);
        });
        if (!expected.empty()) {
            EXPECT_FLOAT_EQ(best, nearest) << "ray " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BoundsTree, TreeChurn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Built" : "Inserted";
                         });

TEST(BoundsTree, BuildRefusesATreeThatHoldsLeaves) {
    BoundsTree tree;
    tree.insert(boxAt({0, 0, 0}, glm::vec3(1)), 0);
    EXPECT_THROW(tree.build({{boxAt({2, 0, 0}, glm::vec3(1)), 1}}), std::logic_error);
    EXPECT_EQ(tree.leafCount(), 1u);
}

// Boxes far beyond any model, and infinite ones, once left a new leaf without a sibling (every
// cost infinite) and the next insert read out of bounds. Whatever finite or infinite boxes
// come, the tree stays sound and a ray still finds what it enters.
TEST(BoundsTree, HugeAndInfiniteBoxesKeepItSound) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Aabb> boxes = {
        boxAt({0, 0, 0}, {1, 1, 1}),
        {{-1e23f, -0.5f, -1e23f}, {1e23f, 0.5f, 1e23f}},
        {{-inf, -0.5f, 5.0f}, {inf, 0.5f, 6.0f}},
        {{-inf, -inf, -inf}, {inf, inf, inf}},
        {{3e38f, 0, 0}, {3.4e38f, 1, 1}},
        {{-inf, 0, 0}, {inf, 0, 0}},  // flat and infinite: 0 * inf must not make NaN
        boxAt({2, 0, 0}, {1, 1, 1}),
        boxAt({-3, 0, 0}, {1, 1, 1}),
    };
    for (bool build : {false, true}) {
        SCOPED_TRACE(build ? "built" : "inserted");
        BoundsTree tree;
        std::vector<std::pair<Aabb, std::uint32_t>> all;
        for (std::uint32_t i = 0; i < 40; ++i) all.push_back({boxes[i % boxes.size()], i});
        if (build) {
            tree.build(all);
        } else {
            for (const auto& [box, item] : all) tree.insert(box, item);
        }
        ASSERT_EQ(tree.validate(), "");
        // Churn on top: removes and moves must keep it sound too.
        for (std::int32_t leaf = 0; leaf < 40; leaf += 3) tree.update(leaf, boxes[(leaf + 1) % 8]);
        for (std::int32_t leaf = 1; leaf < 40; leaf += 4) tree.remove(leaf);
        ASSERT_EQ(tree.validate(), "");
        EXPECT_LE(tree.height(), depthLimit(tree.leafCount()));
        // A ray down the y axis through the unit box at the origin meets it.
        std::set<std::uint32_t> seen;
        float best = 100.0f;
        tree.raycast(RayQuery({0.5f, 10.0f, 0.5f}, {0.0f, -1.0f, 0.0f}), best,
                     [&](std::uint32_t item, float&) { seen.insert(item); });
        std::set<std::uint32_t> expected;
        tree.forEachLeaf([&](std::int32_t leaf, std::uint32_t item) {
            if (RayQuery({0.5f, 10.0f, 0.5f}, {0.0f, -1.0f, 0.0f})
                    .enter(tree.bounds(leaf), 100.0f) >= 0.0f)
                expected.insert(item);
        });
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(seen.count(0));
    }
}
