/*
 * Passes the link to SDL, handing back SDL's error text on failure.
 */
#include "platform/desktop/SdlLinks.h"

#include <SDL.h>

namespace engine {

bool SdlLinks::open(const std::string& link, std::string& error) {
    if (SDL_OpenURL(link.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace engine
