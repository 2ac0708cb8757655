// The OBJ and MTL writer on small hand-made scenes; every export is read back by two readers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "ReadBack.h"
#include "export/ModelExporter.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/store/Storage.h"
#include "support/TempDir.h"

using namespace cw;

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;

namespace {

// Nothing comes back only when the file can't be opened; an existing empty file gives an empty
// string. The tests need that difference to tell an empty MTL from one that was not written.
// Binary mode keeps the line ends as they are on disk.
std::optional<std::string> slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The newline put in front lets the first line of the text match too. The line must match whole
// and end in a newline, so an unterminated last line is not found.
bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Prefixes are passed with their trailing space where it matters: "v " must not also collect the
// "vn " and "vt " lines. The lines come back in file order, without their newline.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) out.push_back(line);
    return out;
}

// One export as the tests look at it: the path the exporter returned, the raw text of both files
// and what the readers made of them. The MTL is empty as an optional when no such file exists.
struct Exported {
    std::string path;
    std::string obj;
    std::optional<std::string> mtl;
    ReadBackResult read;
};

// Gives each test a fresh world over its own temporary folder, with an exporter already started.
// The member order matters: dir_ is initialised from tmp_, so tmp_ must stand before it. exporter_
// is a plain pointer to a component living in world_, so it must not be used after the world is
// reset.
class ModelExport : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<engine::World>();
        world_->addSubsystem<engine::Storage>(dir_);
        world_->registerScene("Cubewright", [](engine::World&) {});
        world_->loadSceneNow("Cubewright");
        exporter_ = &world_->create("ModelExporter").addComponent<ModelExporter>();
        world_->step();  // start: the folder appears
        // The name "0" becomes the file name 0.png in the exports. The two pixels set below sit
        // off-centre in different rows, so a mirrored or upside-down image would not compare
        // equal.
        texture_ = std::make_shared<engine::Texture>(4, 2, engine::PixelFormat::RGB8, "0");
        texture_->setPixel(1, 0, Color{1, 0, 0, 1});
        texture_->setPixel(3, 1, Color{0, 0.5f, 1, 1});
    }
    // The world goes first, while the temporary folder it stores into still exists.
    void TearDown() override { world_.reset(); }

    // Each call makes a new material object, even for a repeated name; textured ones all share
    // texture_.
    std::shared_ptr<engine::Material> material(const std::string& name, Color c,
                                               bool textured = false) {
        auto m = std::make_shared<engine::Material>(name, c);
        if (textured) m->setMainTexture(texture_);
        return m;
    }
    // The object's name is what the exporter writes on the "g" line. The renderer is owned by the
    // world, so the reference is good only until its object is destroyed.
    engine::Renderer& block(const std::string& name, glm::vec3 position,
                            std::shared_ptr<engine::Material> m, GameObject* parent = nullptr) {
        GameObject& o = world_->create(name, parent);
        o.transform().setLocalPosition(position);
        return o.addComponent<engine::Renderer>(engine::Mesh::cube(), std::move(m));
    }
    // Everything is read from the path the exporter returned, not from the name asked for, since a
    // taken name gets a suffix. An unreadable OBJ becomes "<missing>", so the text checks fail
    // with a visible value.
    Exported exportNow(const std::vector<const engine::Renderer*>& meshes,
                       const std::string& name = "Model_test") {
        Exported e;
        e.path = exporter_->Export(meshes, name);
        e.obj = slurp(e.path).value_or("<missing>");
        e.mtl = slurp(fs::path(e.path).replace_extension(".mtl"));
        e.read = readBack(e.path, countLines(e.obj, e.mtl.value_or("")));
        return e;
    }
    fs::path models() const { return dir_ / "Models"; }

    engine::test::TempDir tmp_;
    fs::path dir_ = tmp_.path();
    std::unique_ptr<engine::World> world_;
    ModelExporter* exporter_ = nullptr;
    std::shared_ptr<engine::Texture> texture_;
};

TEST_F(ModelExport, EmptyModelWritesHeaderMtllibAndAnEmptyMtl) {
    EXPECT_TRUE(fs::is_directory(models()));
    EXPECT_EQ(ModelExporter::modelSavePath(*world_), dir_.string() + "/Models/");
    const Exported e = exportNow({}, "Model_2024-01-02_03-04-05");
    EXPECT_EQ(e.path, dir_.string() + "/Models/Model_2024-01-02_03-04-05.obj");
    EXPECT_EQ(e.obj, "# Export of Cubewright\nmtllib Model_2024-01-02_03-04-05.mtl\n");
    // The optional must hold a string to equal "", so this also shows that the MTL file exists.
    EXPECT_EQ(e.mtl, "");
    // One write each, straight into place: no temporary file is left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(models()), fs::directory_iterator()), 2);
}

