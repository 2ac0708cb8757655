/*
 * Turns the resolved GL image into a top-down RGB texture, or a PNG by way of the same read. Both
 * calls hand over to the blank capture while there is no frame to read.
 */
#include "platform/desktop/GlCapture.h"

#include <vector>

#include "platform/desktop/GlSurface.h"

namespace engine {

std::shared_ptr<Texture> GlCapture::readScreen(int x, int y, int w, int h) {
    if (!target_.hasFrame() || !surface_.makeCurrent()) return blank_.readScreen(x, y, w, h);
    std::vector<std::uint8_t> rgba;
    // A frame exists here, so a block reaching outside it gives nullptr and not a blank picture.
    if (!target_.read(x, y, w, h, rgba)) return nullptr;
    auto shot = std::make_shared<Texture>(w, h, PixelFormat::RGB8, "Screen");
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // For a 2 x 3 block, row 0 starts reading at byte (3 - 1 - 0) * 2 * 4 = 16, the last GL row,
    // and writes from byte 0.
    for (int row = 0; row < h; ++row) {
        // GL's first row is the bottom one; a texture's is the top.
        const std::uint8_t* src =
            rgba.data() + static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w) * 4;
        std::uint8_t* dst =
            rgb.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 3;
        // The fourth byte, alpha, is dropped.
        for (int col = 0; col < w; ++col) {
            dst[3 * col] = src[4 * col];
            dst[3 * col + 1] = src[4 * col + 1];
            dst[3 * col + 2] = src[4 * col + 2];
        }
    }
    shot->setPixels(0, 0, w, h, rgb);
    return shot;
}

bool GlCapture::captureToFile(const std::filesystem::path& path) {
    auto frame = target_.hasFrame() ? readScreen(0, 0, target_.width(), target_.height()) : nullptr;
    if (!frame) return blank_.captureToFile(path);
    return frame->savePng(path);
}

}  // namespace engine
