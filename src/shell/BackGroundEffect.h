// Slowly and endlessly changes the corner colours of the gradient on its object: one random
// corner of 0, 1 and 2 at a time (corner 3 keeps its scene colour), towards a random opaque
// colour over 5 seconds of frame time. The routine ColorChanger steps once per frame and
// allocates nothing per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Gradient.h"

namespace cw {

class BackGroundEffect : public engine::Cloneable<BackGroundEffect> {
public:
    engine::Ref<engine::Gradient> gradationUI;  // the gradient on this object, found at start

    void onStart() override;
    void remap(const engine::CloneMap& map) override { gradationUI = map.map(gradationUI); }

private:
    engine::Routine ColorChanger();
};

}  // namespace cw
