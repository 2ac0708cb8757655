// What a ray cast reports (the ray itself, engine::Ray, comes with the camera in render/).
#pragma once

#include <glm/glm.hpp>

#include "platform/render/Ray.h"

namespace engine {

class MeshCollider;

struct RaycastHit {
    glm::vec3 point{0.0f};             // world position of the hit
    float distance = 0.0f;             // world distance from the ray's origin
    MeshCollider* collider = nullptr;  // valid until its object is destroyed
    int triangleIndex = -1;            // across the sub-meshes, as Mesh::triangle counts
    glm::vec3 normal{0.0f};            // world unit normal of the hit triangle's front
};

}  // namespace engine
