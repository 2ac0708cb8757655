// Ray casts of blocks as the editor makes them: the ray carried into the model root's frame
// and walked cell by cell (editor/CellCast) over the block store's cells, into filled boxes of
// 1,000 (10 x 10 x 10), 100,000 and 1,000,000 (100 x 100 x 100) blocks under one top-level
// object, cast from a camera-like point through random screen points, with the top turned a
// little before every cast. Memory per block (blocks are data in the store, with its cell
// table) is read from the resident set before and after putting 100,000 of them in.
// Ends with the target lines, measured in this run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/BlockStore.h"
#include "editor/CellCast.h"
#include "platform/core/World.h"
#include "platform/render/Ray.h"

using namespace engine;

namespace {

struct Dims {
    int x, y, z;
};

Dims dimsFor(int blocks) {
    switch (blocks) {
        case 1000:
            return {10, 10, 10};
        case 100000:
            return {50, 40, 50};
        case 1000000:
            return {100, 100, 100};
        default:
            return {blocks, 1, 1};
    }
}

// A model as the editor holds it: top "grid" (the object the camera turns) > model root, the
// blocks in the store's colour groups; plus rays from a camera that frames the model.
struct Scene {
    World world;
    GameObject* top = nullptr;
    GameObject* root = nullptr;
    cw::BlockStore store;
    glm::vec3 centre{0.0f};
    std::vector<Ray> rays;

    explicit Scene(int blocks) {
        const Dims d = dimsFor(blocks);
        top = &world.create("grid");
        root = &world.create("0", top);
        static const char* const names[] = {"1A80E6", "E6331A", "33E61A", "E6E61A",
                                            "1AE6E6", "801AE6", "FFFFFF", "333333"};
        store.reserve(static_cast<std::size_t>(d.x) * d.y * d.z);
        for (const char* n : names) store.insertGroup(store.groupCount(), n);
        for (int y = 0; y < d.y; ++y)
            for (int x = 0; x < d.x; ++x)
                for (int z = 0; z < d.z; ++z) {
                    const std::size_t g = static_cast<std::size_t>((x / 3 + y / 2 + z / 4) % 8);
                    const glm::vec3 p{x - d.x / 2 + 0.5f, float(y), z - d.z / 2 + 0.5f};
                    store.append(g, cw::BlockPose{p}, names[g]);
                }
        centre = {0.0f, d.y * 0.5f, 0.0f};

        // Camera above and in front (at -z), far enough to frame the model, 60 degree field of
        // view, portrait screen; most rays through it meet the model.
        const float size = float(std::max(d.x, std::max(d.y, d.z)));
        const glm::vec3 eye = centre + glm::vec3(0.0f, 0.9f, -1.3f) * size;
        const glm::vec3 fwd = glm::normalize(centre - eye);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
        const glm::vec3 up = glm::cross(fwd, right);
        const float tanHalf = std::tan(glm::radians(30.0f)), aspect = 540.0f / 960.0f;
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> screen(-0.55f, 0.55f);
        for (int i = 0; i < 4096; ++i)
            rays.push_back({eye, glm::normalize(fwd + right * (screen(rng) * tanHalf * aspect) +
                                                up * (screen(rng) * tanHalf))});
    }

    // One cast as a tap does it (VoxelManager::castBlocks), the model turned a little since
    // the last one.
    bool cast(std::size_t i) {
        top->transform().rotateAround(centre, {0, 1, 0}, 0.1f);
        const Ray& r = rays[i % rays.size()];
        const glm::mat4 toRoot = root->transform().worldToLocal();
        const glm::vec3 origin(toRoot * glm::vec4(r.origin, 1.0f));
        const glm::vec3 direction(toRoot * glm::vec4(r.direction, 0.0f));
        const cw::CellBox box{store.bounds().low, store.bounds().high};
        cw::BlockId block;
        const auto hit = cw::castCells(origin, direction, box, [this, &block](glm::ivec3 c) {
            return static_cast<bool>(block = store.first(c));
        });
        return hit && block;
    }
};

std::map<int, std::unique_ptr<Scene>>& scenes() {
    static std::map<int, std::unique_ptr<Scene>> s;
    return s;
}

Scene& scene(int blocks) {
    auto& s = scenes()[blocks];
    if (!s) s = std::make_unique<Scene>(blocks);
    return *s;
}

void castBench(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) hits += s.cast(i++);
    state.counters["hit_rate"] = double(hits) / double(std::max<std::size_t>(i, 1));
}

BENCHMARK(castBench)->Name("cell_walk_cast")->Arg(1000)->Arg(100000)->Arg(1000000);

long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Seconds per cast, the mean over a batch of `casts`.
double batchSeconds(Scene& s, std::size_t& next, std::size_t casts) {
    using Clock = std::chrono::steady_clock;
    std::size_t hits = 0;
    const auto start = Clock::now();
    for (std::size_t k = 0; k < casts; ++k) hits += s.cast(next++);
    benchmark::DoNotOptimize(hits);
    return std::chrono::duration<double>(Clock::now() - start).count() / double(casts);
}

// The scenes are timed in alternating batches and each keeps its fastest batch, so that other
// work on the machine, which only ever slows a batch down, drops out of the ratio.
struct SideBySide {
    double cast1k = 1e9, cast1m = 1e9;
};

SideBySide sideBySide(Scene& small, Scene& big) {
    SideBySide r;
    std::size_t a = 0, b = 0;
    for (int round = 0; round < 15; ++round) {
        r.cast1k = std::min(r.cast1k, batchSeconds(small, a, 20000));
        r.cast1m = std::min(r.cast1m, batchSeconds(big, b, 20000));
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // Memory first, on a quiet heap: 100,000 blocks in the store and its cells.
    double bytesPerBlock = 0.0;
    {
        const long before = residentBytes();
        Scene blocks(100000);
        blocks.world.step(1.0f / 60.0f);  // a running app has started its new components by now
        bytesPerBlock = double(residentBytes() - before) / 100000.0;
        std::printf("memory: %.1f bytes per block (the store counts %.1f, cell table included)\n",
                    bytesPerBlock, double(blocks.store.bytes()) / 100000.0);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const SideBySide t = sideBySide(scene(1000), scene(1000000));
    std::printf("fastest batches: cast 1k %.3f us, cast 1M %.3f us\n", t.cast1k * 1e6,
                t.cast1m * 1e6);
    std::printf("target cast_ratio_1m_1k: %.2f (goal: <= 2)\n", t.cast1m / t.cast1k);
    std::printf("target bytes_per_block_100k: %.0f (goal: <= 512)\n", bytesPerBlock);
    // Worlds end before the engine's own statics do.
    scenes().clear();
    return 0;
}
