#include "platform/desktop/Desktop.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <exception>
#include <future>
#include <limits>

#include "platform/desktop/AppLifecycle.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/IdleGate.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/desktop/SafeInsets.h"
#include "platform/desktop/SdlClipboard.h"
#include "platform/desktop/SdlLinks.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/SdlMixerAudio.h"
#include "platform/desktop/SdlSoftKeyboard.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/input/Input.h"
#include "platform/render/Resources.h"
#include "platform/services/Audio.h"
#include "platform/services/InAppShareSheet.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/ProcessLauncher.h"
#include "platform/services/SpawnLauncher.h"
#include "platform/services/XdgOpenLinks.h"
#include "platform/ui/SoftKeyboard.h"

namespace engine {

namespace {

// The window's size changes the pixels only: the edges that banners hold stay as the ad
// layer set them, so the frame's presses see the layout that was drawn.
void setPixels(ScreenSize& screen, ScreenSize pixels) {
    screen.width = pixels.width;
    screen.height = pixels.height;
}

// The UI's fonts baked on a thread of their own while the caller makes the window or the
// context (each takes tens of milliseconds, and neither needs the other).
std::future<std::shared_ptr<UiFonts>> bakeFontsMeanwhile(const World& world) {
    const Resources* resources = world.subsystem<Resources>();
    return std::async(std::launch::async, [resources] { return FrameRenderer::bakeFonts(resources); });
}

bool attach(World& world, std::shared_ptr<GlSurface> surface,
            std::future<std::shared_ptr<UiFonts>> fonts, std::string& error) {
    try {
        world.addSubsystem<FrameRenderer>(world, std::move(surface), fonts.get());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// SDL on Android has made a new context after losing the old one in the background.
void contextRestored(World& world, SdlWindow& window) {
    // The context must be adopted before the renderer rebuilds, since GL objects are created in
    // the current context.
    window.adoptCurrentContext();
    if (auto* renderer = world.subsystem<FrameRenderer>()) renderer->rebuild();
}

}  // namespace

bool windowAvailable() { return SdlWindow::available(); }

std::shared_ptr<SdlWindow> attachWindow(World& world, ScreenSize size, bool visible,
                                        std::string& error) {
    auto fonts = bakeFontsMeanwhile(world);
    std::shared_ptr<SdlWindow> window = SdlWindow::open("Cubewright", size, visible, error);
    if (!window) return nullptr;
    window->setVsync(true);
    setPixels(world.screen(), window->drawableSize());
    world.addSubsystem<SoftKeyboardFocus>(world, std::make_shared<SdlSoftKeyboard>(world, window));
    if (!attach(world, window, std::move(fonts), error)) return nullptr;
    return window;
}

bool attachHeadless(World& world, std::string& error) {
    auto fonts = bakeFontsMeanwhile(world);
    std::shared_ptr<EglOffscreen> surface = EglOffscreen::create(error);
    return surface && attach(world, std::move(surface), std::move(fonts), error);
}

void attachDesktopServices(World& world) {
    if (Audio* audio = world.subsystem<Audio>()) {
        std::string error;
        if (auto device = SdlMixerAudio::open(error))
            audio->setDevice(std::move(device));
        else
            world.log().write("Audio: no sound device (" + error + "); the app stays silent");
    }
    if (LinkOpener* links = world.subsystem<LinkOpener>()) {
#if defined(__ANDROID__)
        links->setHandler(std::make_unique<SdlLinks>());
#else
        links->setHandler(std::make_unique<XdgOpenLinks>());
#endif
    }
    if (Processes* processes = world.subsystem<Processes>())
        processes->install(std::make_unique<SpawnLauncher>());
    if (Shares* shares = world.subsystem<Shares>())
        shares->install(std::make_unique<InAppShareSheet>(world, std::make_unique<SdlClipboard>()));
}

void useDisplayDensity(World& world, SdlWindow& window) {
    if (world.screen().dpi <= 0.0f) world.screen().dpi = window.displayDpi();
}

// For callers that step the world themselves: runWindowLoop() would overwrite this size with the
// window's own in each frame.
void holdScreenForScript(World& world, SdlWindow& window, ScreenSize size) {
    setPixels(world.screen(), size);
    window.setDrainEventsOnPresent(true);
}

void runWindowLoop(World& world, SdlWindow& window, const std::function<bool(int)>& beforeFrame) {
    SdlInput translate(world);
    const AppLifecycle lifecycle(world);
    auto& input = world.get<Input>();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [tick] { return static_cast<double>(SDL_GetPerformanceCounter()) * tick; };
    // Work that ends on another thread (World::keepDrawing) ends a sleep with an event of ours.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    std::atomic<bool> sleeping{false};
    world.setWaker([wakeEvent, &sleeping] {
        if (!sleeping || wakeEvent == static_cast<Uint32>(-1)) return;
        SDL_Event e{};
        e.type = wakeEvent;
        SDL_PushEvent(&e);
    });
    FramePacer pacer(now());
    IdleGate gate;
    // A caller that drives the frames (a test's hook) gets every frame drawn.
    const bool mayIdle = !beforeFrame;
    double dt = FramePacer::kMinFrame;
    for (int frame = 0; !translate.quitRequested() && !world.quitRequested(); ++frame) {
        if (beforeFrame && !beforeFrame(frame)) break;
        SDL_Event first;
        bool haveFirst = false;
        if (mayIdle && gate.idle()) {
            // Nothing pending: no frame is drawn until an event comes or the world is due.
            sleeping = true;
            const double wait = gate.waitSeconds(world.time());
            if (world.nextFrameDue() > world.time()) {  // a worker may have asked meanwhile
                const double start = now();
                if (wait == std::numeric_limits<double>::infinity()) {
                    haveFirst = SDL_WaitEvent(&first) == 1;
                } else {
                    const double ms = std::ceil(std::min(wait, 3600.0) * 1000.0);
                    haveFirst = SDL_WaitEventTimeout(&first, static_cast<int>(ms)) == 1;
                }
                dt = gate.stepAfterSleep(dt + (now() - start), world.time(), FramePacer::kMaxStep);
                pacer.startFrame(now());
            }
            sleeping = false;
        }
        setPixels(world.screen(), window.drawableSize());
        if (float top, bottom; SafeInsets::last(top, bottom)) {
            world.screen().insetTop = top;
            world.screen().insetBottom = bottom;
        }
        translate.setWindow(window.windowSize(), world.screen());
        input.beginFrame();
        bool events = haveFirst;
        if (haveFirst) {
            if (first.type == SDL_RENDER_DEVICE_RESET) contextRestored(world, window);
            translate.handle(first);
        }
        for (SDL_Event e; SDL_PollEvent(&e);) {
            events = true;
            if (e.type == SDL_RENDER_DEVICE_RESET) contextRestored(world, window);
            translate.handle(e);
        }
        translate.endEvents();
        world.step(dt);
        gate.frameDone(events, world.nextFrameDue(), world.time());
        // With vsync the swap has already waited for the display; otherwise sleep, never spin.
        if (const double rest = pacer.restOfFrame(now()); rest > 0.0)
            SDL_Delay(static_cast<Uint32>(std::ceil(rest * 1000.0)));
        dt = pacer.startFrame(now());
    }
    world.setWaker({});
}

}  // namespace engine
