// What a picture is made of: the model's cells with their surfaces, the block texture, the sky
// and its sun, the ground, and the view. Everything is in the lattice frame, where cell c
// fills [c, c + 1) on each axis and the ground is the plane y = groundY under the model.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "tracer/VoxelVolume.h"

namespace cw::tracer {

// A colour as the editor shows it (0..1 per channel); alpha below 1 is see-through (tinted
// glass: it passes light in proportion to 1 - alpha, coloured by the surface).
struct Surface {
    glm::vec3 colour{1.0f};
    float alpha = 1.0f;
};

// The block texture that multiplies every block's colour (its outline), `width` x `height`
// texels of 0..1 per channel, rows top-down. Empty: plain blocks.
struct BlockTexture {
    int width = 0;
    int height = 0;
    std::vector<glm::vec3> texels;
};

struct Lighting {
    glm::vec3 up{0.0f, 1.0f, 0.0f};     // unit, toward the zenith
    glm::vec3 toSun{0.0f, 1.0f, 0.0f};  // unit, toward the sun's centre
    float sunRadius = 0.05f;            // radians; the sun's disc softens the shadows
    float sunIrradiance = 3.2f;         // on a face turned to the sun
    glm::vec3 zenith{0.32f, 0.48f, 0.78f};
    glm::vec3 horizon{0.78f, 0.86f, 0.95f};
    float skyRadiance = 0.38f;
    bool ground = true;
    float groundY = 0.0f;
    glm::vec3 groundColour{0.80f, 0.78f, 0.74f};
};

// A pinhole camera: pixel (x, y), rows counted from the top, looks along
// forward + sx * tanX * right + sy * tanY * up with sx, sy in [-1, 1] across the image.
struct View {
    glm::vec3 origin{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float tanX = 0.577f;
    float tanY = 0.577f;
    int width = 0;
    int height = 0;
};

struct Scene {
    VoxelVolume volume;
    std::vector<Surface> surfaces;  // surfaces[s - 1] is the volume's surface s
    BlockTexture texture;
    Lighting light;
    int bounces = 3;  // diffuse bounces after the first hit
};

// The view turned by `degrees` about the vertical line through `pivot` (left-handed, as the
// world's turns), with the sun turned alike so that the light stays where the camera has it.
View turnedView(const View& view, glm::vec3 pivot, float degrees);
Lighting turnedLight(const Lighting& light, float degrees);

}  // namespace cw::tracer
