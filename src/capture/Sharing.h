// The share service of a scene: turns an image into a PNG file in the app data folder and
// opens the share sheet with it, the subject "Pelmora" and a text that ends with the app's
// store-page link. The main path (ShareScreenshotWithText) serves the editor's snapshot and
// the home screen's app icon; the second path (Screenshot: capture, save under a time stamp,
// share with placeholder texts) is there for a scene control to call.
// Each scene that shares has its own instance; the latest one started is `sharing`.
// A file that cannot be deleted or written opens no sheet and logs why; nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class Texture;
}

namespace cw {

class Sharing : public engine::Cloneable<Sharing> {
public:
    static constexpr const char* kSubject = "Pelmora";
    static constexpr const char* kShareText =
        "Build amazing 3d Pixel art and export it as images and 3d model in this amazing app..";
    static constexpr double kPollSeconds = 0.05;

    std::string ScreenshotName = "screenshot.png";
    std::string url;  // rebuilt by every ShareScreenshotWithText
    static engine::Ref<Sharing> sharing;

    // The screen's size in pixels.
    float width() const;
    float height() const;

    void onStart() override;
    const engine::MethodTableBase* methods() const override;

    // Writes `texture` (or, when it is null, a capture of the next drawn frame) to
    // ScreenshotName in the app data folder and opens the sheet once the file is there.
    void ShareScreenshotWithText(std::shared_ptr<engine::Texture> texture);
    // The same for an image file made elsewhere (an animation): written as `fileName` (a
    // plain name) in the app data folder, replacing the one before, and shared with the same
    // subject and text.
    void ShareFileWithText(std::span<const std::uint8_t> bytes, const std::string& fileName);
    void Screenshot();
    engine::Routine GetScreenshot();
    // Deletes every "*.png" directly inside the app data folder (not in its subfolders).
    void Clear_SavedScreenShots();

    // The store page of the app: the build's address followed by the app identifier.
    static std::string storePageLink(const std::string& appIdentifier);
    // The main path's text: kShareText, a line feed, the link, a line feed.
    static std::string shareText(const std::string& link);

private:
    engine::Routine delayedShare(std::string screenShotPath);
    void Save_Screenshot(std::shared_ptr<engine::Texture> screenshot);
    engine::Routine DelayedShare_Image(std::string screenShotPath);
    void ShareSheet_Image(const std::string& screenShotPath);
    void openSheet(const std::string& path, const std::string& subject, const std::string& text);
    std::string dataFile(const std::string& name) const;
    void logFailure(const std::string& operation, const std::string& why) const;
};

}  // namespace cw
