// The frame's drawing, as a world subsystem: in the Render phase it draws the 3D scene and
// then the UI into its own frame target at the world's screen size and resolves it (so the
// screen read-back of end-of-frame routines sees the finished frame); in the EndOfFrame
// phase a window surface gets the frame scaled to its drawable and swapped. Installs its
// screen capture in the world's ScreenCaptureService. Owns the surface, so the GL context
// outlives every GL object made here. Add it last, after every other subsystem.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/desktop/FrameTarget.h"
#include "platform/desktop/GlCapture.h"
#include "platform/desktop/GlSurface.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/TextureCache.h"
#include "platform/desktop/UiDrawer.h"
#include "platform/render/Resources.h"

namespace engine {

class FrameRenderer : public Subsystem {
public:
    // The surface's context is made current; throws std::runtime_error when it cannot be or
    // when a shader does not build. `fonts`: the UI's baked fonts (bakeFonts), baked here
    // when null.
    FrameRenderer(World& world, std::shared_ptr<GlSurface> surface,
                  std::shared_ptr<UiFonts> fonts = nullptr);
    // The UI font found (the shipped asset, else the system's) and baked: no GL needed, so
    // callers run it on another thread while they make the window or the context.
    static std::shared_ptr<UiFonts> bakeFonts(const Resources* resources);
    ~FrameRenderer() override;

    void onPhase(Phase phase) override;
    // Draws and resolves one frame now, as the Render phase does (benchmarks, tests).
    void drawFrame();
    // Waits until the GPU has finished every frame asked of it (timing).
    void finish();
    // The context was lost and a new one is current (a phone back from the background): every
    // GL object is made again. Textures and meshes live in the engine, not in GL, so the next
    // frame uploads them again and draws the same picture.
    void rebuild();
    // Test hook: the surface drops its context and makes a new one, then rebuild(). False
    // when no new context can be had (nothing is drawn then).
    bool loseContextForTesting();

    const SceneRenderer& scene() const { return *scene_; }
    int uiDrawCalls() const { return ui_->drawCalls(); }
    FrameTarget& target() { return *target_; }
    GlSurface& surface() { return *surface_; }

private:
    static std::shared_ptr<GlSurface> current(std::shared_ptr<GlSurface> surface);
    void makeGlObjects();
    void dropGlObjects();
    void present();

    World& world_;
    std::shared_ptr<GlSurface> surface_;  // first: destroyed after every GL object below
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FrameTarget> target_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiDrawer> ui_;
    std::unique_ptr<GlCapture> capture_;
    std::shared_ptr<UiFonts> fonts_;  // baked once, kept for a rebuild
    int framesSinceSweep_ = 0;
};

}  // namespace engine
