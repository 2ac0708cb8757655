// Triangle meshes. Triangles are wound clockwise seen from their front (outside), the
// convention of the left-handed world; a triangle's front normal is cross(b - a, c - a).
// Meshes are shared between renderers and colliders through shared_ptr<const Mesh>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Mesh {
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    // Triangle lists, three vertex indices per triangle, one list per sub-mesh. The triangle
    // index that ray casts report counts across the sub-meshes in order.
    std::vector<std::vector<std::uint32_t>> submeshes;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    std::size_t triangleCount() const;
    // The three corner indices of triangle `t` (global index across sub-meshes).
    void triangle(std::size_t t, std::uint32_t out[3]) const;
    void computeBounds();

    // The unit cube centred on its origin: 24 vertices, 12 triangles, two per face in the
    // order forward (+z), up (+y), back (-z), down (-y), left (-x), right (+x).
    static std::shared_ptr<const Mesh> cube();
    // The twelve edges of the unit cube as square bars `thickness` thick, centred on the
    // edges, so the frame shows around a unit cube at the same place: an outline.
    static std::shared_ptr<const Mesh> cubeFrame(float thickness);
    // A square facing up (+y) at height y, `size` units on a side, centred on the origin.
    static std::shared_ptr<Mesh> plane(float size, float y);
};

}  // namespace engine
