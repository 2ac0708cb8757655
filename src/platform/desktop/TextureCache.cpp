#include "platform/desktop/TextureCache.h"

#include <cstring>
#include <vector>

#include "platform/desktop/DriverAllocations.h"
#include "platform/desktop/GlSetup.h"
#include "platform/desktop/MipLevels.h"

namespace engine {

TextureCache::TextureCache() {
    white_ = makeTexture(true);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    uploadTexture(1, 1, true, px);
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

void TextureCache::upload(GLuint id, const Texture& texture) {
    const int w = texture.width(), h = texture.height();
    const std::size_t row =
        static_cast<std::size_t>(w) * static_cast<std::size_t>(texture.channels());
    const std::vector<std::uint8_t>& src = texture.pixels();
    std::vector<std::uint8_t> flipped(src.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(y),
                    src.data() + row * static_cast<std::size_t>(h - 1 - y), row);
    const bool rgba = texture.format() == PixelFormat::RGBA8;
    glBindTexture(GL_TEXTURE_2D, id);
    uploadTexture(w, h, rgba, flipped.data());
    // The chain down to 1 x 1, made here rather than by glGenerateMipmap (see MipLevels.h).
    MipLevel level{w, h, std::move(flipped)};
    for (int n = 1; level.width > 1 || level.height > 1; ++n) {
        level = halveLevel(level.pixels.data(), level.width, level.height, texture.channels());
        uploadTexture(level.width, level.height, rgba, level.pixels.data(), n);
    }
}

GLuint TextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->readable() || texture->width() == 0 || texture->height() == 0)
        return white_;
    // An address not seen before gets an empty entry here, and its id of 0 leads to the creation
    // below.
    Entry& e = entries_[texture.get()];
    // A dead texture's address can come back for a new one: the weak pointer tells them apart.
    if (e.id != 0 && e.texture.lock() != texture) {
        glDeleteTextures(1, &e.id);
        e.id = 0;
    }
    if (e.id == 0) {
        e.id = makeTexture(true);
        e.texture = texture;
        e.revision = texture->revision() + 1;  // forces the first upload
    }
    if (e.revision != texture->revision()) {
        // The driver keeps what it sets up for the first upload and mipmap of a kind.
        const DriverAllocations quiet;
        upload(e.id, *texture);
        // Stored after the upload, so if copying the pixels throws, the next get() tries again.
        e.revision = texture->revision();
    }
    return e.id;
}

void TextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
