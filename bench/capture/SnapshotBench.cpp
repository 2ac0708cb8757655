// The snapshot's cost at 540 x 960 and 1080 x 1920: the read-back of a drawn frame (headless
// EGL) into the snapshot texture, and the PNG encoding that saving or sharing it takes.
// Ends with the target line, measured in this run: the cost per pixel of the larger screen
// within 1.5 times that of the smaller.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/CaptureService.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "support/Offscreen.h"

using namespace engine;

namespace {

constexpr const char* kProgram = "bench_snapshot";

// An editor-like frame: a few hundred blocks in four colours over a plain background.
struct Screen {
    World world;
    FrameRenderer* renderer = nullptr;
    std::shared_ptr<Texture> texture;

    Screen(int width, int height) {
        world.screen() = {width, height};
        world.addSubsystem<ScreenCaptureService>(world);
        GameObject& cam = world.create("camera");
        auto& camera = cam.addComponent<Camera>();
        camera.background = Color{0.93f, 0.95f, 0.98f, 1.0f};
        cam.transform().setLocalPosition({0.0f, 28.0f, -28.0f});
        cam.transform().setLocalEulerAngles({45.0f, 0.0f, 0.0f});
        const auto cube = Mesh::cube();
        for (int i = 0; i < 400; ++i) {
            auto material = std::make_shared<Material>(
                "group", Color{0.2f * (i % 4), 0.6f, 1.0f - 0.2f * (i % 4), 1.0f});
            GameObject& block = world.create("block");
            block.transform().setLocalPosition(
                {(i % 20) - 9.5f, static_cast<float>((i * 7) % 3), (i / 20) - 9.5f});
            block.addComponent<Renderer>(cube, material);
        }
        texture = std::make_shared<Texture>(width, height, PixelFormat::RGB8);
        renderer = cw::bench::attachOffscreen(world, kProgram);
        if (!renderer) return;
        renderer->drawFrame();
        renderer->finish();
    }

    // What the capture routine does: the frame into the snapshot texture.
    void readBack() {
        const ScreenSize s = world.screen();
        auto frame =
            world.get<ScreenCaptureService>().capture().readScreen(0, 0, s.width, s.height);
        texture->setPixels(0, 0, s.width, s.height, frame->pixels());
    }
    std::size_t encode() const { return texture->encodePng().size(); }
};

Screen& screen(int width) {
    static std::map<int, std::unique_ptr<Screen>> made;
    auto& s = made[width];
    if (!s) s = std::make_unique<Screen>(width, width * 16 / 9);
    return *s;
}

void snapshot(benchmark::State& state) {
    Screen& s = screen(static_cast<int>(state.range(0)));
    if (!s.renderer) {
        state.SkipWithError("no EGL context");
        return;
    }
    for (auto _ : state) {
        s.readBack();
        benchmark::DoNotOptimize(s.encode());
    }
    state.counters["pixels"] = static_cast<double>(s.texture->width()) * s.texture->height();
}
BENCHMARK(snapshot)
    ->Name("snapshot_readback_and_png")
    ->Arg(540)
    ->Arg(1080)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Seconds of one snapshot: the best of several, so other work on the machine drops out.
struct Timing {
    double readBack = 1e9, encode = 1e9, total = 1e9;
};
Timing best(Screen& s, int rounds) {
    using Clock = std::chrono::steady_clock;
    Timing t;
    for (int i = 0; i < rounds; ++i) {
        const auto a = Clock::now();
        s.readBack();
        const auto b = Clock::now();
        benchmark::DoNotOptimize(s.encode());
        const auto c = Clock::now();
        t.readBack = std::min(t.readBack, std::chrono::duration<double>(b - a).count());
        t.encode = std::min(t.encode, std::chrono::duration<double>(c - b).count());
        t.total = std::min(t.total, std::chrono::duration<double>(c - a).count());
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!cw::bench::offscreenSurface(kProgram)) return 1;

    Screen& small = screen(540);
    Screen& large = screen(1080);
    // Side by side, interleaved, so a slow moment of the machine hits both.
    Timing ts, tl;
    for (int round = 0; round < 4; ++round) {
        const Timing a = best(small, 3), b = best(large, 3);
        ts.readBack = std::min(ts.readBack, a.readBack);
        ts.encode = std::min(ts.encode, a.encode);
        ts.total = std::min(ts.total, a.total);
        tl.readBack = std::min(tl.readBack, b.readBack);
        tl.encode = std::min(tl.encode, b.encode);
        tl.total = std::min(tl.total, b.total);
    }
    const double pixelsSmall = 540.0 * 960.0, pixelsLarge = 1080.0 * 1920.0;
    std::printf("snapshot 540 x 960: %.1f ms (read-back %.1f ms, PNG %.1f ms)\n", ts.total * 1e3,
                ts.readBack * 1e3, ts.encode * 1e3);
    std::printf("snapshot 1080 x 1920: %.1f ms (read-back %.1f ms, PNG %.1f ms)\n", tl.total * 1e3,
                tl.readBack * 1e3, tl.encode * 1e3);
    const double ratio = (tl.total / pixelsLarge) / (ts.total / pixelsSmall);
    std::printf("target snapshot_cost_per_pixel_1080_over_540: %.2f (goal: <= 1.5)\n", ratio);
    return 0;
}
