// The snapshot panel: a capture of the 3D view without the editor's UI, saved to the gallery
// or handed to the share service.
#include <algorithm>

#include "capture/LocalTime.h"
#include "capture/Sharing.h"
#include "capture/ToastOne.h"
#include "editor/ModelRender.h"
#include "editor/PictureFit.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/CaptureService.h"
#include "platform/render/Texture.h"
#include "platform/services/GallerySaver.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace cw {

namespace {

constexpr const char* kAlbum = "Cubewright";
constexpr float kToastSeconds = 1.5f;

// Shows canvasOne again however the capture routine ends, so a failed capture never leaves
// the editor without its controls.
struct ShowAgain {
    engine::ObjectRef canvas;
    ~ShowAgain() {
        if (engine::GameObject* c = canvas.get()) c->setActive(true);
    }
};

}  // namespace

void VoxelManager::takeScreenshot() {
    // Hidden before this frame is drawn, so the frame the routine reads shows only the view;
    // the ad layer and the placement preview stay out of it too.
    canvasOne->setActive(false);
    world().get<engine::ScreenCaptureService>().markReadBack();
    startRoutine(saveCustomizeScreenshot());
}

engine::Routine VoxelManager::saveCustomizeScreenshot() {
    ShowAgain showAgain{canvasOne};
    co_await engine::endOfFrame();
    const engine::ScreenSize screen = world().screen();
    // The window can be resized: a texture of another size would be read or written outside.
    if (!texture || texture->width() != screen.width || texture->height() != screen.height)
        texture = std::make_shared<engine::Texture>(screen.width, screen.height,
                                                    engine::PixelFormat::RGB8);
    auto frame = world().get<engine::ScreenCaptureService>().capture().readScreen(
        0, 0, screen.width, screen.height);
    if (frame && frame->format() == texture->format())
        texture->setPixels(0, 0, screen.width, screen.height, frame->pixels());
    else if (frame)
        texture->setPixels(0, 0, screen.width, screen.height,
                           frame->converted(texture->format())->pixels());
    eye->sprite = texture;
    fitToFrame(*eye, *texture);
    screenshotPanel->setActive(true);
}

void VoxelManager::cancelScreenshotPanel() { screenshotPanel->setActive(false); }

void VoxelManager::sharing() {
    // A turntable playing on the panel is what the panel shares.
    if (modelRender && modelRender->showsAnimation()) return modelRender->shareAnimation();
    Sharing::sharing->ShareScreenshotWithText(eye->sprite);
}

std::string VoxelManager::galleryFileName() {
    return "Voxel_" + capture_time::galleryStamp() + ".png";
}

void VoxelManager::downloadToGallery() {
    if (modelRender && modelRender->showsAnimation()) return modelRender->saveAnimation();
    const engine::GallerySaveResult result =
        world().get<engine::Gallery>().saveImageToGallery(*texture, kAlbum, galleryFileName());
    if (result.permission != engine::GalleryPermission::Granted) return;  // a refusal says nothing
    if (!result.stored) {
        world().log().write("VoxelManager.downloadToGallery: " + result.error);
        ToastOne::current->Show("Could not save the image", kToastSeconds);
        return;
    }
    ToastOne::current->Show("Saved to Gallery ", kToastSeconds);
}

}  // namespace cw
