// Exports models of 1,000, 10,000 and 100,000 blocks (ten colour groups, one textured material
// each) three ways, in the same run and to the same folder:
//   ours:   ModelExporter::Export, OBJ and MTL;
//   assimp: Assimp's OBJ exporter on the same meshes (one node per block with its pose);
//   write:  a plain write of as many bytes as ours wrote, flushed with fsync (the floor: our
//           export flushes its files so that a crash leaves the old export or the new one),
//           and the same write unflushed, printed beside it.
// Targets at 100,000 blocks: Assimp's time over ours at least 4, ours over the floor at most 4.
#include <benchmark/benchmark.h>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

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
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kGroups = 10;

// Unique to the run; removed at exit, after main has ended the worlds that store in it.
const fs::path& dataDir() {
    static const engine::test::TempDir folder("cw-bench-export-");
    return folder.path();
}

struct Model {
    std::unique_ptr<engine::World> world;
    ModelExporter* exporter = nullptr;
    std::vector<const engine::Renderer*> meshes;
    std::unique_ptr<aiScene> scene;  // the same blocks for Assimp
};

// Blocks on a slab 100 cells wide, stacked in layers; group g holds every tenth block.
glm::vec3 cell(int i) {
    return {i % 100 - 49.5f, static_cast<float>(i / 10000), (i / 100) % 100 - 49.5f};
}

std::unique_ptr<aiScene> assimpScene(const Model& m) {
    auto scene = std::make_unique<aiScene>();
    const engine::Mesh& cube = *engine::Mesh::cube();
    const auto n = static_cast<unsigned>(m.meshes.size());
    scene->mNumMaterials = kGroups;
    scene->mMaterials = new aiMaterial*[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        auto* mat = new aiMaterial();
        const engine::Material& ours =
            *m.meshes[static_cast<std::size_t>(g) * (n / kGroups)]->material();
        aiString name(ours.name());
        mat->AddProperty(&name, AI_MATKEY_NAME);
        aiColor3D kd(ours.color().r, ours.color().g, ours.color().b);
        mat->AddProperty(&kd, 1, AI_MATKEY_COLOR_DIFFUSE);
        scene->mMaterials[g] = mat;
    }
    scene->mNumMeshes = n;
    scene->mMeshes = new aiMesh*[n];
    scene->mRootNode = new aiNode("root");
    scene->mRootNode->mNumChildren = n;
    scene->mRootNode->mChildren = new aiNode*[n];
    for (unsigned i = 0; i < n; ++i) {
        auto* mesh = new aiMesh();
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh->mNumVertices = static_cast<unsigned>(cube.vertices.size());
        mesh->mVertices = new aiVector3D[mesh->mNumVertices];
        mesh->mNormals = new aiVector3D[mesh->mNumVertices];
        mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
        mesh->mNumUVComponents[0] = 2;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            mesh->mVertices[v] = {cube.vertices[v].x, cube.vertices[v].y, cube.vertices[v].z};
            mesh->mNormals[v] = {cube.normals[v].x, cube.normals[v].y, cube.normals[v].z};
            mesh->mTextureCoords[0][v] = {cube.uv[v].x, cube.uv[v].y, 0.0f};
        }
        const auto& tris = cube.submeshes[0];
        mesh->mNumFaces = static_cast<unsigned>(tris.size() / 3);
        mesh->mFaces = new aiFace[mesh->mNumFaces];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            mesh->mFaces[f].mNumIndices = 3;
            mesh->mFaces[f].mIndices =
                new unsigned[3]{tris[3 * f], tris[3 * f + 1], tris[3 * f + 2]};
        }
        mesh->mMaterialIndex = i / (n / kGroups);
        mesh->mName = m.meshes[i]->gameObject().name();
        scene->mMeshes[i] = mesh;

        auto* node = new aiNode(m.meshes[i]->gameObject().name());
        const glm::vec3 p = m.meshes[i]->gameObject().transform().position();
        aiMatrix4x4::Translation(aiVector3D(p.x, p.y, p.z), node->mTransformation);
        node->mNumMeshes = 1;
        node->mMeshes = new unsigned[1]{i};
        node->mParent = scene->mRootNode;
        scene->mRootNode->mChildren[i] = node;
    }
    return scene;
}

// Each export goes to a new file, as the time-stamped names of the app do; the files are
// removed outside the timed part.
std::string fresh(const char* kind, const benchmark::State& state, std::int64_t n) {
    return std::string(kind) + "_" + std::to_string(state.range(0)) + "_" + std::to_string(n);
}

void removeExport(const fs::path& obj) {
    fs::remove(obj);
    fs::remove(fs::path(obj).replace_extension(".mtl"));
}

// Emptied before main returns: the engine's own statics must outlive the worlds.
std::map<int, Model> cache;

