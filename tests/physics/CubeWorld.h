// A world with physics and helpers to place unit cubes, shared by the physics tests.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cubeworld {

// Outward normals of the cube's faces in mesh order: faces k owns triangles 2k and 2k + 1.
inline const glm::vec3 kFaceNormals[6] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                          {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
inline const char* const kFaceNames[6] = {"forward", "up", "back", "down", "left", "right"};

class CubeWorld : public ::testing::Test {
protected:
    engine::World world;
    engine::Physics& physics = world.addSubsystem<engine::Physics>();

    engine::GameObject& cube(std::string name, glm::vec3 localPos,
                             engine::GameObject* parent = nullptr, int layer = 0) {
        engine::GameObject& obj = world.create(std::move(name), parent);
        obj.setLayer(layer);
        obj.transform().setLocalPosition(localPos);
        obj.addComponent<engine::MeshCollider>(engine::Mesh::cube());
        return obj;
    }
    std::optional<engine::RaycastHit> cast(glm::vec3 origin, glm::vec3 dir, std::uint32_t mask = 1,
                                           float maxDistance = engine::Physics::kUnlimited) {
        return physics.raycast({origin, dir}, mask, maxDistance);
    }
    // The object hit, or "" for a miss.
    std::string hitName(glm::vec3 origin, glm::vec3 dir, std::uint32_t mask = 1) {
        auto h = cast(origin, dir, mask);
        return h ? h->collider->gameObject().name() : std::string();
    }
};

}  // namespace cubeworld
