// The block store against a plain model of vectors: blocks put in and taken out anywhere in
// long lists (pieces split and emptied), moved between groups, groups coming and going, two
// blocks in one cell, turned and oddly named blocks; and the record of a store, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "editor/BlockStore.h"
#include "formats/VoxelModel.h"
#include "projects/ProjectRecord.h"

using namespace cw;

namespace {

struct Ref {
    BlockId id;
    BlockPose pose;
    std::string name;  // empty: the group's
    long entered;      // when it entered its cell
};

struct Plain {
    std::vector<std::string> names;
    std::vector<std::vector<Ref>> groups;
};

void expectSame(const BlockStore& s, const Plain& p) {
    ASSERT_EQ(s.groupCount(), p.groups.size());
    std::size_t total = 0;
    std::map<std::tuple<int, int, int>, const Ref*> firstIn;
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        ASSERT_EQ(s.groupName(g), p.names[g]);
        ASSERT_EQ(s.blockCount(g), p.groups[g].size());
        total += p.groups[g].size();
        std::vector<BlockId> order;
        s.forEach(g, [&](BlockId id) { order.push_back(id); });
        ASSERT_EQ(order.size(), p.groups[g].size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Ref& r = p.groups[g][i];
            ASSERT_EQ(order[i], r.id) << "group " << g << " block " << i;
            ASSERT_EQ(s.at(g, i), r.id);
            ASSERT_EQ(s.indexOf(r.id), i);
            ASSERT_EQ(s.groupOf(r.id), g);
            ASSERT_EQ(s.name(r.id), r.name.empty() ? p.names[g] : r.name);
            const BlockPose got = s.pose(r.id);
            ASSERT_EQ(got.position, r.pose.position);
            ASSERT_EQ(got.rotation, r.pose.rotation);
            const glm::ivec3 c = cellOfBlock(r.pose.position);
            const Ref*& f = firstIn[{c.x, c.y, c.z}];
            if (!f || r.entered < f->entered) f = &r;
        }
    }
    ASSERT_EQ(s.size(), total);
    for (const auto& [cell, r] : firstIn) {
        const auto [x, y, z] = cell;
        ASSERT_EQ(s.first({x, y, z}), r->id) << x << "," << y << "," << z;
    }
}

TEST(BlockStore, AgreesWithPlainListsThroughRandomEdits) {
    constexpr std::size_t kPiece = 8;  // many pieces in lists of a few hundred
    BlockStore s(kPiece);
    Plain p;
    std::mt19937 rng(11);
    auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    long clock = 0;
    auto addGroup = [&] {
        const std::size_t at = pick(p.groups.size() + 1);
        const std::string name = "G" + std::to_string(clock++);
        s.insertGroup(at, name);
        p.names.insert(p.names.begin() + static_cast<std::ptrdiff_t>(at), name);
        p.groups.insert(p.groups.begin() + static_cast<std::ptrdiff_t>(at), std::vector<Ref>{});
    };
    addGroup();
    for (int round = 0; round < 20000; ++round) {
        const unsigned op = rng() % 100;
        const std::size_t g = pick(p.groups.size());
        auto& list = p.groups[g];
        if (op < 65 || list.empty()) {
            // Mostly at the end, as taps add; sometimes anywhere, as an undo puts blocks back.
            const std::size_t at = rng() % 4 ? list.size() : pick(list.size() + 1);
            BlockPose pose;
            pose.position = blockPosition({static_cast<int>(rng() % 30) - 15,
                                           static_cast<int>(rng() % 8),
                                           static_cast<int>(rng() % 30) - 15});
            std::string name;
            if (rng() % 50 == 0) pose.rotation = glm::quat(0.0f, 1.0f, 0.0f, 0.0f);
            if (rng() % 60 == 0) name = "ODD" + std::to_string(round);
            const BlockId id =
                s.insert(g, at, pose, name.empty() ? std::string_view(p.names[g]) : name);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), {id, pose, name, clock++});
        } else if (op < 85) {
            const std::size_t i = pick(list.size());
            s.erase(list[i].id);
            EXPECT_FALSE(s.contains(list[i].id));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (op < 95) {
            const std::size_t i = pick(list.size());
            const std::size_t to = pick(p.groups.size());
            Ref r = list[i];
            // The block keeps the name it had: its group's becomes its own elsewhere.
            if (r.name.empty() && p.names[to] != p.names[g]) r.name = p.names[g];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            const std::size_t at = pick(p.groups[to].size() + 1);
            s.move(r.id, to, at);
            p.groups[to].insert(p.groups[to].begin() + static_cast<std::ptrdiff_t>(at), r);
        } else if (op < 97) {
            if (p.groups.size() < 6) addGroup();
        } else if (op < 98) {
            if (p.groups.size() > 1 && rng() % 20 == 0) {
                s.eraseGroup(g);
                p.names.erase(p.names.begin() + static_cast<std::ptrdiff_t>(g));
                p.groups.erase(p.groups.begin() + static_cast<std::ptrdiff_t>(g));
            }
        } else {
            const std::string name = "R" + std::to_string(clock++);
            s.renameGroup(g, name);
            p.names[g] = name;
            for (Ref& r : list) r.name.clear();
        }
        if (round % 1500 == 0) {
            expectSame(s, p);
            if (HasFatalFailure()) return;
        }
    }
    expectSame(s, p);
    // The lists grew long enough to be split into pieces and emptied again.
    std::size_t longest = 0;
    for (const auto& list : p.groups) longest = std::max(longest, list.size());
    EXPECT_GT(longest, 20 * kPiece);
    // Each group's running sum of positions is the sum of its blocks' positions, whatever
    // came and went (lattice positions add up exactly), and the mean is taken from it.
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        glm::dvec3 sum(0.0);
        for (const Ref& r : p.groups[g]) sum += glm::dvec3(r.pose.position);
        EXPECT_EQ(s.positionSum(g), sum) << "group " << g;
        if (!p.groups[g].empty())
            EXPECT_EQ(s.meanPosition(g), glm::vec3(sum) / static_cast<float>(p.groups[g].size()));
    }
}

