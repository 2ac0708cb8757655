#include "platform/desktop/Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <exception>

#include "platform/desktop/EglOffscreen.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/SdlMixerAudio.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/input/Input.h"
#include "platform/services/Audio.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/XdgOpenLinks.h"

namespace engine {

namespace {

constexpr double kMinFrame = 1.0 / 60.0;
constexpr double kMaxFrame =
    0.25;  // a stall (a dragged window, a breakpoint) is not replayed as time

bool attach(World& world, std::shared_ptr<GlSurface> surface, std::string& error) {
    try {
        world.addSubsystem<FrameRenderer>(world, std::move(surface));
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace

bool windowAvailable() { return SdlWindow::available(); }

std::shared_ptr<SdlWindow> attachWindow(World& world, ScreenSize size, bool visible,
                                        std::string& error) {
    std::shared_ptr<SdlWindow> window = SdlWindow::open("Cubewright", size, visible, error);
    if (!window) return nullptr;
    window->setVsync(true);
    world.screen() = window->drawableSize();
    if (!attach(world, window, error)) return nullptr;
    return window;
}

bool attachHeadless(World& world, std::string& error) {
    std::shared_ptr<EglOffscreen> surface = EglOffscreen::create(error);
    return surface && attach(world, std::move(surface), error);
}

void attachDesktopServices(World& world) {
    if (Audio* audio = world.subsystem<Audio>()) {
        std::string error;
        if (auto device = SdlMixerAudio::open(error))
            audio->setDevice(std::move(device));
        else
            world.log().write("Audio: no sound device (" + error + "); the app stays silent");
    }
    if (LinkOpener* links = world.subsystem<LinkOpener>())
        links->setHandler(std::make_unique<XdgOpenLinks>());
}

void holdScreenForScript(World& world, SdlWindow& window, ScreenSize size) {
    world.screen() = size;
    window.setDrainEventsOnPresent(true);
}

void runWindowLoop(World& world, SdlWindow& window, const std::function<bool(int)>& beforeFrame) {
    SdlInput translate(world);
    auto& input = world.get<Input>();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = kMinFrame;
    for (int frame = 0; !translate.quitRequested(); ++frame) {
        if (beforeFrame && !beforeFrame(frame)) break;
        world.screen() = window.drawableSize();
        translate.setWindow(window.windowSize(), world.screen());
        input.beginFrame();
        for (SDL_Event e; SDL_PollEvent(&e);) translate.handle(e);
        translate.endEvents();
        world.step(dt);
        // Xvfb has no vsync: wait out the rest of the frame so the loop stays at 60 a second.
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) * tick;
        if (elapsed < kMinFrame) SDL_Delay(static_cast<Uint32>((kMinFrame - elapsed) * 1000.0));
        while ((elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) * tick) <
               kMinFrame) {}
        last = SDL_GetPerformanceCounter();
        dt = std::min(elapsed, kMaxFrame);
    }
}

}  // namespace engine
