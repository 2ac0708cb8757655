/*
 * Holds pixels as one tightly packed byte array and moves them between colours, raw blocks and PNG
 * data. The constructor fixes size and format for good, so the array's length never changes and
 * offset() can turn any checked coordinate into an index. Reads of the pixels first pass
 * requireReadable(), while writes do not need it. The public writers raise revision_ after the
 * bytes are in place; converted() and decodePng() fill a new texture directly, so it starts at
 * revision 0.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <png.h>

#include "platform/core/WholeFile.h"

namespace engine {

namespace {

std::uint8_t toByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

// Takes 64-bit values so that an unsigned width from a PNG header keeps its value and the product
// cannot overflow once both sides have passed. 16384 x 4096 is exactly the pixel limit and passes;
// 16384 x 16384 has allowed sides but four times too many pixels.
bool sizeAllowed(std::int64_t w, std::int64_t h) {
    return w >= 0 && h >= 0 && w <= Texture::maxSide && h <= Texture::maxSide &&
           w * h <= Texture::maxPixels;
}

std::string describe(const char* operation, const std::string& name) {
    return std::string(operation) + ": texture '" + name + "'";
}

}  // namespace

Texture::Texture(int width, int height, PixelFormat format, std::string name)
    : name_(std::move(name)), width_(width), height_(height), format_(format) {
    // Checked before the allocation below, so a negative side never becomes a huge unsigned byte
    // count.
    if (!sizeAllowed(width, height))
        throw std::invalid_argument(describe("Texture()", name_) + " has a bad size " +
                                    std::to_string(width) + "x" + std::to_string(height));
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                       static_cast<std::size_t>(channels()),
                   0);
}

void Texture::requireReadable(const char* operation) const {
    if (!readable_) throw std::runtime_error(describe(operation, name_) + " is not readable");
}

// Index of the pixel's first byte. In an RGB texture 4 pixels wide, pixel (2, 1) gives (1 * 4 + 2)
// * 3 = 18. The operation name is passed in so that the error names the public call that failed.
std::size_t Texture::offset(int x, int y, const char* operation) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range(describe(operation, name_) + ": pixel " + std::to_string(x) + "," +
                                std::to_string(y) + " outside " + std::to_string(width_) + "x" +
                                std::to_string(height_));
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(channels());
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    requireReadable("Texture::pixels()");
    return pixels_;
}

Color Texture::getPixel(int x, int y) const {
    requireReadable("Texture::getPixel()");
    const std::uint8_t* p = pixels_.data() + offset(x, y, "Texture::getPixel()");
    // An RGB pixel has no fourth byte; for the last pixel p[3] would lie past the end of the
    // array.
    const float a = format_ == PixelFormat::RGBA8 ? p[3] / 255.0f : 1.0f;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, a};
}

void Texture::setPixel(int x, int y, const Color& c) {
    std::uint8_t* p = pixels_.data() + offset(x, y, "Texture::setPixel()");
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    if (format_ == PixelFormat::RGBA8) p[3] = toByte(c.a);
    ++revision_;
}

// Both checks run before anything is written, so a rejected block leaves the texture unchanged.
// Surplus bytes in data are ignored.
void Texture::setPixels(int x, int y, int w, int h, std::span<const std::uint8_t> data) {
    // 64-bit sums so that huge arguments cannot wrap past the checks.
    const std::int64_t right = std::int64_t{x} + w, bottom = std::int64_t{y} + h;
    if (x < 0 || y < 0 || w < 0 || h < 0 || right > width_ || bottom > height_)
        throw std::out_of_range(describe("Texture::setPixels()", name_) + ": block " +
                                std::to_string(x) + "," + std::to_string(y) + " " +
                                std::to_string(w) + "x" + std::to_string(h) + " outside " +
                                std::to_string(width_) + "x" + std::to_string(height_));
    const std::size_t row = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels());
    if (data.size() < row * static_cast<std::size_t>(h))
        throw std::invalid_argument(describe("Texture::setPixels()", name_) + ": " +
                                    std::to_string(data.size()) + " bytes for a " +
                                    std::to_string(w) + "x" + std::to_string(h) + " block");
    // An empty block may touch the far edge, such as x == width_ with w == 0, which passes the
    // range check but would make offset() throw. Leaving here also keeps the revision, as no pixel
    // changed.
    if (row == 0 || h == 0) return;
    // Source rows are packed at the block's width and target rows at the texture's, so each row
    // needs its own copy.
    for (int r = 0; r < h; ++r)
        std::memcpy(pixels_.data() + offset(x, y + r, "Texture::setPixels()"),
                    data.data() + row * static_cast<std::size_t>(r), row);
    ++revision_;
}

void Texture::fill(const Color& c) {
    const std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    const std::size_t n = static_cast<std::size_t>(channels());
    // The array's size is a multiple of n, so the last copy ends exactly at its end. For RGB only
    // the first three bytes of px are used.
    for (std::size_t i = 0; i < pixels_.size(); i += n) std::memcpy(pixels_.data() + i, px, n);
    ++revision_;
}

// Asking for the format it already has still gives a separate copy.
std::shared_ptr<Texture> Texture::converted(PixelFormat format) const {
    requireReadable("Texture::converted()");
    auto out = std::make_shared<Texture>(width_, height_, format, name_);
    const std::size_t from = static_cast<std::size_t>(channels());
    const std::size_t to = static_cast<std::size_t>(out->channels());
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = pixels_.data() + i * from;
        std::uint8_t* d = out->pixels_.data() + i * to;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        if (to == 4) d[3] = from == 4 ? s[3] : 255;
    }
    return out;
}

// libpng's simplified API keeps its setjmp/longjmp error handling inside libpng, so no C++
// frame is ever jumped over here.
std::vector<std::uint8_t> Texture::encodePng() const {
    requireReadable("Texture::encodePng()");
    if (width_ == 0 || height_ == 0) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = format_ == PixelFormat::RGBA8 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // libpng counts the stride in components, which equals bytes at 8 bits per channel; a positive
    // stride means the top row comes first.
    const png_int_32 stride = width_ * channels();
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size it needs; the second call then writes into a
    // buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), stride, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), stride, nullptr))
        return {};
    // The second call sets size to the bytes it really wrote, so anything beyond them is cut off.
    out.resize(size);
    return out;
}

std::shared_ptr<Texture> Texture::decodePng(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, which makes the dimensions known before any memory is set aside for
    // pixels.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    if (!sizeAllowed(image.width, image.height) || image.width == 0 || image.height == 0) {
        png_image_free(&image);
        return nullptr;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Setting the format asks libpng to convert grey, palette and 16-bit input to 8-bit RGB or
    // RGBA. Alpha is kept wherever the source has it, so no background colour is needed below.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    auto tex =
        std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height),
                                  alpha ? PixelFormat::RGBA8 : PixelFormat::RGB8);
    const png_int_32 stride = tex->width_ * tex->channels();
    const bool ok =
        png_image_finish_read(&image, nullptr, tex->pixels_.data(), stride, nullptr) != 0;
    png_image_free(&image);
    // After a failed read the texture may be partly filled, so it is dropped and not returned.
    return ok ? tex : nullptr;
}

std::shared_ptr<Texture> Texture::loadPng(const std::filesystem::path& path) {
    // Reading a folder makes the stream throw on some libraries and fail quietly on others.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::vector<std::uint8_t> bytes;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return nullptr;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    // An empty file reaches this point with no bytes and gets nullptr from decodePng().
    auto tex = decodePng(bytes);
    if (tex) tex->setName(path.stem().string());
    return tex;
}

bool Texture::savePng(const std::filesystem::path& path) const {
    // encodePng() would throw for an unreadable texture, whereas this method reports failure by
    // its result.
    if (!readable_) return false;
    const std::vector<std::uint8_t> bytes = encodePng();
    if (bytes.empty()) return false;
    // Through the one atomic write: a reader never meets half a PNG, and a failure leaves an
    // earlier file of that name as it was.
    return writeWholeFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace engine
