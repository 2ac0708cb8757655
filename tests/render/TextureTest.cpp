/*
 * Checks the texture's pixel storage and its PNG encoding and decoding. Pixels are kept as rows
 * from the top down, three or four bytes each, and must come through encoding, decoding and files
 * unchanged. Some PNG inputs are written by libpng directly or patched byte by byte with a
 * recomputed checksum, so that the decoder meets layouts and damage the encoder does not produce.
 * The remaining tests cover bounds, format conversion and textures whose pixels may not be read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <png.h>
#include <unistd.h>

#include "platform/render/Texture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A pattern in which every byte of every pixel differs from its neighbours.
std::shared_ptr<Texture> patterned(int w, int h, PixelFormat f) {
    // The bytes run 11, 48, 85, 122, 159, 196, 233 and then wrap to 14. Swapped channels, shifted
    // pixels or mixed rows therefore show up when the bytes are compared.
    auto t = std::make_shared<Texture>(w, h, f, "pattern");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w * h * t->channels()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    t->setPixels(0, 0, w, h, bytes);
    return t;
}

// PNG colour type, the byte after the bit depth in the IHDR chunk.
int colorType(const std::vector<std::uint8_t>& png) { return png.size() > 25 ? png[25] : -1; }

// The CRC-32 that PNG uses, worked out bit by bit from the lowest bit up. The term 0u - (c & 1u)
// is all ones when the lowest bit is set and 0 otherwise, so the polynomial is mixed in without a
// branch. The start value and the final inversion are part of the standard and must stay for the
// result to match.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its numbers with the highest byte first. For 100000, which is 0x000186A0, the shifts
// 24, 16, 8 and 0 write 00, 01, 86 and A0. The four bytes from at onwards must already exist,
// since the vector is not grown.
void putBigEndian(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Writes a PNG through libpng with a pixel layout this code never produces itself.
std::vector<std::uint8_t> foreignPng(std::uint32_t format, int w, int h,
                                     const std::vector<std::uint8_t>& px) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    png_alloc_size_t size = 0;
    // With no output buffer libpng just reports the number of bytes needed in size, which the
    // buffer below is then made from.
    png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr));
    // The second call stores the number of bytes it really wrote, so the buffer is cut to that
    // length.
    out.resize(size);
    return out;
}

}  // namespace

TEST(Texture, PngRoundTripKeepsEveryByteAndTheColourType) {
    struct Row {
        int w, h;
        PixelFormat format;
        int pngColorType;  // 2 truecolour, 6 truecolour with alpha
    };
    const Row rows[] = {{1, 1, PixelFormat::RGB8, 2},  {3, 5, PixelFormat::RGB8, 2},
                        {17, 2, PixelFormat::RGB8, 2}, {1, 1, PixelFormat::RGBA8, 6},
                        {7, 3, PixelFormat::RGBA8, 6}, {2, 31, PixelFormat::RGBA8, 6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h) + " channels " +
                     std::to_string(r.pngColorType == 6 ? 4 : 3));
        auto original = patterned(r.w, r.h, r.format);
        // The encoded bytes are checked for their colour type before decoding. A round trip alone
        // would not reveal an RGB image stored with an alpha channel that the decoder then drops.
        const std::vector<std::uint8_t> png = original->encodePng();
        ASSERT_FALSE(png.empty());
        EXPECT_EQ(colorType(png), r.pngColorType);
        auto back = Texture::decodePng(png);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->width(), r.w);
        EXPECT_EQ(back->height(), r.h);
        EXPECT_EQ(back->format(), r.format);
        EXPECT_EQ(back->pixels(), original->pixels());
    }
}

TEST(Texture, RowsAreTopDownInMemoryAndInPng) {
    Texture t(2, 3, PixelFormat::RGB8);
    t.setPixel(1, 0, {1, 0, 0});  // top row, right column
    // Byte 3 is the red of the second pixel in the first row: (0 * 2 + 1) * 3 = 3. Were the rows
    // stored from the bottom up, it would be found further on.
    EXPECT_EQ(t.pixels()[3], 255);
    // Another reader sees the same row first.
    auto png = t.encodePng();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // The format has to be set between the two read calls, because both the buffer size and the
    // conversion depend on it. For 2 x 3 pixels in RGB the size is 18 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
    EXPECT_EQ(px, t.pixels());
}

TEST(Texture, ForeignLayoutsDecodeToRgbOrRgba) {
    // Grey becomes RGB with the grey repeated; grey with alpha becomes RGBA.
    auto grey = Texture::decodePng(foreignPng(PNG_FORMAT_GRAY, 2, 1, {10, 200}));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->format(), PixelFormat::RGB8);
    EXPECT_EQ(grey->pixels(), (std::vector<std::uint8_t>{10, 10, 10, 200, 200, 200}));
    auto greyAlpha = Texture::decodePng(foreignPng(PNG_FORMAT_GA, 1, 1, {90, 128}));
    ASSERT_NE(greyAlpha, nullptr);
    EXPECT_EQ(greyAlpha->format(), PixelFormat::RGBA8);
    EXPECT_EQ(greyAlpha->pixels(), (std::vector<std::uint8_t>{90, 90, 90, 128}));
}

TEST(Texture, BadPngBytesGiveNull) {
    const std::vector<std::uint8_t> good = patterned(9, 9, PixelFormat::RGBA8)->encodePng();
    // Makes sure that the cuts below stay inside the file. The signature takes 8 bytes and the
    // header chunk 25, so a cut at 33 leaves a complete header and nothing after it. The end
    // marker takes 12 bytes, so dropping 13 also removes the last byte of the checksum before it.
    ASSERT_GT(good.size(), 60u);
    std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},  // the signature alone
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
    };
    // A fixed seed makes the noise repeat from run to run, so a failure can be reproduced.
    std::srand(7);
    std::vector<std::uint8_t> noise(500);
    for (auto& b : noise) b = static_cast<std::uint8_t>(std::rand());
    inputs.push_back(noise);
    // Cut inside the header, the image data and its checksum. (A file cut only inside the final
    // end marker still holds every pixel, and decodes.)
    for (std::size_t cut :
         {std::size_t{12}, std::size_t{33}, std::size_t{50}, good.size() / 2, good.size() - 13})
        inputs.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<std::uint8_t> damaged = good;  // the header's CRC no longer matches
    // Byte 17 belongs to the width, which fills bytes 16 to 19. The stored checksum is left as it
    // was, so the mismatch is what must be noticed.
    damaged[17] ^= 0x40;
    inputs.push_back(damaged);
    std::vector<std::uint8_t> badType = good;  // well-formed header, colour type 5 does not exist
    badType[25] = 5;
    // The checksum covers the chunk's type and its data, 4 + 13 = 17 bytes from offset 12, and is
    // stored right after them at 29. Renewing it makes the decoder reach the colour type instead
    // of stopping at a mismatch.
    putBigEndian(badType, 29, crc32(badType.data() + 12, 17));
    inputs.push_back(badType);
    // A well-formed header that asks for 100000 x 100000 pixels.
    std::vector<std::uint8_t> huge = good;
    // Width is at offset 16 and height at 20. At four bytes a pixel this size would need 40 GB, so
    // the decoder has to give null for it rather than fail while allocating.
    putBigEndian(huge, 16, 100000);
    putBigEndian(huge, 20, 100000);
    putBigEndian(huge, 29, crc32(huge.data() + 12, 17));
    inputs.push_back(huge);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(Texture::decodePng(inputs[i]), nullptr) << "input " << i;
}

TEST(Texture, PixelAccessConvertsAndChecksBounds) {
    Texture t(4, 3, PixelFormat::RGBA8, "t");
    t.setPixel(3, 2, {1.5f, -1.0f, 0.5f, 0.25f});  // clamped and rounded to bytes
    const Color c = t.getPixel(3, 2);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    // 0.5 * 255 = 127.5 rounds up to 128, and the alpha of 0.25 gives 63.75 and so 64. Reading
    // divides by 255 again, so a stored colour can come back slightly changed.
    EXPECT_EQ(c.b, 128 / 255.0f);
    EXPECT_EQ(c.a, 64 / 255.0f);
    EXPECT_EQ(t.getPixel(0, 0), (Color{0, 0, 0, 0}));  // new textures are zeroed
    // One step outside each of the four sides; the largest valid position is (3, 2).
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}}) {
        EXPECT_THROW(t.getPixel(x, y), std::out_of_range) << x << "," << y;
        EXPECT_THROW(t.setPixel(x, y, {}), std::out_of_range) << x << "," << y;
    }
    Texture rgb(1, 1, PixelFormat::RGB8);
    rgb.setPixel(0, 0, {0.2f, 0.4f, 0.6f, 0.0f});
    EXPECT_EQ(rgb.getPixel(0, 0).a, 1.0f);  // RGB has no alpha to lose
}

TEST(Texture, SetPixelsWritesTheBlockAndRejectsBlocksOutside) {
    Texture t(4, 4, PixelFormat::RGB8, "t");
    const std::uint64_t before = t.revision();
    // Two by two pixels of three bytes, 12 bytes in all. Written at (1, 2), they cover columns 1
    // and 2 of rows 2 and 3, and the loop below checks that the other pixels stay black.
    const std::vector<std::uint8_t> block(2 * 2 * 3, 200);
    t.setPixels(1, 2, 2, 2, block);
    EXPECT_GT(t.revision(), before);  // the renderer uploads again
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(t.getPixel(x, y).r, (x >= 1 && x <= 2 && y >= 2) ? 200 / 255.0f : 0.0f)
                << x << "," << y;
    struct Bad {
        int x, y, w, h;
    };
    // None of these needs more than the 12 bytes at hand, so the position or size is at fault and
    // not the data. The last one starts at the largest int, where x + w would overflow and a
    // simple sum could pass the check.
    for (Bad b : {Bad{3, 0, 2, 1}, Bad{0, 3, 1, 2}, Bad{-1, 0, 1, 1}, Bad{0, 0, -1, 1},
                  Bad{0x7FFFFFFF, 0, 2, 1}})
        EXPECT_THROW(t.setPixels(b.x, b.y, b.w, b.h, block), std::out_of_range);
    // Here the rectangle fits, but 3 * 3 * 3 = 27 bytes are needed and 12 are given, which is
    // reported as a different exception.
    EXPECT_THROW(t.setPixels(0, 0, 3, 3, block), std::invalid_argument);  // too few bytes
    EXPECT_THROW(Texture(-1, 2), std::invalid_argument);
    // One beyond the largest side allowed, with the other side kept at 1 so that the side length
    // alone is the reason.
    EXPECT_THROW(Texture(Texture::maxSide + 1, 1), std::invalid_argument);
}

TEST(Texture, ConvertedCopiesBetweenFormats) {
    auto rgb = patterned(3, 2, PixelFormat::RGB8);
    auto rgba = rgb->converted(PixelFormat::RGBA8);
    EXPECT_EQ(rgba->name(), "pattern");
    ASSERT_EQ(rgba->format(), PixelFormat::RGBA8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(rgba->getPixel(x, y), rgb->getPixel(x, y));  // alpha 1
    // Going to RGBA adds alpha and leaves the colour bytes alone, so dropping it again must
    // restore the same bytes.
    EXPECT_EQ(rgba->converted(PixelFormat::RGB8)->pixels(), rgb->pixels());
    rgba->setPixel(0, 0, {0, 0, 0, 0});
    EXPECT_NE(rgb->getPixel(0, 0), rgba->getPixel(0, 0));  // a copy, not a view
}

TEST(Texture, UnreadableTextureRefusesReadsNamingIt) {
    Texture t(2, 2, PixelFormat::RGBA8, "gpuOnly");
    t.setReadable(false);
    try {
        // The exception is caught by hand because its message is checked too: it has to name the
        // texture. Reaching the next line means that nothing was thrown.
        t.encodePng();
        FAIL() << "encodePng read an unreadable texture";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'gpuOnly' is not readable"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(t.converted(PixelFormat::RGBA8), std::runtime_error);
    EXPECT_THROW(t.getPixel(0, 0), std::runtime_error);
    const test::TempDir tmp;
    // Saving reports the refusal as false, where encoding, converting and reading a pixel throw.
    EXPECT_FALSE(t.savePng(tmp.path() / "unreadable.png"));
}

TEST(Texture, FilesSaveLoadAndFailCleanly) {
    const test::TempDir tmp;
    const auto& dir = tmp.path();
    auto t = patterned(5, 4, PixelFormat::RGB8);
    ASSERT_TRUE(t->savePng(dir / "snap.png"));
    auto back = Texture::loadPng(dir / "snap.png");
    ASSERT_NE(back, nullptr);
    // The name comes from the file, without folder or extension; the original's name, "pattern",
    // is not kept in the PNG.
    EXPECT_EQ(back->name(), "snap");
    EXPECT_EQ(back->pixels(), t->pixels());
    EXPECT_EQ(Texture::loadPng(dir / "missing.png"), nullptr);
    EXPECT_EQ(Texture::loadPng(dir), nullptr);  // a folder
    // Saving does not create missing folders, so the caller has to make them first.
    EXPECT_FALSE(t->savePng(dir / "no" / "such" / "folder.png"));
    // A texture with a side of 0 can be constructed, but there is no image to write, so saving it
    // gives false.
    EXPECT_FALSE(Texture(0, 3).savePng(dir / "empty.png"));
}