TEST(BlockStore, ItsCellOfAPositionIsTheFormatsCellOfBlock) {
    const float values[] = {0.0f,      0.5f,       -0.5f,      1.5f,        -1.5f,
                            2.5f,      -2.5f,      0.49999997f, -0.49999997f, 0.50000006f,
                            1e-8f,     -1e-8f,     99.5f,      -100.5f,     8388607.5f,
                            16777216.0f, -16777216.0f, 1.0e9f, -1.0e9f, 3.0e9f};
    for (float x : values)
        for (float y : {0.0f, 1.0f, -0.5f, 0.5f, 2.4999998f})
            for (float dz : {0.0f, 0.5f, -0.25f}) {
                const glm::vec3 p{x, y, x + dz};
                EXPECT_EQ(BlockStore::cellAt(p), cellOfBlock(p)) << x << " " << y << " " << dz;
            }
}

TEST(BlockStore, AnIdOutlivingItsBlockNamesNoOther) {
    BlockStore s;
    s.insertGroup(0, "FF0000");
    const BlockId a = s.append(0, {glm::vec3(0.5f, 0.0f, 0.5f)}, "FF0000");
    s.erase(a);
    const BlockId b = s.append(0, {glm::vec3(0.5f, 0.0f, 0.5f)}, "FF0000");
    EXPECT_EQ(a.index, b.index);  // the index is used again, under a new generation
    EXPECT_FALSE(s.contains(a));
    EXPECT_THROW(s.erase(a), std::out_of_range);
    EXPECT_EQ(s.first(glm::ivec3(0, 0, 0)), b);
    EXPECT_THROW(s.insert(0, 5, {}, "FF0000"), std::out_of_range);
    EXPECT_THROW(s.append(3, {}, "FF0000"), std::out_of_range);
}

TEST(BlockStore, ItsRecordIsTheRecordOfTheSameBlocksByteForByte) {
    // Two blocks in one cell, a position off the lattice, negative coordinates, a turned
    // block, and a group whose first block carries another name than its group.
    ProjectData data;
    data.textureIdentifier = 3;
    data.groups.push_back({"FF0000",
                           {1, 0, 0, 1},
                           {{0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {-1.5f, 2.0f, 0.13f}}});
    data.groups.push_back({"1B80E6", {0.1f, 0.5f, 0.9f, 1}, {{2.5f, 0.0f, -3.5f}}});
    BlockStore s;
    s.insertGroup(0, "FF0000");
    for (const glm::vec3& p : data.groups[0].blocks) s.append(0, {p}, "FF0000");
    s.insertGroup(1, "1A80E6");
    BlockPose turned{data.groups[1].blocks[0], glm::quat(0.0f, 0.0f, 1.0f, 0.0f), glm::vec3(1)};
    s.append(1, turned, "1B80E6");
    s.append(1, {glm::vec3(3.5f, 0.0f, -3.5f)}, "1A80E6");
    data.groups[1].blocks.push_back({3.5f, 0.0f, -3.5f});
    EXPECT_EQ(writeProjectRecord(StoreBlocks(s), 3), writeProjectRecord(data));
    EXPECT_EQ(StoreBlocks(s).block(1, 0).pose.rotation, turned.rotation);
    EXPECT_EQ(StoreBlocks(s).block(1, 1).name, "1A80E6");
}

}  // namespace

