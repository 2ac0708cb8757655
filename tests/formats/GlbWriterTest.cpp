// The glTF writer's files read back by two readers we did not write: tinygltf and Assimp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <tiny_gltf.h>

#include "formats/GlbWriter.h"
#include "platform/render/Texture.h"

namespace cw {
namespace {

// Small voxel models go through writeGlb to bytes in memory, and readBack parses them again,
// failing the test on a loader error or even a warning. The checks then work on the parsed model:
// index counts give the number of faces, and raw buffer data is copied out as typed arrays to test
// positions, normals and winding. Materials, the embedded image and the node tree are read
// straight from the parsed structure. Assimp gives a second opinion on the textured file.
tinygltf::Model readBack(const std::vector<char>& glb) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    const bool ok = loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                reinterpret_cast<const unsigned char*>(glb.data()),
                                                static_cast<unsigned>(glb.size()));
    EXPECT_TRUE(ok) << err;
    EXPECT_TRUE(warn.empty()) << warn;
    return model;
}

// Copies one accessor's elements into a flat array, so 24 VEC3 positions come back as 72 floats. T
// must match the accessor's component type and the elements must be tightly packed, because the
// copy looks at neither the component type nor a stride.
template <class T>
std::vector<T> values(const tinygltf::Model& m, int accessorIndex) {
    const tinygltf::Accessor& a = m.accessors.at(static_cast<std::size_t>(accessorIndex));
    const tinygltf::BufferView& v = m.bufferViews.at(static_cast<std::size_t>(a.bufferView));
    const auto& data = m.buffers.at(static_cast<std::size_t>(v.buffer)).data;
    const std::size_t per = a.type == TINYGLTF_TYPE_VEC3 ? 3 : a.type == TINYGLTF_TYPE_VEC2 ? 2 : 1;
    std::vector<T> out(a.count * per);
    // Both offsets count: the view starts somewhere in the buffer, and the accessor somewhere in
    // the view.
    std::memcpy(out.data(), data.data() + v.byteOffset + a.byteOffset, out.size() * sizeof(T));
    return out;
}

// A square face is two triangles, so six indices; a lone block has 36 indices and counts as 6.
// Each primitive must be indexed, or the accessor lookup throws.
std::size_t quads(const tinygltf::Model& m) {
    std::size_t n = 0;
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives)
            n += m.accessors.at(static_cast<std::size_t>(p.indices)).count / 6;
    return n;
}

// Fills a box whose smallest corner is `from`: {-1, 0, 2} with size {3, 2, 1} gives the six cells
// with x from -1 to 1, y 0 or 1 and z 2. A zero in `size` gives no cells.
VoxelGroup solid(const char* name, engine::Color c, glm::ivec3 from, glm::ivec3 size) {
    VoxelGroup g{name, c, {}};
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            for (int z = 0; z < size.z; ++z) g.cells.push_back(from + glm::ivec3(x, y, z));
    return g;
}

// Expected counts start from six faces a block, less two for each pair of opaque blocks that
// touch, whether or not they share a group: 12 - 2 = 10. The 3 x 3 x 3 box keeps nine faces on
// each of six sides, 54. Beside glass only the glass block loses its face, so 12 - 1 = 11.
TEST(GlbWriter, OnlyFacesNoBlockCoversAreWritten) {
    const engine::Color red{1, 0, 0, 1}, glass{0, 0, 1, 0.5f};
    const struct {
        const char* what;
        VoxelModel model;
        std::size_t quads;
    } cases[] = {
        {"one block", {{solid("Group_1", red, {0, 0, 0}, {1, 1, 1})}}, 6},
        {"two touching", {{solid("Group_1", red, {0, 0, 0}, {2, 1, 1})}}, 10},
        {"solid 3 x 3 x 3", {{solid("Group_1", red, {-1, 0, -1}, {3, 3, 3})}}, 54},
        {"two groups touching",
         {{solid("Group_1", red, {0, 0, 0}, {1, 1, 1}),
           solid("Group_2", red, {0, 1, 0}, {1, 1, 1})}},
         10},
        // A see-through block hides nothing: the opaque one keeps its face toward it.
        {"opaque beside glass",
         {{solid("Group_1", red, {0, 0, 0}, {1, 1, 1}),
           solid("Group_2", glass, {1, 0, 0}, {1, 1, 1})}},
         11},
        {"apart",
         {{solid("Group_1", red, {0, 0, 0}, {1, 1, 1}),
           solid("Group_2", red, {5, 0, 0}, {1, 1, 1})}},
         12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quads(readBack(writeGlb(c.model, {}))), c.quads) << c.what;
}

TEST(GlbWriter, NormalsPointOutAndWindingAgreesWithThem) {
    VoxelModel model{{solid("Group_1", {1, 0, 0, 1}, {-1, 0, 2}, {3, 2, 1}),
                      solid("Group_2", {0, 1, 0, 1}, {4, 0, 0}, {1, 1, 1})}};
    const tinygltf::Model m = readBack(writeGlb(model, {}));
    // The loop below indexes the meshes directly, so a wrong count has to stop the test here.
    ASSERT_EQ(m.meshes.size(), 2u);
    for (std::size_t g = 0; g < 2; ++g) {
        const auto& p = m.meshes[g].primitives.at(0);
        const auto pos = values<float>(m, p.attributes.at("POSITION"));
        const auto nor = values<float>(m, p.attributes.at("NORMAL"));
        const auto idx = values<std::uint32_t>(m, p.indices);
        auto at = [](const std::vector<float>& v, std::uint32_t i) {
            return glm::vec3(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
        };
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 a = at(pos, idx[t]), b = at(pos, idx[t + 1]), c = at(pos, idx[t + 2]);
            const glm::vec3 n = at(nor, idx[t]);
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f);
            // Counter-clockwise seen from where the normal points.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
            // Out of its block: the face lies on the side the normal points to. The file's
            // block centres are the lattice's with x negated.
            // The longest edge is the square's diagonal; its middle is the face's centre.
            const float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
            const glm::vec3 mid = ab >= bc && ab >= ca ? (a + b) * 0.5f
                                  : bc >= ca           ? (b + c) * 0.5f
                                                       : (c + a) * 0.5f;
            const glm::vec3 inside = mid - 0.5f * n;
            // Block centres lie at halves in x and z but at whole numbers in y, hence the
            // different check for y. Taking the floor makes the fraction positive for negative
            // coordinates too: -4.5 - (-5) = 0.5.
            EXPECT_NEAR(inside.x - std::floor(inside.x), 0.5f, 1e-5f);
            EXPECT_NEAR(inside.z - std::floor(inside.z), 0.5f, 1e-5f);
            EXPECT_NEAR(inside.y - std::round(inside.y), 0.0f, 1e-5f);
        }
    }
    // x negated: the green block at lattice cell x = 4 lies at file x = -4.5.
    const auto& green = m.accessors.at(
        static_cast<std::size_t>(m.meshes[1].primitives[0].attributes.at("POSITION")));
    // These are the bounds the accessor declares, not values computed from the vertices. A unit
    // block centred on -4.5 spans -5 to -4; without the negation it would span 4 to 5.
    EXPECT_FLOAT_EQ(static_cast<float>(green.minValues[0]), -5.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(green.maxValues[0]), -4.0f);
}

