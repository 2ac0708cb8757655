// Starting other programs (the mail composer, the file manager, a browser for links) on behalf
// of the platform services. Every value is one argument of the program, never text for a
// shell, so a subject or a file name can hold quotes, ";" or "$(...)" and still arrive as it
// is. The world holds the launcher in its Processes subsystem, so tests and session scripts
// put the recording double in its place.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace engine {

struct LaunchResult {
    bool started = false;
    // When not started: a short sentence for the user ("xdg-email is not installed").
    std::string message;
};

class ProcessLauncher {
public:
    // How a started program ended: its exit code, or -1 when a signal ended it (or when its
    // end could not be seen, as with SIGCHLD ignored).
    using ExitHandler = std::function<void(int exitCode)>;

    virtual ~ProcessLauncher() = default;
    // Starts `program` (looked up on PATH unless it holds a '/') with `arguments` as its
    // argv[1..] and does not wait for it. Its standard streams are /dev/null. `onExit`, when
    // given, is called once when the program has ended, on a thread of the launcher's (not the
    // main thread, and possibly after the launcher is gone): it must hold what it touches.
    // It is never called for a program that did not start.
    virtual LaunchResult launch(const std::string& program,
                                const std::vector<std::string>& arguments,
                                ExitHandler onExit = {}) = 0;
};

// The world's launcher: the system's one unless a test or a script installed another.
class Processes : public Subsystem {
public:
    explicit Processes(std::unique_ptr<ProcessLauncher> launcher)
        : launcher_(std::move(launcher)) {}
    ProcessLauncher& launcher() { return *launcher_; }
    void install(std::unique_ptr<ProcessLauncher> launcher) { launcher_ = std::move(launcher); }

private:
    std::unique_ptr<ProcessLauncher> launcher_;
};

}  // namespace engine
