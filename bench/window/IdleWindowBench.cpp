// The editor open in a window with a model (`cubewright --import F.vox`) and no input for 10 s:
// the share of one core it uses, read from the child's /proc/PID/stat. Beside it, for scale,
// the home screen over the same time, whose icons turn for as long as it shows (drawn at the
// display's rate). Ends with the target line:
//   target idle_window_cpu_percent: VALUE (goal: <= 1)
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/VoxFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSettleSeconds = 4.0;  // start-up, the model's import, the first banner load
constexpr double kIdleSeconds = 10.0;

double editorPercent = -1.0;
double homePercent = -1.0;

// utime + stime of a process, in seconds.
double processSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis (the command may hold spaces).
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

fs::path appBeside() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "cubewright";
}

// Starts the app with `args`, waits for it to settle, and measures its use over kIdleSeconds.
double idlePercent(const std::vector<std::string>& args) {
    const std::string app = appBeside().string();
    std::vector<char*> argv{const_cast<char*>(app.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The app's own lines (no sound device here, ...) are not the benchmark's.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(app.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0) return -1.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const double before = processSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
    const double after = processSeconds(pid);
    kill(pid, SIGTERM);  // SDL turns it into a quit, which ends the loop
    int status = 0;
    waitpid(pid, &status, 0);
    return 100.0 * (after - before) / kIdleSeconds;
}

void BM_IdleWindow(benchmark::State& state) {
    engine::test::TempDir dir("bench_window");
    cw::VoxelModel model;
    cw::VoxelGroup group{"", engine::Color{0.2f, 0.6f, 1.0f, 1.0f}, {}};
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z) group.cells.push_back({x - 4, (x + z) % 3, z - 4});
    model.groups.push_back(group);
    const fs::path vox = dir.path() / "model.vox";
    const auto written = cw::writeVox(model);
    std::ofstream(vox, std::ios::binary).write(written.bytes.data(),
                                                static_cast<std::streamsize>(written.bytes.size()));
    for (auto _ : state) {
        editorPercent = idlePercent(
            {"--import", vox.string(), "--data-dir", (dir.path() / "editor").string()});
        homePercent = idlePercent({"--data-dir", (dir.path() / "home").string()});
        state.SetIterationTime(2.0 * (kSettleSeconds + kIdleSeconds));
    }
    state.counters["editor_cpu_percent"] = editorPercent;
    state.counters["home_cpu_percent"] = homePercent;
}

BENCHMARK(BM_IdleWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // A window needs a display: where there is none, run again under a virtual one.
    if (!std::getenv("DISPLAY") && !std::getenv("CW_BENCH_UNDER_XVFB")) {
        setenv("CW_BENCH_UNDER_XVFB", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1280x1024x24")};
        std::string self = fs::read_symlink("/proc/self/exe").string();
        args.push_back(self.data());
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::fprintf(stderr, "bench_window: no display and no xvfb-run\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    const bool ran = benchmark::RunSpecifiedBenchmarks() > 0;
    benchmark::Shutdown();
    if (!ran) {
        std::printf("bench_window: filtered out, nothing measured\n");
        return 0;
    }
    std::printf("window left alone for %.0f s: the editor with a model %.2f %% of a core, the "
                "home screen (turning icons) %.2f %%\n",
                kIdleSeconds, editorPercent, homePercent);
    std::printf("target idle_window_cpu_percent: %.2f (goal: <= 1)\n", editorPercent);
    return editorPercent >= 0.0 ? 0 : 1;
}
