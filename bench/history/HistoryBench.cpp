// The edit history and the journal against the size of the model (1,000 and 100,000 blocks in
// ten colour groups, a box as the project records of the other benchmarks build it):
//   undo_add:   undoing one block added by a tap (the real tap path records it; the undo
//               plays it back and journals the undo), redone untimed between runs;
//   undo_merge: undoing a merge of 10,000 blocks into another group, in the 100,000 model, and
//               of 100,000 blocks in the 1,000,000 model (a 100 x 100 x 100 cube, ten groups
//               of ten layers): the second may cost ten times the first, as it touches ten
//               times the blocks in a model ten times the size;
//   journal:    appending one change to the journal, one committed transaction each, folds
//               into a new base included (the mean over enough changes to fold at both sizes);
//   locked:     appending while another connection holds the store's write lock;
//   base:       the journal starting over from the 1,000,000 model as an import or an open
//               does (its text, the start, the commit with a change after it), for the record.
// A change costs what it touched, so neither undo nor a journal entry may grow with the model.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/HistoryCommands.h"
#include "app/ScriptRunner.h"
#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "projects/ProjectRecord.h"
#include "projects/RecordReader.h"
#include "support/BenchStats.h"
#include "support/TempDir.h"

using namespace cw;

namespace {

using cw::bench::median;

// Ten groups in a box of 100 x 10 x 100 cells; the smaller model takes every n-th cell, a
// larger one is a box of 100 x N x 100 (the groups always of equal size, in layers).
ProjectData boxOf(int blocks) {
    ProjectData data;
    const char* names[] = {"FF0000", "00FF00", "0000FF", "FFFF00", "00FFFF",
                           "FF00FF", "80801A", "1A80E6", "4C4C4C", "FFFFFF"};
    std::string record;
    for (int g = 0; g < 10; ++g) data.groups.push_back({names[g], {}, {}});
    const int stride = std::max(1, 100000 / blocks);
    for (int i = 0; i < blocks; ++i) {
        const int cell = i * stride;
        const int column = cell % 10000;
        data.groups[static_cast<std::size_t>(i / (blocks / 10))].blocks.push_back(
            {static_cast<float>(column % 100 - 50) + 0.5f, static_cast<float>(cell / 10000) + 1.0f,
             static_cast<float>(column / 100 - 50) + 0.5f});
    }
    // Through the record text, so the colours are those a project opened from the list has.
    return readProjectRecord(writeProjectRecord(data)).project;
}

struct Editor {
    engine::test::TempDir dir{"cw-bench-history-"};
    std::unique_ptr<engine::World> world;
    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;
    VoxelManager* vm = nullptr;

