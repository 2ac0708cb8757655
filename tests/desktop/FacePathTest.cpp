// The editor's model drawn as lattice faces against the same model drawn as one cube per block
// (the renderer's instanced path, each block given a renderer once the model's lattice is
// withdrawn): with the corner shading off the pictures must agree but for rounding along edges.
// With it on, corners where blocks meet darken and nothing gets lighter. Headless on EGL.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/GroupMaterial.h"
#include "editor/ModelLattice.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/LatticeModel.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/store/Storage.h"
#include "support/DrawnScreens.h"
#include "support/EditorFixture.h"

using namespace cw;

namespace {

struct Group {
    const char* colour;
    std::vector<glm::ivec3> cells;
};

std::string recordOf(const std::vector<Group>& groups) {
    std::string r;
    for (const Group& g : groups) {
        if (!r.empty()) r += '^';
        r += g.colour;
        r += '/';
        for (std::size_t i = 0; i < g.cells.size(); ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s%.2f,%.2f,%.2f", i ? ":" : "", g.cells[i].x + 0.5,
                          static_cast<double>(g.cells[i].y), g.cells[i].z + 0.5);
            r += buf;
        }
    }
    return r + "|0";
}

// A 4 x 3 x 4 box in two colours with a notch cut out, and a tower of a third colour beside it.
std::string boxAndTower() {
    Group a{"FF0000", {}}, b{"33AA55", {}}, tower{"3366FF", {}};
    for (int x = -2; x < 2; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = -2; z < 2; ++z) {
                if (x >= 0 && y == 2 && z < 0) continue;  // the notch
                (x < 0 ? a : b).cells.push_back({x, y, z});
            }
    for (int y = 0; y < 5; ++y) tower.cells.push_back({3, y, 1});
    return recordOf({a, b, tower});
}

struct Diff {
    long differing = 0;  // pixels where a channel differs by more than 8 of 255
    long darker = 0;     // pixels of `a` darker than `b` by more than 12 in a channel
    long lighter = 0;    // ... lighter by more than 12
};

Diff compare(const engine::Texture& a, const engine::Texture& b) {
    Diff d;
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    const auto n = static_cast<std::size_t>(a.channels());
    for (std::size_t i = 0; i + n <= pa.size() && i + n <= pb.size(); i += n) {
        int most = 0, least = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int delta = static_cast<int>(pa[i + c]) - static_cast<int>(pb[i + c]);
            most = std::max(most, delta);
            least = std::min(least, delta);
        }
        if (most > 8 || least < -8) ++d.differing;
        if (least < -12) ++d.darker;
        if (most > 12) ++d.lighter;
    }
    return d;
}

class FacePath : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.attachScreen = offscreenScreen();
        return o;
    }
    const engine::SceneRenderer& drawn() { return world().get<engine::FrameRenderer>().scene(); }
    // Opens `record` with the corner shading on or off, seen closer and a little turned.
    void open(const std::string& record, bool shading) {
        world().get<engine::Storage>().prefs().setInt(ModelLattice::kAmbientOcclusionKey,
                                                      shading ? 1 : 0);
        GlobalValues::isopenProject = true;
        GlobalValues::values = record;
        run("scene Cubewright\nframes 1\npinch 270 480 100 260 20\ndrag 200 300 250 340 8\nwait "
            "0.3");
    }
    // Draws the model one cube per block from now on: the lattice goes, and each block gets a
    // renderer of its own in its group's material (blocks carry none in the editor).
    void withdrawLattice() {
        auto* lattice = vm().gameObject().getComponent<ModelLattice>();
        world().get<engine::LatticeModels>().remove(lattice->model());
        // Blocks are data in the editor: an object of its own for each, at its pose.
        const cw::BlockStore& store = vm().store();
        for (std::size_t g = 0; g < store.groupCount(); ++g) {
            engine::GameObject& group = root().child(g);
            store.forEach(g, [&](cw::BlockId b) {
                const cw::BlockPose p = store.pose(b);
                engine::GameObject& cube = world().create("cube", &group);
                cube.transform().setLocalPose(p.position, p.rotation, p.scale);
                cube.addComponent<engine::Renderer>(engine::Mesh::cube(), GroupMaterial::of(group));
            });
        }
        run("frames 1");
    }
};

