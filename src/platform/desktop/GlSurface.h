// Where the renderer's frames go: a window (SDL) or nothing visible (EGL offscreen). The
// surface owns the GL context and must outlive every GL object made while it is current.
// Sizes are pixels.
#pragma once

#include "platform/core/World.h"

namespace engine {

class GlSurface {
public:
    virtual ~GlSurface() = default;
    // Makes the context current on this thread; false when it cannot (nothing is drawn then).
    virtual bool makeCurrent() = 0;
    // True for an OpenGL ES context: shaders then start with "#version 300 es".
    virtual bool isGles() const = 0;
    // The default framebuffer's size; {0, 0} for an offscreen surface, which has none.
    virtual ScreenSize drawableSize() const = 0;
    // Shows what was drawn into the default framebuffer (a no-op offscreen).
    virtual void present() = 0;
    // Drops the context and makes a new one current, as a phone does when the app returns
    // from the background with its context lost: every GL object of the old one is gone.
    // False when no new context can be had. (The test hook for context loss.)
    virtual bool remakeContext() = 0;
};

}  // namespace engine
