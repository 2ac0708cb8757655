// The launcher of tests and session scripts: records what would have been started and starts
// nothing. Programs listed in `missing` answer as a system without them would. A test ends a
// recorded launch by calling its onExit.
#pragma once

#include <set>

#include "platform/services/ProcessLauncher.h"

namespace engine {

class RecordingLauncher : public ProcessLauncher {
public:
    struct Launch {
        std::string program;
        std::vector<std::string> arguments;
        ExitHandler onExit;
    };

    LaunchResult launch(const std::string& program, const std::vector<std::string>& arguments,
                        ExitHandler onExit = {}) override {
        if (missing.count(program)) return {false, program + " is not installed"};
        launches.push_back({program, arguments, std::move(onExit)});
        return {true, {}};
    }

    std::vector<Launch> launches;
    std::set<std::string> missing;
};

}  // namespace engine
