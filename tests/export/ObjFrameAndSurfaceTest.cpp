// Both OBJ choices of the export chooser, read back by tinyobjloader and Assimp: the model's
// own frame whatever the view's turn, the surface OBJ's faces and shared corners, and the
// colours a reader that takes map_Kd instead of Kd (as Blender does) shows.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "ReadBack.h"

#include <assimp/postprocess.h>
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "support/EditorFixture.h"

using namespace cw;

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t linesStarting(const std::string& text, std::string_view prefix) {
    std::size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.starts_with(prefix);
    return n;
}

struct Read {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
};

Read readTiny(const std::string& path) {
    Read r;
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    EXPECT_TRUE(reader.ParseFromFile(path, config)) << reader.Error();
    EXPECT_EQ(reader.Error(), "");
    r.attrib = reader.GetAttrib();
    r.shapes = reader.GetShapes();
    r.materials = reader.GetMaterials();
    return r;
}

glm::vec3 at(const std::vector<float>& v, int i) {
    const auto k = static_cast<std::size_t>(3 * i);
    return {v[k], v[k + 1], v[k + 2]};
}

class ObjExports : public EditorFixture {
protected:
    // Exports through the chooser, then moves the files of that export (the OBJ, its MTL and
    // textures, all named after the OBJ) into a folder of their own, so that exports within
    // one second of the clock stay apart. The OBJ's new path.
    std::string exportWith(const char* choice) {
        run(std::string("click openandCloseMenu\nwait 1\nclick openExportChooser\nclick ") +
            choice);
        const std::string alert = vm().alertMessage->text();
        run("click openandCloseMenu\nwait 1");  // closed again, so drags turn the view
        const auto from = alert.find("Save at "), to = alert.rfind(".obj");
        EXPECT_NE(from, std::string::npos) << alert;
        EXPECT_NE(to, std::string::npos) << alert;
        if (from == std::string::npos || to == std::string::npos) return {};
        const fs::path obj = alert.substr(from + 8, to + 4 - from - 8);
        const fs::path kept = dataDir() / ("export" + std::to_string(++exports_));
        fs::create_directories(kept);
        for (const auto& e : fs::directory_iterator(obj.parent_path()))
            if (e.path().filename().string().starts_with(obj.stem().string()))
                fs::rename(e.path(), kept / e.path().filename());
        return (kept / obj.filename()).string();
    }
    int exports_ = 0;
};

TEST_F(ObjExports, AfterOrbitingEveryFaceOfEitherObjLiesAlongAnAxis) {
    run("tap-cell 0.5 0.5\ntap-cell 1.5 0.5\ntap-block 0.5 0 0.5 up\ntap-cell -0.5 1.5");
    const std::string plainCubes = exportWith("exportModel");
    const std::string plainSurface = exportWith("exportObjSurface");
    // Turned about both axes, then exported again: the files hold the same numbers.
    run("drag 270 500 420 620 30\ndrag 200 300 230 500 30");
    for (const auto& [choice, plain] :
         {std::pair{"exportModel", plainCubes}, std::pair{"exportObjSurface", plainSurface}}) {
        const std::string path = exportWith(choice);
        ASSERT_FALSE(path.empty()) << choice;
        const Read r = readTiny(path);
        EXPECT_EQ(r.attrib.vertices, readTiny(plain).attrib.vertices) << choice;
        for (const auto& shape : r.shapes) {
            std::size_t first = 0;
            for (const unsigned char n : shape.mesh.num_face_vertices) {
                const auto& idx = shape.mesh.indices;
                const glm::vec3 a = at(r.attrib.vertices, idx[first].vertex_index);
                const glm::vec3 b = at(r.attrib.vertices, idx[first + 1].vertex_index);
                const glm::vec3 c = at(r.attrib.vertices, idx[first + 2].vertex_index);
                const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
                // One component is +-1, the others 0: the face is square to an axis.
                const glm::vec3 m = glm::abs(normal);
                EXPECT_NEAR(std::max({m.x, m.y, m.z}), 1.0f, 1e-5f) << choice;
                EXPECT_NEAR(m.x + m.y + m.z, 1.0f, 1e-5f) << choice;
                // Counter-clockwise seen from outside: the winding agrees with the normal.
                const glm::vec3 written = at(r.attrib.normals, idx[first].normal_index);
                EXPECT_GT(glm::dot(normal, written), 0.0f) << choice;
                first += n;
            }
        }
    }
}

