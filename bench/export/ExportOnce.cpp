// Helper of bench_export_cold, run once per measurement in a process of its own:
//   cw_bench_export_once DATA_DIR
// opens the 100,000-block box as the project list does (parse, build, the first frame), has
// every block's world pose computed as a drawn frame leaves it, then times one export of the
// model (the export control's own path: OBJ and MTL into DATA_DIR/Models, each file flushed)
// and prints "SECONDS BYTES FILES" (the bytes and files written into Models). Nothing of the
// export has run in this process before, so its first-touch costs (pages of its buffers, code
// and tables met for the first time) are in the time.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "support/BoxRecord.h"
#include "support/ModelRead.h"

using namespace cw;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    try {
        GlobalValues::reset();
        GlobalValues::isopenProject = true;
        GlobalValues::values = bench::boxRecord();
        AppOptions options;
        options.dataDir = argv[1];
        auto world = makeAppWorld(options);
        world->loadSceneNow("Cubewright");
        world->get<engine::Input>().beginFrame();
        world->step();
        VoxelManager* vm = VoxelManager::in(*world);
        if (!vm || VoxelManager::readCounter(*vm->character) != 100000) {
            std::fprintf(stderr, "the box did not open\n");
            return 1;
        }
        float sum = 0.0f;
        const ModelBlocks& blocks = vm->blocks();
        for (std::size_t g = 0; g < blocks.groupCount(); ++g)
            for (std::size_t i = 0; i < blocks.blockCount(g); ++i)
                sum += test::worldPosition(*vm, g, i).x + test::worldRotation(*vm, g, i).w;
        if (sum != sum) std::fprintf(stderr, "a block has no pose\n");

        const auto t0 = std::chrono::steady_clock::now();
        vm->exportModel();
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        std::uintmax_t bytes = 0;
        int files = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(argv[1]) / "Models")) {
            bytes += entry.file_size();
            ++files;
        }
        if (files == 0) {
            std::fprintf(stderr, "the export wrote nothing\n");
            return 1;
        }
        std::printf("%.9f %ju %d\n", t, bytes, files);
        world.reset();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
