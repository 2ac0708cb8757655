// Saving and opening large projects, 10,000 and 100,000 blocks in ten colour groups:
//   save: the record of the live model written and stored (saveProgress in one committed
//         transaction, as saveName does it);
//   open: the record parsed and rebuilt into a freshly started editor (loadSelectedProject).
// Neither step may grow worse than linearly with the blocks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/store/Storage.h"
#include "projects/ProjectRecord.h"
#include "projects/RecordReader.h"

namespace {

// Ten groups of slabs on the lattice, a layer of 100 x 100 cells per 10,000 blocks.
std::string recordOf(int blocks) {
    ProjectData data;
    data.textureIdentifier = 2;
    const char* names[] = {"FF0000", "00FF00", "0000FF", "FFFF00", "00FFFF",
                           "FF00FF", "80801A", "1A80E6", "4C4C4C", "FFFFFF"};
    for (int g = 0; g < 10; ++g) data.groups.push_back({names[g], {}, {}});
    for (int i = 0; i < blocks; ++i) {
        const int cell = i % 10000;
        data.groups[static_cast<std::size_t>(i % 10)].blocks.push_back(
            {static_cast<float>(cell % 100 - 50) + 0.5f, static_cast<float>(i / 10000), static_cast<float>(cell / 100 - 50) + 0.5f});
    }
    return writeProjectRecord(data);
}

struct Editor {
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    VoxelManager* vm = nullptr;

    explicit Editor(int blocks) {
        GlobalValues::reset();
        AppOptions options;
        dir = std::filesystem::temp_directory_path() / ("cw-bench-record-" + std::to_string(blocks));
        std::filesystem::remove_all(dir);
        options.dataDir = dir;
        world = makeAppWorld(options);
    }
    ~Editor() {
        world.reset();
        std::filesystem::remove_all(dir);
    }
    // A fresh editor scene whose start-up has run, with the model empty.
    VoxelManager& restart() {
        GlobalValues::isopenProject = false;
        world->loadSceneNow("Cubewright");
        world->get<engine::Input>().beginFrame();
        world->step();
        vm = nullptr;
        for (const auto& root : world->roots())
            if (auto* v = root->getComponentInChildren<VoxelManager>(true)) vm = v;
        return *vm;
    }
};

std::map<std::pair<char, int>, double> results;  // mean seconds per run

void finish(benchmark::State& state, char kind, int blocks, double total, std::int64_t n) {
    results[{kind, blocks}] = total / static_cast<double>(n ? n : 1);
    state.counters["blocks"] = blocks;
}

void BM_SaveProject(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    Editor e(blocks);
    VoxelManager& vm = e.restart();
    vm.buildProject(readProjectRecord(recordOf(blocks)).project);
    engine::PrefStore& prefs = e.world->get<engine::Storage>().prefs();
    double total = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bool saved = false;
        if (engine::PrefStore::Transaction tx = prefs.begin(); tx.active()) {
            vm.saveProgress("bench");
            saved = tx.commit();
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (!saved) state.SkipWithError("the save did not commit");
        const double t = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(t);
        total += t;
        ++n;
    }
    finish(state, 's', blocks, total, n);
}

void BM_OpenProject(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    Editor e(blocks);
    const std::string record = recordOf(blocks);
    double total = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        VoxelManager& vm = e.restart();  // untimed: tearing down the last model, a new scene
        GlobalValues::isopenProject = true;
        GlobalValues::values = record;
        const auto t0 = std::chrono::steady_clock::now();
        vm.loadSelectedProject();
        const auto t1 = std::chrono::steady_clock::now();
        if (vm.character->name() != std::to_string(blocks)) state.SkipWithError("the open did not build the model");
        const double t = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(t);
        total += t;
        ++n;
    }
    finish(state, 'o', blocks, total, n);
}

BENCHMARK(BM_SaveProject)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double ratio(char kind) {
    const double small = results[{kind, 10000}];
    return small > 0 ? results[{kind, 100000}] / small : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("sanity open_100k_seconds: %.3f (expected: < 1, not asserted)\n", results[{'o', 100000}]);
    std::printf("target save_ratio_100k_10k: %.2f (goal: <= 12)\n", ratio('s'));
    std::printf("target open_ratio_100k_10k: %.2f (goal: <= 12)\n", ratio('o'));
    return 0;
}
