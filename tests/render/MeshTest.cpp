/*
 * Checks the geometry of the two built-in meshes, a unit cube and a flat square plane, by walking
 * their triangles through the index list. The cube's order of faces and vertices is pinned, as is
 * the winding that decides which side of a triangle is the front.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

using namespace engine;

TEST(Mesh, CubeFacesComeInTheFixedOrderWoundClockwiseFromOutside) {
    const auto cube = Mesh::cube();
    ASSERT_EQ(cube->vertices.size(), 24u);
    ASSERT_EQ(cube->normals.size(), 24u);
    ASSERT_EQ(cube->uv.size(), 24u);
    ASSERT_EQ(cube->triangleCount(), 12u);
    EXPECT_EQ(cube->boundsMin, glm::vec3(-0.5f));
    EXPECT_EQ(cube->boundsMax, glm::vec3(0.5f));
    // Listed in the mesh's face order, two triangles to a face: triangles 0 and 1 face forward,
    // and triangle 11 has 11 / 2 = 5, the right face.
    const glm::vec3 outward[6] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                  {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    const char* names[6] = {"forward", "up", "back", "down", "left", "right"};
    for (std::size_t t = 0; t < 12; ++t) {
        const glm::vec3 n = outward[t / 2];
        SCOPED_TRACE(std::string(names[t / 2]) + " triangle " + std::to_string(t));
        std::uint32_t idx[3];
        cube->triangle(t, idx);
        const glm::vec3 a = cube->vertices[idx[0]], b = cube->vertices[idx[1]],
                        c = cube->vertices[idx[2]];
        // The cross product gives the front side from the order of the corners alone, without the
        // stored normals. Swapping two indices would turn it round and the dot product would be
        // -1.
        const glm::vec3 front = glm::cross(b - a, c - a);
        EXPECT_NEAR(glm::dot(glm::normalize(front), n), 1.0f, 1e-6f);
        for (std::uint32_t i : idx) {
            EXPECT_FLOAT_EQ(glm::dot(cube->vertices[i], n), 0.5f);  // on the face's plane
            EXPECT_EQ(cube->normals[i], n);
        }
    }
    // Each face's two triangles cover its four own vertices.
    for (std::uint32_t f = 0; f < 6; ++f) {
        std::uint32_t first[3], second[3];
        cube->triangle(2 * f, first);
        cube->triangle(2 * f + 1, second);
        for (std::uint32_t i : {first[0], first[1], first[2], second[0], second[1], second[2]}) {
            // Face f may use just the vertices 4f to 4f + 3, for example 8 to 11 for face 2.
            // Corners are not shared between faces because each face needs its own normals and
            // texture coordinates there.
            EXPECT_GE(i, 4 * f);
            EXPECT_LT(i, 4 * f + 4);
        }
    }
    EXPECT_EQ(Mesh::cube(), cube);  // one shared mesh for every block
}

TEST(Mesh, PlaneFacesUpAtItsHeight) {
    const auto plane = Mesh::plane(20.0f, -0.5f);
    ASSERT_EQ(plane->triangleCount(), 2u);
    // The first argument is the full side length, so 20 reaches from -10 to 10, and the second is
    // the height.
    EXPECT_EQ(plane->boundsMin, glm::vec3(-10, -0.5f, -10));
    EXPECT_EQ(plane->boundsMax, glm::vec3(10, -0.5f, 10));
    for (std::size_t t = 0; t < 2; ++t) {
        std::uint32_t idx[3];
        plane->triangle(t, idx);
        const glm::vec3 a = plane->vertices[idx[0]], b = plane->vertices[idx[1]],
                        c = plane->vertices[idx[2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    std::uint32_t idx[3];
    // Valid triangle numbers are 0 and 1, so the first one past the end must throw.
    EXPECT_THROW(plane->triangle(2, idx), std::out_of_range);
}
