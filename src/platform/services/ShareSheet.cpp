/*
 * Records each share request with its image size, then passes it to the installed sheet. The size
 * comes from the file's first bytes, without decoding the picture.
 */
#include "platform/services/ShareSheet.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

bool Shares::pngSize(const std::filesystem::path& file, int& width, int& height) {
    // The signature, then the IHDR chunk: length, type, width and height (big-endian).
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1a, '\n'};
    // Covers 8 signature bytes, 4 of length, 4 of type at offset 12, then width at 16 and height
    // at 20. A shorter file fails the read.
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    if (std::memcmp(head.data(), kSignature.data(), kSignature.size()) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return false;
    // The bytes 00 00 02 80 give 2 * 256 + 128 = 640.
    auto word = [&](int at) {
        return static_cast<std::uint32_t>(head[at]) << 24 |
               static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 |
               static_cast<std::uint32_t>(head[at + 3]);
    };
    const std::uint32_t w = word(16), h = word(20);
    // The upper bound keeps both casts to int in range.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void Shares::open(const ShareRequest& request) {
    Opened record{request.file().string(), request.subject(), request.text(), 0, 0};
    // The result can be ignored: on failure the outputs are untouched and the record keeps 0 x 0.
    pngSize(request.file(), record.width, record.height);
    opened_.push_back(std::move(record));
    sheet_->open(request);
}

}  // namespace engine
