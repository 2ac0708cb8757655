// A triangle-mesh collider on its object's layer (GameObject::layer, 0..31). One-sided: a ray
// hits a triangle only from its front (Mesh.h: clockwise seen from the front), so a ray that
// starts inside a closed mesh leaves it without a hit. Disabled colliders and colliders of
// inactive objects are not hit. The mesh is shared, never copied; a null or empty mesh, or a
// pose that squashes the mesh flat (a zero scale), is never hit. Bounds come from the mesh's
// boundsMin/boundsMax, so call Mesh::computeBounds after building a mesh.
// The collider joins the world's Physics subsystem when it wakes (add Physics first) and
// leaves it when its object is destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshCollider : public Cloneable<MeshCollider> {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}
    // A copy shares the mesh and is a collider of its own: it joins Physics when it wakes.
    MeshCollider(const MeshCollider& other) : Cloneable<MeshCollider>(other), mesh_(other.mesh_) {}
    MeshCollider& operator=(const MeshCollider&) = delete;

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    // Takes effect at the next cast.
    void setMesh(std::shared_ptr<const Mesh> mesh);

    void onAwake() override;
    void onDestroy() override;

    struct LocalHit {
        float t = 0.0f;
        int triangle = -1;
        glm::vec3 normal{0.0f};  // cross(b - a, c - a) of the hit triangle, not normalised
    };
    // Nearest front-facing triangle of the mesh along origin + t * dir, t in [0, tMax], both in
    // this collider's own frame (t counts in multiples of dir). Rays parallel to a triangle miss
    // it; points on an edge or a corner count as inside, so a ray through the edge between two
    // triangles hits one of them.
    bool intersectLocal(const glm::vec3& origin, const glm::vec3& dir, float tMax,
                        LocalHit& out) const;

private:
    friend class Physics;
    static constexpr std::uint32_t kUnlisted = 0xffffffffu;

    // Physics' bookkeeping: index in its collider list, tree id (0: in no tree), leaf id, and
    // index in its list of colliders to place at the next cast.
    std::uint32_t slot_ = kUnlisted;
    std::shared_ptr<const Mesh> mesh_;
    std::uint32_t tree_ = 0;
    std::int32_t leaf_ = -1;
    std::uint32_t pendingAt_ = kUnlisted;
};

}  // namespace engine
