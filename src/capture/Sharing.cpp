/*
 * Gets an image onto disk first and opens the share sheet second, with a routine in between that
 * polls for the file. The wait matters for a screen capture, whose file is produced elsewhere;
 * files written here exist before their routine starts. ShareScreenshotWithText and
 * ShareFileWithText store the link in `url` and meet in delayedShare, which reads it back, while
 * Screenshot runs its own chain through GetScreenshot and Save_Screenshot without it. Both chains
 * end in openSheet, and a failed step logs and returns before the next routine is started.
 */
#include "capture/Sharing.h"

#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "capture/LocalTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/WholeFile.h"
#include "platform/core/World.h"
#include "platform/render/CaptureService.h"
#include "platform/render/Texture.h"
#include "platform/services/FileCapture.h"
#include "platform/services/GallerySaver.h"
#include "platform/services/ShareSheet.h"
#include "platform/store/AppData.h"
#include "platform/store/Storage.h"

#ifndef CW_STORE_PAGE_ADDRESS
// A build may define its own address. The app identifier is appended with nothing in between, so
// the address has to end exactly where the identifier begins.
#define CW_STORE_PAGE_ADDRESS "http://play.google.com/store/apps/details?id="
#endif

namespace cw {

namespace fs = std::filesystem;

engine::Ref<Sharing> Sharing::sharing;

namespace {

// The error_code overload keeps a failed query from throwing; it counts as "not there", so a poll
// simply tries again.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

float Sharing::width() const { return static_cast<float>(world().screen().width); }
float Sharing::height() const { return static_cast<float>(world().screen().height); }

void Sharing::onStart() { sharing = this; }

const engine::MethodTableBase* Sharing::methods() const {
    static const engine::MethodTable<Sharing> table{
        {"Screenshot", &Sharing::Screenshot},
        {"Clear_SavedScreenShots", &Sharing::Clear_SavedScreenShots},
    };
    return &table;
}

std::string Sharing::storePageLink(const std::string& appIdentifier) {
    return CW_STORE_PAGE_ADDRESS + appIdentifier;
}

std::string Sharing::shareText(const std::string& link) {
    return std::string(kShareText) + "\n" + link + "\n";
}

// Joins the name as it stands, which is why ShareFileWithText tests its name before calling this.
std::string Sharing::dataFile(const std::string& name) const {
    return world().get<engine::Storage>().appData().path().string() + "/" + name;
}

void Sharing::logFailure(const std::string& operation, const std::string& why) const {
    world().log().write("Sharing." + operation + " on '" + gameObject().name() + "': " + why);
}

void Sharing::ShareScreenshotWithText(std::shared_ptr<engine::Texture> texture) {
    url = storePageLink(std::string(engine::AppData::appIdentifier()));
    const std::string path = dataFile(ScreenshotName);
    // The old file goes first, so the poll below can never pick it up in place of the new one.
    std::error_code ec;
    // With no old file the remove is skipped, so a first share is not taken for a failed delete.
    if (fs::exists(path, ec) && !fs::remove(path, ec))
        return logFailure("ShareScreenshotWithText", "cannot delete " + path + ": " + ec.message());
    if (!texture) {
        // The service gets the bare name while the poll watches the full path; both have to mean
        // the same file or the wait would not end.
        world().get<engine::FileCaptures>().captureScreenshot(ScreenshotName);
    } else {
        const std::vector<std::uint8_t> png = texture->encodePng();
        // Preset for an empty `png`: the || then skips the write, and this message is what gets
        // logged.
        std::string error = "cannot encode the image";
        if (png.empty() ||
            !engine::writeWholeFile(
                path, std::span<const char>(reinterpret_cast<const char*>(png.data()), png.size()),
                &error))
            return logFailure("ShareScreenshotWithText", error);
    }
    startRoutine(delayedShare(path));
}

// `bytes` is used up before this returns, as the routine receives only the path, so the caller may
// free the data afterwards.
void Sharing::ShareFileWithText(std::span<const std::uint8_t> bytes, const std::string& fileName) {
    url = storePageLink(std::string(engine::AppData::appIdentifier()));
    if (!engine::isPlainFileName(fileName))
        return logFailure("ShareFileWithText", "not a plain file name: '" + fileName + "'");
    const std::string path = dataFile(fileName);
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::remove(path, ec))
        return logFailure("ShareFileWithText", "cannot delete " + path + ": " + ec.message());
    std::string error;
    if (!engine::writeWholeFile(
            path, std::span<const char>(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            &error))
        return logFailure("ShareFileWithText", error);
    startRoutine(delayedShare(path));
}

// The path is taken by value because the coroutine outlives its caller's local string; a reference
// would dangle after the first wait.
engine::Routine Sharing::delayedShare(std::string screenShotPath) {
    while (!fileExists(screenShotPath)) co_await engine::seconds(kPollSeconds);
    openSheet(screenShotPath, kSubject, shareText(url));
}

void Sharing::Screenshot() {
    world().get<engine::ScreenCaptureService>().markReadBack();
    startRoutine(GetScreenshot());
}

engine::Routine Sharing::GetScreenshot() {
    co_await engine::endOfFrame();
    // Measured after the wait, so a resize during the frame is taken into account.
    const int w = static_cast<int>(width()), h = static_cast<int>(height());
    auto frame = world().get<engine::ScreenCaptureService>().capture().readScreen(0, 0, w, h);
    if (!frame) {
        logFailure("GetScreenshot", "the screen could not be read");
        co_return;
    }
    // The capture of this path keeps an alpha channel.
    Save_Screenshot(frame->converted(engine::PixelFormat::RGBA8));
}

void Sharing::Save_Screenshot(std::shared_ptr<engine::Texture> screenshot) {
    // The stamp counts whole seconds, so two captures within the same second get the same path.
    const std::string path = dataFile(capture_time::shareStamp() + "_" + ScreenshotName);
    const std::vector<std::uint8_t> png = screenshot->encodePng();
    std::string error = "cannot encode the image";
    if (png.empty() ||
        !engine::writeWholeFile(
            path, std::span<const char>(reinterpret_cast<const char*>(png.data()), png.size()),
            &error))
        return logFailure("Save_Screenshot", error);
    startRoutine(DelayedShare_Image(path));
}

engine::Routine Sharing::DelayedShare_Image(std::string screenShotPath) {
    while (!fileExists(screenShotPath)) co_await engine::seconds(kPollSeconds);
    ShareSheet_Image(screenShotPath);
}

void Sharing::ShareSheet_Image(const std::string& screenShotPath) {
    openSheet(screenShotPath, "Subject goes here", "Hello world!");
}

void Sharing::openSheet(const std::string& path, const std::string& subject,
                        const std::string& text) {
    engine::ShareRequest request;
    request.addFile(path);
    request.setSubject(subject);
    request.setText(text);
    world().get<engine::Shares>().open(request);
}

void Sharing::Clear_SavedScreenShots() {
    const fs::path folder = world().get<engine::Storage>().appData().path();
    std::error_code ec;
    // Names are gathered before deleting, since removing entries during a directory walk leaves it
    // unspecified whether the iterator still sees them.
    std::vector<fs::path> listed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().ends_with(".png") && !it->is_directory(ec))
            listed.push_back(it->path());
    // A listing that breaks off midway is logged, yet the files found up to then are still deleted
    // below.
    if (ec)
        logFailure("Clear_SavedScreenShots",
                   "cannot list " + folder.string() + ": " + ec.message());
    for (const fs::path& file : listed)
        if (!fs::remove(file, ec) && ec)
            logFailure("Clear_SavedScreenShots",
                       "cannot delete " + file.string() + ": " + ec.message());
}

}  // namespace cw
