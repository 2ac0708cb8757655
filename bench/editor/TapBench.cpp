// One whole tap on a large model: the release frame (UI dispatch, tap gate, two casts at
// most, the edit, the centres), with the grid turned a little before every tap.
//   (b) add on a face of a group of 100 blocks: should not grow with the model;
//   (c) add into a group holding a tenth of the model: grows with that group (centre walk).
// The model is built block by block and left as the app would have it: nothing enters the
// cell index before timing, so the first timed tap pays for it. It is printed apart, and
// the medians (not means) of the taps give the results, so one slow tap neither hides nor
// carries the steady cost. Every tap commits its change to the edit journal (a synchronous
// store commit), so the wall time carries the disk's flush; the processor time of the release
// frame is printed beside it.
// Then boxes of 10 x 10 x 10 and 100 x 100 x 100 blocks opened from their records as the
// project list opens them, framed (the view's Frame), and tapped at the middle of the screen:
// the first tap after the open against the steady taps that follow, and the steady taps of
// the two models side by side, alternately, so the machine's other work falls on both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "common/GroupMaterial.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"
#include "support/BenchStats.h"
#include "support/BoxRecord.h"

using namespace cw;

using engine::GameObject;

namespace {

using cw::bench::median;
using cw::bench::threadSeconds;

struct Model {
    std::unique_ptr<engine::test::TempDir> folder;  // outlives the world that stores in it
    std::unique_ptr<engine::World> world;
    VoxelManager* vm = nullptr;
    std::vector<GameObject*> stackTops;  // per column of group 0 / group 1, the block to tap next
    int next = 0;
};

engine::Color colourOf(int g) {
    return {static_cast<float>(g) / 10.0f, 0.5f, 1.0f - static_cast<float>(g) / 10.0f, 1.0f};
}

void addBlock(VoxelManager& vm, glm::vec3 local) {
    GameObject& b =
        vm.world().instantiate(*vm.voxel, vm.currentParent.get(), engine::Pose::KeepLocal);
    b.transform().setLocalPosition(local);
    b.setName("BLOCK1");
    vm.countUp(*vm.currentParent);
    vm.countUp(*vm.character);
}

// A slab at y = 0 in ten groups, with two 10 x 10 patches lying on top at y = 1 to tap:
// group 0 is one patch alone; group 1, a tenth of the model, is the other patch and a share of
// the slab; the other eight groups share the rest of the slab.
std::map<int, Model> cache;

Model& model(int blocks) {
    auto it = cache.find(blocks);
    if (it != cache.end()) return it->second;
    Model& m = cache[blocks];
    GlobalValues::reset();
    m.folder = std::make_unique<engine::test::TempDir>("cw-bench-tap-");
    AppOptions options;
    options.dataDir = m.folder->path();
    m.world = makeAppWorld(options);
    m.world->loadSceneNow("Cubewright");
    m.world->get<engine::Input>().beginFrame();
    m.world->step();
    m.vm = VoxelManager::in(*m.world);
    VoxelManager& vm = *m.vm;

    const int slab = blocks - 200;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(slab))));
    const int tenth = blocks / 10;
    int placed = 0;
    for (int g = 0; g < 10; ++g) {
        vm.createColourGroup(colourOf(g));
        if (g < 2)
            for (int i = 0; i < 100; ++i)
                addBlock(vm, {i % 10 - 9.5f + 10.0f * g, 1.0f, i / 10 - 4.5f});
        if (g == 0) continue;
        const int rest = slab - (tenth - 100);
        const int count = g == 1 ? tenth - 100 : rest / 8 + (g == 9 ? rest % 8 : 0);
        for (int i = 0; i < count; ++i, ++placed)
            addBlock(vm, {placed % side - side / 2 + 0.5f, 0.0f, placed / side - side / 2 + 0.5f});
        vm.centerCalculationOfParent(*vm.currentParent);
    }
    vm.centerCalculationOfParent(vm.character->child(0));
    vm.centerCalculation();
    // The patches are the first 100 blocks of groups 0 and 1.
    for (std::size_t g = 0; g < 2; ++g)
        for (std::size_t i = 0; i < 100; ++i)
            m.stackTops.push_back(&vm.character->child(g).child(i));
    return m;
}

void frame(engine::World& w) {
    w.get<engine::Input>().beginFrame();
    w.step();
}

struct TapTime {
    double wall = 0.0, cpu = 0.0;
};

