// The desktop's ways of drawing a world: a real window with its frame loop, the same window
// for a session script, or the headless offscreen renderer. Each attaches the FrameRenderer
// to the world (it must be the world's last subsystem) and keeps world.screen() in step with
// what is drawn. This header includes no SDL, GL or ImGui header, except on Android: there
// SDL's Java activity starts the app by calling SDL_main in libmain.so, and SDL_main.h renames
// the main() of the file that includes this header to it.
#pragma once

#if defined(__ANDROID__)
#include <SDL_main.h>
#endif

#include <functional>
#include <memory>
#include <string>

#include "platform/core/World.h"

namespace engine {

class SdlWindow;

// Whether a window with an OpenGL context can be opened here.
bool windowAvailable();

// Opens a window of `size` points (hidden when `visible` is false) and attaches the renderer,
// drawing at the window's pixel size. nullptr, with the reason in `error`, when that fails.
std::shared_ptr<SdlWindow> attachWindow(World& world, ScreenSize size, bool visible,
                                        std::string& error);

// Attaches the renderer on an offscreen EGL context at the world's screen size. False, with
// the reason in `error`, when no EGL context can be had: the world then draws nothing and
// captures give blank frames.
bool attachHeadless(World& world, std::string& error);

// The interactive loop: SDL events to Input, one step per frame at real frame time (at most
// 60 frames a second, paced by vsync or a sleep), the screen following the window's size; the
// app's lifecycle (AppLifecycle) and a context that SDL remade are handled. Returns when the
// window closes, the app leaves (World::quitRequested) or `beforeFrame` (called with the
// frame's number from 0, before its events are read) returns false.
void runWindowLoop(World& world, SdlWindow& window,
                   const std::function<bool(int)>& beforeFrame = {});

// For the interactive window: the world's audio plays through SDL_mixer and its links open
// with xdg-open; the share sheet's programs start for real and Copy text reaches the system
// clipboard. Where no audio device opens, the sound stays silent and the reason is logged.
// Script runs keep the recording services, so they start nothing outside the app.
void attachDesktopServices(World& world);

// For the interactive window: the UI takes the density of the display the window is on,
// unless the world's screen already has one (a --dpi of the command line).
void useDisplayDensity(World& world, SdlWindow& window);

// For script runs in a window: the screen keeps `size`, the size the script was written for,
// and the window only shows it, scaled; its events are dropped at each swap.
void holdScreenForScript(World& world, SdlWindow& window, ScreenSize size);

}  // namespace engine
