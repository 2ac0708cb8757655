// Screen hooks for EditorHarness that draw with the desktop renderer (the test program links
// platform_desktop): offscreen on EGL, in a real window, or whichever the program is built
// for (CW_TEST_IN_WINDOW).
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/desktop/Desktop.h"
#include "support/EditorHarness.h"

namespace cw {

// The headless renderer on an EGL context at the world's screen size.
inline EditorHarness::ScreenHook offscreenScreen() {
    return [](engine::World& w, std::string& skip) -> std::shared_ptr<void> {
        std::string error;
        if (!engine::attachHeadless(w, error)) skip = "no EGL offscreen context: " + error;
        return nullptr;
    };
}

// A visible window of the world's screen size. With `holdForScript` the screen keeps that
// size whatever the window does (as for a script run); `window`, when given, receives it.
inline EditorHarness::ScreenHook
windowScreen(bool holdForScript = true, std::shared_ptr<engine::SdlWindow>* window = nullptr) {
    return [=](engine::World& w, std::string& skip) -> std::shared_ptr<void> {
        if (!engine::windowAvailable()) {
            skip = "no display to open a window on";
            return nullptr;
        }
        std::string error;
        auto opened = engine::attachWindow(w, w.screen(), true, error);
        // Under a loaded virtual X server a connection is now and then refused: one more try.
        if (!opened) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            opened = engine::attachWindow(w, w.screen(), true, error);
        }
        // A display that is there but gives no window is a failure, not a skip.
        if (!opened) throw std::runtime_error("cannot open a window: " + error);
        if (holdForScript) engine::holdScreenForScript(w, *opened, w.screen());
        if (window) *window = opened;
        return opened;
    };
}

inline EditorHarness::ScreenHook drawnScreen() {
#if defined(CW_TEST_IN_WINDOW)
    return windowScreen();
#else
    return offscreenScreen();
#endif
}

}  // namespace cw
