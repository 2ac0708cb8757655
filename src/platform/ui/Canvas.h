// Marks a root object as the top of a UI tree. Layout sizes and offsets below it are in
// reference pixels; the canvas scales them to the screen by
//   scale = min(screenWidth / referenceWidth, screenHeight / referenceHeight)
// so the whole reference area always fits, and the canvas itself covers the full screen
// (screen / scale reference pixels, larger than the reference area along one axis).
// Only canvases on root objects count; hide one by deactivating its object. Canvases draw
// in ascending sortOrder (equal orders in root order); later ones lie on top.
// A canvas lays out in the part of the screen that the reserved edges (ScreenSize) leave free,
// the scale then fitting the reference area into that part; a canvas with coversReservedEdges
// (the ad layer's own) covers the whole screen but for the safe-area insets, which no canvas
// lays out under.
// A canvas with a landscapeReferenceSize lays out against that size instead while its area is
// wider than tall, so a turned screen gets a layout of its own and the UI keeps its size
// (with 960 x 720 the scale follows the short side on any landscape window of 4:3 or wider).
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas : public Cloneable<Canvas> {
public:
    glm::vec2 referenceSize{540.0f, 960.0f};
    int sortOrder = 0;
    bool coversReservedEdges = false;
    glm::vec2 landscapeReferenceSize{0.0f};  // zero: one reference size for both

    // Whether an area of `pixels` lays out against the landscape reference size.
    bool landscapeFor(glm::vec2 pixels) const;
    // The part of the screen this canvas lays out in: x from 0 to the width, y between the
    // insets and the reserved edges (pixels, origin bottom-left).
    Rect area(const ScreenSize& screen) const;
    bool landscapeFor(const ScreenSize& screen) const;
    glm::vec2 referenceFor(glm::vec2 pixels) const;

    // Screen pixels per reference pixel; 0 when the screen or the reference size is empty,
    // in which case nothing on the canvas is drawn or hit.
    float scaleFor(const ScreenSize& screen) const;
    // The same for an area of `pixels` (the part of the screen the canvas lays out in).
    float scaleFor(glm::vec2 pixels) const;
};

}  // namespace engine
