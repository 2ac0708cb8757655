// One edit of many cells, as a shape tool applies it: a box of n cells added in one colour,
// painted in another, then erased, each as one change (plan, steps, counters and centres, the
// history and the journal entry). The cost of a cell must not grow with the batch: the
// target compares the time per cell of a 32k batch with that of a 1k one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "formats/VoxelModel.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"

using namespace cw;

namespace {

struct Editor {
    std::unique_ptr<engine::test::TempDir> folder;  // outlives the world that stores in it
    std::unique_ptr<engine::World> world;
    VoxelManager* vm = nullptr;
};

Editor editor() {
    Editor e;
    GlobalValues::reset();
    e.folder = std::make_unique<engine::test::TempDir>("cw-bench-batch-");
    AppOptions options;
    options.dataDir = e.folder->path();
    e.world = makeAppWorld(options);
    e.world->loadSceneNow("Cubewright");
    e.world->get<engine::Input>().beginFrame();
    e.world->step();
    e.vm = VoxelManager::in(*e.world);
    return e;
}

// n cells in a box 16 wide and 16 deep on the grid, as high as it needs.
std::vector<glm::vec3> box(int n) {
    std::vector<glm::vec3> cells;
    for (int i = 0; i < n; ++i)
        cells.push_back(blockPosition({i % 16 - 8, i / 256, i / 16 % 16 - 8}));
    return cells;
}

// The frames of a user's next gesture: the new blocks grow to their size meanwhile.
void grow(engine::World& w) {
    for (int i = 0; i < 15; ++i) {
        w.get<engine::Input>().beginFrame();
        w.step();
    }
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

std::map<std::pair<char, int>, double> perCell;  // kind, cells -> seconds per cell

void BM_EditBatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<glm::vec3> cells = box(n);
    double add = 0, paint = 0, erase = 0;
    int runs = 0;
    for (auto _ : state) {
        Editor e = editor();
        VoxelManager& vm = *e.vm;
        auto t = std::chrono::steady_clock::now();
        const std::size_t added = vm.edit({EditKind::Add, cells});
        add += seconds(t);
        grow(*e.world);
        vm.currentImage->color = {1.0f, 0.0f, 0.0f, 1.0f};
        vm.isColorFirstTime = true;
        t = std::chrono::steady_clock::now();
        const std::size_t painted = vm.edit({EditKind::Paint, cells});
        paint += seconds(t);
        grow(*e.world);
        t = std::chrono::steady_clock::now();
        const std::size_t erased = vm.edit({EditKind::Erase, cells});
        erase += seconds(t);
        if (added != cells.size() || painted != cells.size() || erased != cells.size())
            state.SkipWithError("the batch did not act on every cell");
        ++runs;
    }
    const double cellsRun = static_cast<double>(n) * runs;
    perCell[{'a', n}] = add / cellsRun;
    perCell[{'p', n}] = paint / cellsRun;
    perCell[{'e', n}] = erase / cellsRun;
    state.counters["add_us_per_cell"] = add / cellsRun * 1e6;
    state.counters["paint_us_per_cell"] = paint / cellsRun * 1e6;
    state.counters["erase_us_per_cell"] = erase / cellsRun * 1e6;
}

BENCHMARK(BM_EditBatch)->Arg(1024)->Arg(32768)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double worst = 0.0;
    for (char kind : {'a', 'p', 'e'}) {
        const double small = perCell[{kind, 1024}], large = perCell[{kind, 32768}];
        const double ratio = small > 0 ? large / small : 0.0;
        std::printf("%s: %.2f us a cell at 1k, %.2f us at 32k (%.2f)\n",
                    kind == 'a'   ? "add"
                    : kind == 'p' ? "paint"
                                  : "erase",
                    small * 1e6, large * 1e6, ratio);
        worst = std::max(worst, ratio);
    }
    std::printf("target edit_batch_cell_32k_1k: %.2f (goal: <= 3)\n", worst);
    return 0;
}
