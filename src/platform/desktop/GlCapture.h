// The screen read-back of the GL renderer: glReadPixels of the last frame's resolved image,
// rows flipped to the top-down order of Texture. Until a frame of the current size has been
// drawn it gives black frames of the screen's size, like BlankCapture. The frame target and
// the screen must outlive it.
#pragma once

#include "platform/core/World.h"
#include "platform/desktop/FrameTarget.h"
#include "platform/render/BlankCapture.h"
#include "platform/render/ScreenCapture.h"

namespace engine {

class GlSurface;

class GlCapture : public ScreenCapture {
public:
    GlCapture(GlSurface& surface, FrameTarget& target, const ScreenSize& screen)
        : surface_(surface), target_(target), blank_(screen) {}

    std::shared_ptr<Texture> readScreen(int x, int y, int w, int h) override;
    bool captureToFile(const std::filesystem::path& path) override;

private:
    GlSurface& surface_;
    FrameTarget& target_;
    BlankCapture blank_;
};

}  // namespace engine
