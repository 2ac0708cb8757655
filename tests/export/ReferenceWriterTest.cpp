// The exporter's OBJ text against a plain writer of the same steps (printf's "%.7G", one line
// at a time, no reuse of earlier text) on a scene that mixes poses, meshes and materials, so
// that every shortcut of the fast writer has to give the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "export/ModelExporter.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/store/Storage.h"
#include "support/TempDir.h"

using namespace cw;

namespace fs = std::filesystem;

namespace {

std::string g7(float v) {
    if (v == 0.0f) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return buf;
}

std::string vec(const char* prefix, glm::vec3 v) {
    return prefix + g7(-v.x) + " " + g7(v.y) + " " + g7(v.z) + "\n";
}

std::string corner(std::uint64_t k) {
    const std::string s = std::to_string(k);
    return s + "/" + s + "/" + s;
}

glm::vec3 chainScale(const engine::GameObject& o) {
    glm::vec3 s = o.transform().localScale();
    for (const engine::GameObject* p = o.parent(); p; p = p->parent())
        s *= p->transform().localScale();
    return s;
}

// The steps of the OBJ text for materials on, split objects on, all transforms applied.
std::string reference(const std::string& scene, const std::string& base,
                      const std::vector<const engine::Renderer*>& meshes) {
    std::string out = "# Export of " + scene + "\nmtllib " + base + ".mtl\n";
    std::uint64_t offset = 0;
    for (const engine::Renderer* r : meshes) {
        const engine::GameObject& o = r->gameObject();
        out += "g " + o.name() + "\n";
        const engine::Mesh& m = *r->mesh();
        const glm::vec3 s = chainScale(o);
        const glm::quat q = o.transform().rotation();
        const glm::vec3 p = o.transform().position();
        const float product = s.x * s.z;
        const int order = static_cast<int>(std::clamp(product, -1.0f, 1.0f));
        for (glm::vec3 v : m.vertices) out += vec("v ", q * (v * s) + p);
        for (glm::vec3 n : m.normals) out += vec("vn ", q * (n * glm::normalize(s)));
        for (glm::vec2 t : m.uv) out += "vt " + g7(t.x) + " " + g7(t.y) + "\n";
        for (std::size_t j = 0; j < m.submeshes.size(); ++j) {
            out += "usemtl " +
                   (j < r->materialCount() ? r->material(j)->name()
                                           : o.name() + "_sm" + std::to_string(j)) +
                   "\n";
            const auto& tris = m.submeshes[j];
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const std::uint64_t a = offset + 1 + tris[t], b = offset + 1 + tris[t + 1],
                                    c = offset + 1 + tris[t + 2];
                out += "f " +
                       (order < 0 ? corner(a) + " " + corner(b) + " " + corner(c)
                                  : corner(c) + " " + corner(b) + " " + corner(a)) +
                       "\n";
            }
        }
        offset += m.vertices.size();
    }
    return out;
}

// A 10 x 10 vertex sheet in two sub-meshes: more corners than a block, so the general path runs.
std::shared_ptr<engine::Mesh> sheet() {
    auto m = std::make_shared<engine::Mesh>();
    for (int i = 0; i < 100; ++i) {
        m->vertices.emplace_back(i % 10 * 0.1f, 0.0f, i / 10 * 0.37f);
        m->normals.emplace_back(0.0f, 1.0f, 0.0f);
        m->uv.emplace_back(i % 10 / 9.0f, i / 10 / 9.0f);
    }
    m->submeshes.resize(2);
    for (std::uint32_t y = 0; y < 9; ++y)
        for (std::uint32_t x = 0; x < 9; ++x) {
            auto& list = m->submeshes[(x + y) % 2];
            const std::uint32_t i = y * 10 + x;
            for (std::uint32_t k : {i, i + 10, i + 1, i + 1, i + 10, i + 11}) list.push_back(k);
        }
    return m;
}

TEST(ModelExportReference, FastWriterGivesThePlainWritersBytes) {
    const engine::test::TempDir tmp;
    const fs::path& dir = tmp.path();
    {
        engine::World w;
        w.addSubsystem<engine::Storage>(dir);
        w.registerScene("Cubewright", [](engine::World&) {});
        w.loadSceneNow("Cubewright");
        auto& exporter = w.create("ModelExporter").addComponent<ModelExporter>();
        w.step();

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_int_distribution<int> cellOf(-6, 6);
        engine::GameObject& grid = w.create("grid");
        engine::GameObject& root = w.create("0", &grid);
        const auto mesh = sheet();
        std::vector<const engine::Renderer*> meshes;
        // Group 4 is a slab of 6,000 blocks: about 10 MB of text, the large-buffer path, which
        // a worker writes to the file in stretches while the rest is made.
        for (int g = 0; g < 5; ++g) {
            engine::GameObject& group = w.create("0", &root);
            auto mat = std::make_shared<engine::Material>(
                "Group_" + std::to_string(g + 1), engine::Color{0.1f * g, 0.5f, 0.3f, 1.0f});
            for (int i = 0; i < (g == 4 ? 6000 : 12); ++i) {
                engine::GameObject& b = w.create(g == 3 ? "SHEET" : "33FF99", &group);
                if (g == 4)
                    b.transform().setLocalPosition({i % 40 - 19.5f, 3.0f, i / 40 - 14.5f});
                else
                    b.transform().setLocalPosition(
                        {cellOf(rng) + 0.5f, static_cast<float>(i % 3), cellOf(rng) + 0.5f});
                if (g == 1 && i % 2)
                    b.transform().setLocalEulerAngles({0.0f, 90.0f * (i % 4), 0.0f});
                if (g == 2)
                    b.transform().setLocalScale({i % 3 ? 1.0f : -1.0f, 1.0f, i % 4 ? 1.0f : 2.5f});
                auto& r = b.addComponent<engine::Renderer>(
                    g == 3 ? std::shared_ptr<const engine::Mesh>(mesh) : engine::Mesh::cube(), mat);
                meshes.push_back(&r);
            }
        }
        const auto check = [&](const char* what) {
            const std::string path = exporter.Export(meshes, "reference");
            std::ifstream in(path, std::ios::binary);
            const std::string text(std::istreambuf_iterator<char>(in), {});
            // Each export keeps its own name (reference, reference_2, ...).
            const std::string expected =
                reference("Cubewright", fs::path(path).stem().string(), meshes);
            EXPECT_TRUE(text == expected) << what;
        };
        check("model on the grid");
        // Turned and off-centre, as the camera leaves the grid: no coordinate is on the lattice.
        grid.transform().setLocalPosition({unit(rng), 0.0f, unit(rng)});
        grid.transform().setLocalEulerAngles({unit(rng) * 40.0f, unit(rng) * 180.0f, 0.0f});
        check("grid turned");
        grid.transform().setLocalScale({1.0f, 1.0f, -1.0f});
        check("grid mirrored");
    }
    fs::remove_all(dir);
}

}  // namespace