// Taps screen point `s` and returns the time of the release frame alone.
TapTime tapAt(engine::World& w, glm::vec2 s) {
    auto& input = w.get<engine::Input>();
    input.beginFrame();
    input.touchDown(7, {s.x, s.y});
    w.step();
    input.beginFrame();
    input.touchUp(7, {s.x, s.y});
    const double c0 = threadSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    w.step();
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = threadSeconds();
    for (int i = 0; i < 10; ++i) frame(w);  // the new block grows to full size
    return {std::chrono::duration<double>(t1 - t0).count(), c1 - c0};
}

// Taps the up face of `target`.
TapTime tap(Model& m, GameObject& target) {
    const glm::vec3 top = target.transform().transformPoint({0.0f, 0.5f, 0.0f});
    const glm::vec3 s = engine::Camera::main(*m.world)->worldToScreenPoint(top);
    return tapAt(*m.world, {s.x, s.y});
}

std::map<std::pair<char, int>, double> results;     // median seconds
std::map<std::pair<char, int>, double> cpuResults;  // median processor seconds
std::map<std::pair<char, int>, double> firstTaps;   // the first timed tap of each run

void run(benchmark::State& state, char kind) {
    const int blocks = static_cast<int>(state.range(0));
    Model& m = model(blocks);
    VoxelManager& vm = *m.vm;
    const int group = kind == 'b' ? 0 : 1;
    GameObject& g = vm.character->child(static_cast<std::size_t>(group));
    vm.currentParent = g.ref();
    vm.currentMaterial = GroupMaterial::of(g);
    vm.currentImage->color = colourOf(group);
    vm.isColorFirstTime = false;
    GameObject& grid = *m.world->find("grid");
    std::vector<double> times, cpu;
    float turn = 0.5f;
    for (auto _ : state) {
        grid.transform().rotateAround(grid.transform().position(), {0, 1, 0}, turn);
        turn = -turn;
        // Tap the top of a column of the group's patch, a new column each time, so stacks
        // stay low; the new block is that column's top. (A covered face would aim the tap at
        // a cell beside the column, which may hold a block already, and such a tap adds none.)
        const auto column = static_cast<std::size_t>(group * 100 + m.next++ % 100);
        GameObject& target = *m.stackTops[column];
        const std::size_t before = g.childCount();
        const TapTime t = tap(m, target);
        if (g.childCount() != before + 1) state.SkipWithError("the tap did not add a block");
        m.stackTops[column] = &g.child(g.childCount() - 1);
        state.SetIterationTime(t.wall);
        times.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    if (times.empty()) return;
    firstTaps[{kind, blocks}] = times.front();
    results[{kind, blocks}] = median(times);
    cpuResults[{kind, blocks}] = median(cpu);
    state.counters["median_us"] = results[{kind, blocks}] * 1e6;
    state.counters["cpu_median_us"] = cpuResults[{kind, blocks}] * 1e6;
}

void BM_TapAddOnSmallGroup(benchmark::State& state) { run(state, 'b'); }
void BM_TapAddOnTenthGroup(benchmark::State& state) { run(state, 'c'); }

BENCHMARK(BM_TapAddOnSmallGroup)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapAddOnTenthGroup)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// A box opened from its record, as the project list opens one.
struct Opened {
    std::unique_ptr<engine::test::TempDir> folder;
    std::unique_ptr<engine::World> world;
    VoxelManager* vm = nullptr;
    double open = 0.0;
    TapTime first;
    int blocks = 0;
};
std::map<int, Opened> opened;  // by the box's side
constexpr glm::vec2 kMiddle{270.0f, 480.0f};
constexpr int kSteadyTaps = 42;

void BM_OpenBoxThenTap(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Opened o;
        o.folder = std::make_unique<engine::test::TempDir>("cw-bench-tap-open-");
        GlobalValues::reset();
        GlobalValues::isopenProject = true;
        GlobalValues::values = bench::boxRecord(side, side, side);
        AppOptions options;
        options.dataDir = o.folder->path();
        o.world = makeAppWorld(options);
        const auto t0 = std::chrono::steady_clock::now();
        o.world->loadSceneNow("Cubewright");
        frame(*o.world);
        o.open = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        GlobalValues::values.reset();
        GlobalValues::isopenProject = false;
        o.vm = VoxelManager::in(*o.world);
        o.blocks = VoxelManager::readCounter(*o.vm->character);
        o.vm->frameModel();  // the whole box in view, its middle under the middle of the screen
        for (int i = 0; i < 5; ++i) frame(*o.world);
        o.first = tapAt(*o.world, kMiddle);
        if (VoxelManager::readCounter(*o.vm->character) != o.blocks + 1)
            state.SkipWithError("the first tap did not add a block");
        state.SetIterationTime(o.open);
        opened[side] = std::move(o);
    }
}

