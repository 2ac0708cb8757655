// Opens a link with the system for a scene's controls (the browser or the app for the link).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace cw {

class OpenBrowser : public engine::Cloneable<OpenBrowser> {
public:
    // A link the opener refuses, or cannot hand on, is logged and nothing else happens.
    void OpenHTML(const std::string& url);
};

}  // namespace cw