// Follows two blocks from world pose to text: positions, normals, running indices, groups and
// materials, then the same corners through both readers.
TEST_F(ModelExport, BlockLinesFollowTheWorldPoseWithXNegated) {
    auto red = material("Group_1", Color{1, 0, 0, 1});
    engine::Renderer& a = block("FF0000", {2.5f, 0.0f, -1.5f}, red);
    engine::Renderer& b = block("FF0000", {0.5f, 0.0f, 0.5f}, red);
    const Exported e = exportNow({&a, &b});

    const auto v = linesStarting(e.obj, "v ");
    // A cube stores 24 vertices, four for each of its six faces, so two blocks give 48.
    ASSERT_EQ(v.size(), 48u);
    EXPECT_TRUE(
        hasLine(e.obj, "v -3 0.5 -1"));  // corner (0.5, 0.5, 0.5) of the block at (2.5, 0, -1.5)
    // Normals keep the length 1/sqrt(3) of the scale's direction; -0 is written 0.
    EXPECT_EQ(linesStarting(e.obj, "vn ").front(), "vn 0 0 0.5773503");
    EXPECT_EQ(linesStarting(e.obj, "vt ").size(), 48u);
    // The first mesh's first triangle (0, 1, 2) reversed; the second mesh counts on from 24.
    const auto f = linesStarting(e.obj, "f ");
    ASSERT_EQ(f.size(), 24u);
    EXPECT_EQ(f[0], "f 3/3/3 2/2/2 1/1/1");
    // OBJ indices start at 1 and run through the whole file. The second block's corner 0 is
    // therefore 0 + 24 + 1 = 25, and its reversed first triangle reads 27, 26, 25.
    EXPECT_EQ(f[12], "f 27/27/27 26/26/26 25/25/25");
    // Two blocks of one group share its material: one entry, both meshes use it.
    EXPECT_EQ(linesStarting(e.obj, "g "), (std::vector<std::string>{"g FF0000", "g FF0000"}));
    EXPECT_EQ(linesStarting(e.obj, "usemtl "),
              (std::vector<std::string>{"usemtl Group_1", "usemtl Group_1"}));
    EXPECT_EQ(e.mtl, "newmtl Group_1\nKd 1 0 0\nillum 2\n\n");
    ASSERT_EQ(e.read.diffuse.size(), 1u);
    EXPECT_EQ(e.read.diffuse[0], glm::vec3(1, 0, 0));

    // Both readers see the cube corners at the world positions, mirrored in x.
    std::vector<glm::vec3> expected;
    for (const engine::Renderer* r : {&a, &b})
        for (const glm::vec3& c : engine::Mesh::cube()->vertices) {
            // Adding the position is enough here because neither block is turned or scaled.
            const glm::vec3 w = r->gameObject().transform().position() + c;
            expected.emplace_back(-w.x, w.y, w.z);
        }
    // The tinyobj side keeps every vertex in file order, repeats included, while Assimp's
    // positions are compared with the repeats removed.
    EXPECT_EQ(e.read.positions, expected);
    EXPECT_EQ(e.read.assimpPositions, distinct(expected));
}

// Negating x turns a triangle inside out, so an ordinary block has its corners written in reverse.
// A mirrored scale turns it once more, and then the stored order is already right.
TEST_F(ModelExport, MirroredScaleKeepsTheStoredCornerOrder) {
    struct Case {
        glm::vec3 scale;
        glm::vec3 parentScale;
        const char* firstFace;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, "f 3/3/3 2/2/2 1/1/1"},
        {{-1, 1, 1}, {1, 1, 1}, "f 1/1/1 2/2/2 3/3/3"},     // x * z = -1
        {{-2, 1, 1}, {1, 1, 1}, "f 1/1/1 2/2/2 3/3/3"},     // clamped to -1
        {{-0.5f, 1, 1}, {1, 1, 1}, "f 3/3/3 2/2/2 1/1/1"},  // truncates to 0
        {{1, 1, 1}, {1, 1, -1}, "f 1/1/1 2/2/2 3/3/3"},     // mirrored by the parent
        {{-1, 1, -1}, {1, 1, 1}, "f 3/3/3 2/2/2 1/1/1"},    // two mirrors cancel
    };
    for (const Case& c : cases) {
        GameObject& parent = world_->create("parent");
        parent.transform().setLocalScale(c.parentScale);
        engine::Renderer& r = block("FFFFFF", {0, 0, 0}, material("Group_1", Color{}), &parent);
        r.gameObject().transform().setLocalScale(c.scale);
        const Exported e = exportNow({&r});
        // One face is enough to tell the two orders apart.
        EXPECT_EQ(linesStarting(e.obj, "f ").front(), c.firstFace)
            << c.scale.x << " " << c.parentScale.z;
        world_->destroy(parent);
    }
}

