// Reads back what the last frame drew. A window or offscreen renderer implements it; until
// one exists BlankCapture stands in. Screen rectangles are in pixels with the origin at the
// bottom-left; the texture they give keeps the usual top-down rows (row 0 is the top edge of
// the rectangle).
#pragma once

#include <filesystem>
#include <memory>

#include "platform/render/Texture.h"

namespace engine {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // An RGB8 texture of w x h pixels; nullptr when the rectangle is empty or leaves the screen.
    virtual std::shared_ptr<Texture> readScreen(int x, int y, int w, int h) = 0;
    // The whole frame as a PNG file; false when it cannot be written.
    virtual bool captureToFile(const std::filesystem::path& path) = 0;
};

}  // namespace engine
