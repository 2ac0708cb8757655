/*
 * Passes text to SDL as a C string, which ends at its first zero byte.
 */
#include "platform/desktop/SdlClipboard.h"

#include <SDL.h>

namespace engine {

bool SdlClipboard::setText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace engine