// Takes scale, turn and move together. The corner (0.5, 0.5, 0.5) becomes (1, 0.5, 0.5), then
// (0.5, 0.5, -1), then (1.5, 0.5, -1), and is written with x negated as (-1.5, 0.5, -1).
TEST_F(ModelExport, ScaleAndRotationMoveVerticesAndTurnNormals) {
    engine::Renderer& r = block("FFFFFF", {1, 0, 0}, material("Group_1", Color{}));
    r.gameObject().transform().setLocalScale({2, 1, 1});
    r.gameObject().transform().setLocalEulerAngles({0, 90, 0});  // +z turns to +x
    const Exported e = exportNow({&r});
    // Reads from the first space on, so the same helper serves "v" and "vn" lines.
    auto numbers = [](const std::string& line) {
        std::istringstream in(line.substr(line.find(' ')));
        glm::vec3 v;
        in >> v.x >> v.y >> v.z;
        return v;
    };
    // The turn goes through floating-point trigonometry, so each component gets a small tolerance
    // instead of an exact match.
    auto near = [](glm::vec3 a, glm::vec3 b) {
        return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-6f)));
    };
    // Every corner c: scaled to (2 c.x, c.y, c.z), turned to (c.z, c.y, -2 c.x), moved by +1 in x.
    const auto v = linesStarting(e.obj, "v ");
    const auto vn = linesStarting(e.obj, "vn ");
    const engine::Mesh& cube = *engine::Mesh::cube();
    ASSERT_EQ(v.size(), cube.vertices.size());
    // Vertices are written in mesh order, so line i belongs to corner i.
    for (std::size_t i = 0; i < v.size(); ++i) {
        const glm::vec3 c = cube.vertices[i];
        EXPECT_TRUE(near(numbers(v[i]), {-(c.z + 1.0f), c.y, -2.0f * c.x})) << v[i];
        // Normals times the scale's direction (2, 1, 1) / sqrt(6), then turned the same way.
        const glm::vec3 n = cube.normals[i] * glm::vec3(2, 1, 1) / std::sqrt(6.0f);
        // The written normals are not of unit length: (1, 0, 0) becomes 2 / sqrt(6), about 0.816,
        // along x, and after the turn is written as about (0, 0, -0.816).
        EXPECT_TRUE(near(numbers(vn[i]), {-n.z, n.y, -n.x})) << vn[i];
    }
}

// Tr is one minus alpha and d is alpha itself, so 0.25 gives "Tr 0.75" and "d 0.25". A fully
// opaque material gets neither line.
TEST_F(ModelExport, AlphaBelowOneAddsTransparencyLines) {
    struct Case {
        float alpha;
        const char* entry;
    };
    const Case cases[] = {
        {0.25f, "newmtl Group_1\nKd 0.2 0.4 0.6\nTr 0.75\nd 0.25\nillum 2\n\n"},
        {1.0f, "newmtl Group_1\nKd 0.2 0.4 0.6\nillum 2\n\n"},
        {0.0f, "newmtl Group_1\nKd 0.2 0.4 0.6\nTr 1\nd 0\nillum 2\n\n"},
    };
    for (const Case& c : cases) {
        engine::Renderer& r =
            block("336699", {0, 0, 0}, material("Group_1", Color{0.2f, 0.4f, 0.6f, c.alpha}));
        EXPECT_EQ(exportNow({&r}).mtl, c.entry);
        world_->destroy(r.gameObject());
    }
}

// Fixes the order of the optional lines between Kd and illum. Both maps use the same texture, so
// both name the same PNG.
TEST_F(ModelExport, SpecularColourAndMapsGetTheirLines) {
    auto m = material("Shiny", Color{1, 1, 1, 1}, true);
    m->setColor("_SpecColor", Color{0.5f, 0.5f, 0.5f, 1});
    m->setTexture("_BumpMap", texture_);
    engine::Renderer& r = block("FFFFFF", {0, 0, 0}, m);
    const Exported e = exportNow({&r});
    EXPECT_EQ(e.mtl, "newmtl Shiny\nKd 1 1 1\nKs 0.5 0.5 0.5\nmap_Kd 0.png\nmap_Bump 0.png\nillum 2\n\n");
}

