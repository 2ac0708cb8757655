// The renderer's own framebuffer, the same in a window and headless: a multisampled colour and
// depth buffer to draw into (4 samples where the driver has them, else none), resolved into a
// plain RGBA8 image that read-back and the window's blit use. Sizes in pixels, origin
// bottom-left. A size with a side of 0 or less holds no target (nothing is drawn or read).
// Needs a current context; deletes its objects on destruction.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop/Gl.h"

namespace engine {

class FrameTarget {
public:
    FrameTarget();
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Re-makes the buffers when the size changes; the resolved image is lost then.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    // True once a frame was resolved at the current size.
    bool hasFrame() const { return hasFrame_; }

    void bindForDrawing();
    // The frame drawn since bindForDrawing() is the one that read() and blitTo() give. The
    // multisampled image is resolved only when one of them first asks: a headless run that
    // never reads its frames skips every resolve, and on a software rasteriser the first one
    // compiles the driver's blit shaders (tens of milliseconds).
    void resolve();
    // Copies the resolved image into `framebuffer` (0: the window), scaled to w x h.
    void blitTo(GLuint framebuffer, int w, int h);
    // RGBA8 of the resolved image's w x h block at x, y, rows bottom-up as GL gives them;
    // false when the block leaves the image or there is no frame.
    bool read(int x, int y, int w, int h, std::vector<std::uint8_t>& rgba);

private:
    void release();
    void resolveNow();

    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;  // multisampled (0 when not)
    GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
    int width_ = 0, height_ = 0;
    int samples_ = 0;
    bool hasFrame_ = false;
    bool resolved_ = false;  // the resolved image holds the last frame
};

}  // namespace engine
