/*
 * Shrinks one 8-bit image by a box filter on the CPU, filling the destination in row order and
 * averaging the covered source pixels channel by channel.
 */
#include "platform/desktop/MipLevels.h"

#include <algorithm>
#include <cstddef>

namespace engine {

MipLevel halveLevel(const std::uint8_t* pixels, int width, int height, int channels) {
    MipLevel out;
    // A 5 x 1 source gives 2 x 1: 5 / 2 is 2, and 1 / 2 is 0, raised to 1. The highest column read
    // is then 3.
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    // Source pixels per destination pixel along each side: 2, or 1 where that side is 1 wide.
    const int sx = width > 1 ? 2 : 1, sy = height > 1 ? 2 : 1;
    const int count = sx * sy;
    const auto row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) *
                      static_cast<std::size_t>(channels));
    std::uint8_t* dst = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* top = pixels + static_cast<std::size_t>(y * sy) * row;
        const std::uint8_t* bottom = top + (sy > 1 ? row : 0);
        for (int x = 0; x < out.width; ++x) {
            const auto left = static_cast<std::size_t>(x * sx * channels);
            const auto right = left + static_cast<std::size_t>(sx > 1 ? channels : 0);
            for (int c = 0; c < channels; ++c) {
                // An int holds the sum, as four bytes can reach 1020. Half the count is added
                // before dividing to round: 1, 2, 2, 2 give (7 + 2) / 4 = 2.
                int sum = top[left + static_cast<std::size_t>(c)];
                if (sx > 1) sum += top[right + static_cast<std::size_t>(c)];
                if (sy > 1) {
                    sum += bottom[left + static_cast<std::size_t>(c)];
                    if (sx > 1) sum += bottom[right + static_cast<std::size_t>(c)];
                }
                *dst++ = static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

}  // namespace engine
