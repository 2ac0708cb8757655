// Turns its object +0.2 degrees about the world z axis every frame (counter-clockwise as the
// default camera sees it): the speed follows the frame rate, 12 degrees a second at 60.
#pragma once

#include "platform/core/Component.h"

namespace cw {

class IconRotater : public engine::Cloneable<IconRotater> {
public:
    static constexpr float kDegreesPerFrame = 0.2f;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }
};

}  // namespace cw
