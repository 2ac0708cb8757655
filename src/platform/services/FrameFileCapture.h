// The desktop's capture to a file: at the end of the frame in which it was asked for, the
// frame the renderer has just drawn is read back through the world's ScreenCaptureService and
// written whole as a PNG (a temporary file renamed into place, so a poller never sees a part).
// A capture that cannot be written writes nothing and logs why.
#pragma once

#include <vector>

#include "platform/services/FileCapture.h"

namespace engine {

class FrameFileCapture : public FileCapture {
public:
    explicit FrameFileCapture(World& world) : world_(world) {}
    void request(const std::filesystem::path& file) override;
    void frameDrawn() override;

private:
    World& world_;
    std::vector<std::filesystem::path> pending_;
};

}  // namespace engine
