#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/render/LatticeFaces.h"
#include "platform/render/LatticeModel.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {

std::vector<ExposedFace> exposed(const std::vector<glm::ivec3>& cells, const CellOccupancy& o) {
    std::vector<ExposedFace> out;
    appendExposedFaces(cells, o, out);
    return out;
}

TEST(LatticeFaces, CellsCountTheirBlocksSoOneOfTwoLeavesNoHole) {
    CellOccupancy o;
    o.add({1, 0, 0}, true);
    o.add({1, 0, 0}, true);
    o.add({2, 0, 0}, false);
    EXPECT_EQ(exposed({{0, 0, 0}}, o).size(), 5u);  // the right face is covered
    o.remove({1, 0, 0}, true);
    EXPECT_TRUE(o.covers({1, 0, 0}));
    o.remove({1, 0, 0}, true);
    EXPECT_FALSE(o.contains({1, 0, 0}));
    // A see-through block fills its cell but covers nothing; removing what is not there
    // changes nothing.
    EXPECT_TRUE(o.contains({2, 0, 0}));
    EXPECT_FALSE(o.covers({2, 0, 0}));
    o.remove({2, 0, 0}, true);
    EXPECT_TRUE(o.contains({2, 0, 0}));
    o.remove({5, 5, 5}, false);
    EXPECT_EQ(o.size(), 1u);
}

TEST(LatticeFaces, FacesComeInTheCubesOrderWithItsCorners) {
    CellOccupancy o;
    o.add({0, 1, 0}, true);  // above: hides the up face
    const auto faces = exposed({{0, 0, 0}}, o);
    const std::vector<CellFace> order{CellFace::Forward, CellFace::Back, CellFace::Down,
                                      CellFace::Left, CellFace::Right};
    ASSERT_EQ(faces.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(faces[i].face, order[i]);

    const auto cube = Mesh::cube();
    const glm::vec3 centre{2.5f, 1.0f, -0.5f};
    for (int f = 0; f < kCellFaceCount; ++f) {
        const FaceCorners c = faceCorners(static_cast<CellFace>(f), centre);
        EXPECT_EQ(c.normal, glm::vec3(faceDirection(static_cast<CellFace>(f))));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.position[i], centre + cube->vertices[4 * f + i]);
            EXPECT_EQ(c.uv[i], cube->uv[4 * f + i]);
        }
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

std::size_t facesOf(const LatticeModel& m) {
    std::size_t n = 0;
    m.forEachChunk(
        [&](glm::ivec3 key, std::uint64_t) { n += m.buildChunk(key).indices.size() / 6; });
    return n;
}

// The version of each chunk by its x (the chunks of these tests lie along x).
std::map<int, std::uint64_t> versions(const LatticeModel& m) {
    std::map<int, std::uint64_t> v;
    m.forEachChunk([&](glm::ivec3 k, std::uint64_t version) { v[k.x] = version; });
    return v;
}

TEST(LatticeModel, FacesMeetAcrossChunksAndAnEditMarksOnlyTheChunksItCanChange) {
    LatticeModel m(nullptr, glm::vec3(0.5f, 0.0f, 0.5f));
    const int s = m.addSurface(nullptr, true);
    m.addCell(s, {15, 0, 0});
    m.addCell(s, {16, 0, 0});  // the next chunk along x
    m.addCell(s, {-1, 0, 0});  // the chunk before
    EXPECT_EQ(m.chunkCount(), 3u);
    EXPECT_EQ(facesOf(m), 16u);  // two touching cubes (10 faces) and a lone one (6)

    auto before = versions(m);
    m.addCell(s, {5, 5, 5});  // inside its chunk: only that chunk
    auto after = versions(m);
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[-1], before[-1]);
    before = after;
    m.addCell(s, {0, 1, 0});  // on the border with the chunk before
    after = versions(m);
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[-1], before[-1]);
    EXPECT_EQ(after[1], before[1]);

    // A chunk left without cells is gone; removing what is not there is refused.
    EXPECT_TRUE(m.removeCell(s, {16, 0, 0}));
    EXPECT_FALSE(m.removeCell(s, {16, 0, 0}));
    EXPECT_EQ(m.chunkCount(), 2u);
    EXPECT_EQ(m.blockCount(s), 4u);
}

