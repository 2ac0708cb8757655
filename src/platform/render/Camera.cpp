/*
 * Finds the camera in use and converts between world space, screen pixels and OpenGL's matrices.
 * Rays, projected points and the projection matrix all take their vertical extent from tanHalfFov,
 * so picking agrees with what is drawn. The pose comes from the transform's position and rotation
 * alone.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

Camera* findIn(const GameObject& obj) {
    // An inactive object ends the search for its whole subtree, so activeSelf is enough here: the
    // ancestors were already found active.
    if (!obj.activeSelf()) return nullptr;
    for (const auto& c : obj.components())
        if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) return cam;
    for (const auto& ch : obj.children())
        if (Camera* cam = findIn(*ch)) return cam;
    return nullptr;
}

glm::vec2 screenSize(ScreenSize s) {
    return {s.width > 0 ? static_cast<float>(s.width) : 1.0f,
            s.height > 0 ? static_cast<float>(s.height) : 1.0f};
}

}  // namespace

Camera* Camera::main(World& world) {
    for (const auto& root : world.roots())
        if (Camera* cam = findIn(*root)) return cam;
    return nullptr;
}

float Camera::aspect(ScreenSize screen) {
    const glm::vec2 s = screenSize(screen);
    return s.x / s.y;
}

float Camera::tanHalfFov(float aspectRatio) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    return aspectRatio > 1.0f ? t * landscapeFovScale : t;
}

Ray Camera::screenPointToRay(glm::vec2 pixel, ScreenSize screen) const {
    // Maps 0..size to -1..1: on a 200 x 100 screen pixel (200, 50) gives (1, 0), and at 60 degrees
    // with scale 1 the local direction is about (1.155, 0, 1) before normalising.
    const glm::vec2 ndc = pixel / screenSize(screen) * 2.0f - 1.0f;
    const float t = tanHalfFov(aspect(screen));
    const glm::vec3 local{ndc.x * t * aspect(screen), ndc.y * t, 1.0f};
    const Transform& tr = transform();
    return {tr.position(), glm::normalize(tr.rotation() * local)};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 point, ScreenSize screen) const {
    const Transform& tr = transform();
    const glm::vec3 v = glm::inverse(tr.rotation()) * (point - tr.position());
    // A point in the camera's plane has no projection; a tiny depth keeps the result finite.
    const float z = v.z != 0.0f ? v.z : 1e-30f;
    const float t = tanHalfFov(aspect(screen));
    const glm::vec2 ndc{v.x / (z * t * aspect(screen)), v.y / (z * t)};
    // Returns the real v.z, not the substituted depth, so a point in the camera's plane still
    // reports 0.
    return {(ndc + 1.0f) * 0.5f * screenSize(screen), v.z};
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& tr = transform();
    const glm::mat4 worldToCamera = glm::mat4_cast(glm::inverse(tr.rotation())) *
                                    glm::translate(glm::mat4(1.0f), -tr.position());
    // Mirroring z turns the left-handed camera frame into OpenGL's right-handed one.
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * worldToCamera;
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    // glm::perspective takes a full angle, so the scaled tangent is turned back into one; passing
    // fieldOfView would lose landscapeFovScale.
    return glm::perspective(2.0f * std::atan(tanHalfFov(aspectRatio)), aspectRatio, nearClip,
                            farClip);
}

}  // namespace engine
