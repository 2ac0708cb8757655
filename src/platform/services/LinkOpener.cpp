#include "platform/services/LinkOpener.h"

#include <algorithm>
#include <cctype>

namespace engine {

LinkOpener::LinkOpener(World& world, std::unique_ptr<LinkHandler> handler,
                       std::vector<std::string> schemes)
    : world_(world), handler_(std::move(handler)), schemes_(std::move(schemes)) {}

bool LinkOpener::accepts(std::string_view link) const {
    // argv cannot carry a NUL byte: the link would arrive cut short.
    if (link.find('\0') != std::string_view::npos) return false;
    const auto colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == link.size()) return false;
    std::string scheme(link.substr(0, colon));
    // Scheme names are case-insensitive; the first letter must be a letter.
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return false;
        c = static_cast<char>(std::tolower(u));
    }
    if (std::find(schemes_.begin(), schemes_.end(), scheme) == schemes_.end()) return false;
    // Web links need a host ("https://host..."); the app schemes ("market:", "fb:") need a
    // body after the colon, checked above.
    if ((scheme == "http" || scheme == "https") &&
        (link.substr(colon + 1, 2) != "//" || link.size() <= colon + 3))
        return false;
    return true;
}

bool LinkOpener::open(const std::string& link) {
    if (!accepts(link)) {
        // The link itself may hold anything: log it with control characters escaped.
        std::string shown;
        for (char c : link) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                static const char* hex = "0123456789abcdef";
                shown += "\\x";
                shown += hex[(c >> 4) & 0xf];
                shown += hex[c & 0xf];
            } else {
                shown += c;
            }
        }
        world_.log().write("LinkOpener.open: refused '" + shown +
                           "' (not an absolute link the "
                           "app opens)");
        ++failures_;
        return false;
    }
    std::string error;
    if (!handler_->open(link, error)) {
        world_.log().write("LinkOpener.open: could not open '" + link + "': " + error);
        ++failures_;
        return false;
    }
    return true;
}

void LinkOpener::onPhase(Phase phase) {
    if (phase != Phase::EndOfFrame) return;
    for (std::string& line : handler_->takeLateFailures()) {
        world_.log().write("LinkOpener.open: " + line);
        ++failures_;
    }
}

}  // namespace engine
