// Importing a .vox of 1,000,000 voxels (a 100 x 100 x 100 box in ten colours) into a fresh
// editor, through the editor's own import (read, check, build every block, the ray-cast tree,
// the journal's new base, the history step), against only parsing the same bytes.
// Target: the import at most five times the parse.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "formats/VoxFile.h"
#include "platform/input/Input.h"
#include "support/BenchStats.h"

using namespace cw;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using cw::bench::median;

struct Setup {
    fs::path dir;
    fs::path file;
    std::vector<std::uint8_t> bytes;
};

Setup& setup() {
    static Setup s = [] {
        Setup made;
        std::string tmpl = (fs::temp_directory_path() / "cw-bench-import-XXXXXX").string();
        made.dir = mkdtemp(tmpl.data());
        VoxelModel box;
        for (int g = 0; g < 10; ++g)
            box.groups.push_back({"", {g / 9.0f, 0.5f, 1.0f - g / 9.0f, 1}, {}});
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y)
                for (int z = 0; z < 100; ++z)
                    box.groups[static_cast<std::size_t>(x / 10)].cells.push_back({x, y, z});
        const VoxWriteResult w = writeVox(box);
        made.bytes.assign(w.bytes.begin(), w.bytes.end());
        made.file = made.dir / "box.vox";
        std::ofstream(made.file, std::ios::binary)
            .write(w.bytes.data(), static_cast<std::streamsize>(w.bytes.size()));
        return made;
    }();
    return s;
}

std::vector<double> importTimes, parseTimes;

void BM_Parse(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const VoxReadResult r = readVox(setup().bytes);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        if (r.model.blockCount() != 1'000'000) state.SkipWithError("the box did not read");
        state.SetIterationTime(t);
        parseTimes.push_back(t);
    }
}

void BM_Import(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh editor on a fresh data folder each time, made outside the timing.
        const fs::path data = setup().dir / ("data" + std::to_string(importTimes.size()));
        GlobalValues::reset();
        AppOptions options;
        options.dataDir = data;
        std::unique_ptr<engine::World> world = makeAppWorld(options);
        world->loadSceneNow("Cubewright");
        world->get<engine::Input>().beginFrame();
        world->step();
        VoxelManager* vm = nullptr;
        for (const auto& root : world->roots())
            if (auto* v = root->getComponentInChildren<VoxelManager>(true)) vm = v;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        if (vm && vm->importModelFile(setup().file.string())) vm->finishImportNow();
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!vm || VoxelManager::readCounter(*vm->character) != 1'000'000)
            state.SkipWithError("the box did not import");
        state.SetIterationTime(t);
        importTimes.push_back(t);
        state.PauseTiming();
        world.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Parse)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double parse = median(parseTimes), import = median(importTimes);
    std::printf("1,000,000 voxels: parse %.1f ms, import into the editor %.1f ms\n", parse * 1e3,
                import * 1e3);
    std::printf("target import_vox_1m_over_read_1m: %.2f (goal: <= 5)\n",
                parse > 0 ? import / parse : 0.0);
    std::error_code ec;
    fs::remove_all(setup().dir, ec);
    return 0;
}
