// An OpenGL context with no window and no X server: EGL on Mesa's surfaceless platform,
// desktop OpenGL 3.3 core where the driver offers it, else OpenGL ES 3.0. There is no default
// framebuffer; the renderer draws into its own. Used for headless runs, tests and benchmarks.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/GlSurface.h"

namespace engine {

class EglOffscreen : public GlSurface {
public:
    // nullptr, with the reason in `error`, when no EGL display or context can be had.
    // `gles` asks for OpenGL ES 3.0 straight away (to check what phones will run); a CW_GLES
    // build always does, since it has no desktop OpenGL entry points.
    static std::unique_ptr<EglOffscreen> create(std::string& error, bool gles = false);
    ~EglOffscreen() override;
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    bool makeCurrent() override;
    bool isGles() const override { return gles_; }
    ScreenSize drawableSize() const override { return {0, 0}; }
    void present() override {}
    bool remakeContext() override;

private:
    EglOffscreen(void* display, void* context, bool gles)
        : display_(display), context_(context), gles_(gles) {}

    void* display_;  // EGLDisplay and EGLContext, kept opaque so no EGL header leaks out
    void* context_;
    bool gles_;
};

}  // namespace engine
