// What finally opens a link: the system's opener on the desktop (xdg-open), a recording one
// in scripts and tests. It gets links that the LinkOpener has already accepted.
#pragma once

#include <string>
#include <vector>

namespace engine {

class LinkHandler {
public:
    virtual ~LinkHandler() = default;
    // Hands the link on. false, with the reason in `error`, when it cannot be handed on now.
    virtual bool open(const std::string& link, std::string& error) = 0;
    // Failures that became known later (a child that exited non-zero), one line each; called
    // once a frame on the main thread.
    virtual std::vector<std::string> takeLateFailures() { return {}; }
};

}  // namespace engine
