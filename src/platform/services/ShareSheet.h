// The system share sheet: a request is made, given a file (by path, no MIME type), a subject
// and a text, and opened; the caller reads no result. The world holds the sheet in its Shares
// subsystem, which also keeps a list of the requests opened (with the size of the attached
// PNG as read back at that moment), for tests and the session scripts' `print shares`.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace engine {

class ShareRequest {
public:
    void addFile(std::filesystem::path file) { file_ = std::move(file); }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    void setText(std::string text) { text_ = std::move(text); }

    const std::filesystem::path& file() const { return file_; }
    const std::string& subject() const { return subject_; }
    const std::string& text() const { return text_; }

private:
    std::filesystem::path file_;
    std::string subject_;
    std::string text_;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void open(const ShareRequest& request) = 0;
};

class Shares : public Subsystem {
public:
    struct Opened {
        std::string file;
        std::string subject;
        std::string text;
        int width = 0;  // of the attached PNG when the sheet opened; 0 when it is not one
        int height = 0;
    };

    explicit Shares(std::unique_ptr<ShareSheet> sheet) : sheet_(std::move(sheet)) {}
    ShareSheet& sheet() { return *sheet_; }
    void install(std::unique_ptr<ShareSheet> sheet) { sheet_ = std::move(sheet); }

    // Records the request, then opens the sheet with it.
    void open(const ShareRequest& request);
    // The requests opened since the last call, oldest first.
    std::vector<Opened> takeOpened() { return std::exchange(opened_, {}); }

    // Width and height from a PNG file's header; false when it is not a PNG.
    static bool pngSize(const std::filesystem::path& file, int& width, int& height);

private:
    std::unique_ptr<ShareSheet> sheet_;
    std::vector<Opened> opened_;
};

}  // namespace engine