TEST(BlockCells, AgreeWithPlainListsOfEachCell) {
    // Cells either side of the chunks' edges and of the origin, a few far out, many blocks
    // in one cell: each cell's blocks in the order entered, the first of them found.
    BlockCells cells;
    std::map<std::tuple<int, int, int>, std::vector<std::uint32_t>> plain;
    std::vector<std::pair<glm::ivec3, std::uint32_t>> in;
    std::mt19937 rng(5);
    const int far = 3000000;
    auto cellOf = [&]() -> glm::ivec3 {
        if (rng() % 40 == 0) return {far + static_cast<int>(rng() % 3), 0, -far};
        return {static_cast<int>(rng() % 13) - 6, static_cast<int>(rng() % 9) - 4,
                static_cast<int>(rng() % 13) - 6};
    };
    std::uint32_t next = 0;
    auto check = [&](glm::ivec3 c) {
        const auto it = plain.find({c.x, c.y, c.z});
        const std::uint32_t want =
            it == plain.end() || it->second.empty() ? BlockCells::kNone : it->second.front();
        ASSERT_EQ(cells.first(c), want) << c.x << "," << c.y << "," << c.z;
    };
    for (int round = 0; round < 20000; ++round) {
        if (in.empty() || rng() % 5 < 3) {
            const glm::ivec3 c = cellOf();
            cells.add(c, next);
            plain[{c.x, c.y, c.z}].push_back(next);
            in.emplace_back(c, next++);
        } else {
            const std::size_t i = rng() % in.size();
            const auto [c, v] = in[i];
            cells.remove(c, v);
            auto& list = plain[{c.x, c.y, c.z}];
            list.erase(std::find(list.begin(), list.end(), v));
            in[i] = in.back();
            in.pop_back();
        }
        if (round % 211 == 0) {
            for (int x = -7; x <= 7; ++x)
                for (int y = -5; y <= 5; ++y)
                    for (int z = -7; z <= 7; ++z) {
                        check({x, y, z});
                        if (HasFatalFailure()) return;
                    }
            for (int k = 0; k < 4; ++k) check({far + k, 0, -far});
        }
    }
    EXPECT_EQ(cells.size(), in.size());
    // Taking out what is not there changes nothing.
    cells.remove({100, 100, 100}, 1);
    cells.remove(in.front().first, next + 7);
    EXPECT_EQ(cells.size(), in.size());
}

TEST(BlockStore, APlainRunAppendedWholeIsTheSameAsOneByOne) {
    // Into an empty group and onto one whose last piece is part full, across many pieces.
    constexpr std::size_t kPiece = 8;
    BlockStore whole(kPiece), single(kPiece);
    for (BlockStore* s : {&whole, &single}) {
        s->insertGroup(0, "A");
        s->insertGroup(1, "B");
        for (int i = 0; i < 5; ++i) s->append(1, {blockPosition({i, 0, 0})}, "B");
    }
    std::vector<glm::vec3> run;
    for (int i = 0; i < 45; ++i) run.push_back(blockPosition({i % 7, i / 7, -3}));
    run.push_back(run[3]);  // two blocks in one cell
    for (std::size_t g : {0u, 1u}) {
        whole.appendPlain(g, run.data(), run.size());
        for (const glm::vec3& p : run) single.append(g, {p}, g == 0 ? "A" : "B");
    }
    ASSERT_EQ(whole.size(), single.size());
    for (std::size_t g : {0u, 1u}) {
        ASSERT_EQ(whole.blockCount(g), single.blockCount(g));
        EXPECT_EQ(whole.positionSum(g), single.positionSum(g));
        for (std::size_t i = 0; i < whole.blockCount(g); ++i) {
            const BlockId a = whole.at(g, i), b = single.at(g, i);
            ASSERT_EQ(a, b) << g << " " << i;  // the same numbers, handed out the same way
            EXPECT_EQ(whole.indexOf(a), i);
            EXPECT_EQ(whole.pose(a).position, single.pose(b).position);
            EXPECT_EQ(whole.name(a), single.name(b));
        }
    }
    for (const glm::vec3& p : run) EXPECT_EQ(whole.first(cellOfBlock(p)), single.first(cellOfBlock(p)));
    // And both go on alike.
    whole.erase(whole.at(0, 3));
    single.erase(single.at(0, 3));
    EXPECT_EQ(whole.at(0, 3), single.at(0, 3));
    EXPECT_EQ(whole.first(cellOfBlock(run[3])), single.first(cellOfBlock(run[3])));
}
