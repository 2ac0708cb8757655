// The desktop's link handler: runs `xdg-open LINK` (found on PATH) as a child process, the
// link as its one argument, never through a shell; the child's standard streams are
// /dev/null. A missing xdg-open fails at once; a child that exits non-zero is reported by
// takeLateFailures() once it has ended. Children are reaped without blocking the frame.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/services/LinkHandler.h"

namespace engine {

class XdgOpenLinks : public LinkHandler {
public:
    explicit XdgOpenLinks(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~XdgOpenLinks() override;
    XdgOpenLinks(const XdgOpenLinks&) = delete;
    XdgOpenLinks& operator=(const XdgOpenLinks&) = delete;

    bool open(const std::string& link, std::string& error) override;
    std::vector<std::string> takeLateFailures() override;
    // Waits for every running child (tests).
    void waitAll();
    std::size_t running() const { return children_.size(); }

private:
    struct Child {
        pid_t pid;
        std::string link;
    };
    std::vector<std::string> reap(bool block);
    std::string program_;
    std::vector<Child> children_;
};

}  // namespace engine
