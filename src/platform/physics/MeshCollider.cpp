#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/Physics.h"

namespace engine {

namespace {

// Barycentric slack: a point exactly on a shared edge must not fall between both triangles
// through rounding. In units of the triangle's own edges, so it is scale-free.
constexpr float kEdgeSlack = 1e-6f;
// Rays closer than this (as a cosine) to a triangle's plane count as parallel to it.
constexpr float kParallelCos = 1e-7f;

}  // namespace

void MeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (slot_ != kUnlisted)
        if (Physics* p = world().subsystem<Physics>()) p->markDirty(*this);
}

void MeshCollider::onAwake() {
    if (Physics* p = world().subsystem<Physics>()) p->add(*this);
}

void MeshCollider::onDestroy() {
    if (slot_ == kUnlisted) return;
    if (Physics* p = world().subsystem<Physics>()) p->remove(*this);
}

bool MeshCollider::intersectLocal(const glm::vec3& origin, const glm::vec3& dir, float tMax,
                                  LocalHit& out) const {
    if (!mesh_ || mesh_->vertices.empty()) return false;
    const Mesh& m = *mesh_;
    // Cheap rejection first: most rays that reach a collider in a naive scan miss its box.
    const Aabb box{m.boundsMin, m.boundsMax};
    if (RayQuery(origin, dir).enter(box, tMax) < 0.0f) return false;

    const float dirLen2 = glm::dot(dir, dir);
    const auto vertexCount = m.vertices.size();
    bool found = false;
    int base = 0;
    for (const auto& sub : m.submeshes) {
        const std::size_t count = sub.size() / 3;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t ia = sub[3 * k], ib = sub[3 * k + 1], ic = sub[3 * k + 2];
            if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
            const glm::vec3& a = m.vertices[ia];
            const glm::vec3 e1 = m.vertices[ib] - a;
            const glm::vec3 e2 = m.vertices[ic] - a;
            // Moller-Trumbore. det = dot(e1, cross(dir, e2)) = -dot(dir, n) with n = cross(e1, e2),
            // so det > 0 exactly when the ray meets the triangle's front.
            const glm::vec3 p = glm::cross(dir, e2);
            const float det = glm::dot(e1, p);
            if (det <= 0.0f) continue;
            const glm::vec3 n = glm::cross(e1, e2);
            if (det * det <= kParallelCos * kParallelCos * dirLen2 * glm::dot(n, n)) continue;
            const float inv = 1.0f / det;
            const glm::vec3 s = origin - a;
            const float u = glm::dot(s, p) * inv;
            if (u < -kEdgeSlack || u > 1.0f + kEdgeSlack) continue;
            const glm::vec3 q = glm::cross(s, e1);
            const float v = glm::dot(dir, q) * inv;
            if (v < -kEdgeSlack || u + v > 1.0f + kEdgeSlack) continue;
            const float t = glm::dot(e2, q) * inv;
            if (t < 0.0f || t > tMax || (found && t >= out.t)) continue;
            out.t = t;
            out.triangle = base + static_cast<int>(k);
            out.normal = n;
            found = true;
        }
        base += static_cast<int>(count);
    }
    return found;
}

}  // namespace engine