TEST_F(ModelExport, WithoutMaterialsNoMtlIsWrittenButUsemtlStays) {
    exporter_->generateMaterials = false;
    engine::Renderer& r = block("FF0000", {0, 0, 0}, material("Group_1", Color{1, 0, 0, 1}));
    const Exported e = exportNow({&r});
    // The "g" line directly after the header shows that no mtllib line came between them.
    EXPECT_TRUE(e.obj.starts_with("# Export of Cubewright\ng FF0000\nv "));
    EXPECT_FALSE(e.mtl.has_value());
    EXPECT_EQ(linesStarting(e.obj, "usemtl "), std::vector<std::string>{"usemtl Group_1"});
    EXPECT_EQ(linesStarting(e.obj, "mtllib").size(), 0u);
}

TEST_F(ModelExport, WithoutSplitObjectsNoGroupLines) {
    exporter_->splitObjects = false;
    engine::Renderer& r = block("FF0000", {0, 0, 0}, material("Group_1", Color{1, 0, 0, 1}));
    const Exported e = exportNow({&r});
    EXPECT_TRUE(e.obj.starts_with("# Export of Cubewright\nmtllib Model_test.mtl\nv "));
    EXPECT_EQ(linesStarting(e.obj, "g ").size(), 0u);
}

// A sub-mesh without a material of its own is named from the object and the sub-mesh index. The
// split cube's index 0 has Group_7, so its made-up names begin at _sm1, while the bare cube's
// begin at _sm0.
TEST_F(ModelExport, SubMeshesPastTheMaterialsAreNamedAfterTheObject) {
    // Works on a copy, so that cutting it up leaves the shared cube mesh alone.
    auto mesh = std::make_shared<engine::Mesh>(*engine::Mesh::cube());
    // Three sub-meshes: the cube's first two faces, the next two, and the rest.
    std::vector<std::uint32_t> all = mesh->submeshes.at(0);
    mesh->submeshes = {{all.begin(), all.begin() + 12},
                       {all.begin() + 12, all.begin() + 24},
                       {all.begin() + 24, all.end()}};
    GameObject& o = world_->create("00FF00");
    auto& r = o.addComponent<engine::Renderer>(mesh, material("Group_7", Color{0, 1, 0, 1}));
    GameObject& bare = world_->create("bare");
    auto& none = bare.addComponent<engine::Renderer>(engine::Mesh::cube());  // no material at all
    const Exported e = exportNow({&r, &none});
    EXPECT_EQ(linesStarting(e.obj, "usemtl "),
              (std::vector<std::string>{"usemtl Group_7", "usemtl 00FF00_sm1", "usemtl 00FF00_sm2",
                                        "usemtl bare_sm0"}));
    // Splitting neither loses nor repeats triangles: 4 + 4 + 4 for the first cube and 12 for the
    // second.
    EXPECT_EQ(linesStarting(e.obj, "f ").size(), 24u);
}

// The name alone identifies a material and the first one met wins. The blue Group_1 of the third
// block gets no entry, so Kd stays red.
TEST_F(ModelExport, MaterialsAreWrittenOncePerNameWhateverTheirColour) {
    engine::Renderer& a = block("FF0000", {0, 0, 0}, material("Group_1", Color{1, 0, 0, 1}));
    engine::Renderer& b = block("00FF00", {1, 0, 0}, material("Group_2", Color{0, 1, 0, 1}));
    engine::Renderer& c = block("0000FF", {2, 0, 0}, material("Group_1", Color{0, 0, 1, 1}));
    const Exported e = exportNow({&a, &b, &c});
    EXPECT_EQ(e.mtl, "newmtl Group_1\nKd 1 0 0\nillum 2\n\nnewmtl Group_2\nKd 0 1 0\nillum 2\n\n");
    EXPECT_EQ(e.read.materialNames, (std::vector<std::string>{"Group_1", "Group_2"}));
}

