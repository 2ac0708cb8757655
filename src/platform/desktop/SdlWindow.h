// The desktop window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where CW_GLES is
// set), resizable, sized in window points (the drawable may hold more pixels on high-DPI
// screens). Touches never arrive twice: SDL is told not to turn them into mouse events.
// One window per process; SDL's video subsystem lives as long as it does.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "platform/desktop/GlSurface.h"

namespace engine {

class SdlWindow : public GlSurface {
public:
    // nullptr, with the reason in `error`, when there is no display or no such context.
    static std::unique_ptr<SdlWindow> open(const std::string& title, ScreenSize points,
                                           bool visible, std::string& error);
    // Whether a window with a context can be had here (opens a hidden one and closes it).
    static bool available();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    ScreenSize windowSize() const;  // points, the unit of SDL's mouse events

    bool makeCurrent() override;
    bool isGles() const override { return gles_; }
    ScreenSize drawableSize() const override;
    // The density of the display the window is on (SDL's diagonal dpi); 0 when SDL cannot tell.
    float displayDpi() const;
    void present() override;
    bool remakeContext() override;
    // SDL on Android makes a new context itself when the old one was lost in the background
    // (and then sends SDL_RENDER_DEVICE_RESET): take the current one as the window's.
    void adoptCurrentContext();

    // Waits for the display's refresh on present(); false where the driver cannot. The frame
    // loop sleeps out what a frame leaves of its 1/60 s, so it needs no vsync to be paced.
    bool setVsync(bool on);
    // For script runs, where nothing reads the window's events: present() drops them.
    void setDrainEventsOnPresent(bool on) { drain_ = on; }

private:
    SdlWindow(SDL_Window* window, SDL_GLContext context, bool gles);

    SDL_Window* window_;
    SDL_GLContext context_;
    bool gles_;
    bool drain_ = false;
};

}  // namespace engine
