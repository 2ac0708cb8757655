#include <gtest/gtest.h>

#include "platform/render/LatticeFaces.h"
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
