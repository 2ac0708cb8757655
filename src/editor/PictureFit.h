#pragma once

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace cw {

// Sizes the image so the picture keeps its proportions inside the frame that holds it
// (the snapshot panel shows snapshots, renders and turntable frames this way).
void fitToFrame(engine::Image& eye, const engine::Texture& picture);

}  // namespace cw