Model& model(int blocks) {
    auto it = cache.find(blocks);
    if (it != cache.end()) return it->second;
    Model& m = cache[blocks];
    m.world = std::make_unique<engine::World>();
    m.world->addSubsystem<engine::Storage>(dataDir());
    m.world->registerScene("Cubewright", [](engine::World&) {});
    m.world->loadSceneNow("Cubewright");
    m.exporter = &m.world->create("ModelExporter").addComponent<ModelExporter>();
    m.world->step();
    auto texture = std::make_shared<engine::Texture>(64, 64, engine::PixelFormat::RGB8, "0");
    texture->fill({0.9f, 0.9f, 0.9f, 1.0f});
    engine::GameObject& root = m.world->create("0");
    std::vector<engine::GameObject*> groups;
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int g = 0; g < kGroups; ++g) {
        groups.push_back(&m.world->create("0", &root));
        auto mat = std::make_shared<engine::Material>(
            "Group_" + std::to_string(g + 1),
            engine::Color{g / 10.0f, 0.5f, 1.0f - g / 10.0f, 1.0f});
        mat->setMainTexture(texture);
        materials.push_back(mat);
    }
    for (int i = 0; i < blocks; ++i) {
        engine::GameObject& b =
            m.world->create("80FF33", groups[static_cast<std::size_t>(i % kGroups)]);
        b.transform().setLocalPosition(cell(i));
        b.addComponent<engine::Renderer>(engine::Mesh::cube(), materials[i % kGroups]);
    }
    // Groups, then their blocks, in sibling order, as the editor hands them over.
    for (engine::GameObject* g : groups)
        for (const auto& b : g->children()) m.meshes.push_back(b->getComponent<engine::Renderer>());
    m.scene = assimpScene(m);
    // The app has drawn every block before anyone can press export, so the world matrices are
    // computed and cached by then; one untimed export does the same here.
    removeExport(m.exporter->Export(m.meshes, "warm"));
    return m;
}

// Fastest export seen, in seconds, by kind and block count, for the target lines: the least
// disturbed run of each kind on a machine shared with other work.
std::map<std::pair<char, int>, double> results;
std::map<int, std::string> writtenBytes;  // what ours wrote, replayed by the plain write

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void record(benchmark::State& state, char kind, double best) {
    results[{kind, static_cast<int>(state.range(0))}] = best;
}

void BM_Ours(benchmark::State& state) {
    Model& m = model(static_cast<int>(state.range(0)));
    std::string& bytes = writtenBytes[static_cast<int>(state.range(0))];
    double best = 1e30;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::string path = m.exporter->Export(m.meshes, fresh("ours", state, n));
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        best = std::min(best, t);
        ++n;
        if (bytes.empty()) bytes = slurp(path) + slurp(fs::path(path).replace_extension(".mtl"));
        removeExport(path);
    }
    state.SetBytesProcessed(n * static_cast<std::int64_t>(bytes.size()));
    record(state, 'o', best);
}

void BM_Assimp(benchmark::State& state) {
    Model& m = model(static_cast<int>(state.range(0)));
    Assimp::Exporter exporter;
    double best = 1e30;
    std::int64_t n = 0;
    for (auto _ : state) {
        const fs::path path = dataDir() / "Models" / (fresh("assimp", state, n) + ".obj");
        const auto t0 = Clock::now();
        if (exporter.Export(m.scene.get(), "obj", path.string()) != aiReturn_SUCCESS)
            state.SkipWithError(exporter.GetErrorString());
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        best = std::min(best, t);
        ++n;
        removeExport(path);
    }
    record(state, 'a', best);
}

// A plain write of the bytes ours wrote; a second argument of 1 adds the fsync our export does.
void BM_PlainWrite(benchmark::State& state) {
    const bool flush = state.range(1) != 0;
    const std::string& bytes = writtenBytes[static_cast<int>(state.range(0))];
    if (bytes.empty()) {
        state.SkipWithError("run BM_Ours first");
        return;
    }
    double best = 1e30;
    std::int64_t n = 0;
    for (auto _ : state) {
        const fs::path path = dataDir() / "Models" / fresh(flush ? "flushed" : "plain", state, n);
        const auto t0 = Clock::now();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("plain write failed");
        if (fd >= 0 && flush && ::fsync(fd) != 0) state.SkipWithError("fsync failed");
        if (fd >= 0) ::close(fd);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        best = std::min(best, t);
        ++n;
        fs::remove(path);
    }
    state.SetBytesProcessed(n * static_cast<std::int64_t>(bytes.size()));
    record(state, flush ? 'f' : 'w', best);
}

BENCHMARK(BM_Ours)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->MinTime(2.0)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Assimp)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int n : {1000, 10000, 100000}) {
        if (!results.contains({'o', n})) continue;
        std::printf("export %6d blocks, fastest run: ours %.2f ms, assimp %.2f ms, plain write "
                    "%.2f ms, flushed write %.2f ms (%zu bytes)\n",
                    n, 1e3 * results[{'o', n}], 1e3 * results[{'a', n}], 1e3 * results[{'w', n}],
                    1e3 * results[{'f', n}], writtenBytes[n].size());
    }
    const int big = 100000;
    if (results.contains({'o', big}) && results.contains({'a', big}))
        std::printf("target export_assimp_over_ours_100k: %.2f (goal: >= 4)\n",
                    results[{'a', big}] / results[{'o', big}]);
    if (results.contains({'o', big}) && results.contains({'w', big}))
        std::printf("export ours over the unflushed write at 100k: %.2f\n",
                    results[{'o', big}] / results[{'w', big}]);
    if (results.contains({'o', big}) && results.contains({'f', big}))
        std::printf("target export_ours_over_write_100k: %.2f (goal: <= 4)\n",
                    results[{'o', big}] / results[{'f', big}]);
    cache.clear();
    return 0;
}
