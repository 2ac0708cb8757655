// The glTF export against the OBJ export of one model of 100,000 blocks (a 50 x 20 x 100 box
// in ten colour groups, opened from its project record as a user would), each through the
// editor's own operation: collecting the model, building the file, the atomic write with its
// fsyncs. Runs alternate between the two; the median of each is compared.
// Target: glTF time at most the OBJ time. Both file sizes are printed. The surface OBJ of the
// same model: its bytes over the faces no block covers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
#include "platform/input/Input.h"
#include "support/BenchStats.h"
#include "support/BoxRecord.h"

using namespace cw;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using cw::bench::median;

struct App {
    fs::path dir;
    std::unique_ptr<engine::World> world;
    VoxelManager* vm = nullptr;
};

App& app() {
    static App a = [] {
        App made;
        std::string tmpl = (fs::temp_directory_path() / "cw-bench-formats-XXXXXX").string();
        made.dir = mkdtemp(tmpl.data());
        GlobalValues::reset();
        GlobalValues::isopenProject = true;
        GlobalValues::values = bench::boxRecord();
        AppOptions options;
        options.dataDir = made.dir;
        made.world = makeAppWorld(options);
        made.world->loadSceneNow("Cubewright");
        made.world->get<engine::Input>().beginFrame();
        made.world->step();
        made.vm = VoxelManager::in(*made.world);
        return made;
    }();
    return a;
}

// The newest file of that extension in Models/, removed after its size is noted.
std::uintmax_t takeExport(const char* extension) {
    std::uintmax_t size = 0;
    for (const auto& e : fs::directory_iterator(app().dir / "Models"))
        if (e.path().extension() == extension || e.path().extension() == ".mtl" ||
            e.path().extension() == ".png") {
            if (e.path().extension() == extension) size = fs::file_size(e.path());
            fs::remove(e.path());
        }
    return size;
}

std::vector<double> objTimes, glbTimes, surfaceTimes;
std::uintmax_t objBytes = 0, glbBytes = 0, surfaceBytes = 0, surfaceFaces = 0;

// The faces ("f" lines) of the newest surface OBJ, before takeExport removes it.
std::uintmax_t surfaceFaceCount() {
    std::uintmax_t n = 0;
    for (const auto& e : fs::directory_iterator(app().dir / "Models"))
        if (e.path().extension() == ".obj") {
            std::FILE* f = std::fopen(e.path().c_str(), "r");
            char line[512];
            while (f && std::fgets(line, sizeof line, f)) n += line[0] == 'f' && line[1] == ' ';
            if (f) std::fclose(f);
        }
    return n;
}

template <class F>
double timed(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_Export(benchmark::State& state) {
    VoxelManager& vm = *app().vm;
    for (auto _ : state) {
        const bool glb = state.range(0) == 1;
        const double t = timed([&] { glb ? vm.exportGltf() : vm.exportModel(); });
        state.SetIterationTime(t);
        (glb ? glbTimes : objTimes).push_back(t);
        (glb ? glbBytes : objBytes) = takeExport(glb ? ".glb" : ".obj");
    }
}

void BM_ExportSurface(benchmark::State& state) {
    VoxelManager& vm = *app().vm;
    for (auto _ : state) {
        const double t = timed([&] { vm.exportObjSurface(); });
        state.SetIterationTime(t);
        surfaceTimes.push_back(t);
        surfaceFaces = surfaceFaceCount();
        surfaceBytes = takeExport(".obj");
    }
}

BENCHMARK(BM_ExportSurface)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Export)
    ->ArgName("glb")
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double obj = median(objTimes), glb = median(glbTimes);
    std::printf(
        "export of %d blocks: OBJ + MTL %.1f ms (%ju bytes of OBJ), glTF %.1f ms (%ju bytes)\n",
        app().vm ? VoxelManager::readCounter(*app().vm->character) : 0, obj * 1e3, objBytes,
        glb * 1e3, glbBytes);
    std::printf("target gltf_over_obj_export_100k: %.2f (goal: <= 1)\n", obj > 0 ? glb / obj : 0.0);
    std::printf("surface OBJ: %.1f ms, %ju bytes, %ju faces no block covers\n",
                median(surfaceTimes) * 1e3, surfaceBytes, surfaceFaces);
    std::printf("target obj_surface_bytes_per_face_100k: %.1f (goal: <= 80)\n",
                surfaceFaces ? static_cast<double>(surfaceBytes) / surfaceFaces : 0.0);
    const fs::path dir = app().dir;
    app().world.reset();  // worlds end before the engine's static tables do
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
