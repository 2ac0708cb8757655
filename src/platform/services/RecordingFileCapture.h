// The screen capture of tests: records the files asked for and writes each only when the test
// calls finish(), so a test can hold a capture back over any number of frames.
#pragma once

#include <vector>

#include "platform/render/Texture.h"
#include "platform/services/FileCapture.h"

namespace engine {

class RecordingFileCapture : public FileCapture {
public:
    void request(const std::filesystem::path& file) override { requested.push_back(file); }
    void frameDrawn() override { ++framesDrawn; }
    // Writes every file asked for so far as a PNG of `image` and forgets them.
    bool finish(const Texture& image) {
        bool ok = true;
        for (const auto& f : requested) ok = image.savePng(f) && ok;
        requested.clear();
        return ok;
    }

    std::vector<std::filesystem::path> requested;
    int framesDrawn = 0;
};

}  // namespace engine
