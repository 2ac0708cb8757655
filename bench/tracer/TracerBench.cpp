// The tracer's cost. Plain lines: the seconds of a 1080 x 1080 render of a 100k-block box at
// 64 samples a pixel on every core, and of a 540 x 540, 36-frame turntable of a 400-block model
// on one core. The target line: rays (primary, bounce and shadow) a second a core, the rays of
// that render over the processor time its workers took, so other work on the machine counts
// little.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "tracer/ProgressiveRender.h"
#include "tracer/TurntableRender.h"
// The scenes the tracer's tests use (tests/tracer).
#include "tracer/TracerScenes.h"

using namespace cw::tracer;
using namespace cw::tracer::testing;

namespace {

double processSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

Lighting light() {
    Lighting l;
    l.toSun = glm::normalize(glm::vec3(-0.55f, 0.8f, -0.4f));
    return l;
}

// 50 x 40 x 50 blocks in four colours, in bands.
std::shared_ptr<Scene> box100k() {
    auto s = std::make_shared<Scene>();
    std::vector<VoxelVolume::Cell> cells;
    for (int y = 0; y < 40; ++y)
        addBox(cells, {-25, y, -25}, {24, y, 24}, static_cast<std::uint16_t>(1 + (y / 5) % 4));
    s->volume = VoxelVolume(cells);
    s->surfaces = {{{0.9f, 0.5f, 0.3f}, 1.0f},
                   {{0.3f, 0.6f, 0.9f}, 1.0f},
                   {{0.95f, 0.9f, 0.7f}, 1.0f},
                   {{0.4f, 0.8f, 0.4f}, 1.0f}};
    s->light = light();
    return s;
}
const View kBoxView = lookAt({-20.0f, 80.0f, -110.0f}, {0.0f, 15.0f, 0.0f}, 1080, 1080);

void smallRender(benchmark::State& state) {
    auto scene = box100k();
    const View v = lookAt({-20.0f, 80.0f, -110.0f}, {0.0f, 15.0f, 0.0f}, 270, 270);
    std::uint64_t rays = 0;
    for (auto _ : state) {
        ProgressiveRender r(scene, v, 4, 1);
        r.wait();
        rays += r.rays();
    }
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(rays), benchmark::Counter::kIsRate);
}
BENCHMARK(smallRender)->Name("render_270_box100k_4spp")->Unit(benchmark::kMillisecond)->UseRealTime();

void turntableFrames(benchmark::State& state) {
    auto scene = tower400();
    const View v = lookAt({0, 14, -20}, {0, 4, 0}, 540, 960);
    for (auto _ : state) {
        TurntableRender t(scene, v, 4, 540, 1);
        t.wait();
        benchmark::DoNotOptimize(t.gif().size());
    }
}
BENCHMARK(turntableFrames)->Name("turntable_540_4_frames_one_core")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    using Clock = std::chrono::steady_clock;
    {
        auto scene = box100k();
        const double cpu0 = processSeconds();
        const auto t0 = Clock::now();
        ProgressiveRender r(scene, kBoxView, 64, 1);
        r.wait();
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = processSeconds() - cpu0;
        std::printf("render_1080x1080_box100k_64spp: %.2f s on %d threads (%.3g rays)\n", wall,
                    r.threads(), static_cast<double>(r.rays()));
        std::printf("target render_rays_per_second_per_core: %.3g (goal: >= 5e6)\n",
                    static_cast<double>(r.rays()) / cpu);
    }
    {
        auto scene = tower400();
        const double cpu0 = processSeconds();
        const auto t0 = Clock::now();
        TurntableRender t(scene, lookAt({0, 14, -20}, {0, 4, 0}, 540, 960), 36, 540, 1);
        t.wait();
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        // The processor time too: on a busy machine one core's wall time counts others' work.
        std::printf("turntable_540x540_36_frames_400_blocks_one_core: %.2f s (processor %.2f s), "
                    "%.2f MB (goal: under 10 s)\n",
                    wall, processSeconds() - cpu0, static_cast<double>(t.gif().size()) / (1 << 20));
    }
    return 0;
}
