// Opening a 100,000-block project (a 50 x 20 x 100 box in ten groups, from its record as the
// project list opens it: parse, build and the first frame), then the first tap against steady
// taps on the same model. The ray-cast tree is built inside the open, so the first tap should
// cost what the others do. Target: first tap over the median steady tap at most 5.
//
// The starting colour is none of the box's, so the first tap also makes a colour group (its
// material, the group, its swatch). The steady taps of the target add into that group; a
// second set of steady taps each picks a new colour first, so the cost of making a group is
// printed beside them and the first tap can be compared with either. Every tap also commits
// its change to the edit journal, so all of them carry one synchronous store commit: the
// processor time of each release frame is printed beside the wall time.
// Three opens, each in a fresh world and data folder; the medians are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"
#include "support/BenchStats.h"
#include "support/BoxRecord.h"

using namespace cw;
using Clock = std::chrono::steady_clock;

namespace {

using cw::bench::median;
using cw::bench::threadSeconds;

constexpr int kSteadyTaps = 21;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void frame(engine::World& w) {
    w.get<engine::Input>().beginFrame();
    w.step();
}

struct Times {
    std::vector<double> wall, cpu;
};

// A tap at the middle of the screen; the wall and processor time of its release frame go to
// `into`.
void tap(engine::World& w, Times& into) {
    auto& input = w.get<engine::Input>();
    const glm::vec2 p{270.0f, 480.0f};
    input.beginFrame();
    input.touchDown(7, p);
    w.step();
    input.beginFrame();
    input.touchUp(7, p);
    const double c0 = threadSeconds();
    const auto t0 = Clock::now();
    w.step();
    into.wall.push_back(seconds(t0));
    into.cpu.push_back(threadSeconds() - c0);
    for (int i = 0; i < 12; ++i) frame(w);  // the new block grows to full size
}

// The colour panel closed with OK on a colour no group has yet: the next draw makes a group.
void pickNewColour(VoxelManager& vm, int k) {
    vm.currentImage->color = {0.1f * static_cast<float>(1 + k % 9), 0.2f,
                              0.3f + 0.1f * static_cast<float>(k / 9), 1.0f};
    vm.ok();
}

std::vector<double> opens;
Times firstTaps, steady, steadyNewGroup;
int blocksOpened = 0;

void BM_OpenThenTap(benchmark::State& state) {
    for (auto _ : state) {
        engine::test::TempDir folder("cw-bench-open-");
        GlobalValues::reset();
        GlobalValues::isopenProject = true;
        GlobalValues::values = bench::boxRecord();
        AppOptions options;
        options.dataDir = folder.path();
        auto world = makeAppWorld(options);
        const auto t0 = Clock::now();
        world->loadSceneNow("Cubewright");
        frame(*world);
        const double open = seconds(t0);
        VoxelManager* vm = nullptr;
        for (const auto& root : world->roots())
            if (auto* v = root->getComponentInChildren<VoxelManager>(true)) vm = v;
        blocksOpened = VoxelManager::readCounter(*vm->character);
        const std::size_t groupsBefore = vm->character->childCount();
        opens.push_back(open);
        tap(*world, firstTaps);
        for (int i = 0; i < kSteadyTaps; ++i) tap(*world, steady);
        for (int i = 0; i < kSteadyTaps; ++i) {
            pickNewColour(*vm, i);
            tap(*world, steadyNewGroup);
        }
        const int added = VoxelManager::readCounter(*vm->character) - blocksOpened;
        if (added != 1 + 2 * kSteadyTaps ||
            vm->character->childCount() != groupsBefore + 1 + kSteadyTaps)
            state.SkipWithError("a tap did not add its block or its group");
        state.SetIterationTime(open);
        world.reset();  // before its folder goes
    }
}

BENCHMARK(BM_OpenThenTap)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (steady.wall.empty() || steadyNewGroup.wall.empty()) {
        std::printf("the open benchmark did not run (filtered out or failed): no target\n");
        return 0;
    }
    const double first = median(firstTaps.wall), plain = median(steady.wall),
                 withGroup = median(steadyNewGroup.wall);
    std::printf("open of %d blocks (parse, build, first frame): %.1f ms (median of %zu opens)\n",
                blocksOpened, median(opens) * 1e3, opens.size());
    std::printf("first tap %.3f ms (median of %zu); steady tap %.3f ms, steady tap making a new "
                "colour group %.3f ms (medians of %zu each); first over the latter %.2f\n",
                first * 1e3, firstTaps.wall.size(), plain * 1e3, withGroup * 1e3,
                steady.wall.size(), withGroup > 0 ? first / withGroup : 0.0);
    std::printf("slowest steady tap %.3f ms, slowest making a new colour group %.3f ms\n",
                *std::max_element(steady.wall.begin(), steady.wall.end()) * 1e3,
                *std::max_element(steadyNewGroup.wall.begin(), steadyNewGroup.wall.end()) * 1e3);
    std::printf("processor time of the release frame: first tap %.3f ms, steady tap %.3f ms, "
                "steady tap making a new colour group %.3f ms\n",
                median(firstTaps.cpu) * 1e3, median(steady.cpu) * 1e3,
                median(steadyNewGroup.cpu) * 1e3);
    std::printf("target first_tap_over_steady_100k: %.2f (goal: <= 5)\n",
                plain > 0 ? first / plain : 0.0);
    return 0;
}
