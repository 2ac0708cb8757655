// Saving and opening large projects, 10,000 and 100,000 blocks in ten colour groups:
//   save: the record of the live model written and stored (saveProgress in one committed
//         transaction, as saveName does it);
//   open: the record parsed and rebuilt into a freshly started editor (loadSelectedProject).
// Neither step may grow worse than linearly with the blocks. Every run starts with cold
// caches, as a save after frames of other work does: otherwise the 10,000-block model stays
// in the processor's cache between runs and the 100,000-block one cannot, and the ratio
// would measure the cache size rather than the work.
// At 100,000 blocks the save is also put beside a plain write of its bytes, by turns in the
// same iterations, each from cold caches:
//   writer: the record text of the live model alone (writeProjectRecord);
//   save:   the whole save as above (the text, stored and committed: the store's journal
//           write and its flushes);
//   write:  the same bytes written and flushed (write and fsync) two ways: to a new file, and
//           over a file of that size already on the disk (as the store's journal reuses its
//           space); the cheaper is the least any durable save of them can cost.
// Target: the save over the cheaper plain write at most 3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <map>
#include <memory>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/store/Storage.h"
#include "projects/ProjectRecord.h"
#include "projects/RecordReader.h"
#include "support/TempDir.h"
#include "support/BenchStats.h"

#include <fcntl.h>
#include <unistd.h>

using namespace cw;

namespace {

// Ten groups in a box of 100 x 10 x 100 cells. The smaller model takes every tenth cell of
// the larger one, so both spread their numbers over the same values (formatting 0.00 is
// cheaper than 7.00, and a model of one layer would be cheap for that alone). A model of more
// than 100,000 blocks is a box of 100 x N x 100 cells, 1,000,000 the 100 x 100 x 100 cube.
std::string recordOf(int blocks) {
    ProjectData data;
    data.textureIdentifier = 2;
    const char* names[] = {"FF0000", "00FF00", "0000FF", "FFFF00", "00FFFF",
                           "FF00FF", "80801A", "1A80E6", "4C4C4C", "FFFFFF"};
    for (int g = 0; g < 10; ++g) data.groups.push_back({names[g], {}, {}});
    const int stride = std::max(1, 100000 / blocks);
    for (int i = 0; i < blocks; ++i) {
        const int cell = i * stride;
        const int column = cell % 10000;
        data.groups[static_cast<std::size_t>(i % 10)].blocks.push_back(
            {static_cast<float>(column % 100 - 50) + 0.5f, static_cast<float>(cell / 10000),
             static_cast<float>(column / 100 - 50) + 0.5f});
    }
    return writeProjectRecord(data);
}

struct Editor {
    engine::test::TempDir folder{"cw-bench-record-"};  // outlives the world that stores in it
    std::unique_ptr<engine::World> world;
    VoxelManager* vm = nullptr;

