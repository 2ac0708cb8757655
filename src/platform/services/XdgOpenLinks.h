// The desktop's link handler: runs `xdg-open LINK` (found on PATH) through the process
// launcher (a SpawnLauncher unless one is given), the link as its one argument, never through
// a shell; the child's standard streams are /dev/null. A missing xdg-open fails at once; a
// child that exits non-zero is reported by takeLateFailures() once it has ended. The frame
// never waits for a child.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/LinkHandler.h"
#include "platform/services/ProcessLauncher.h"

namespace engine {

class XdgOpenLinks : public LinkHandler {
public:
    explicit XdgOpenLinks(std::string program = "xdg-open",
                          std::unique_ptr<ProcessLauncher> launcher = nullptr);
    XdgOpenLinks(const XdgOpenLinks&) = delete;
    XdgOpenLinks& operator=(const XdgOpenLinks&) = delete;

    bool open(const std::string& link, std::string& error) override;
    std::vector<std::string> takeLateFailures() override;
    // Waits for every running child (tests).
    void waitAll();
    std::size_t running() const;

private:
    // Filled by the launcher's reaper threads, emptied on the main thread; shared with them,
    // so a child that outlives this handler (a browser that xdg-open became) ends safely.
    struct Children {
        std::mutex mutex;
        std::condition_variable ended;
        std::size_t running = 0;
        std::vector<std::string> failures;
    };
    std::string program_;
    std::unique_ptr<ProcessLauncher> launcher_;
    std::shared_ptr<Children> children_ = std::make_shared<Children>();
};

}  // namespace engine
