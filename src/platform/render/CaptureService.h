// The world's screen capture: whatever renderer draws the frames installs its capture here;
// until one does, captures give a blank frame of the screen's size.
// Whoever will read the frame now being made back says so before it is drawn (markReadBack):
// what a phone draws outside its GL frame (the ad package's own views) and what only points
// at the model (the placement preview) then stays out of that frame, so captures hold
// neither. The mark lasts to the end of the frame.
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

    void markReadBack() { readBack_ = true; }
    bool readBackPending() const { return readBack_; }
    void onPhase(Phase phase) override {
        if (phase == Phase::EndOfFrame) readBack_ = false;
    }

private:
    bool readBack_ = false;
    BlankCapture blank_;
    ScreenCapture* installed_ = nullptr;
};

}  // namespace engine
