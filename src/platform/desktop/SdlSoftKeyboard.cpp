#include "platform/desktop/SdlSoftKeyboard.h"

#include <cmath>

#include "platform/desktop/SdlWindow.h"

namespace engine {

SdlSoftKeyboard::SdlSoftKeyboard(World& world, std::shared_ptr<const SdlWindow> window)
    : world_(world), window_(std::move(window)) {
    // SDL starts with text input on where there is no on-screen keyboard.
    SDL_StopTextInput();
}

void SdlSoftKeyboard::show(const Rect& field) {
    // Screen pixels (origin bottom-left) to window points (origin top-left).
    const ScreenSize points = window_->windowSize();
    const ScreenSize pixels = world_.screen();
    const float sx = pixels.width > 0 ? static_cast<float>(points.width) / pixels.width : 1.0f;
    const float sy = pixels.height > 0 ? static_cast<float>(points.height) / pixels.height : 1.0f;
    SDL_Rect rect;
    rect.x = static_cast<int>(std::floor(field.min.x * sx));
    rect.y = static_cast<int>(std::floor((static_cast<float>(pixels.height) - field.max.y) * sy));
    rect.w = static_cast<int>(std::ceil(field.size().x * sx));
    rect.h = static_cast<int>(std::ceil(field.size().y * sy));
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlSoftKeyboard::hide() { SDL_StopTextInput(); }

}  // namespace engine
