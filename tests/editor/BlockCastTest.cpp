// Ray casts of blocks in the editor: the walk through the model's cells, in the model root's
// frame, finding blocks that carry no collider.
#include "support/EditorFixture.h"

using namespace cw;

using engine::GameObject;

namespace {

class BlockCast : public EditorFixture {};

}  // namespace

TEST_F(BlockCast, FindsTheCellAndFaceUnderATurnedScaledMovedRoot) {
    run("tap-cell 0.5 0.5\ntap-cell 2.5 0.5\nwait 0.2");
    engine::Transform& t = root().transform();
    t.setLocalScale(glm::vec3(2.0f, 0.5f, 1.5f));
    t.rotateAround({0, 0, 0}, glm::normalize(glm::vec3(1, 2, 0)), 35.0f);
    t.setLocalPosition({1.0f, 2.0f, -3.0f});
    // From in front of the right block (root frame), at it along +z, and from above the left one.
    struct Case {
        glm::vec3 from, to;
        glm::ivec3 cell;
        int face;
        glm::vec3 point;  // root frame
    };
    const Case cases[] = {{{2.5f, 0.2f, -4.0f}, {2.5f, 0.2f, 0.5f}, {2, 0, 0}, 2, {2.5f, 0.2f, 0.0f}},
                          {{0.7f, 5.0f, 0.4f}, {0.7f, 0.0f, 0.4f}, {0, 0, 0}, 1, {0.7f, 0.5f, 0.4f}},
                          {{9.0f, 0.1f, 0.6f}, {0.0f, 0.1f, 0.6f}, {2, 0, 0}, 5, {3.0f, 0.1f, 0.6f}}};
    for (const Case& c : cases) {
        const glm::vec3 origin = t.transformPoint(c.from);
        const engine::Ray ray{origin, glm::normalize(t.transformPoint(c.to) - origin)};
        const auto hit = vm().castBlocks(ray);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->cell, c.cell);
        EXPECT_EQ(hit->face, c.face);
        EXPECT_EQ(hit->hit.triangleIndex, 2 * c.face);
        ASSERT_TRUE(hit->block);
        expectNear(vm().cellOf(hit->block), glm::vec3(c.cell) + glm::vec3(0.5f, 0, 0.5f));
        const glm::vec3 point = t.transformPoint(c.point);
        expectNear(hit->hit.point, point);
        EXPECT_NEAR(hit->hit.distance, glm::distance(origin, point), 1e-4f);
    }
    // Away from the model: nothing.
    const glm::vec3 origin = t.transformPoint({0.5f, 0.0f, -4.0f});
    EXPECT_FALSE(vm().castBlocks({origin, -glm::normalize(t.transformPoint({0.5f, 0.0f, 0.5f}) - origin)}));
}

TEST_F(BlockCast, TapsFindBlocksWithoutColliders) {
    // A block growing in is a whole cell at once: a tap on its face right away adds beside it.
    run("tap-cell 0.5 0.5");
    run("tap-block 0.5 0 0.5 up");
    ASSERT_EQ(test::blockCount(vm(), 0), 2u);
    expectNear(test::localPosition(vm(), 0, 1), {0.5f, 1.0f, 0.5f});
    // A block off the lattice (an old record's turned, scaled block) is found in its cell.
    GameObject& block = root().child(0).child(0);
    block.transform().setLocalScale(glm::vec3(0.3f));
    block.transform().rotateAround(block.transform().position(), {0, 1, 0}, 20.0f);
    run("wait 0.2\ntap-block 0.5 0 0.5 back");
    ASSERT_EQ(test::blockCount(vm(), 0), 3u);
    expectNear(test::localPosition(vm(), 0, 2), {0.5f, 0.0f, -0.5f});
}
