// A screen capture for runs that draw nothing: every read gives black pixels. It follows the
// size of the screen it is given, which must outlive it (usually World::screen()).
#pragma once

#include "platform/core/World.h"
#include "platform/render/ScreenCapture.h"

namespace engine {

class BlankCapture : public ScreenCapture {
public:
    explicit BlankCapture(const ScreenSize& screen) : screen_(&screen) {}

    std::shared_ptr<Texture> readScreen(int x, int y, int w, int h) override;
    bool captureToFile(const std::filesystem::path& path) override;

private:
    const ScreenSize* screen_;
};

}  // namespace engine
