// A 2D image in memory: 8 bits per channel, RGB or RGBA, with PNG encoding and decoding.
// Rows are stored top-down as in a PNG file, and pixel (x, y) is column x of row y counted
// from the top; an uploader to OpenGL (whose first row is v = 0, the bottom) flips the rows.
// Textures are shared assets, held through std::shared_ptr<Texture>. Every change of the
// pixels raises revision(), so a renderer knows when to upload again.
// Bad coordinates throw std::out_of_range; bad or oversized sizes std::invalid_argument;
// reading an unreadable texture throws std::runtime_error naming it. PNG input that does not
// decode gives nullptr, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Color.h"

namespace engine {

enum class PixelFormat : std::uint8_t { RGB8, RGBA8 };

class Texture {
public:
    // Largest accepted side and pixel count, so a hostile file cannot ask for gigabytes.
    static constexpr int maxSide = 16384;
    static constexpr std::int64_t maxPixels = std::int64_t{1} << 26;

    // Filled with zero bytes: black, and transparent for RGBA. A side of 0 is allowed.
    Texture(int width, int height, PixelFormat format = PixelFormat::RGBA8, std::string name = {});

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    int channels() const { return format_ == PixelFormat::RGBA8 ? 4 : 3; }

    // A texture whose pixels live only on the graphics side cannot be read back; the reads
    // below then throw. Textures made or decoded here are readable.
    bool readable() const { return readable_; }
    void setReadable(bool readable) { readable_ = readable; }

    // width * height * channels bytes, rows top-down.
    const std::vector<std::uint8_t>& pixels() const;
    // Channels as byte / 255; alpha reads 1 for RGB.
    Color getPixel(int x, int y) const;
    // Channels clamped to [0, 1] and rounded to the nearest byte (NaN gives 0); alpha is
    // dropped for RGB.
    void setPixel(int x, int y, const Color& c);
    // Copies a w x h block of bytes in this texture's format (rows top-down, tightly packed)
    // to columns x.. and rows y..; the block must lie inside the texture.
    void setPixels(int x, int y, int w, int h, std::span<const std::uint8_t> data);
    void fill(const Color& c);
    // A copy in `format` (same name): RGB to RGBA gets opaque alpha, RGBA to RGB drops it.
    std::shared_ptr<Texture> converted(PixelFormat format) const;

    std::uint64_t revision() const { return revision_; }

    // PNG of colour type RGB or RGBA after the format; empty when encoding fails (a side of 0).
    std::vector<std::uint8_t> encodePng() const;
    // nullptr for anything that is not a complete PNG within the size limits. Images with
    // any transparency decode as RGBA8, all others (grey, palette, 16-bit) as RGB8.
    static std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> bytes);
    // Decodes the file and names the texture after its stem; nullptr when unreadable.
    static std::shared_ptr<Texture> loadPng(const std::filesystem::path& path);
    // false when the texture cannot be encoded or the file cannot be written.
    bool savePng(const std::filesystem::path& path) const;

private:
    void requireReadable(const char* operation) const;
    std::size_t offset(int x, int y, const char* operation) const;

    std::string name_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
    int width_;
    int height_;
    PixelFormat format_;
    bool readable_ = true;
};

}  // namespace engine
