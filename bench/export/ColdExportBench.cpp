// One export of the 100,000-block box in a fresh process against a plain write of as many
// bytes in a fresh process, by turns, five times each; the medians give the target.
//   export: cw_bench_export_once builds the model untimed, then times the export control's
//           path (OBJ and MTL, a new file each, every file flushed to the disk);
//   write:  cw_bench_write_once times a buffer of that size filled, written to a new file and
//           flushed (fsync), the least a durable write of the same size costs.
// Both pay what a process meets the first time (fresh pages, cold code), which a benchmark
// repeating inside one process would hide. The export flushes its files, so the plain write
// does too; the plain write without fsync is printed beside them, as the part of the floor
// that is not the disk. Target: export over plain write at most 1.5.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/BenchStats.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using cw::bench::median;

// Runs the program `args[0]` with `args` and returns what it printed; throws when it fails.
std::string run(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
    return text;
}

std::vector<double> exports, writes, unsyncedWrites;
std::uintmax_t exportBytes = 0;
int exportFiles = 0;

void BM_ColdExportBesideColdWrite(benchmark::State& state) {
    engine::test::TempDir folder("cw-bench-export-cold-");
    int n = 0;
    for (auto _ : state) {
        try {
            const fs::path data = folder.path() / ("export-" + std::to_string(n));
            fs::create_directory(data);
            std::istringstream e(run({CW_BENCH_EXPORT_ONCE, data.string()}));
            double t = 0;
            e >> t >> exportBytes >> exportFiles;
            if (!e) throw std::runtime_error("the export helper printed no time");
            fs::remove_all(data);
            exports.push_back(t);

            for (const bool sync : {true, false}) {
                const fs::path file = folder.path() / ("plain-" + std::to_string(n));
                std::vector<std::string> args{CW_BENCH_WRITE_ONCE, file.string(),
                                              std::to_string(exportBytes)};
                if (!sync) args.emplace_back("nosync");
                std::istringstream w(run(args));
                double tw = 0;
                w >> tw;
                if (!w) throw std::runtime_error("the write helper printed no time");
                fs::remove(file);
                (sync ? writes : unsyncedWrites).push_back(tw);
            }
            state.SetIterationTime(t);
        } catch (const std::exception& ex) {
            state.SkipWithError(ex.what());
            break;
        }
        ++n;
    }
}

BENCHMARK(BM_ColdExportBesideColdWrite)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ex = median(exports), w = median(writes), wn = median(unsyncedWrites);
    std::printf("cold export of 100000 blocks (%ju bytes in %d files), medians of %zu fresh "
                "processes: export %.1f ms, plain write and fsync %.1f ms, plain write without "
                "fsync %.1f ms\n",
                exportBytes, exportFiles, exports.size(), ex * 1e3, w * 1e3, wn * 1e3);
    std::printf("target export_cold_over_cold_write_100k: %.2f (goal: <= 1.5)\n",
                w > 0 ? ex / w : 0.0);
    return 0;
}
