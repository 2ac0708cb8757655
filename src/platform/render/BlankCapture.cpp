/*
 * Checks a requested rectangle against the current screen size and returns a new texture of that
 * size; saving to a file takes the same route.
 */
#include "platform/render/BlankCapture.h"

#include <cstdint>

namespace engine {

std::shared_ptr<Texture> BlankCapture::readScreen(int x, int y, int w, int h) {
    // Summed in 64 bits, since x + w near INT_MAX would overflow an int.
    const std::int64_t right = std::int64_t{x} + w, top = std::int64_t{y} + h;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || right > screen_->width || top > screen_->height)
        return nullptr;
    return std::make_shared<Texture>(w, h, PixelFormat::RGB8, "Screen");
}

bool BlankCapture::captureToFile(const std::filesystem::path& path) {
    auto frame = readScreen(0, 0, screen_->width, screen_->height);
    return frame && frame->savePng(path);
}

}  // namespace engine
