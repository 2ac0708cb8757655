/*
 * Collects the files asked for during a frame and, once it is drawn, reads the screen back once
 * and writes the same PNG to each of them.
 */
#include "platform/services/FrameFileCapture.h"

#include "platform/core/WholeFile.h"
#include "platform/render/CaptureService.h"

namespace engine {

void FrameFileCapture::request(const std::filesystem::path& file) {
    pending_.push_back(file);
    if (auto* service = world_.subsystem<ScreenCaptureService>()) service->markReadBack();
}

void FrameFileCapture::frameDrawn() {
    if (pending_.empty()) return;
    // The list is emptied before any writing, so each request is tried once, and a failed one is
    // logged rather than repeated next frame.
    const std::vector<std::filesystem::path> files = std::exchange(pending_, {});
    auto* service = world_.subsystem<ScreenCaptureService>();
    const ScreenSize& screen = world_.screen();
    auto frame =
        service ? service->capture().readScreen(0, 0, screen.width, screen.height) : nullptr;
    // Without a service or a frame the PNG stays empty, and every file below is logged as not
    // written.
    const std::vector<std::uint8_t> png = frame ? frame->encodePng() : std::vector<std::uint8_t>{};
    for (const auto& file : files) {
        std::string error = png.empty() ? "no frame to capture" : "";
        if (!png.empty() &&
            writeWholeFile(
                file, std::span<const char>(reinterpret_cast<const char*>(png.data()), png.size()),
                &error))
            continue;
        world_.log().write("FileCapture: " + file.string() + " not written: " + error);
    }
}

}  // namespace engine
