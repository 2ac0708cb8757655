// The system clipboard, for the share sheet's "Copy text". The desktop's lives with the window
// (SDL); tests and session scripts use RecordingClipboard.
#pragma once

#include <string>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // false when the text could not be placed there.
    virtual bool setText(const std::string& text) = 0;
};

class RecordingClipboard : public Clipboard {
public:
    bool setText(const std::string& copied) override {
        text = copied;
        ++copies;
        return true;
    }
    std::string text;
    int copies = 0;
};

}  // namespace engine
