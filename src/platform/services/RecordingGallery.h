// The gallery of tests: records each call and answers with the permission the test chose,
// storing the image in memory (a copy of the texture) only when it is granted and `failWrites`
// is false.
#pragma once

#include "platform/services/GallerySaver.h"

namespace engine {

class RecordingGallery : public GallerySaver {
public:
    struct Call {
        std::string album;
        std::string fileName;
        std::shared_ptr<Texture> image;  // a copy of the pixels, null when nothing was stored
        std::string storedName;          // as a gallery keeps both: a taken name gets "_2", ...
        std::vector<std::uint8_t> bytes;  // a file stored as it was made (an animation)
    };

    GallerySaveResult saveImageToGallery(const Texture& texture, const std::string& album,
                                         const std::string& fileName) override {
        return store(album, fileName,
                     [&](Call& call) { call.image = std::make_shared<Texture>(texture); });
    }
    GallerySaveResult saveFileToGallery(std::span<const std::uint8_t> bytes,
                                        const std::string& album,
                                        const std::string& fileName) override {
        return store(album, fileName,
                     [&](Call& call) { call.bytes.assign(bytes.begin(), bytes.end()); });
    }
    void setPermission(GalleryPermission p) override { permission = p; }

    // One save as a gallery answers it: refused without permission, failing when told to,
    // else kept by `keep` under the next free name; recorded in every case.
    template <class Keep>
    GallerySaveResult store(const std::string& album, const std::string& fileName, Keep&& keep) {
        Call call{album, fileName, nullptr, {}, {}};
        GallerySaveResult result{permission, false, {}, {}};
        if (permission == GalleryPermission::Granted) {
            if (failWrites) {
                result.error = "cannot write " + fileName;
            } else {
                keep(call);
                result.stored = true;
                result.storedName = call.storedName = freeName(album, fileName);
            }
        }
        calls.push_back(std::move(call));
        return result;
    }

    std::string freeName(const std::string& album, const std::string& fileName) const {
        const std::size_t dot = fileName.rfind('.');
        const std::string stem = fileName.substr(0, dot);
        const std::string ext = dot == std::string::npos ? "" : fileName.substr(dot);
        for (int k = 1;; ++k) {
            const std::string name = k == 1 ? fileName : stem + "_" + std::to_string(k) + ext;
            bool taken = false;
            for (const Call& c : calls) taken = taken || (c.album == album && c.storedName == name);
            if (!taken) return name;
        }
    }

    GalleryPermission permission = GalleryPermission::Granted;
    bool failWrites = false;
    std::vector<Call> calls;
};

}  // namespace engine