BENCHMARK(BM_OpenBoxThenTap)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The steady taps of the opened boxes, alternately; false when one is missing.
struct Steady {
    std::vector<double> wall1k, wall1m, cpu1k, cpu1m;
    int added1k = 0, added1m = 0;
};
bool steadyTaps(Steady& s) {
    if (!opened.count(10) || !opened.count(100)) return false;
    Opened &small = opened[10], &big = opened[100];
    const int before1k = VoxelManager::readCounter(*small.vm->character);
    const int before1m = VoxelManager::readCounter(*big.vm->character);
    for (int i = 0; i < kSteadyTaps; ++i) {
        // Fourteen points in a row about the middle, so no stack grows up to the camera.
        const glm::vec2 p = kMiddle + glm::vec2(12.0f * static_cast<float>(i % 14 - 7), 0.0f);
        const TapTime a = tapAt(*small.world, p), b = tapAt(*big.world, p);
        s.wall1k.push_back(a.wall);
        s.cpu1k.push_back(a.cpu);
        s.wall1m.push_back(b.wall);
        s.cpu1m.push_back(b.cpu);
    }
    s.added1k = VoxelManager::readCounter(*small.vm->character) - before1k;
    s.added1m = VoxelManager::readCounter(*big.vm->character) - before1m;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double b1 = results[{'b', 1000}], b100 = results[{'b', 100000}];
    for (char kind : {'b', 'c'})
        std::printf("median tap %s: %.1f us at 1k, %.1f us at 10k, %.1f us at 100k (processor "
                    "time %.1f, %.1f, %.1f us)\n",
                    kind == 'b' ? "on a group of 100 blocks"
                                : "into a group of a tenth of the model",
                    results[{kind, 1000}] * 1e6, results[{kind, 10000}] * 1e6,
                    results[{kind, 100000}] * 1e6, cpuResults[{kind, 1000}] * 1e6,
                    cpuResults[{kind, 10000}] * 1e6, cpuResults[{kind, 100000}] * 1e6);
    std::printf("first timed tap (enters the cell index of the model): %.1f us at 1k, %.1f us "
                "at 10k, %.1f us at 100k\n",
                firstTaps[{'b', 1000}] * 1e6, firstTaps[{'b', 10000}] * 1e6,
                firstTaps[{'b', 100000}] * 1e6);
    cache.clear();  // worlds end before the engine's static tables do
    const double c1 = cpuResults[{'b', 1000}], c100 = cpuResults[{'b', 100000}];
    std::printf("processor time of the tap on a group of 100 blocks, 100k over 1k: %.2f\n",
                c1 > 0 ? c100 / c1 : 0.0);
    std::printf("target tap_ratio_100k_1k: %.2f (goal: <= 3)\n", b1 > 0 ? b100 / b1 : 0.0);

    Steady steady;
    if (!steadyTaps(steady)) {
        std::printf("the opened boxes' benchmark did not run (filtered out or failed): no "
                    "targets for them\n");
        opened.clear();
        return 0;
    }
    const Opened &small = opened[10], &big = opened[100];
    const double s1k = median(steady.wall1k), s1m = median(steady.wall1m);
    std::printf("opened boxes: %d blocks in %.1f ms, %d blocks in %.1f ms; first tap %.3f ms "
                "and %.3f ms (processor %.3f, %.3f ms)\n",
                small.blocks, small.open * 1e3, big.blocks, big.open * 1e3, small.first.wall * 1e3,
                big.first.wall * 1e3, small.first.cpu * 1e3, big.first.cpu * 1e3);
    std::printf("steady taps (medians of %d, %d and %d blocks added): 1k %.3f ms, 1M %.3f ms "
                "(processor %.3f, %.3f ms)\n",
                kSteadyTaps, steady.added1k, steady.added1m, s1k * 1e3, s1m * 1e3,
                median(steady.cpu1k) * 1e3, median(steady.cpu1m) * 1e3);
    const double c1m = median(steady.cpu1m);
    std::printf("processor time of the first tap at 1M over the steady ones: %.2f (the rest of "
                "the wall time is waiting, mostly for the store's flushes)\n",
                c1m > 0 ? big.first.cpu / c1m : 0.0);
    const double first1m = big.first.wall;
    opened.clear();
    std::printf("target first_tap_over_steady_1m: %.2f (goal: <= 5)\n",
                s1m > 0 ? first1m / s1m : 0.0);
    std::printf("target tap_ratio_1m_1k: %.2f (goal: <= 2)\n", s1k > 0 ? s1m / s1k : 0.0);
    return 0;
}
