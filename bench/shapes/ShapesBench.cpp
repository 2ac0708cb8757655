// The shape tools against single taps (the grid is 20 x 20, so the big edits are driven
// through the editor's step, VoxelManager::applyShapeEdit, not through a gesture):
//   tap:        one single tap on the grid through the real input path (press, release and the
//               frame after it, nothing drawn), undone untimed between runs;
//   box:        one box of 32 x 32 x 32 cells in one step, with its change recorded and
//               journalled, undone untimed between runs; per block against a tap;
//   undo_box:   undoing that box, against adding it;
//   frame after: the first frame drawn after the box against a frame of the same model with
//               nothing changing;
//   paint fill: a fill tap's work on 10,000 face-joined blocks of one colour (20 x 25 x 20):
//               finding them, their cells and the repaint, in ms (a plain line);
//   move:       a selection of 10,000 blocks in two colours (a 10 x 100 x 10 tower) moved by
//               10 cells, clear of where it stood, so every block leaves its cell and lands
//               in another: one change, recorded and journalled, undone untimed between runs;
//               per block against a tap;
//   paste:      the same 10,000 blocks copied and pasted beside the tower in one tap's
//               change, undone untimed between runs; per block against a tap.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeGeometry.h"
#include "editor/tools/ShapeTools.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "support/BenchStats.h"
#include "support/ModelRead.h"
#include "support/Offscreen.h"
#include "support/TempDir.h"

using namespace cw;

namespace {

constexpr const char* kProgram = "bench_shapes";
using cw::bench::median;

struct Editor {
    engine::test::TempDir dir{"cw-bench-shapes-"};
    std::unique_ptr<engine::World> world;
    engine::FrameRenderer* renderer = nullptr;
    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;
    VoxelManager* vm = nullptr;
    ShapeTools* tools = nullptr;

    explicit Editor(bool draws) {
        GlobalValues::reset();
        AppOptions options;
        options.dataDir = dir.path();
        world = makeAppWorld(options);
        if (draws) renderer = bench::attachOffscreen(*world, kProgram);
        world->loadSceneNow("Cubewright");
        runner = std::make_unique<ScriptRunner>(*world, out);
        addEditorCommands(*runner);
        runner->runText("frames 2\n", "bench");
        vm = VoxelManager::in(*world);
        tools = vm->gameObject().getComponent<ShapeTools>();
    }
    ~Editor() {
        runner.reset();
        world.reset();
    }
    void frame() {
        world->get<engine::Input>().beginFrame();
        world->step(1.0 / 60.0);
        if (renderer) renderer->finish();
    }
};

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

ShapeEdit box32() {
    ShapeEdit edit;
    for (const shapes::Cell& c : shapes::boxBetween({-16, 0, -16}, {15, 31, 15}))
        edit.cells.push_back(shapes::positionOf(c));
    return edit;
}

std::map<std::string, double> results;

void BM_Tap(benchmark::State& state) {
    Editor e(false);
    const glm::vec2 pixel = gridPointOnScreen(*e.world, 0.5f, 0.5f);
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        e.runner->tap(pixel);
        const double t = seconds(t0);
        if (e.vm->history.undoCount() != 1) state.SkipWithError("the tap added no block");
        e.vm->undo();
        times.push_back(t);
        state.SetIterationTime(t);
    }
    results["tap"] = median(times);
}

void BM_Box32k(benchmark::State& state) {
    Editor e(false);
    const ShapeEdit edit = box32();
    std::vector<double> add, undo;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        e.vm->applyShapeEdit(edit);
        const double t = seconds(t0);
        if (VoxelManager::readCounter(*e.vm->character) != 32768 || e.vm->history.undoCount() != 1)
            state.SkipWithError("the box is not one change of 32768 blocks");
        t0 = std::chrono::steady_clock::now();
        e.vm->undo();
        undo.push_back(seconds(t0));
        if (VoxelManager::readCounter(*e.vm->character) != 0)
            state.SkipWithError("the undo left blocks");
        e.frame();
        add.push_back(t);
        state.SetIterationTime(t);
    }
    results["box"] = median(add);
    results["undo_box"] = median(undo);
    state.counters["ms"] = results["box"] * 1e3;
    state.counters["undo_ms"] = results["undo_box"] * 1e3;
}

void BM_FrameAfterBox(benchmark::State& state) {
    Editor e(true);
    if (!e.renderer) {
        state.SkipWithError("nothing draws here");
        return;
    }
    const ShapeEdit edit = box32();
    std::vector<double> after, idle;
    for (auto _ : state) {
        e.vm->applyShapeEdit(edit);
        auto t0 = std::chrono::steady_clock::now();
        e.frame();
        const double t = seconds(t0);
        for (int i = 0; i < 3; ++i) {  // the same model, nothing changing
            t0 = std::chrono::steady_clock::now();
            e.frame();
            idle.push_back(seconds(t0));
        }
        e.vm->undo();
        e.frame();
        after.push_back(t);
        state.SetIterationTime(t);
    }
    results["frame_after"] = median(after);
    results["frame_idle"] = median(idle);
}

