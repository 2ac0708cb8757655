// GL copies of engine textures, shared by the scene and the UI. A texture is uploaded on first
// use and again whenever its revision() changes; rows are flipped on the way, since a Texture
// keeps its rows top-down and GL's first row is the bottom (v = 0). A null or unreadable
// texture gives a 1 x 1 white one, so colour alone shows. Copies of textures that no one holds
// any more go at sweep(). Needs a current context.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/desktop/Gl.h"
#include "platform/render/Texture.h"

namespace engine {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint get(const std::shared_ptr<Texture>& texture);
    GLuint white() const { return white_; }
    void sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        GLuint id = 0;
        std::uint64_t revision = 0;
    };
    static void upload(GLuint id, const Texture& texture);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace engine
