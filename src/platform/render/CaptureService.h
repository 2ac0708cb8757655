// The world's screen capture: whatever renderer draws the frames installs its capture here;
// until one does, captures give a blank frame of the screen's size.
#pragma once

#include <memory>

#include "platform/core/World.h"
#include "platform/render/BlankCapture.h"

namespace engine {

class ScreenCaptureService : public Subsystem {
public:
    explicit ScreenCaptureService(World& world) : blank_(world.screen()) {}
    ScreenCapture& capture() { return installed_ ? *installed_ : blank_; }
    // The renderer owns its capture and removes it (nullptr) before it goes.
    void install(ScreenCapture* capture) { installed_ = capture; }

private:
    BlankCapture blank_;
    ScreenCapture* installed_ = nullptr;
};

}  // namespace engine
