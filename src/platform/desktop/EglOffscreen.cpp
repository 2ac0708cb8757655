#include "platform/desktop/EglOffscreen.h"

#include <charconv>

#include "platform/desktop/DriverAllocations.h"

// Keeps X11's macros (None, Bool, Status...) out of this file: the surfaceless platform needs no X.
#define EGL_NO_X11 1
#define MESA_EGL_NO_X11_HEADERS 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace engine {

namespace {

std::string eglError(const char* what) {
    // A 32-bit error code has at most 8 hex digits, so 16 characters suffice; to_chars adds no
    // terminator, hence the explicit end. Code 12291 reads "(EGL error 0x3003)".
    char code[16];
    const auto end =
        std::to_chars(code, code + sizeof code, static_cast<unsigned>(eglGetError()), 16).ptr;
    return std::string(what) + " (EGL error 0x" + std::string(code, end) + ")";
}

// Every surfaceless context shares one EGL display, initialised once and kept for the process:
// terminating it with the last context would end the driver's threads and unload it, and the
// next context (a test's next world) would pay its start again (tens of milliseconds on
// Mesa's software rasteriser); at exit the process takes it down anyway.

EGLDisplay surfacelessDisplay() {
    // eglGetPlatformDisplay is EGL 1.5; the EXT entry point serves older loaders.
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return EGL_NO_DISPLAY;
    return getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

EGLContext makeContext(EGLDisplay display, bool gles) {
    // eglCreateContext makes a context of whichever API is bound, so the binding has to come
    // first.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return EGL_NO_CONTEXT;
    const EGLint renderable = gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT;
    // EGL looks for window support by default, which this platform has none of, so pbuffer support
    // is asked for instead; no pbuffer is made.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    renderable, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A context without a config is fine for surfaceless drawing where the driver allows it.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, gles ? es : desktop);
}

}  // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::create(std::string& error, bool gles) {
#if defined(CW_GLES)
    gles = true;
#endif
    const DriverAllocations quiet;
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = eglError("no EGL surfaceless display");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = eglError("EGL does not start");
        return nullptr;
    }
    EGLContext context = makeContext(display, gles);
    if (context == EGL_NO_CONTEXT && !gles) {
        gles = true;
        context = makeContext(display, true);
    }
    if (context == EGL_NO_CONTEXT) {
        error = eglError("no OpenGL 3.3 or OpenGL ES 3.0 context");
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = eglError("the context cannot be made current without a surface");
        eglDestroyContext(display, context);
        return nullptr;
    }
    return std::unique_ptr<EglOffscreen>(new EglOffscreen(display, context, gles));
}

EglOffscreen::~EglOffscreen() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

// The count stays as it is: the new context takes the old one's place on the same display. GL
// objects of the old context are gone afterwards, so the owner has to make its own again, as
// FrameRenderer::rebuild() does.
bool EglOffscreen::remakeContext() {
    const DriverAllocations quiet;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    context_ = makeContext(display_, gles_);
    // The context is tested first because eglMakeCurrent takes EGL_NO_CONTEXT as a plain release
    // and would report success.
    return context_ != EGL_NO_CONTEXT && makeCurrent();
}

bool EglOffscreen::makeCurrent() {
    if (!eglBindAPI(gles_ ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return false;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace engine
