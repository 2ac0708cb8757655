#include "platform/desktop/SdlWindow.h"

#include "platform/desktop/DriverAllocations.h"

namespace engine {

namespace {

bool initVideo(std::string& error) {
    // Before SDL_Init: touches stay touches and the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Android's Back button comes as the key SDLK_AC_BACK instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The UI is laid out for portrait: without the hint SDL asks Android for every
    // orientation the sensor gives.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
#if !defined(__ANDROID__)
    // Only drivers that show a window; SDL would otherwise fall back to its offscreen one
    // when the display does not answer, and the reason would be lost. SDL_VIDEODRIVER wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; that is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy" || name == "evdev") {
        error = "no display (SDL's video driver is '" + name + "')";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

// Must run before the window or context is created, because SDL reads the attributes then. The
// reset drops what an earlier request left behind.
void askContext(bool gles) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own multisampled framebuffer; the window only shows it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Neither depth nor stencil is asked of the window itself, as depth testing happens in the
    // renderer's framebuffer.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

#if defined(CW_GLES)
constexpr bool kGles = true;
#else
constexpr bool kGles = false;
#endif

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, ScreenSize points,
                                           bool visible, std::string& error) {
    const DriverAllocations quiet;
    if (points.width <= 0 || points.height <= 0) {
        error = "a window needs a positive size";
        return nullptr;
    }
    if (!initVideo(error)) return nullptr;
    askContext(kGles);
    // With high DPI allowed, a 540x960 window may have a 1080x1920 drawable, so windowSize() and
    // drawableSize() can differ.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         points.width, points.height, flags);
    if (!window) {
        error = std::string("no window: ") + SDL_GetError();
        // Each failure path gives back the steps before it in reverse order; the error text is
        // taken first, before the clean-up calls can change it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, kGles));
}

// Costs a full open and close: the temporary window is destroyed before this returns. The reason
// for a failure is dropped.
bool SdlWindow::available() {
    std::string error;
    return open("probe", {64, 64}, false, error) != nullptr;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_GLContext context, bool gles)
    : window_(window), context_(context), gles_(gles) {
    SDL_GL_MakeCurrent(window_, context_);
}

// The context goes before the window it was made for, and video last.
SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenSize SdlWindow::windowSize() const {
    ScreenSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

bool SdlWindow::makeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

ScreenSize SdlWindow::drawableSize() const {
    ScreenSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

float SdlWindow::displayDpi() const {
    const int display = SDL_GetWindowDisplayIndex(window_);
    float ddpi = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0.0f;
    return ddpi > 0.0f ? ddpi : 0.0f;
}

void SdlWindow::present() {
    SDL_GL_SwapWindow(window_);
    if (drain_) {
        // Pumping moves the system's waiting events into SDL's queue, then the flush empties it, a
        // quit request included. Without this the queue would fill up in a run that never polls.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// Replaces the context but keeps the window. GL objects of the old context are gone afterwards, so
// their owners have to create them again. On false there may be no context at all, and context_ is
// then null.
bool SdlWindow::remakeContext() {
    const DriverAllocations quiet;
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    askContext(gles_);
    context_ = SDL_GL_CreateContext(window_);
    return context_ && makeCurrent();
}

// Nothing is deleted here: the old handle is simply replaced, and kept when no context is current.
void SdlWindow::adoptCurrentContext() {
    if (SDL_GLContext current = SDL_GL_GetCurrentContext()) context_ = current;
}

bool SdlWindow::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

}  // namespace engine
