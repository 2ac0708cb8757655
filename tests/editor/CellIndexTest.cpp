// The cell index against a plain reference: cells taken and freed in any order (the flat
// table moves entries back when one leaves), two blocks in one cell, cells too far out to pack.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "editor/CellIndex.h"
#include "formats/VoxelModel.h"
#include "platform/core/World.h"

using cw::CellIndex;
using engine::GameObject;

namespace {

glm::vec3 at(glm::ivec3 c) { return cw::blockPosition(c); }

TEST(CellIndex, AgreesWithAPlainMapThroughManyAddsAndRemoves) {
    engine::World w;
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 3000; ++i) blocks.push_back(&w.create("b"));
    CellIndex index;
    using Key = std::tuple<int, int, int>;
    std::map<Key, const GameObject*> ref;
    std::vector<std::pair<glm::ivec3, GameObject*>> in;
    std::mt19937 rng(7);
    // Cells packed close together, so that probe runs are long and wrap around.
    std::uniform_int_distribution<int> coord(-6, 6);
    std::size_t next = 0;
    for (int round = 0; round < 20000; ++round) {
        if (next < blocks.size() && (in.empty() || rng() % 3 != 0)) {
            const glm::ivec3 c{coord(rng), coord(rng), coord(rng)};
            const Key k{c.x, c.y, c.z};
            if (ref.count(k)) continue;
            index.add(at(c), *blocks[next]);
            ref[k] = blocks[next];
            in.emplace_back(c, blocks[next++]);
        } else if (!in.empty()) {
            const std::size_t i = rng() % in.size();
            index.remove(at(in[i].first), *in[i].second);
            ref.erase({in[i].first.x, in[i].first.y, in[i].first.z});
            in[i] = in.back();
            in.pop_back();
        }
        if (round % 97 == 0)
            for (int x = -6; x <= 6; ++x)
                for (int y = -6; y <= 6; ++y)
                    for (int z = -6; z <= 6; ++z) {
                        const auto it = ref.find({x, y, z});
                        const GameObject* want = it == ref.end() ? nullptr : it->second;
                        ASSERT_EQ(index.first(at({x, y, z})), want)
                            << "round " << round << " cell " << x << "," << y << "," << z;
                    }
    }
    EXPECT_EQ(index.size(), ref.size());
}

TEST(CellIndex, TwoBlocksInOneCellAndCellsFarOut) {
    engine::World w;
    GameObject& a = w.create("a");
    GameObject& b = w.create("b");
    GameObject& c = w.create("c");
    CellIndex index;
    const glm::vec3 cell = at({2, 0, -3});
    // Drift still lands on the cell.
    index.add(cell + glm::vec3(1e-6f), a);
    index.add(cell, b);
    EXPECT_EQ(index.first(cell), &a);
    index.remove(cell, a);
    EXPECT_EQ(index.first(cell), &b);  // the later block takes the cell
    index.add(cell, a);
    index.remove(cell, a);
    EXPECT_EQ(index.first(cell), &b);
    w.destroy(b);
    EXPECT_FALSE(index.taken(cell));  // a block destroyed without being taken out is gone

    for (const glm::ivec3 far : {glm::ivec3{1 << 22, 0, 0}, glm::ivec3{0, -(1 << 21), 5}}) {
        index.add(at(far), c);
        EXPECT_EQ(index.first(at(far)), &c);
        EXPECT_FALSE(index.taken(at(far + glm::ivec3(1, 0, 0))));
        index.remove(at(far), c);
        EXPECT_FALSE(index.taken(at(far)));
    }
    // The bounds hold every cell entered, the far ones too, until a clear.
    EXPECT_EQ(index.bounds().low, glm::ivec3(0, -(1 << 21), -3));
    EXPECT_EQ(index.bounds().high, glm::ivec3(1 << 22, 0, 5));
    index.clear();
    EXPECT_TRUE(index.bounds().empty());
    index.add(at({-1, 2, 3}), a);
    EXPECT_EQ(index.bounds().low, glm::ivec3(-1, 2, 3));
    EXPECT_EQ(index.bounds().high, glm::ivec3(-1, 2, 3));
    EXPECT_TRUE(index.taken(glm::ivec3(-1, 2, 3)));

    // A whole model entered at once keeps the order of entry within a cell.
    index.assign({{at({0, 0, 0}), &c}, {at({1, 0, 0}), &a}, {at({0, 0, 0}), &a}});
    EXPECT_EQ(index.size(), 3u);
    EXPECT_EQ(index.first(glm::ivec3(0, 0, 0)), &c);
    EXPECT_EQ(index.first(glm::ivec3(1, 0, 0)), &a);
    index.remove(at({0, 0, 0}), c);
    EXPECT_EQ(index.first(glm::ivec3(0, 0, 0)), &a);
}

}  // namespace