TEST_F(FacePath, FacesDrawWhatTheCubesDrew) {
    struct Case {
        const char* name;
        std::string record;
        const char* script;  // edits after the open
    };
    const std::vector<Case> cases = {
        {"a box with a notch and a tower", boxAndTower(), ""},
        {"taps, an erase and a paint on top",
         recordOf({{"FFCC00", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}}),
         "tap-block 1.5 1 0.5 up\nwait 0.3\ntap-block 0.5 0 0.5 left\nwait 0.3\n"
         "click modeSelection\ntap-block 1.5 1 0.5 back\nclick modeSelection\n"
         "click openColoringPanel\npick 0.2 0.4 1\nclick ok\ntap-block 1.5 0 0.5 back\nwait 0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.record, false);
        run(c.script);
        const auto faces = screenshot();
        ASSERT_TRUE(faces);
        EXPECT_GT(drawn().latticeFaces(), 0);
        EXPECT_EQ(drawn().instances(), 1);  // the grid alone
        withdrawLattice();
        const auto cubes = screenshot();
        ASSERT_TRUE(cubes);
        EXPECT_EQ(drawn().latticeFaces(), 0);
        EXPECT_EQ(drawn().instances(), blocks() + 1);
        const Diff d = compare(*faces, *cubes);
        // Edges of faces that meet may round to the other side; a few hundred pixels at most.
        EXPECT_LT(d.differing, 300) << "of " << faces->width() * faces->height();
    }
}

TEST_F(FacePath, ShadedCornersOnlyDarkenAndALoneBlockStaysAsItWas) {
    open(boxAndTower(), false);
    const auto flat = screenshot();
    open(boxAndTower(), true);
    const auto shaded = screenshot();
    ASSERT_TRUE(flat && shaded);
    const Diff d = compare(*shaded, *flat);
    EXPECT_GT(d.darker, 1000);
    EXPECT_LT(d.lighter, 50);

    const std::string lone = recordOf({{"FFCC00", {{0, 0, 0}}}});
    open(lone, false);
    const auto loneFlat = screenshot();
    open(lone, true);
    const auto loneShaded = screenshot();
    ASSERT_TRUE(loneFlat && loneShaded);
    EXPECT_LT(compare(*loneShaded, *loneFlat).differing, 50);
}

// Of a solid box only the sides the eye is in front of are sent, each whole, and the others not
// at all; after orbiting, the lists sent follow the eye.
TEST_F(FacePath, OnlyTheSidesFacingTheEyeAreSent) {
    Group box{"FF0000", {}};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) box.cells.push_back({x, y, z});
    open(recordOf({box}), true);
    const engine::LatticeModel& model = *vm().gameObject().getComponent<ModelLattice>()->model();
    const glm::vec3 low = model.cellCentre({0, 0, 0}) - glm::vec3(0.5f);
    const glm::vec3 high = model.cellCentre({2, 2, 2}) + glm::vec3(0.5f);
    const auto sidesSeen = [&] {
        const engine::Camera* camera = engine::Camera::main(world());
        const glm::vec3 eye = glm::vec3(model.frame()->transform().worldToLocal() *
                                        glm::vec4(camera->transform().position(), 1.0f));
        std::vector<int> seen;
        const auto& sent = drawn().latticeFacesByDirection();
        for (int f = 0; f < engine::kCellFaceCount; ++f) {
            const glm::ivec3 n = engine::faceDirection(static_cast<engine::CellFace>(f));
            const int axis = n.x != 0 ? 0 : n.y != 0 ? 1 : 2;
            const bool facing = n[axis] > 0 ? eye[axis] > high[axis] : eye[axis] < low[axis];
            SCOPED_TRACE(f);
            EXPECT_EQ(sent[static_cast<std::size_t>(f)], facing ? 9 : 0);
            if (facing) seen.push_back(f);
        }
        EXPECT_EQ(drawn().latticeFaces(), 9 * static_cast<long>(seen.size()));
        return seen;
    };
    const std::vector<int> before = sidesSeen();
    EXPECT_GE(before.size(), 2u);
    EXPECT_LE(before.size(), 3u);
    run("drag 100 480 440 480 12\nwait 0.3");
    const std::vector<int> after = sidesSeen();
    EXPECT_NE(after, before);
}

}  // namespace
