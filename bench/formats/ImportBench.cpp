// Importing a .vox of 1,000,000 voxels (a 100 x 100 x 100 box in ten colours) into a fresh
// editor, through the editor's own import (read, check, build every block, the ray-cast tree,
// the journal's new base, the history step), against only parsing the same bytes.
// Target: the import at most five times the parse.
// Then whole processes, by turns on the same file: the app started headless with a script that
// opens the editor and imports the file, exiting when done, against Goxel (a voxel editor of
// its own) loading the file and writing it out as .vox on its command line, under an X server
// of this program's own. Target: the app's median time at most 1.5 times Goxel's. Skipped,
// with a line saying so, where Goxel or Xvfb is missing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "formats/VoxFile.h"
#include "platform/input/Input.h"
#include "support/BenchStats.h"
#include "support/Process.h"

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
        VoxelManager* vm = VoxelManager::in(*world);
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

constexpr int kBlocks = 1'000'000;
std::vector<double> appTimes, goxelTimes;
long appPeak = -1, goxelPeak = -1;
std::string processSkip;  // why the whole-process runs did not happen, if they did not

// The sum of the groups' block counts in the `print state` line of the app's output.
long blocksInState(const fs::path& output) {
    std::ifstream in(output);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long sum = 0;
    for (std::size_t at = 0; (at = text.find("\"blocks\":", at)) != std::string::npos;) {
        at += 9;
        sum += std::atol(text.c_str() + at);
    }
    return sum;
}

void BM_WholeProcess(benchmark::State& state) {
    const fs::path app = bench::appExecutable();
    if (app.empty()) processSkip = "the app's executable is not beside this program";
    if (!bench::onPath("goxel")) processSkip = "goxel is not installed (tools/bootstrap installs it)";
    std::unique_ptr<bench::VirtualDisplay> display;
    if (processSkip.empty()) {
        display = std::make_unique<bench::VirtualDisplay>();
        if (display->name().empty()) processSkip = "no Xvfb to give goxel a display";
    }
    if (!processSkip.empty()) {
        state.SkipWithError(processSkip.c_str());
        return;
    }
    const fs::path dir = setup().dir;
    const fs::path script = dir / "import.txt", log = dir / "process.log";
    std::ofstream(script) << "scene Cubewright\nimport " << setup().file.string()
                          << "\nprint state\n";
    int n = 0;
    for (auto _ : state) {
        const fs::path data = dir / ("app" + std::to_string(n)), home = dir / ("home" + std::to_string(n));
        fs::create_directories(home);
        ++n;
        const bench::Run ours = bench::runProcess(
            {app.string(), "--headless", "--data-dir", data.string(), "--script", script.string()},
            {}, log);
        if (ours.status != 0 || blocksInState(log) != kBlocks) {
            state.SkipWithError("the app did not import the box");
            break;
        }
        const bench::Run peer = bench::runProcess(
            {"goxel", setup().file.string(), "-e", (dir / "goxel.vox").string()},
            {"DISPLAY=" + display->name(), "HOME=" + home.string()}, dir / "goxel.log");
        if (peer.status != 0 || !fs::exists(dir / "goxel.vox")) {
            state.SkipWithError("goxel did not write the box");
            break;
        }
        appTimes.push_back(ours.seconds);
        goxelTimes.push_back(peer.seconds);
        appPeak = std::max(appPeak, ours.peakBytes);
        goxelPeak = std::max(goxelPeak, peer.peakBytes);
        state.SetIterationTime(ours.seconds);
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::remove_all(home, ec);
        fs::remove(dir / "goxel.vox", ec);
    }
}

BENCHMARK(BM_Parse)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeProcess)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double parse = median(parseTimes), import = median(importTimes);
    if (parse > 0 && import > 0) {
        std::printf("1,000,000 voxels: parse %.1f ms, import into the editor %.1f ms\n",
                    parse * 1e3, import * 1e3);
        std::printf("target import_vox_1m_over_read_1m: %.2f (goal: <= 5)\n", import / parse);
    } else {
        std::printf("the parse or the import did not run (filtered out or failed): no target\n");
    }
    if (!processSkip.empty()) {
        std::printf("target import_vox_1m_over_goxel: skipped (%s)\n", processSkip.c_str());
    } else if (!appTimes.empty() && appTimes.size() == goxelTimes.size()) {
        const double ours = median(appTimes), peer = median(goxelTimes);
        std::printf("whole process on the 1M .vox, medians of %zu: the app (start, import, exit) "
                    "%.2f s, peak %.0f MB; goxel (start, load, write .vox, exit) %.2f s, peak "
                    "%.0f MB\n",
                    appTimes.size(), ours, appPeak / 1e6, peer, goxelPeak / 1e6);
        std::printf("target import_vox_1m_over_goxel: %.2f (goal: <= 1.5)\n", ours / peer);
    } else {
        std::printf("the whole-process import did not run (filtered out or failed): no target\n");
    }
    std::error_code ec;
    fs::remove_all(setup().dir, ec);
    return 0;
}
