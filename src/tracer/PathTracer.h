// Light along the rays of a view: a path tracer (sun sampled with soft shadows, sky reached
// through cosine-weighted diffuse bounces, see-through surfaces as tinted glass with a
// reflection), and a quick shading without noise for animation frames (the sun with a hard
// shadow, the sky dimmed in the corners where cells meet). Both are pure functions of the
// scene, the pixel and the seed, so any thread may compute any pixel and a seed repeats.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "tracer/TraceScene.h"

namespace cw::tracer {

// Keeps a reference to the scene, which must outlive it.
class PathTracer {
public:
    explicit PathTracer(const Scene& scene) : PathTracer(scene, scene.light) {}
    // The scene under other light (a turntable's frame turns the sun with the camera).
    PathTracer(const Scene& scene, const Lighting& light);

    // One path through pixel (x, y) (jittered inside it), the `sample`-th of that pixel for
    // `seed`; linear radiance. `rays` counts every ray cast (primary, bounce, shadow).
    glm::vec3 sample(const View& view, int x, int y, std::uint64_t seed, std::uint32_t sample,
                     std::uint64_t& rays) const;
    // The quick shading through point (x + jx, y + jy) of the image, jx, jy in [0, 1).
    glm::vec3 quick(const View& view, float x, float y, std::uint64_t& rays) const;

    // Linear radiance to display bytes (a filmic curve, then the sRGB curve).
    static void toDisplay(const float* linear, std::size_t pixels, float scale, std::uint8_t* rgb);

private:
    struct Hit {
        float t = 0.0f;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        glm::ivec3 cell{0};
        int axis = 1;
        std::uint16_t surface = 0;  // 0 with ground: the ground; else the cell's surface
        bool ground = false;
        bool leaving = false;  // out of a see-through cell into an empty one
    };
    bool nearest(glm::vec3 o, glm::vec3 d, std::uint16_t medium, Hit& hit) const;
    // The share of the sun's light that reaches `p` along `toLight` (see-through cells tint it).
    glm::vec3 transmittance(glm::vec3 p, glm::vec3 toLight, std::uint64_t& rays) const;
    glm::vec3 sky(glm::vec3 d) const;
    glm::vec3 albedo(const Hit& hit) const;
    float cornerLight(const Hit& hit) const;
    bool opaqueCell(glm::ivec3 cell) const;
    glm::vec3 primary(const View& view, float px, float py) const;

    const Scene& scene_;
    Lighting light_;
    std::vector<glm::vec3> albedo_;  // linear, by surface number (0 unused)
    std::vector<float> alpha_;
    std::vector<glm::vec3> texture_;  // linear
    glm::vec3 groundAlbedo_;
    glm::vec3 sunTangent_, sunBitangent_;
    float cosSun_;
    glm::vec3 ambient_;  // the quick shading's sky
};

}  // namespace cw::tracer