    explicit Editor(int blocks) {
        GlobalValues::reset();
        AppOptions options;
        options.dataDir = dir.path();
        world = makeAppWorld(options);
        world->loadSceneNow("Cubewright");
        runner = std::make_unique<ScriptRunner>(*world, out);
        addEditorCommands(*runner);
        addHistoryCommands(*runner);
        runner->runText("frames 1\n", "bench");
        vm = VoxelManager::in(*world);
        vm->buildProject(boxOf(blocks));
        runner->runText("frames 1\n", "bench");
    }
    ~Editor() {
        runner.reset();
        world.reset();
    }
};

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double mean(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

constexpr int kSizes[2] = {1000, 100000};
std::map<std::string, double> results;

void BM_UndoAdd(benchmark::State& state) {
    std::unique_ptr<Editor> editors[2];
    for (int k = 0; k < 2; ++k) {
        editors[k] = std::make_unique<Editor>(kSizes[k]);
        // One block on the grid where the box leaves it free, through the tap path.
        if (!editors[k]->runner->runText("tap-grid 0.5 -9.5\nwait 0.3\n", "bench") ||
            editors[k]->vm->history.undoCount() != 1)
            state.SkipWithError("the tap added no block");
    }
    std::vector<double> times[2];
    for (auto _ : state) {
        double both = 0.0;
        for (int k = 0; k < 2; ++k) {  // by turns, so a burst of other work hits both alike
            VoxelManager& vm = *editors[k]->vm;
            const auto t0 = std::chrono::steady_clock::now();
            vm.undo();
            const double t = seconds(t0);
            if (vm.history.redoCount() != 1) state.SkipWithError("the undo did nothing");
            vm.redo();
            times[k].push_back(t);
            both += t;
        }
        state.SetIterationTime(both);
    }
    results["undo_add_1k"] = median(times[0]);
    results["undo_add_100k"] = median(times[1]);
    state.counters["ms_1k"] = results["undo_add_1k"] * 1e3;
    state.counters["ms_100k"] = results["undo_add_100k"] * 1e3;
}

// The merge of group 0 into group 1 of the box of `range(0)` blocks, undone and redone.
void BM_UndoMerge(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    const std::string size = blocks >= 1000000 ? "1m" : "100k";
    Editor editor(blocks);
    VoxelManager& vm = *editor.vm;
    // The pick path's state after a pick of a block of group 0 and OK with group 1's colour.
    engine::GameObject& picked = vm.character->child(0);
    vm.child = vm.store().at(0, 0);
    vm.p_parent = picked.ref();
    vm.currentImage->color = vm.colorList[1];
    vm.ok();
    vm.changeColorofMultipleBlocks();
    if (vm.history.undoCount() != 1 || vm.character->childCount() != 9)
        state.SkipWithError("the merge did not happen");
    results["merge_bytes_" + size] = static_cast<double>(vm.history.bytes());
    std::vector<double> undo, redo;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        vm.undo();
        const double t = seconds(t0);
        if (vm.character->childCount() != 10) state.SkipWithError("the undo did not split");
        t0 = std::chrono::steady_clock::now();
        vm.redo();
        redo.push_back(seconds(t0));
        undo.push_back(t);
        state.SetIterationTime(t);
    }
    results["undo_merge_" + size] = median(undo);
    results["redo_merge_" + size] = median(redo);
}

void BM_JournalPerChange(benchmark::State& state) {
    std::unique_ptr<Editor> editors[2];
    ModelChange changes[2];
    for (int k = 0; k < 2; ++k) {
        editors[k] = std::make_unique<Editor>(kSizes[k]);
        // The change the tap records, as the journal stores it.
        VoxelManager& vm = *editors[k]->vm;
        const int id = vm.modelChanges.subscribe(
            [&changes, k](const ModelChange& c, Direction, bool) { changes[k] = c; });
        editors[k]->runner->runText("tap-grid 0.5 -9.5\nwait 0.3\n", "bench");
        vm.modelChanges.unsubscribe(id);
        if (changes[k].empty()) state.SkipWithError("the tap added no block");
    }
    std::vector<double> times[2];
    for (auto _ : state) {
        double both = 0.0;
        for (int k = 0; k < 2; ++k) {
            VoxelManager& vm = *editors[k]->vm;
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = vm.journal().append(changes[k], [&vm] { return vm.snapshot(); });
            const double t = seconds(t0);
            if (!ok) state.SkipWithError("the journal did not commit");
            times[k].push_back(t);
            both += t;
        }
        state.SetIterationTime(both);
    }
    // The mean, so the folds count at their share.
    results["journal_1k"] = mean(times[0]);
    results["journal_100k"] = mean(times[1]);
    state.counters["us_1k"] = results["journal_1k"] * 1e6;
    state.counters["us_100k"] = results["journal_100k"] * 1e6;
}

// A tap's journal entry while another connection holds the store's write lock: the append
// gives up within about a frame (the change waits in memory), where the store's own wait is
// two seconds. Then the lock frees and the next append writes what waited.
void BM_JournalWhileLocked(benchmark::State& state) {
    Editor editor(kSizes[0]);
    VoxelManager& vm = *editor.vm;
    ModelChange change;
    const int id = vm.modelChanges.subscribe(
        [&change](const ModelChange& c, Direction, bool) { change = c; });
    editor.runner->runText("tap-grid 0.5 -9.5\nwait 0.3\n", "bench");
    vm.modelChanges.unsubscribe(id);
    if (change.empty()) state.SkipWithError("the tap added no block");
    editor.runner->runText("store-lock hold\n", "bench");
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        vm.journal().append(change, [&vm] { return vm.snapshot(); });
        const double t = seconds(t0);
        times.push_back(t);
        state.SetIterationTime(t);
    }
    editor.runner->runText("store-lock free\n", "bench");
    const bool landed = vm.journal().append(change, [&vm] { return vm.snapshot(); });
    if (!landed || vm.journal().behind()) state.SkipWithError("the waiting changes did not land");
    std::sort(times.begin(), times.end());
    results["journal_locked_max"] = times.empty() ? 0.0 : times.back();
    results["journal_locked_median"] = median(times);
}

