// Opening a 100,000-block project (a 50 x 20 x 100 box in ten groups, from its record as the
// project list opens it: parse, build and the first frame), then the first tap against steady
// taps on the same model. The cell index is entered inside the open, so the first tap should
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
#include <stdexcept>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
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

// Up to `count` screen points for the taps of an open, taken in turn: each the top face of a
// cell of its own on the box, two cells from the others, well inside the 3D view (clear of
// the bars). Taps at one point, or side by side, build towards the camera until it stands
// among the blocks; a point tapped again adds one block on the last.
std::vector<glm::vec2> tapPoints(engine::World& w, VoxelManager& vm, std::size_t count) {
    const engine::Camera* cam = engine::Camera::main(w);
    const auto& screen = w.screen();
    std::vector<glm::vec2> points;
    for (float z = -49.5f; z < 50.0f && points.size() < count; z += 2.0f)
        for (float x = -24.5f; x < 25.0f && points.size() < count; x += 2.0f) {
            const glm::vec3 s = cam->worldToScreenPoint(
                vm.character->transform().transformPoint({x, 19.5f, z}));
            if (s.z > 0.0f && s.x > 0.05f * screen.width && s.x < 0.95f * screen.width &&
                s.y > 0.25f * screen.height && s.y < 0.88f * screen.height)
                points.push_back({s.x, s.y});
        }
    if (points.empty()) throw std::runtime_error("no cell of the box in view");
    return points;
}

// A tap at `p`; the wall and processor time of its release frame go to `into`.
void tap(engine::World& w, Times& into, glm::vec2 p) {
    auto& input = w.get<engine::Input>();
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
        VoxelManager* vm = VoxelManager::in(*world);
        blocksOpened = VoxelManager::readCounter(*vm->character);
        const std::size_t groupsBefore = vm->character->childCount();
        opens.push_back(open);
        const std::vector<glm::vec2> points = tapPoints(*world, *vm, 1 + 2 * kSteadyTaps);
        std::size_t taps = 0;
        tap(*world, firstTaps, points[taps++ % points.size()]);
        for (int i = 0; i < kSteadyTaps; ++i) tap(*world, steady, points[taps++ % points.size()]);
        for (int i = 0; i < kSteadyTaps; ++i) {
            pickNewColour(*vm, i);
            tap(*world, steadyNewGroup, points[taps++ % points.size()]);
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