    Editor() {
        GlobalValues::reset();
        AppOptions options;
        options.dataDir = folder.path();
        world = makeAppWorld(options);
    }
    // A fresh editor scene whose start-up has run, with the model empty.
    VoxelManager& restart() {
        GlobalValues::isopenProject = false;
        world->loadSceneNow("Cubewright");
        world->get<engine::Input>().beginFrame();
        world->step();
        vm = nullptr;
        vm = VoxelManager::in(*world);
        return *vm;
    }
};

// Writes over twice the size of the last-level cache, so what the next run reads comes from memory.
void evictCaches() {
    static std::vector<char> sweep(64u << 20);
    for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<char>(sweep[i] + 1);
    benchmark::DoNotOptimize(sweep.data());
    benchmark::ClobberMemory();
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The two sizes run by turns within each iteration, so a burst of other work on the machine
// falls on both alike; the medians per size give the ratio.
constexpr int kSizes[2] = {10000, 100000};
std::map<std::pair<char, int>, double> results;  // median seconds per size

void finish(benchmark::State& state, char kind, std::vector<double> (&times)[2],
            const int (&sizes)[2] = kSizes) {
    for (int k = 0; k < 2; ++k) {
        std::sort(times[k].begin(), times[k].end());
        const double median = times[k].empty() ? 0.0 : times[k][times[k].size() / 2];
        results[{kind, sizes[k]}] = median;
        state.counters["ms_" + std::to_string(sizes[k] / 1000) + "k"] = median * 1e3;
    }
}

bool save(VoxelManager& vm, engine::PrefStore& prefs) {
    engine::PrefStore::Transaction tx = prefs.begin();
    if (!tx.active()) return false;
    vm.saveProgress("bench");
    return tx.commit();
}

void BM_SaveProject(benchmark::State& state) {
    std::unique_ptr<Editor> editors[2];
    for (int k = 0; k < 2; ++k) {
        editors[k] = std::make_unique<Editor>();
        editors[k]->restart().buildProject(readProjectRecord(recordOf(kSizes[k])).project);
    }
    std::vector<double> times[2];
    for (auto _ : state) {
        double both = 0.0;
        for (int k = 0; k < 2; ++k) {
            engine::PrefStore& prefs = editors[k]->world->get<engine::Storage>().prefs();
            evictCaches();
            const auto t0 = std::chrono::steady_clock::now();
            const bool saved = save(*editors[k]->vm, prefs);
            const double t = seconds(t0);
            if (!saved) state.SkipWithError("the save did not commit");
            times[k].push_back(t);
            both += t;
        }
        state.SetIterationTime(both);
    }
    finish(state, 's', times);
}

// Opens of two sizes by turns: 10,000 and 100,000 blocks, or 100,000 and 1,000,000.
void BM_OpenProject(benchmark::State& state) {
    const int sizes[2] = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    std::unique_ptr<Editor> editors[2];
    std::string records[2];
    for (int k = 0; k < 2; ++k) {
        editors[k] = std::make_unique<Editor>();
        records[k] = recordOf(sizes[k]);
    }
    std::vector<double> times[2];
    for (auto _ : state) {
        double both = 0.0;
        for (int k = 0; k < 2; ++k) {
            VoxelManager& vm =
                editors[k]->restart();  // untimed: tearing down the last model, a new scene
            GlobalValues::isopenProject = true;
            GlobalValues::values = records[k];
            evictCaches();
            const auto t0 = std::chrono::steady_clock::now();
            vm.loadSelectedProject();
            const double t = seconds(t0);
            if (vm.character->name() != std::to_string(sizes[k]))
                state.SkipWithError("the open did not build the model");
            times[k].push_back(t);
            both += t;
        }
        state.SetIterationTime(both);
    }
    // Each pair apart: the 100,000-block open of one pair is not the baseline of the other.
    finish(state, sizes[1] > 100000 ? 'O' : 'o', times, sizes);
}

// Writes `bytes` to the file at `path` (made anew, or written over from its start) and flushes
// it to the disk; false on any failure.
bool plainWrite(const std::filesystem::path& path, const std::string& bytes, bool fresh) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (fresh ? O_CREAT | O_TRUNC : 0), 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                    ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// At 100,000 blocks: the text, the save, the write to a new file, the write over a file.
std::vector<double> sideBySide[4];
std::size_t recordBytes = 0;

void BM_SaveBesideWrite(benchmark::State& state) {
    Editor editor;
    VoxelManager& vm = editor.restart();
    vm.buildProject(readProjectRecord(recordOf(kSizes[1])).project);
    engine::PrefStore& prefs = editor.world->get<engine::Storage>().prefs();
    const std::string bytes = writeProjectRecord(vm.blocks(), vm.textureIdentifier);
    recordBytes = bytes.size();
    int n = 0;
    for (auto _ : state) {
        evictCaches();
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(writeProjectRecord(vm.blocks(), vm.textureIdentifier));
        const double writer = seconds(t0);

        evictCaches();
        t0 = std::chrono::steady_clock::now();
        const bool saved = save(vm, prefs);
        const double whole = seconds(t0);
        if (!saved) state.SkipWithError("the save did not commit");

        const std::filesystem::path file = editor.folder.path() / ("plain-" + std::to_string(n++));
        evictCaches();
        t0 = std::chrono::steady_clock::now();
        bool written = plainWrite(file, bytes, true);
        const double fresh = seconds(t0);

        evictCaches();
        t0 = std::chrono::steady_clock::now();
        written = plainWrite(file, bytes, false) && written;
        const double over = seconds(t0);
        if (!written) state.SkipWithError("the plain write failed");
        std::filesystem::remove(file);

        sideBySide[0].push_back(writer);
        sideBySide[1].push_back(whole);
        sideBySide[2].push_back(fresh);
        sideBySide[3].push_back(over);
        state.SetIterationTime(whole);
    }
}

BENCHMARK(BM_SaveProject)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)
    ->Args({10000, 100000})
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);
// The million-block cube takes seconds an open: fewer turns.
BENCHMARK(BM_OpenProject)
    ->Args({100000, 1000000})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBesideWrite)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

double ratio(char kind, int small = 10000, int big = 100000) {
    const double base = results[{kind, small}];
    return base > 0 ? results[{kind, big}] / base : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("sanity open_100k_seconds: %.3f (expected: < 1, not asserted)\n",
                results[{'o', 100000}]);
    std::printf("target save_ratio_100k_10k: %.2f (goal: <= 12)\n", ratio('s'));
    std::printf("target open_ratio_100k_10k: %.2f (goal: <= 12)\n", ratio('o'));
    std::printf("sanity open_1m_seconds: %.3f\n", results[{'O', 1000000}]);
    std::printf("target open_ratio_1m_100k: %.2f (goal: <= 10.5)\n",
                ratio('O', 100000, 1000000));
    const double writer = cw::bench::median(sideBySide[0]),
                 whole = cw::bench::median(sideBySide[1]), fresh = cw::bench::median(sideBySide[2]),
                 over = cw::bench::median(sideBySide[3]);
    const double plain = std::min(fresh, over);
    std::printf("save of 100000 blocks (%zu bytes), medians of %zu: record text %.2f ms, whole "
                "save %.2f ms; write and fsync to a new file %.2f ms, over a file %.2f ms; the "
                "text alone over the cheaper write %.2f\n",
                recordBytes, sideBySide[1].size(), writer * 1e3, whole * 1e3, fresh * 1e3,
                over * 1e3, plain > 0 ? writer / plain : 0.0);
    std::printf("target save_writer_over_write_100k: %.2f (goal: <= 3)\n",
                plain > 0 ? whole / plain : 0.0);
    return 0;
}
