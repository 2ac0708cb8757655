// A capture of the whole screen into a PNG file, written after the frame being made has been
// drawn (not at once), as a phone's screen capture is: whoever waits for the file must poll.
// A relative file name lands in the app data folder. The world holds the capture in its
// FileCaptures subsystem, which hands it the end of every frame.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/World.h"

namespace engine {

class FileCapture {
public:
    virtual ~FileCapture() = default;
    // Asks for the frame now being made to be written to `file` (absolute) once it is drawn.
    virtual void request(const std::filesystem::path& file) = 0;
    // The frame has been drawn: write what was asked for.
    virtual void frameDrawn() = 0;
};

class FileCaptures : public Subsystem {
public:
    FileCaptures(std::filesystem::path folder, std::unique_ptr<FileCapture> capture)
        : folder_(std::move(folder)), capture_(std::move(capture)) {}
    FileCapture& capture() { return *capture_; }
    void install(std::unique_ptr<FileCapture> capture) { capture_ = std::move(capture); }

    // `file` relative to the app data folder, or absolute.
    void captureScreenshot(const std::filesystem::path& file) {
        capture_->request(file.is_absolute() ? file : folder_ / file);
    }
    void onPhase(Phase phase) override {
        if (phase == Phase::EndOfFrame) capture_->frameDrawn();
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<FileCapture> capture_;
};

}  // namespace engine
