/*
 * Stores each pose relative to the parent and derives world values on request. A setter changes
 * the local fields and calls changed(), which only marks this object's own cache stale;
 * descendants find out on their next localToWorld(), by comparing the parent version they last saw
 * with the current one. World setters convert their argument into the parent's frame and then go
 * through the local setters.
 */
#include "platform/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// Counting starts at 1 because 0 is reserved for "stale" and "no parent". The counter is shared,
// so no two matrices carry the same version.
std::uint64_t nextVersion() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360 in float, which lies outside the
    // range.
    if (r >= 360.0f) r -= 360.0f;
    // Angles that are 360 less a rounding error read as 0.
    if (r > 360.0f - 1e-4f) r = 0.0f;
    if (r == 0.0f) r = 0.0f;  // no negative zero
    return r;
}

}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector: z first, then x, then y.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. R = Ry * Rx * Rz gives R(1,2) = -sin(x).
    const float r12 = m[2][1];
    float x, y, z;
    if (std::fabs(r12) < 0.999999f) {
        x = std::asin(-r12);
        // Both arguments carry the same factor cos(x), which cancels in atan2. Near x = 90 or -90
        // degrees that factor vanishes, hence the separate branch below.
        z = std::atan2(m[0][1], m[1][1]);
        y = std::atan2(m[2][0], m[2][2]);
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all in y.
        x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        z = 0.0f;
        // With z = 0 the first column is (cos y, 0, -sin y), so these two entries give y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

void Transform::changed() {
    worldVersion_ = 0;
    if (owner_->parent()) owner_->world().transformChanged(*owner_);
}

void Transform::setLocalPosition(const glm::vec3& p) {
    position_ = p;
    changed();
}
void Transform::setLocalRotation(const glm::quat& q) {
    rotation_ = glm::normalize(q);
    changed();
}
void Transform::setLocalScale(const glm::vec3& s) {
    scale_ = s;
    changed();
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(quatFromEuler(degrees));
}
void Transform::setLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    position_ = p;
    rotation_ = glm::normalize(q);
    scale_ = s;
    changed();
}
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(rotation_); }

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::mat4_cast(rotation_);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right: a
    // point is scaled, then rotated, then moved.
    m[0] *= scale_.x;
    m[1] *= scale_.y;
    m[2] *= scale_.z;
    m[3] = glm::vec4(position_, 1.0f);
    return m;
}

glm::mat4 Transform::localToWorld() const {
    const GameObject* parent = owner_->parent();
    if (!parent) {
        // A nonzero seen version means the cached matrix was built under a parent, so it can't
        // serve a top-level object.
        if (worldVersion_ == 0 || parentVersionSeen_ != 0) {
            world_ = glm::mat4x3(localMatrix());
            worldVersion_ = nextVersion();
            parentVersionSeen_ = 0;
        }
        return glm::mat4(world_);
    }
    const Transform& pt = parent->transform();
    // This must run before the comparison, since it refreshes pt.worldVersion_. If the parent was
    // rebuilt as version 9 and this object last saw 4, its own matrix is rebuilt too.
    const glm::mat4 pm = pt.localToWorld();
    if (worldVersion_ == 0 || parentVersionSeen_ != pt.worldVersion_) {
        world_ = glm::mat4x3(pm * localMatrix());
        worldVersion_ = nextVersion();
        parentVersionSeen_ = pt.worldVersion_;
    }
    return glm::mat4(world_);
}

glm::mat4 Transform::localToTop() const {
    glm::mat4 m = localMatrix();
    // Stops below the top-level ancestor, whose own pose is left out. For top > a > b, calling
    // this on b gives a's matrix times b's.
    for (const GameObject* p = owner_->parent(); p && p->parent(); p = p->parent())
        m = p->transform().localMatrix() * m;
    if (!owner_->parent()) return glm::mat4(1.0f);
    return m;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    // Multiplies rotations up the chain instead of reading the world matrix, whose columns also
    // contain scale.
    glm::quat q = rotation_;
    for (const GameObject* p = owner_->parent(); p; p = p->parent())
        q = p->transform().rotation_ * q;
    return glm::normalize(q);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }

glm::vec3 Transform::lossyScale() const {
    const glm::mat4 m = localToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

void Transform::setPosition(const glm::vec3& world) {
    const GameObject* parent = owner_->parent();
    setLocalPosition(parent ? parent->transform().inverseTransformPoint(world) : world);
}

void Transform::setRotation(const glm::quat& world) {
    const GameObject* parent = owner_->parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * world : world);
}

void Transform::setEulerAngles(const glm::vec3& worldDegrees) {
    setRotation(quatFromEuler(worldDegrees));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const float len = glm::length(axis);
    // A zero axis has no direction, and dividing by its length would give NaN.
    if (len <= 0.0f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), axis / len);
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    setPosition(point + turn * (pos - point));
    setRotation(turn * rot);
}

}  // namespace engine
