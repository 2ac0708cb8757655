// Opening a 100,000-block project (a 50 x 20 x 100 box in ten groups, from its record as the
// project list opens it: parse, build and the first frame), then the first tap against steady
// taps on the same model. The ray-cast tree is built inside the open, so the first tap should
// cost what the others do. Target: first tap over the median steady tap at most 5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "support/BoxRecord.h"

using namespace cw;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void frame(engine::World& w) {
    w.get<engine::Input>().beginFrame();
    w.step();
}

// A tap at the middle of the screen; the time of its release frame.
double tap(engine::World& w) {
    auto& input = w.get<engine::Input>();
    const glm::vec2 p{270.0f, 480.0f};
    input.beginFrame();
    input.touchDown(7, p);
    w.step();
    input.beginFrame();
    input.touchUp(7, p);
    const auto t0 = Clock::now();
    w.step();
    const double t = seconds(t0);
    for (int i = 0; i < 12; ++i) frame(w);  // the new block grows to full size
    return t;
}

double openTime = 0, firstTap = 0;
std::vector<double> steady;
int blocksBefore = 0, blocksAfter = 0;

void BM_OpenThenTap(benchmark::State& state) {
    for (auto _ : state) {
        std::string tmpl = (fs::temp_directory_path() / "cw-bench-open-XXXXXX").string();
        const fs::path dir = mkdtemp(tmpl.data());
        GlobalValues::reset();
        GlobalValues::isopenProject = true;
        GlobalValues::values = bench::boxRecord();
        AppOptions options;
        options.dataDir = dir;
        auto world = makeAppWorld(options);
        const auto t0 = Clock::now();
        world->loadSceneNow("Cubewright");
        frame(*world);
        openTime = seconds(t0);
        VoxelManager* vm = nullptr;
        for (const auto& root : world->roots())
            if (auto* v = root->getComponentInChildren<VoxelManager>(true)) vm = v;
        blocksBefore = VoxelManager::readCounter(*vm->character);
        firstTap = tap(*world);
        for (int i = 0; i < 21; ++i) steady.push_back(tap(*world));
        blocksAfter = VoxelManager::readCounter(*vm->character);
        state.SetIterationTime(openTime);
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

BENCHMARK(BM_OpenThenTap)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::sort(steady.begin(), steady.end());
    const double median = steady.empty() ? 0.0 : steady[steady.size() / 2];
    std::printf("open of %d blocks (parse, build, first frame): %.1f ms; first tap %.3f ms, "
                "steady tap %.3f ms (median of %zu); taps added %d blocks\n",
                blocksBefore, openTime * 1e3, firstTap * 1e3, median * 1e3, steady.size(),
                blocksAfter - blocksBefore);
    std::printf("target first_tap_over_steady_100k: %.2f (goal: <= 5)\n",
                median > 0 ? firstTap / median : 0.0);
    return 0;
}
