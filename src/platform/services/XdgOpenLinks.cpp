/*
 * Starts one child per link and tracks how many still run and how the failed ones ended. Count and
 * failure list share one mutex, because the exit callback changes them from the launcher's thread.
 * A failed start is returned by open() at once, while a later failure stays listed until
 * takeLateFailures() empties the list.
 */
#include "platform/services/XdgOpenLinks.h"

#include <utility>

#include "platform/services/SpawnLauncher.h"

namespace engine {

XdgOpenLinks::XdgOpenLinks(std::string program, std::unique_ptr<ProcessLauncher> launcher)
    : program_(std::move(program)),
      launcher_(launcher ? std::move(launcher) : std::make_unique<SpawnLauncher>()) {}

bool XdgOpenLinks::open(const std::string& link, std::string& error) {
    // Counted before the start: the child may end before launch() returns.
    {
        std::lock_guard lock(children_->mutex);
        ++children_->running;
    }
    // One argument per value: the link reaches the program as it is, whatever it holds.
    const LaunchResult result = launcher_->launch(
        program_, {link}, [children = children_, program = program_, link](int exitCode) {
            std::lock_guard lock(children->mutex);
            --children->running;
            // Code 3 reads "exited with 3"; the launcher's -1 reads "ended by a signal".
            if (exitCode != 0) {
                const std::string how =
                    exitCode > 0 ? "exited with " + std::to_string(exitCode) : "ended by a signal";
                children->failures.push_back(program + " " + how + " for '" + link + "'");
            }
            children->ended.notify_all();
        });
    // No child means no exit callback, so the count is taken back here; otherwise waitAll() would
    // never return.
    if (!result.started) {
        std::lock_guard lock(children_->mutex);
        --children_->running;
        error = result.message;
        return false;
    }
    return true;
}

std::vector<std::string> XdgOpenLinks::takeLateFailures() {
    std::lock_guard lock(children_->mutex);
    return std::exchange(children_->failures, {});
}

void XdgOpenLinks::waitAll() {
    std::unique_lock lock(children_->mutex);
    // Returns at once when nothing runs; failures are already listed when the count is seen as 0.
    children_->ended.wait(lock, [this] { return children_->running == 0; });
}

std::size_t XdgOpenLinks::running() const {
    std::lock_guard lock(children_->mutex);
    return children_->running;
}

}  // namespace engine