TEST(LatticeModel, SeeThroughSurfacesHideNothingAndTwoBlocksInACellDrawOnce) {
    LatticeModel m(nullptr, glm::vec3(0.0f));
    const int solid = m.addSurface(nullptr, true), glass = m.addSurface(nullptr, false);
    m.addCell(solid, {0, 0, 0});
    m.addCell(glass, {1, 0, 0});
    m.addCell(glass, {1, 0, 0});
    EXPECT_EQ(facesOf(m), 11u);  // the solid side behind the glass shows
    m.setOpaque(glass, true);
    EXPECT_EQ(facesOf(m), 10u);
    EXPECT_TRUE(m.removeCell(glass, {1, 0, 0}));
    EXPECT_EQ(facesOf(m), 10u);  // one of the two blocks is still there
    m.removeSurface(glass);
    EXPECT_EQ(facesOf(m), 6u);
    EXPECT_EQ(m.blockCount(), 1u);
}

TEST(LatticeModel, CornersDarkenByTheirNeighboursAndNotWhenTheShadingIsOff) {
    CellOccupancy o;
    // Above the cell's up face: one cell to the right (+x) and one in front of it (+x, +z).
    o.add({1, 1, 0}, true);
    o.add({1, 1, 1}, true);
    const auto dark = faceOcclusion({0, 0, 0}, CellFace::Up, o);
    const FaceCorners c = faceCorners(CellFace::Up, glm::vec3(0.0f));
    for (int i = 0; i < 4; ++i) {
        const bool right = c.position[i].x > 0, front = c.position[i].z > 0;
        // Beside the right cell: one side; right and in front: that side and the corner; the
        // left corners see nothing.
        const int expected = right ? (front ? 2 : 1) : 0;
        EXPECT_EQ(dark[i], expected) << "corner " << i;
    }
    o.add({0, 1, 1}, true);  // in front too: the right front corner is in a corner
    const auto cornered = faceOcclusion({0, 0, 0}, CellFace::Up, o);
    for (int i = 0; i < 4; ++i) {
        if (c.position[i].x > 0 && c.position[i].z > 0) {
            EXPECT_EQ(cornered[i], 3);
        }
    }

    LatticeModel m(nullptr, glm::vec3(0.0f));
    const int s = m.addSurface(nullptr, true);
    m.addCell(s, {0, 0, 0});
    m.addCell(s, {1, 1, 0});
    auto lights = [&] {
        float least = 1.0f;
        m.forEachChunk([&](glm::ivec3 key, std::uint64_t) {
            for (const auto& v : m.buildChunk(key).vertices) least = std::min(least, v.light);
        });
        return least;
    };
    EXPECT_FLOAT_EQ(lights(), LatticeModel::kLight[1]);
    m.setAmbientOcclusion(false);
    EXPECT_FLOAT_EQ(lights(), 1.0f);
}

TEST(LatticeFaces, AChunksCopyOfItsCoversSeesItsNeighboursAcrossFacesEdgesAndCorners) {
    // Cells scattered over the eight chunks that meet at the origin (negative ones included)
    // and their neighbours: the copy made for each of those chunks answers for the chunk and
    // the layer around it as the whole occupancy does, and so does the shading read from it.
    CellOccupancy o;
    constexpr int n = CellOccupancy::kChunkSize;
    for (int x = -n - 1; x <= n; ++x)
        for (int y = -n - 1; y <= n; ++y)
            for (int z = -n - 1; z <= n; ++z)
                if ((x * 7 + y * 13 + z * 5) % 3 == 0) o.add({x, y, z}, (x + y + z) % 4 != 0);
    for (int cx = -1; cx <= 0; ++cx)
        for (int cy = -1; cy <= 0; ++cy)
            for (int cz = -1; cz <= 0; ++cz) {
                const glm::ivec3 chunk{cx, cy, cz};
                const ChunkCovers copy(o, chunk);
                const glm::ivec3 low = chunk * n;
                for (int x = -1; x <= n; ++x)
                    for (int y = -1; y <= n; ++y)
                        for (int z = -1; z <= n; ++z) {
                            const glm::ivec3 cell = low + glm::ivec3(x, y, z);
                            ASSERT_EQ(copy.covers(cell), o.covers(cell))
                                << cell.x << " " << cell.y << " " << cell.z;
                            const bool inside =
                                x >= 0 && y >= 0 && z >= 0 && x < n && y < n && z < n;
                            for (int f = 0; f < kCellFaceCount && inside; ++f)
                                ASSERT_EQ(faceOcclusion(cell, CellFace(f), copy),
                                          faceOcclusion(cell, CellFace(f), o));
                        }
            }
}

}  // namespace
}  // namespace engine
