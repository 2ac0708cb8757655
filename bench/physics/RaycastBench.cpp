// Ray casts against voxel models of 1,000, 10,000 and 100,000 blocks (filled boxes of unit
// cubes in colour groups under one turned top-level object, as in the editor), cast from a
// camera-like point through random screen points, with the top turned a little before every
// cast. The naive scan runs beside the tree. Memory per block object is read from the
// resident set before and after making 100,000 of them.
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

#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

struct Dims {
    int x, y, z;
};

Dims dimsFor(int blocks) {
    switch (blocks) {
        case 1000:
            return {10, 10, 10};
        case 10000:
            return {25, 16, 25};
        case 100000:
            return {50, 40, 50};
        default:
            return {blocks, 1, 1};
    }
}

// A model as the editor builds it: top "grid" (the object the camera turns) > model root > colour
// groups > blocks, each block with a collider, a renderer with a shared material and a colour
// name, plus rays from a camera that frames the model.
struct Scene {
    World world;
    Physics& physics = world.addSubsystem<Physics>();
    GameObject* top = nullptr;
    glm::vec3 centre{0.0f};
    std::vector<Ray> rays;

    explicit Scene(int blocks) {
        const Dims d = dimsFor(blocks);
        top = &world.create("grid");
        GameObject& root = world.create("0", top);
        static const char* const names[] = {"1A80E6", "E6331A", "33E61A", "E6E61A",
                                            "1AE6E6", "801AE6", "FFFFFF", "333333"};
        auto mesh = Mesh::cube();
        std::vector<GameObject*> groups;
        std::vector<std::shared_ptr<Material>> materials;
        for (const char* n : names) {
            groups.push_back(&world.create(n, &root));
            materials.push_back(std::make_shared<Material>(n));
        }
        for (int y = 0; y < d.y; ++y)
            for (int x = 0; x < d.x; ++x)
                for (int z = 0; z < d.z; ++z) {
                    const std::size_t g = static_cast<std::size_t>((x / 3 + y / 2 + z / 4) % 8);
                    GameObject& b = world.create(names[g], groups[g]);
                    b.transform().setLocalPosition(
                        {x - d.x / 2 + 0.5f, float(y), z - d.z / 2 + 0.5f});
                    b.addComponent<MeshCollider>(mesh);
                    b.addComponent<Renderer>(mesh, materials[g]);
                }
        centre = {0.0f, d.y * 0.5f, 0.0f};
        physics.sync();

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
            rays.push_back({eye, fwd + right * (screen(rng) * tanHalf * aspect) +
                                     up * (screen(rng) * tanHalf)});
    }

    // One cast as a tap does it, the model turned a little since the last one.
    template <bool Naive>
    bool cast(std::size_t i) {
        top->transform().rotateAround(centre, {0, 1, 0}, 0.1f);
        const Ray& r = rays[i % rays.size()];
        auto hit = Naive ? physics.raycastNaive(r, 1u) : physics.raycast(r, 1u);
        return hit.has_value();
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

template <bool Naive>
void castBench(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) hits += s.cast<Naive>(i++);
    state.counters["hit_rate"] = double(hits) / double(std::max<std::size_t>(i, 1));
}

BENCHMARK(castBench<false>)->Name("raycast")->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(castBench<true>)
    ->Name("raycast_naive")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Seconds per cast, the mean over a batch of `casts`.
template <bool Naive>
double batchSeconds(Scene& s, std::size_t& next, std::size_t casts) {
    using Clock = std::chrono::steady_clock;
    std::size_t hits = 0;
    const auto start = Clock::now();
    for (std::size_t k = 0; k < casts; ++k) hits += s.cast<Naive>(next++);
    benchmark::DoNotOptimize(hits);
    return std::chrono::duration<double>(Clock::now() - start).count() / double(casts);
}

// The scenes are timed in alternating batches and each keeps its fastest batch, so that other
// work on the machine, which only ever slows a batch down, drops out of the ratios.
struct SideBySide {
    double cast1k = 1e9, cast100k = 1e9, naive100k = 1e9;
};

SideBySide sideBySide(Scene& small, Scene& big) {
    SideBySide r;
    std::size_t a = 0, b = 0, c = 0;
    for (int round = 0; round < 15; ++round) {
        r.cast1k = std::min(r.cast1k, batchSeconds<false>(small, a, 20000));
        r.cast100k = std::min(r.cast100k, batchSeconds<false>(big, b, 20000));
        if (round % 3 == 0) r.naive100k = std::min(r.naive100k, batchSeconds<true>(big, c, 4));
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // Memory first, on a quiet heap: the 100,000-block scene, its trees built and one frame run.
    const long before = residentBytes();
    Scene& big = scene(100000);
    big.world.step(1.0f / 60.0f);  // a running app has started its new components by now
    const long after = residentBytes();
    const double bytesPerBlock = double(after - before) / 100000.0;
    std::printf("memory: %.1f bytes per block (GameObject %zu, MeshCollider %zu, Renderer %zu, "
                "tree %zu bytes, "
                "tree height %d)\n",
                bytesPerBlock, sizeof(GameObject), sizeof(MeshCollider), sizeof(Renderer),
                big.physics.treeOf(*big.top)->memoryBytes(),
                big.physics.treeOf(*big.top)->height());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const SideBySide t = sideBySide(scene(1000), big);
    std::printf("fastest batches: cast 1k %.3f us, cast 100k %.3f us, naive 100k %.1f us\n",
                t.cast1k * 1e6, t.cast100k * 1e6, t.naive100k * 1e6);
    std::printf("target cast_ratio_100k_1k: %.2f (goal: <= 3)\n", t.cast100k / t.cast1k);
    std::printf("target naive_over_bvh_100k: %.0f (goal: >= 300)\n", t.naive100k / t.cast100k);
    std::printf("target bytes_per_block_100k: %.0f (goal: <= 512)\n", bytesPerBlock);
    // Worlds end before the engine's own statics do.
    scenes().clear();
    return 0;
}
