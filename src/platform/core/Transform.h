// Pose of a scene object: local position, rotation and scale relative to its parent.
// World matrices are computed on demand and cached; a local change invalidates the cache
// of the subtree through version numbers, so nothing is walked eagerly.
// Units: world units and degrees. Euler angles use the order z, then x, then y, each
// reported in [0, 360). The world is left-handed, y up, +z forward.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& localPosition() const { return position_; }
    const glm::quat& localRotation() const { return rotation_; }
    const glm::vec3& localScale() const { return scale_; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    void setLocalEulerAngles(const glm::vec3& degrees);
    void setLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    // Scale along the object's own axes in the world; exact when no skew is involved.
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setEulerAngles(const glm::vec3& worldDegrees);

    // By value: the cache keeps only the affine rows, which is most of a block's memory saved.
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::mat4 localMatrix() const;
    // Matrix from this object's frame to the frame of its top-level ancestor.
    glm::mat4 localToTop() const;

    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const;
    glm::vec3 forward() const { return transformDirection({0, 0, 1}); }
    glm::vec3 up() const { return transformDirection({0, 1, 0}); }
    glm::vec3 right() const { return transformDirection({1, 0, 0}); }

    // Turns about the world axis through a world point: the position swings about the point
    // and the orientation turns by the same rotation.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Version of the cached world matrix; changes whenever it is recomputed.
    std::uint64_t worldVersion() const {
        localToWorld();
        return worldVersion_;
    }

private:
    friend class GameObject;
    void changed();

    GameObject* owner_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    // Affine, so the fourth row is always (0, 0, 0, 1) and not stored. A new parent marks the
    // local pose dirty (setParent), so the parent's version alone tells when to recompute.
    mutable glm::mat4x3 world_{1.0f};
    mutable std::uint64_t worldVersion_ = 0;  // 0: the local pose changed since world_ was made
    mutable std::uint64_t parentVersionSeen_ = 0;  // 0: made as a top-level object
};

// Euler helpers in the engine's order (z, then x, then y).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace engine
