// Small scenes for the tracer's tests: built from boxes of cells, looked at by a camera
// aimed at a point, with a helper that finds the pixel a point of the scene falls on.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "tracer/TraceScene.h"

namespace cw::tracer::testing {

inline void addBox(std::vector<VoxelVolume::Cell>& cells, glm::ivec3 lo, glm::ivec3 hi,
                   std::uint16_t surface) {
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) cells.push_back({{x, y, z}, surface});
}

inline View lookAt(glm::vec3 eye, glm::vec3 target, int width, int height, float fovY = 40.0f) {
    View v;
    v.origin = eye;
    v.forward = glm::normalize(target - eye);
    // Left-handed: right = up x forward.
    v.right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), v.forward));
    v.up = glm::cross(v.forward, v.right);
    v.tanY = std::tan(glm::radians(fovY) / 2.0f);
    v.tanX = v.tanY * static_cast<float>(width) / static_cast<float>(height);
    v.width = width;
    v.height = height;
    return v;
}

// The pixel (column, row from the top) that `p` is seen in.
inline glm::ivec2 pixelOf(const View& v, glm::vec3 p) {
    const glm::vec3 d = p - v.origin;
    const float z = glm::dot(d, v.forward);
    const float sx = glm::dot(d, v.right) / (z * v.tanX);
    const float sy = glm::dot(d, v.up) / (z * v.tanY);
    return {static_cast<int>((sx + 1.0f) * 0.5f * v.width),
            static_cast<int>((1.0f - sy) * 0.5f * v.height)};
}

// A plate of 11 x 11 cells (top at y = 1) with a pillar of 1 x 5 cells on its centre, a sun
// low from -x: the pillar's shadow falls along +x on the plate.
inline Scene pillarOnPlate() {
    Scene s;
    std::vector<VoxelVolume::Cell> cells;
    addBox(cells, {-5, 0, -5}, {5, 0, 5}, 1);
    addBox(cells, {0, 1, 0}, {0, 5, 0}, 2);
    s.volume = VoxelVolume(cells);
    s.surfaces = {{{0.8f, 0.8f, 0.8f}, 1.0f}, {{0.9f, 0.5f, 0.3f}, 1.0f}};
    s.light.toSun = glm::normalize(glm::vec3(-1.0f, 0.8f, 0.0f));
    return s;
}

// 400 blocks: a 10 x 10 plate, a 5 x 5 tower 11 high (a colour every few layers) and a 5 x 5
// ledge out of one side, so no turn but the full one shows it as it was. The turntable's tests
// and its benchmark both use it.
inline std::shared_ptr<Scene> tower400() {
    auto s = std::make_shared<Scene>();
    std::vector<VoxelVolume::Cell> cells;
    addBox(cells, {-5, 0, -5}, {4, 0, 4}, 1);
    for (int y = 1; y <= 11; ++y)
        addBox(cells, {-2, y, -2}, {2, y, 2}, static_cast<std::uint16_t>(2 + (y / 3) % 3));
    addBox(cells, {3, 6, -2}, {7, 6, 2}, 2);
    s->volume = VoxelVolume(cells);
    s->surfaces = {{{0.4f, 0.7f, 0.3f}, 1.0f},
                   {{0.9f, 0.4f, 0.2f}, 1.0f},
                   {{0.95f, 0.9f, 0.6f}, 1.0f},
                   {{0.3f, 0.5f, 0.9f}, 0.6f}};
    s->light.toSun = glm::normalize(glm::vec3(-0.55f, 0.8f, -0.4f));
    return s;
}

}  // namespace cw::tracer::testing
