// The kill tests' run of the real app (an AppProcess): the slow disk preloaded, its output read
// all along, and a SIGKILL a given time after the start if asked.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AppProcess.h"

namespace durability {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct AppRun {
    std::string out;
    bool killed = false;
    int exitCode = -1;
};

// Runs the app on `script`; with `killAfter`, SIGKILLs it that long after the start unless it
// has ended by then. Its error output is dropped: what these tests judge is the stored data.
inline AppRun runApp(const fs::path& script, const fs::path& dataDir,
                     std::optional<std::chrono::microseconds> killAfter) {
    cw::test::AppProcess::Options options;
    options.env = {std::string("LD_PRELOAD=") + CW_SLOW_DISK_PATH};
    options.killAfter = killAfter;
    cw::test::AppProcess app(cw::test::AppProcess::ScriptFile{script}, dataDir, "/dev/null",
                             options);
    AppRun run;
    run.exitCode = app.finish();
    run.killed = app.killed();
    run.out = app.out();
    return run;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    if (!text.empty() && text.back() != '\n' && !out.empty())
        out.pop_back();  // cut short by the kill
    return out;
}

}  // namespace durability