TEST_F(ObjExports, TwoTouchingBlocksGiveTenSurfaceFacesOverTwelveSharedCorners) {
    run("tap-cell 0.5 0.5\ntap-cell 1.5 0.5");
    const std::string path = exportWith("exportObjSurface");
    ASSERT_FALSE(path.empty());
    const std::string obj = slurp(path);
    EXPECT_EQ(linesStarting(obj, "f "), 10u);
    EXPECT_EQ(linesStarting(obj, "v "), 12u);
    EXPECT_EQ(linesStarting(obj, "vn "), 6u);
    const Read r = readTiny(path);
    std::size_t quads = 0;
    for (const auto& shape : r.shapes)
        for (const unsigned char n : shape.mesh.num_face_vertices) quads += n == 4;
    EXPECT_EQ(quads, 10u);
    for (std::size_t i = 0; i < r.attrib.normals.size(); i += 3)
        EXPECT_NEAR(glm::length(at(r.attrib.normals, static_cast<int>(i / 3))), 1.0f, 1e-6f);
    // Assimp reads it too, as twenty triangles in one material.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    unsigned triangles = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) triangles += scene->mMeshes[m]->mNumFaces;
    EXPECT_EQ(triangles, 20u);
    // The cube export of the same model has every cube's six faces.
    EXPECT_EQ(linesStarting(slurp(exportWith("exportModel")), "f "), 24u);
}

TEST_F(ObjExports, EachMaterialsMapShowsItsColourAsKdDoes) {
    run("tap-cell 0.5 0.5\nclick openColoringPanel\npick 1 0.5 0\nclick ok\ntap-cell 2.5 0.5");
    const auto& base = *vm().colorMaterial->mainTexture();
    for (const char* choice : {"exportModel", "exportObjSurface"}) {
        const std::string path = exportWith(choice);
        ASSERT_FALSE(path.empty()) << choice;
        const Read r = readTiny(path);
        std::map<std::string, glm::vec3> kd;
        for (const auto& m : r.materials) {
            if (m.name.empty()) continue;
            kd[m.name] = {m.diffuse[0], m.diffuse[1], m.diffuse[2]};
            // What Blender shows: the map, found beside the MTL by a plain file name.
            ASSERT_FALSE(m.diffuse_texname.empty()) << choice << " " << m.name;
            EXPECT_EQ(m.diffuse_texname.find('/'), std::string::npos) << m.diffuse_texname;
            const std::string png = slurp(fs::path(path).parent_path() / m.diffuse_texname);
            const auto map = engine::Texture::decodePng(
                {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
            ASSERT_TRUE(map) << m.diffuse_texname;
            ASSERT_EQ(map->width(), base.width());
            ASSERT_EQ(map->height(), base.height());
            for (int y = 0; y < map->height(); y += 7)
                for (int x = 0; x < map->width(); x += 7) {
                    const engine::Color p = map->getPixel(x, y), b = base.getPixel(x, y);
                    EXPECT_NEAR(p.r, b.r * m.diffuse[0], 1.0f / 255);
                    EXPECT_NEAR(p.g, b.g * m.diffuse[1], 1.0f / 255);
                    EXPECT_NEAR(p.b, b.b * m.diffuse[2], 1.0f / 255);
                }
        }
        EXPECT_EQ(kd, (std::map<std::string, glm::vec3>{{"Group_1", {0.2f, 0.6f, 1.0f}},
                                                        {"Group_2", {1.0f, 0.5f, 0.0f}}}))
            << choice;
    }
}

}  // namespace