// The journal's new base of the million: the text from the blocks, the start that commits it,
// and started behind (what the main thread waits for; the commit is the worker's) with the
// time until the base is committed and a tap's change after it (as the next tap finds it).
void BM_JournalBase(benchmark::State& state) {
    Editor editor(1000000);
    VoxelManager& vm = *editor.vm;
    // A step of a tap's size (the journal only stores it).
    ModelChange tap;
    ModelStep counter{ModelStep::Kind::CounterSet};
    counter.oldText = counter.newText = vm.character->name();
    tap.steps.push_back(counter);
    std::vector<double> text, start, behind, landed;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string base = vm.snapshotText();
        text.push_back(seconds(t0));
        bytes = base.size();
        std::string copy = base;
        t0 = std::chrono::steady_clock::now();
        if (!vm.journal().start(std::move(base), true, "")) state.SkipWithError("no commit");
        start.push_back(seconds(t0));
        t0 = std::chrono::steady_clock::now();
        if (!vm.journal().startBehind(std::move(copy), true, "")) state.SkipWithError("no start");
        behind.push_back(seconds(t0));
        if (!vm.journal().append(tap, [&vm] { return vm.snapshotText(); }))
            state.SkipWithError("the change after it did not commit");
        landed.push_back(seconds(t0));
        state.SetIterationTime(text.back() + start.back());
    }
    results["base_text_1m"] = median(text);
    results["base_start_1m"] = median(start);
    results["base_start_first_1m"] = start.empty() ? 0.0 : start.front();
    results["base_behind_1m"] = median(behind);
    results["base_landed_1m"] = median(landed);
    results["base_bytes_1m"] = static_cast<double>(bytes);
}

BENCHMARK(BM_UndoAdd)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalWhileLocked)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoMerge)->Arg(100000)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
// A turn at the million builds and tears down far more: fewer turns.
BENCHMARK(BM_UndoMerge)->Arg(1000000)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalBase)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
// More changes than a fold takes at either size (EditJournal::foldEntries).
BENCHMARK(BM_JournalPerChange)
    ->UseManualTime()
    ->Iterations(EditJournal::foldEntries + 200)
    ->Unit(benchmark::kMicrosecond);

double ratio(const char* big, const char* small) {
    return results[small] > 0 ? results[big] / results[small] : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("sanity undo_add_ms: 1k %.3f, 100k %.3f\n", results["undo_add_1k"] * 1e3,
                results["undo_add_100k"] * 1e3);
    std::printf("sanity undo_merge_10k_in_100k_ms: %.2f (redo %.2f), history bytes %.0f\n",
                results["undo_merge_100k"] * 1e3, results["redo_merge_100k"] * 1e3,
                results["merge_bytes_100k"]);
    std::printf("sanity undo_merge_100k_in_1m_ms: %.2f (redo %.2f), history bytes %.0f\n",
                results["undo_merge_1m"] * 1e3, results["redo_merge_1m"] * 1e3,
                results["merge_bytes_1m"]);
    std::printf("sanity journal_per_change_us: 1k %.1f, 100k %.1f\n", results["journal_1k"] * 1e6,
                results["journal_100k"] * 1e6);
    // The first start: the store's log grows to take it, as at an import in a fresh process.
    std::printf("sanity journal_base_1m_ms: text %.1f, start %.1f (the first %.1f); behind %.1f, "
                "committed with a change after it %.1f; %.1f MB\n",
                results["base_text_1m"] * 1e3, results["base_start_1m"] * 1e3,
                results["base_start_first_1m"] * 1e3, results["base_behind_1m"] * 1e3,
                results["base_landed_1m"] * 1e3, results["base_bytes_1m"] / 1e6);
    std::printf("sanity journal_while_locked_ms: median %.2f, slowest %.2f\n",
                results["journal_locked_median"] * 1e3, results["journal_locked_max"] * 1e3);
    // Against a frame at 60 frames a second: a held lock never costs a tap more than that.
    std::printf("target journal_locked_slowest_over_frame: %.2f (goal: <= 1)\n",
                results["journal_locked_max"] * 60.0);
    std::printf("target journal_per_change_100k_over_1k: %.2f (goal: <= 3)\n",
                ratio("journal_100k", "journal_1k"));
    std::printf("target undo_add_100k_over_1k: %.2f (goal: <= 3)\n",
                ratio("undo_add_100k", "undo_add_1k"));
    std::printf("target undo_merge_100k_in_1m_over_10k_in_100k: %.2f (goal: <= 11)\n",
                ratio("undo_merge_1m", "undo_merge_100k"));
    return 0;
}
