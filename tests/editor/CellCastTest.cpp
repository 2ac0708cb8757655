// The walk through the model's cells: what it hits, through which face, and where it stops,
// against a plain test of every taken cell's box.
#include <cmath>
#include <random>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "editor/CellCast.h"

using namespace cw;

namespace {

struct Less {
    bool operator()(glm::ivec3 a, glm::ivec3 b) const {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};

struct Cells {
    std::set<glm::ivec3, Less> taken;
    CellBox box;
    void add(glm::ivec3 c) {
        taken.insert(c);
        box.add(c);
    }
    CellTaken query() const {
        return [this](glm::ivec3 c) { return taken.count(c) > 0; };
    }
    std::optional<CellHit> cast(glm::vec3 o, glm::vec3 d) const {
        return castCells(o, d, box, query());
    }
};

// A cell's box: centred on (x + 0.5, y, z + 0.5).
glm::vec3 lowCorner(glm::ivec3 c) { return glm::vec3(c) + glm::vec3(0.0f, -0.5f, 0.0f); }

// The nearest entry into a taken cell's box, skipping boxes the origin lies in: the answer
// one-sided cube faces would give. With `touching`, a ray that only meets an edge or a corner
// counts too.
std::optional<float> plainCast(const Cells& cells, glm::vec3 o, glm::vec3 d,
                               bool touching = true) {
    std::optional<float> best;
    for (const glm::ivec3& c : cells.taken) {
        const glm::vec3 lo = lowCorner(c), hi = lo + 1.0f;
        float tIn = -INFINITY, tOut = INFINITY;
        bool miss = false;
        for (int a = 0; a < 3; ++a) {
            if (d[a] == 0.0f) {
                if (o[a] < lo[a] || o[a] > hi[a]) miss = true;
                continue;
            }
            float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
            if (t0 > t1) std::swap(t0, t1);
            tIn = std::max(tIn, t0);
            tOut = std::min(tOut, t1);
        }
        if (miss || tIn > tOut || tIn < 0.0f || (!touching && tIn >= tOut)) continue;
        if (!best || tIn < *best) best = tIn;
    }
    return best;
}

}  // namespace

TEST(CellCast, AlongEachAxisIntoOneBlock) {
    Cells cells;
    cells.add({0, 0, 0});  // spans x 0..1, y -0.5..0.5, z 0..1
    struct Case {
        glm::vec3 origin, direction;
        glm::ivec3 normal;
        float distance;
    };
    const Case cases[] = {
        {{0.5f, 0.0f, -3.0f}, {0, 0, 1}, {0, 0, -1}, 3.0f},  // comes in through the back
        {{0.5f, 0.0f, 4.0f}, {0, 0, -1}, {0, 0, 1}, 3.0f},   // the forward face
        {{0.5f, 5.5f, 0.5f}, {0, -1, 0}, {0, 1, 0}, 5.0f},   // from above: the up face
        {{0.5f, -2.5f, 0.5f}, {0, 2, 0}, {0, -1, 0}, 1.0f},  // an unnormalised direction
        {{-2.0f, 0.1f, 0.3f}, {1, 0, 0}, {-1, 0, 0}, 2.0f},  // the left face
        {{7.0f, -0.4f, 0.9f}, {-1, 0, 0}, {1, 0, 0}, 6.0f},  // the right face
    };
    for (const Case& c : cases) {
        const auto hit = cells.cast(c.origin, c.direction);
        ASSERT_TRUE(hit) << c.origin.x << " " << c.origin.y << " " << c.origin.z;
        EXPECT_EQ(hit->cell, glm::ivec3(0));
        EXPECT_EQ(hit->normal, c.normal);
        EXPECT_FLOAT_EQ(hit->distance, c.distance);
        const glm::vec3 point = c.origin + c.distance * c.direction;
        EXPECT_NEAR(glm::distance(hit->point, point), 0.0f, 1e-5f);
    }
}

TEST(CellCast, MissesStopAtTheBox) {
    Cells cells;
    cells.add({0, 0, 0});
    cells.add({3, 2, -4});
    // Pointing away, passing beside, parallel outside the box, zero or broken directions.
    EXPECT_FALSE(cells.cast({0.5f, 0.0f, -3.0f}, {0, 0, -1}));
    EXPECT_FALSE(cells.cast({-5.0f, 0.0f, 1.5f}, {1, 0, 0.01f}));
    EXPECT_FALSE(cells.cast({0.5f, 9.0f, -3.0f}, {0, 0, 1}));
    // Exactly in the plane of the block's right face it runs in the cells above the plane, on
    // the right of the block.
    EXPECT_FALSE(cells.cast({1.0f, 0.0f, -3.0f}, {0, 0, 1}));
    EXPECT_FALSE(cells.cast({1.0f, 4.0f, -4.0f}, {0, -1, 1}));
    EXPECT_FALSE(cells.cast({0.5f, 0.0f, -3.0f}, {0, 0, 0}));
    EXPECT_FALSE(cells.cast({0.5f, 0.0f, -3.0f}, {0, NAN, 1}));
    // An empty model, and a hit beyond the longest distance asked for.
    EXPECT_FALSE(castCells({0.5f, 0.0f, -3.0f}, {0, 0, 1}, CellBox{}, cells.query()));
    EXPECT_FALSE(castCells({0.5f, 0.0f, -3.0f}, {0, 0, 1}, cells.box, cells.query(), 2.9f));
    EXPECT_TRUE(castCells({0.5f, 0.0f, -3.0f}, {0, 0, 1}, cells.box, cells.query(), 3.1f));
    // A box much larger than the blocks only costs time.
    CellBox wide{{-500, -500, -500}, {500, 500, 500}};
    EXPECT_FALSE(castCells({0.5f, 3.0f, -3.0f}, {0, 0, 1}, wide, cells.query()));
    EXPECT_EQ(castCells({0.5f, 0.0f, -3.0f}, {0, 0, 1}, wide, cells.query())->cell, glm::ivec3(0));
}

TEST(CellCast, InAPlaneBetweenCellsItRunsInTheUpperOnes) {
    // As the grid's cell under a point is found (floor): a ray down the plane between two
    // columns meets the blocks a tap there put on the grid.
    Cells cells;
    cells.add({0, 0, 0});
    cells.add({-1, 1, 0});
    // Along the block's bottom face: in the block's layer, through its back face.
    auto hit = cells.cast({0.5f, -0.5f, -3.0f}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->cell, glm::ivec3(0, 0, 0));
    EXPECT_EQ(hit->normal, glm::ivec3(0, 0, -1));
    // Along its top face: in the layer above, which is empty there.
    EXPECT_FALSE(cells.cast({0.5f, 0.5f, -3.0f}, {0, 0, 1}));
    // Down the plane between the two columns: in the right one, onto the lower block's top.
    hit = cells.cast({0.0f, 5.0f, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->cell, glm::ivec3(0, 0, 0));
    EXPECT_EQ(hit->normal, glm::ivec3(0, 1, 0));
    // Down the plane on the left of the upper block: in its column.
    hit = cells.cast({-1.0f, 5.0f, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->cell, glm::ivec3(-1, 1, 0));
    // On the box's own upper boundary plane: outside it.
    EXPECT_FALSE(cells.cast({1.0f, 5.0f, 0.5f}, {0, -1, 0}));
}

TEST(CellCast, StartingInsideABlockPassesOverIt) {
    Cells cells;
    cells.add({0, 0, 0});
    EXPECT_FALSE(cells.cast({0.5f, 0.0f, 0.5f}, {0, 0, 1}));
    cells.add({0, 0, 2});  // one free cell between
    const auto hit = cells.cast({0.5f, 0.0f, 0.5f}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->cell, glm::ivec3(0, 0, 2));
    EXPECT_EQ(hit->normal, glm::ivec3(0, 0, -1));
    EXPECT_FLOAT_EQ(hit->distance, 1.5f);
    cells.add({0, 0, 1});  // the next one touches: it is entered through its back face
    EXPECT_EQ(cells.cast({0.5f, 0.0f, 0.5f}, {0, 0, 1})->cell, glm::ivec3(0, 0, 1));
}

TEST(CellCast, EdgesAndCornersOfAFloorAreHit) {
    // Rays aimed exactly at the edges and corners where the faces of a floor meet hit the floor
    // there, through a face whose outer neighbour is free: the cell an add would fill.
    Cells cells;
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z) cells.add({x, 0, z});
    const glm::vec3 aims[] = {
        {1.0f, 0.5f, 1.0f},   // where four top faces meet
        {0.5f, 0.5f, 1.0f},   // between two top faces
        {-3.0f, 0.5f, 2.0f},  // the floor's top edge at its left side
        {4.0f, 0.0f, 1.0f},   // between two right faces
        {4.0f, 0.5f, 4.0f},   // the floor's outer corner
    };
    const glm::vec3 froms[] = {{-2.0f, 6.0f, -1.5f}, {7.0f, 3.0f, 9.0f}, {6.5f, 0.8f, 0.9f}};
    int looked = 0;
    for (const glm::vec3& aim : aims)
        for (const glm::vec3& from : froms) {
            const glm::vec3 d = glm::normalize(aim - from);
            // Only where the ray runs into the floor there (not hidden, not grazing its rim).
            const auto into = plainCast(cells, from, d, false);
            if (!into || std::abs(*into - glm::distance(aim, from)) > 1e-4f) continue;
            ++looked;
            const auto hit = cells.cast(from, d);
            ASSERT_TRUE(hit) << aim.x << " " << aim.y << " " << aim.z << " from " << from.x;
            EXPECT_TRUE(cells.taken.count(hit->cell));
            EXPECT_NE(faceOfNormal(hit->normal), -1);
            EXPECT_FALSE(cells.taken.count(hit->cell + hit->normal));
            EXPECT_NEAR(hit->distance, glm::distance(aim, from), 1e-4f);
        }
    EXPECT_GE(looked, 8);
    // Along the diagonal of a staircase of blocks that touch only at their edges.
    Cells stairs;
    for (int i = -3; i <= 3; ++i) stairs.add({i, 0, i});
    const auto hit = stairs.cast({-5.0f, 0.0f, -4.0f}, {1, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(stairs.taken.count(hit->cell));
    EXPECT_FALSE(stairs.taken.count(hit->cell + hit->normal));
}

TEST(CellCast, AgreesWithEveryBoxTestedOnRandomModels) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-4, 4);
    std::uniform_real_distribution<float> pos(-8.0f, 8.0f), dir(-1.0f, 1.0f);
    for (int model = 0; model < 20; ++model) {
        Cells cells;
        for (int i = 0; i < 40; ++i) cells.add({coord(rng), coord(rng), coord(rng)});
        for (int ray = 0; ray < 200; ++ray) {
            const glm::vec3 o(pos(rng), pos(rng), pos(rng)), d(dir(rng), dir(rng), dir(rng));
            const auto hit = cells.cast(o, d);
            const auto plain = plainCast(cells, o, d);
            ASSERT_EQ(hit.has_value(), plain.has_value()) << model << "/" << ray;
            if (!hit) continue;
            EXPECT_NEAR(hit->distance, *plain, 1e-4f);
            EXPECT_TRUE(cells.taken.count(hit->cell));
            EXPECT_FALSE(cells.taken.count(hit->cell + hit->normal));
            // The point lies on the face named.
            const glm::vec3 centre = lowCorner(hit->cell) + 0.5f;
            const glm::vec3 n(hit->normal);
            EXPECT_NEAR(glm::dot(hit->point - centre, n), 0.5f, 1e-4f);
        }
    }
}

TEST(CellCast, FacesInTheCubesOrder) {
    const glm::ivec3 normals[6] = {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(faceOfNormal(normals[f]), f);
    EXPECT_EQ(faceOfNormal({0, 0, 0}), -1);
    EXPECT_EQ(faceOfNormal({1, 1, 0}), -1);
}
