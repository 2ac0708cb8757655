// A texture's mipmap chain made on the CPU. The GL's own glGenerateMipmap runs the driver's
// blit path: on a software rasteriser (Mesa's llvmpipe, what headless runs and CI use) the first
// call of each pixel format compiles shaders, tens of milliseconds before the first frame shows,
// while the chain of a small texture costs microseconds here.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // tightly packed rows, `channels` bytes a pixel
};

// The next level down: each side halved (rounded down, at least 1), each pixel the rounded mean
// of the 2 x 2 (or, along a side of 1, the 2 x 1) pixels it covers; an odd last row or column
// of the source is left out, as a box filter of a power-of-two chain would never meet one.
MipLevel halveLevel(const std::uint8_t* pixels, int width, int height, int channels);

}  // namespace engine
