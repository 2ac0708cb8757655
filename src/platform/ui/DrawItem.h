// One element of the UI as the renderer draws it. Items come in draw order (later on top).
// The pointers are into the live objects: use the list at once and do not keep it across a
// frame step or any change of the objects.
#pragma once

#include "platform/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Gradient;
class Image;
class Outline;
class Text;
class TextInput;

struct DrawItem {
    const GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    Rect rect;           // pixels, origin bottom-left
    Rect clip;           // pixels: draw only inside (a scrolling list's viewport, else the screen)
    float scale = 1.0f;  // pixels per reference pixel here: multiply font sizes, widths, radii
    float leastTextPixels = 0.0f;  // text is drawn no smaller (Density.h)
    const Gradient* gradient = nullptr;  // each null when absent or disabled; drawn first
    const Image* image = nullptr;
    const Text* text = nullptr;
    const TextInput* input = nullptr;
    const Outline* outline = nullptr;  // outlines the image, else the text, else the input
    float angle = 0.0f;  // the object's own turn about z, degrees counter-clockwise (drawn only)
};

}  // namespace engine