TEST(GlbWriter, MaterialsCarryLinearColoursAndTheEmbeddedTexture) {
    // Width and height differ so that swapping them would show in the image checks below.
    engine::Texture tex(4, 2);
    tex.fill({1, 1, 1, 1});
    const auto png = tex.encodePng();
    // The blocks stand apart, so neither hides a face of the other and each mesh keeps all 12
    // triangles.
    VoxelModel model{{solid("Group_7", {0.5f, 0.2f, 1.0f, 1.0f}, {0, 0, 0}, {1, 1, 1}),
                      solid("Group_8", {0.0f, 0.0f, 1.0f, 0.5f}, {3, 0, 0}, {1, 1, 1})}};
    const std::vector<char> glb = writeGlb(model, png);
    const tinygltf::Model m = readBack(glb);
    ASSERT_EQ(m.materials.size(), 2u);
    EXPECT_EQ(m.materials[0].name, "Group_7");
    const auto& f = m.materials[0].pbrMetallicRoughness.baseColorFactor;
    EXPECT_NEAR(f[0], 0.21404, 1e-4);  // sRGB 0.5 in linear light
    EXPECT_NEAR(f[1], 0.03310, 1e-4);
    EXPECT_NEAR(f[2], 1.0, 1e-6);
    EXPECT_EQ(m.materials[0].alphaMode, "OPAQUE");
    EXPECT_EQ(m.materials[1].alphaMode, "BLEND");
    // Alpha is not a light value and stays 0.5, while the colour channels are converted from sRGB.
    // An alpha below one is also what selects BLEND above.
    EXPECT_NEAR(m.materials[1].pbrMetallicRoughness.baseColorFactor[3], 0.5, 1e-6);
    EXPECT_EQ(m.materials[0].pbrMetallicRoughness.baseColorTexture.index, 0);
    ASSERT_EQ(m.images.size(), 1u);
    EXPECT_EQ(m.images[0].mimeType, "image/png");
    EXPECT_EQ(m.images[0].width, 4);
    EXPECT_EQ(m.images[0].height, 2);
    // One node per group under the root node.
    ASSERT_EQ(m.scenes.at(0).nodes.size(), 1u);
    EXPECT_EQ(m.nodes.at(0).name, "Model");
    EXPECT_EQ(m.nodes.at(0).children.size(), 2u);

    Assimp::Importer importer;
    // Data in memory has no file name, so the "glb" hint tells Assimp the format. The importer
    // owns the scene and must outlive its use.
    const aiScene* scene = importer.ReadFileFromMemory(glb.data(), glb.size(), 0, "glb");
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    ASSERT_EQ(scene->mNumMeshes, 2u);
    EXPECT_EQ(scene->mMeshes[0]->mNumFaces, 12u);
    aiColor4D base;
    // The material is found through the mesh's own index, so the check does not depend on the
    // order in which Assimp lists materials.
    ASSERT_EQ(scene->mMaterials[scene->mMeshes[0]->mMaterialIndex]->Get(AI_MATKEY_BASE_COLOR, base),
              aiReturn_SUCCESS);
    EXPECT_NEAR(base.r, 0.21404f, 1e-4f);
    EXPECT_NEAR(base.b, 1.0f, 1e-6f);
}

// With no groups only the root node remains, and readBack still demands a parse without warnings.
TEST(GlbWriter, AnEmptyModelIsStillAValidFile) {
    const tinygltf::Model m = readBack(writeGlb(VoxelModel{}, {}));
    EXPECT_TRUE(m.meshes.empty());
    EXPECT_EQ(m.nodes.size(), 1u);
}

}  // namespace
}  // namespace cw
