// Frames per second of the scene renderer on a headless EGL context for an empty scene and
// for 10,000 and 100,000 blocks in 10 colour groups (one shared cube mesh, one material per
// group), and the draw calls per frame counted at the renderer's single draw wrapper.
// Ends with the target lines, measured in this run: the draw calls must not grow with the
// blocks, and the 100,000-block frame must show them (not come out blank).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kGroups = 10;
const Color kBackground{0.93f, 0.95f, 0.98f, 1.0f};

std::shared_ptr<GlSurface>& surface() {
    static std::shared_ptr<GlSurface> s = [] {
        std::string error;
        std::shared_ptr<GlSurface> made = EglOffscreen::create(error);
        if (!made) std::fprintf(stderr, "bench_render: no EGL context: %s\n", error.c_str());
        return made;
    }();
    return s;
}

struct Scene {
    World world;
    FrameRenderer* renderer = nullptr;

    explicit Scene(int blocks) {
        world.screen() = {540, 960};
        GameObject& cam = world.create("camera");
        auto& camera = cam.addComponent<Camera>();
        camera.background = kBackground;
        camera.farClip = 2000.0f;
        // A slab of 100 x 100 columns, blocks stacked on them, seen from above and in front.
        cam.transform().setLocalPosition({0.0f, 110.0f, -110.0f});
        cam.transform().setLocalEulerAngles({45.0f, 0.0f, 0.0f});
        GameObject& root = world.create("model");
        const auto cube = Mesh::cube();
        std::shared_ptr<Material> materials[kGroups];
        GameObject* groups[kGroups];
        for (int g = 0; g < kGroups; ++g) {
            materials[g] =
                std::make_shared<Material>("group", Color{0.1f * g, 1.0f - 0.1f * g, 0.5f, 1.0f});
            groups[g] = &world.create(std::to_string(g), &root);
        }
        for (int i = 0; i < blocks; ++i) {
            const int x = i % 100, z = (i / 100) % 100, y = i / 10000;
            GameObject& block = world.create("block", groups[(x / 10) % kGroups]);
            block.transform().setLocalPosition({x - 49.5f, static_cast<float>(y), z - 49.5f});
            block.addComponent<Renderer>(cube, materials[(x / 10) % kGroups]);
        }
        if (surface()) renderer = &world.addSubsystem<FrameRenderer>(world, surface());
    }

    // Pixels of the frame that are not the background.
    long drawnPixels() {
        std::vector<std::uint8_t> rgba;
        FrameTarget& t = renderer->target();
        if (!t.read(0, 0, t.width(), t.height(), rgba)) return 0;
        long n = 0;
        const auto bg = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            if (std::abs(rgba[i] - bg(kBackground.r)) > 8 ||
                std::abs(rgba[i + 1] - bg(kBackground.g)) > 8 ||
                std::abs(rgba[i + 2] - bg(kBackground.b)) > 8)
                ++n;
        return n;
    }
};

Scene& scene(int blocks) {
    static std::map<int, std::unique_ptr<Scene>> made;
    auto& s = made[blocks];
    if (!s) s = std::make_unique<Scene>(blocks);
    return *s;
}

struct Measured {
    double fps = 0.0;
    int drawCalls = -1;
};
std::map<int, Measured> measured;

void frame(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    if (!s.renderer) {
        state.SkipWithError("no EGL context");
        return;
    }
    s.renderer->drawFrame();
    s.renderer->finish();
    for (auto _ : state) {
        s.renderer->drawFrame();
        s.renderer->finish();  // the frame counts once the GPU has drawn it
    }
    const int calls = s.renderer->scene().drawCalls();
    state.counters["draw_calls"] = calls;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    measured[static_cast<int>(state.range(0))].drawCalls = calls;
}
BENCHMARK(frame)
    ->Name("render_frame")
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames per second, the best of a few short runs, so other work on the machine drops out.
double bestFps(Scene& s) {
    using Clock = std::chrono::steady_clock;
    double best = 0.0;
    for (int round = 0; round < 3; ++round) {
        const auto start = Clock::now();
        int frames = 0;
        while (std::chrono::duration<double>(Clock::now() - start).count() < 0.5) {
            s.renderer->drawFrame();
            s.renderer->finish();
            ++frames;
        }
        best = std::max(best, frames / std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!surface()) return 1;

    Scene& empty = scene(0);
    Scene& small = scene(10000);
    Scene& big = scene(100000);
    const double fps0 = bestFps(empty), fps10k = bestFps(small), fps100k = bestFps(big);
    const int calls0 = empty.renderer->scene().drawCalls(),
              calls10k = small.renderer->scene().drawCalls(),
              calls100k = big.renderer->scene().drawCalls();
    const long drawn = big.drawnPixels();
    std::printf("frames per second: empty %.0f, 10k %.1f, 100k %.1f (100k at %.2f of the empty "
                "scene's rate)\n",
                fps0, fps10k, fps100k, fps100k / fps0);
    std::printf(
        "draw calls per frame: empty %d, 10k %d, 100k %d; 100k frame: %ld pixels not background\n",
        calls0, calls10k, calls100k, drawn);
    std::printf("target draw_calls_100k_minus_10k: %d (goal: <= 0)\n", calls100k - calls10k);
    std::printf("target draw_calls_10k: %d (goal: <= %d)\n", calls10k, kGroups);
    std::printf("target drawn_pixels_100k: %ld (goal: >= 50000)\n", drawn);
    return 0;
}