TEST_F(ModelExport, TextureIsWrittenAsRgbaPngNextToTheObj) {
    engine::Renderer& r = block("FFFFFF", {0, 0, 0}, material("Group_1", Color{1, 1, 1, 1}, true));
    const Exported e = exportNow({&r});
    const fs::path png = models() / "0.png";
    EXPECT_TRUE(hasLine(*e.mtl, "map_Kd 0.png"));  // beside the MTL
    const auto bytes = slurp(png).value_or("");
    auto back = engine::Texture::decodePng(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_NE(back, nullptr);
    // Written as RGBA; opaque, so the decoder gives RGB back. Pixels survive.
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->height(), 2);
    // Converting first makes the comparison independent of the format the decoder chose.
    EXPECT_EQ(back->converted(engine::PixelFormat::RGB8)->pixels(), texture_->pixels());
    // In a PNG, 8 signature bytes, 8 of chunk length and type, 8 of width and height and 1 of bit
    // depth come before the colour type, which puts it at offset 25.
    EXPECT_EQ(bytes[25], 6) << "PNG colour type RGBA";
}

// A texture that can't be read does not stop the export: the MTL names "null" as its map, no PNG
// appears and one message is logged.
TEST_F(ModelExport, UnreadableTextureIsLoggedAndNamedNull) {
    texture_->setReadable(false);
    engine::Renderer& r = block("FFFFFF", {0, 0, 0}, material("Group_1", Color{1, 1, 1, 1}, true));
    // Drops what was logged so far, so that the count below covers this export alone.
    world_->log().takeNew();
    const Exported e = exportNow({&r});
    EXPECT_TRUE(hasLine(*e.mtl, "map_Kd null"));
    EXPECT_FALSE(fs::exists(models() / "0.png"));
    const auto log = world_->log().takeNew();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("Could not export texture : 0. is it readable?\nException: "))
        << log[0];
}

TEST_F(ModelExport, FailedWriteThrowsAndLeavesNoFile) {
    engine::Renderer& r = block("FF0000", {0, 0, 0}, material("Group_1", Color{1, 0, 0, 1}));
    fs::remove_all(models());  // the folder is made at start only
    EXPECT_THROW(exporter_->Export(std::vector<const engine::Renderer*>{&r}, "Model_x"),
                 std::runtime_error);
    // The export must not bring the folder back by itself.
    EXPECT_FALSE(fs::exists(models()));
}

TEST_F(ModelExport, ExportUnderATakenNameTakesTheNextFreeOne) {
    engine::Renderer& r = block("FF0000", {0, 0, 0}, material("Group_1", Color{1, 0, 0, 1}));
    const Exported first = exportNow({&r});
    // Moving the block makes the second file differ from the first: its corner at 5 + 0.5 is
    // written as -5.5.
    r.gameObject().transform().setLocalPosition({5, 0, 0});
    const Exported second = exportNow({&r});
    EXPECT_EQ(fs::path(first.path).filename(), "Model_test.obj");
    EXPECT_EQ(fs::path(second.path).filename(), "Model_test_2.obj");
    EXPECT_EQ(slurp(first.path), first.obj);  // the first export is as it was
    EXPECT_TRUE(hasLine(second.obj, "v -5.5 0.5 0.5"));
    EXPECT_TRUE(hasLine(second.obj, "mtllib Model_test_2.mtl"));
    // An MTL alone (its OBJ not landed) also holds its name.
    std::ofstream(models() / "Model_test_3.mtl") << "";
    // The plain name and _2 are held by full exports and _3 by the lone MTL, so _4 is the first
    // free one.
    EXPECT_EQ(fs::path(exportNow({&r}).path).filename(), "Model_test_4.obj");
}

// Only the final extension may change. Replacing the first ".obj" in the path would hit the folder
// "my.objects" and send the MTL elsewhere.
TEST_F(ModelExport, MtlSitsBesideTheObjEvenWhenAFolderNameHoldsDotObj) {
    world_ = nullptr;  // a data folder whose name contains ".obj"
    const fs::path top = dir_;
    dir_ = top / "my.objects";
    world_ = std::make_unique<engine::World>();
    world_->addSubsystem<engine::Storage>(dir_);
    // The old exporter went with the old world, so the pointer has to be set anew before exportNow
    // uses it.
    exporter_ = &world_->create("ModelExporter").addComponent<ModelExporter>();
    world_->step();
    const Exported e = exportNow({});
    EXPECT_TRUE(fs::exists(dir_ / "Models" / "Model_test.mtl"));
    EXPECT_TRUE(e.mtl.has_value());
    // The world is let go before its folder is deleted; TearDown's reset then finds nothing left
    // to do.
    world_ = nullptr;
    fs::remove_all(top);
}

}  // namespace
