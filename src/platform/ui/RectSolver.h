// Screen placement of UI objects: the layout rules of RectLayout, GridLayout and
// VerticalList applied down the parent chain from a root Canvas, with each object's local
// scale (x and y) about its pivot; position, rotation and z scale of UI objects are ignored.
// Results are in screen pixels, origin bottom-left.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/World.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;

struct Placement {
    Rect layout;               // the object's rect in its parent's layout space (reference px)
    Rect screen;               // the object's rect on screen (pixels)
    Rect clip;                 // where the object may show (pixels); the screen when unclipped
    glm::vec2 mapScale{0.0f};  // this object's layout space to pixels: p * mapScale + mapOffset
    glm::vec2 mapOffset{0.0f};
    // The least size of a control in the canvas's reference pixels (Density.h); zero where the
    // screen's density is not known. Controls are raised to it about their pivot, so local
    // scales (a menu's opening) still scale them.
    glm::vec2 leastControl{0.0f};
    bool flat = false;      // a zero x or y scale on the chain: not drawn, not hittable
    bool onCanvas = false;  // false for an object that is not under a root canvas
};

class RectSolver {
public:
    // The root object of a canvas: the whole screen.
    static Placement root(const Canvas& canvas, const ScreenSize& screen);
    // Rects of every child of `parent` in its layout space (child order).
    static void arrange(const GameObject& parent, const Placement& placed, std::vector<Rect>& out);
    static Placement child(const GameObject& parent, const Placement& placed,
                           const GameObject& child, const Rect& layout);
    // Walks up to the root; a result with onCanvas false (and empty rects) when there is no
    // canvas on the root or its scale is 0.
    static Placement solve(const GameObject& obj, const ScreenSize& screen);
};

}  // namespace engine