void BM_PaintFill10k(benchmark::State& state) {
    Editor e(false);
    // 20 x 25 x 20 blocks of one colour filling the grid's footprint.
    ShapeEdit box;
    for (const shapes::Cell& c : shapes::boxBetween({-10, 0, -10}, {9, 24, 9}))
        box.cells.push_back(shapes::positionOf(c));
    e.vm->applyShapeEdit(box);
    e.frame();
    ShapeTools& tools = *e.tools;
    ShapeTools::Aim aim;
    aim.kind = ShapeTools::Aim::Kind::Face;
    aim.block = {0, 24, 0};
    aim.normal = {0, 1, 0};
    aim.blockRef = e.vm->blockAtCell(shapes::positionOf(aim.block));
    e.vm->currentMode = Modes::singleBlockColor;
    e.vm->currentImage->color = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    e.vm->isColorFirstTime = true;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ShapeEdit fill = tools.plan(ToolShape::Fill, aim, {270.0f, 480.0f}).edit;
        fill.cells = tools.editCells(fill);
        e.vm->applyShapeEdit(fill);
        const double t = seconds(t0);
        if (fill.cells.size() != 10000) state.SkipWithError("the fill did not find 10,000 blocks");
        e.vm->undo();
        e.vm->isColorFirstTime = true;
        aim.blockRef = e.vm->blockAtCell(shapes::positionOf(aim.block));
        times.push_back(t);
        state.SetIterationTime(t);
    }
    results["paint_fill"] = median(times);
}

// A tower of 10 x 100 x 10 blocks (x -10..-1, z -5..4), its layers in two colours by turns;
// its cells.
std::vector<glm::vec3> tower10k(Editor& e) {
    std::vector<glm::vec3> all;
    ShapeEdit layers[2];
    layers[0].colour = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    layers[1].colour = engine::Color{0.0f, 0.0f, 1.0f, 1.0f};
    for (const shapes::Cell& c : shapes::boxBetween({-10, 0, -5}, {-1, 99, 4})) {
        layers[c.y % 2].cells.push_back(shapes::positionOf(c));
        all.push_back(shapes::positionOf(c));
    }
    for (const ShapeEdit& l : layers) e.vm->applyShapeEdit(l);
    e.frame();
    return all;
}

void BM_MoveSelection10k(benchmark::State& state) {
    Editor e(false);
    const std::vector<glm::vec3> cells = tower10k(e);
    const std::size_t undoBefore = e.vm->history.undoCount();
    std::vector<double> times;
    for (auto _ : state) {
        e.tools->setSelection(cells);
        const auto t0 = std::chrono::steady_clock::now();
        const std::size_t moved = e.vm->carrySelection(shapes::Carry::Shift, {10, 0, 0});
        const double t = seconds(t0);
        if (moved != 10000 || e.vm->history.undoCount() != undoBefore + 1 ||
            !test::taken(*e.vm, {9.5f, 99.0f, 4.5f}) || test::taken(*e.vm, {-0.5f, 0.0f, -4.5f}))
            state.SkipWithError("the move is not one change of 10,000 blocks");
        e.vm->undo();
        e.frame();
        times.push_back(t);
        state.SetIterationTime(t);
    }
    results["move"] = median(times);
    state.counters["ms"] = results["move"] * 1e3;
}

void BM_Paste10k(benchmark::State& state) {
    Editor e(false);
    const std::vector<glm::vec3> cells = tower10k(e);
    e.tools->setSelection(cells);
    e.vm->copySelection();
    const std::size_t undoBefore = e.vm->history.undoCount();
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::size_t placed = e.vm->pasteAt({0.5f, 0.0f, -4.5f});
        const double t = seconds(t0);
        if (placed != 10000 || e.vm->history.undoCount() != undoBefore + 1)
            state.SkipWithError("the paste is not one change of 10,000 blocks");
        e.vm->undo();
        e.frame();
        times.push_back(t);
        state.SetIterationTime(t);
    }
    results["paste"] = median(times);
    state.counters["ms"] = results["paste"] * 1e3;
}

BENCHMARK(BM_Tap)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box32k)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAfterBox)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFill10k)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelection10k)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste10k)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double ratio(const char* a, const char* b) {
    return results[b] > 0 ? results[a] / results[b] : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("sanity tap_ms: %.3f, box_32k_ms: %.1f, undo_box_32k_ms: %.1f\n",
                results["tap"] * 1e3, results["box"] * 1e3, results["undo_box"] * 1e3);
    std::printf("sanity frame_ms: after the box %.2f, idle %.2f\n", results["frame_after"] * 1e3,
                results["frame_idle"] * 1e3);
    std::printf("paint_fill_10k_ms: %.1f\n", results["paint_fill"] * 1e3);
    if (results["tap"] > 0 && results["box"] > 0)
        std::printf("target box_per_block_32k_over_tap: %.4f (goal: <= 0.05)\n",
                    results["box"] / 32768.0 / results["tap"]);
    if (results["box"] > 0)
        std::printf("target undo_box_32k_over_add: %.2f (goal: <= 1.5)\n",
                    ratio("undo_box", "box"));
    if (results["frame_idle"] > 0)
        std::printf("target frame_after_box_32k_over_idle: %.2f (goal: <= 3)\n",
                    ratio("frame_after", "frame_idle"));
    std::printf("sanity move_10k_ms: %.1f, paste_10k_ms: %.1f\n", results["move"] * 1e3,
                results["paste"] * 1e3);
    if (results["tap"] > 0 && results["move"] > 0)
        std::printf("target move_selection_10k_per_block_over_tap: %.4f (goal: <= 0.05)\n",
                    results["move"] / 10000.0 / results["tap"]);
    if (results["tap"] > 0 && results["paste"] > 0)
        std::printf("target paste_10k_per_block_over_tap: %.4f (goal: <= 0.05)\n",
                    results["paste"] / 10000.0 / results["tap"]);
    return 0;
}
