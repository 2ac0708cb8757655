// Animated GIF files of equally sized RGB frames that loop for ever: one palette of 255
// colours for the whole animation (a median cut of the frames' colours, so a colour does not
// flicker from frame to frame), and every frame after the first stored as the rectangle that
// changed, its unchanged pixels transparent over the frame before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cw::tracer {

struct GifFrames {
    int width = 0;
    int height = 0;
    int delayCentiseconds = 5;                    // how long each frame shows
    std::vector<std::vector<std::uint8_t>> rgb;  // width * height * 3 bytes each, rows top-down
};

// The file's bytes; empty (and `error` says why) when the frames are none, of other sizes
// than width x height, or the encoder fails.
std::vector<std::uint8_t> encodeAnimatedGif(const GifFrames& frames, std::string* error = nullptr);

}  // namespace cw::tracer
