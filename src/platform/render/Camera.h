// A perspective camera on its object: it looks along the object's forward (+z) with the
// object's up (+y), in the left-handed world; the object's scale is ignored. Screen points
// are pixels with the origin at the bottom-left of the screen. The field of view is vertical,
// in degrees, expected in (0, 180); clip distances in world units, 0 < near < far.
// Seen through the camera, triangles that face it run clockwise on the screen, also after
// viewMatrix() and projectionMatrix() (so OpenGL draws with glFrontFace(GL_CW)).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/render/Color.h"
#include "platform/render/Ray.h"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    Color background{0.2f, 0.2f, 0.2f, 1.0f};
    // On a screen wider than tall the view's height is this much of what fieldOfView gives
    // (the tangent of the half angle is scaled): a layout that scales its UI by the short side
    // keeps the scene as large against the UI as in portrait. fieldOfView itself is unchanged.
    float landscapeFovScale = 1.0f;

    // The first enabled camera on an active object, depth first over the roots in order;
    // nullptr when there is none.
    static Camera* main(World& world);

    // The screen size is the world's unless given. A screen with a side of 0 or less counts as
    // 1 x 1, so nothing divides by zero.
    // The ray from the camera's position through the pixel; unit direction.
    Ray screenPointToRay(glm::vec2 pixel) const {
        return screenPointToRay(pixel, world().screen());
    }
    Ray screenPointToRay(glm::vec2 pixel, ScreenSize screen) const;
    // x, y: pixel; z: distance in front of the camera along its forward (negative behind it,
    // where x and y come out mirrored through the centre).
    glm::vec3 worldToScreenPoint(glm::vec3 point) const {
        return worldToScreenPoint(point, world().screen());
    }
    glm::vec3 worldToScreenPoint(glm::vec3 point, ScreenSize screen) const;

    // World to OpenGL's right-handed view space (the camera looks along -z there).
    glm::mat4 viewMatrix() const;
    // View space to OpenGL clip space (depth -1 at near, +1 at far).
    glm::mat4 projectionMatrix(float aspect) const;
    static float aspect(ScreenSize screen);

private:
    float tanHalfFov(float aspectRatio) const;
};

}  // namespace engine
