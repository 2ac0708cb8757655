// Opens links through SDL_OpenURL: on Android an Intent.ACTION_VIEW of the link, which is how a
// phone opens a web page or a store page (there is no xdg-open to start).
#pragma once

#include "platform/services/LinkHandler.h"

namespace engine {

class SdlLinks : public LinkHandler {
public:
    bool open(const std::string& link, std::string& error) override;
};

}  // namespace engine
