// Opens links with the system (the browser, or the app that handles the scheme). Only
// absolute links of the schemes it was given are handed on; anything else (a relative path,
// "file:", "javascript:", a scheme the app never builds) is refused and logged, so no link
// can make the system run or read something the app did not mean. Failures are logged and
// counted (failures()), so a screen can tell the user; they change nothing else. Reached
// with world.get<LinkOpener>().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/LinkHandler.h"

namespace engine {

class LinkOpener : public Subsystem {
public:
    // schemes: lower-case names without ":" ("https", "market").
    LinkOpener(World& world, std::unique_ptr<LinkHandler> handler,
               std::vector<std::string> schemes);

    // true when the link was handed on (the handler may still fail later, which is logged).
    bool open(const std::string& link);
    // An absolute link "scheme:rest" with one of the schemes (http and https with a host).
    // The rest may hold any bytes: the handler passes the link on as one argument.
    bool accepts(std::string_view link) const;

    // Links that could not be opened so far: refused, not handed on, or failed later (counted
    // at the end of the frame their failure became known).
    std::size_t failures() const { return failures_; }

    LinkHandler& handler() { return *handler_; }
    void setHandler(std::unique_ptr<LinkHandler> handler) { handler_ = std::move(handler); }
    void onPhase(Phase phase) override;

private:
    World& world_;
    std::unique_ptr<LinkHandler> handler_;
    std::vector<std::string> schemes_;
    std::size_t failures_ = 0;
};

}  // namespace engine
