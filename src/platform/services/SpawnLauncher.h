// The desktop's process launcher: posix_spawn of the program found on PATH, with argv built
// from the values as they are (no shell), standard input, output and error on /dev/null, the
// signal mask and dispositions reset to their defaults. The child is reaped on a thread of its
// own, so no zombie is left behind and the caller never waits; that thread calls onExit.
#pragma once

#include "platform/services/ProcessLauncher.h"

namespace engine {

class SpawnLauncher : public ProcessLauncher {
public:
    LaunchResult launch(const std::string& program, const std::vector<std::string>& arguments,
                        ExitHandler onExit = {}) override;

    // The executable file that `program` names: itself when it holds a '/', else the first
    // match on PATH; empty when there is none.
    static std::string findProgram(const std::string& program);
};

}  // namespace engine
