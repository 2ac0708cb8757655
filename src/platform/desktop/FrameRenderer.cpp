#include "platform/desktop/FrameRenderer.h"

#include <stdexcept>

#include "platform/desktop/DriverAllocations.h"
#include "platform/render/CaptureService.h"
#include "platform/render/Resources.h"

namespace engine {

namespace {

constexpr int kSweepEvery = 120;  // frames between looks for GL copies no one needs

}  // namespace

std::shared_ptr<GlSurface> FrameRenderer::current(std::shared_ptr<GlSurface> surface) {
    if (!surface || !surface->makeCurrent())
        throw std::runtime_error("the OpenGL context cannot be made current");
    return surface;
}

FrameRenderer::FrameRenderer(World& world, std::shared_ptr<GlSurface> surface,
                             std::shared_ptr<UiFonts> fonts)
    : world_(world), surface_(current(std::move(surface))),
      fonts_(fonts ? std::move(fonts) : bakeFonts(world.subsystem<Resources>())) {
    makeGlObjects();
}

std::shared_ptr<UiFonts> FrameRenderer::bakeFonts(const Resources* resources) {
    return std::make_shared<UiFonts>(UiFonts::find(resources));
}

FrameRenderer::~FrameRenderer() {
    // The world ends its subsystems in the order they were added, so the capture service that
    // holds our capture is already gone here; only the GL objects are left to release.
    surface_->makeCurrent();
    dropGlObjects();
}

void FrameRenderer::makeGlObjects() {
    const DriverAllocations quiet;  // shader compilers keep caches
    textures_ = std::make_unique<TextureCache>();
    target_ = std::make_unique<FrameTarget>();
    scene_ = std::make_unique<SceneRenderer>(*textures_, surface_->isGles());
    ui_ = std::make_unique<UiDrawer>(*textures_, surface_->isGles(), fonts_);
    capture_ = std::make_unique<GlCapture>(*surface_, *target_, world_.screen());
    if (auto* service = world_.subsystem<ScreenCaptureService>()) service->install(capture_.get());
}

void FrameRenderer::dropGlObjects() {
    capture_.reset();
    ui_.reset();
    scene_.reset();
    target_.reset();
    textures_.reset();
}

void FrameRenderer::rebuild() {
    if (auto* service = world_.subsystem<ScreenCaptureService>()) service->install(nullptr);
    // The new context is fresh: the old objects' names mean nothing in it, and deleting names
    // it does not have is harmless, so the old objects simply go.
    dropGlObjects();
    makeGlObjects();
    framesSinceSweep_ = 0;
}

bool FrameRenderer::loseContextForTesting() {
    if (!surface_->remakeContext()) return false;
    rebuild();
    return true;
}

void FrameRenderer::drawFrame() {
    if (!surface_->makeCurrent()) return;
    const ScreenSize screen = world_.screen();
    {
        // llvmpipe sets up per-target and per-draw state here that it keeps for the process
        // (the UI's first minified textures among it).
        const DriverAllocations quiet;
        target_->resize(screen.width, screen.height);
        if (target_->width() <= 0) return;
        target_->bindForDrawing();
        scene_->draw(world_, screen);
        ui_->draw(world_, screen);
    }
    target_->resolve();
    // The picks run change handlers, which may change the objects the UI was just drawn from.
    ui_->applyPicks(world_);
    if (++framesSinceSweep_ >= kSweepEvery) {
        framesSinceSweep_ = 0;
        scene_->sweep();
    }
}

void FrameRenderer::finish() {
    if (surface_->makeCurrent()) glFinish();
}

void FrameRenderer::present() {
    const ScreenSize drawable = surface_->drawableSize();
    if (drawable.width <= 0 || drawable.height <= 0 || !surface_->makeCurrent()) return;
    target_->blitTo(0, drawable.width, drawable.height);
    surface_->present();
}

void FrameRenderer::onPhase(Phase phase) {
    if (phase == Phase::Render) drawFrame();
    if (phase == Phase::EndOfFrame) present();
}

}  // namespace engine
