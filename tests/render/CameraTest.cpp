/*
 * Checks that the camera's conversions between world points, screen pixels, rays and OpenGL clip
 * space agree with one another. The rig tests pose a camera through its object's transform,
 * project a point, then send the pixel back as a ray or compare it with the same point taken
 * through the projection and view matrices. Screen points hold pixels in x and y, counted from the
 * bottom left, and the depth along the camera's forward axis in z. A separate test follows which
 * camera counts as the main one while objects are hidden, disabled and destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

// A portrait screen whose centre is pixel (270, 480) and whose aspect ratio is 540 / 960 = 0.5625;
// the expected pixels in the tests rest on these numbers.
constexpr ScreenSize screen{540, 960};

// The tolerance is absolute and applies to x, y and z separately, so callers that compare pixels
// or long rays pass a larger one.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The members initialise in the order they are declared: the world must exist before it creates
// the object, and the object before the camera is added to it.
struct CameraRig : ::testing::Test {
    World world;
    GameObject& obj = world.create("Main Camera");
    Camera& cam = obj.addComponent<Camera>();

    void pose(glm::vec3 position, glm::vec3 euler) {
        obj.transform().setPosition(position);
        obj.transform().setEulerAngles(euler);
    }
};

}  // namespace

TEST_F(CameraRig, RayThroughAProjectedPointPassesThroughIt) {
    pose({3, 4, -10}, {20, -15, 5});
    const glm::vec3 forward = obj.transform().forward();
    for (glm::vec3 p : {glm::vec3{0, 0, 0}, {2.5f, 0, -1.5f}, {-4, 1, 3}, {3, 4, 30}}) {
        const glm::vec3 s = cam.worldToScreenPoint(p, screen);
        // The z of a screen point is the offset from the camera projected onto the forward axis,
        // not the straight distance. Points off the axis are therefore farther away than their z
        // says.
        EXPECT_NEAR(s.z, glm::dot(p - glm::vec3(3, 4, -10), forward), 1e-4f);
        const Ray ray = cam.screenPointToRay({s.x, s.y}, screen);
        expectNear(ray.origin, {3, 4, -10});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Because the direction has length 1, multiplying it by the straight distance to p must
        // land on p itself. That is why the length of the offset is used here and not s.z.
        const glm::vec3 along = ray.origin + ray.direction * glm::length(p - ray.origin);
        expectNear(along, p, 1e-3f);
    }
}

TEST_F(CameraRig, ScreenAxesFollowTheTurn) {
    // Centre pixel looks forward, the right edge to the object's right, the top edge up.
    struct Row {
        glm::vec3 euler, forward, right;
    };
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // a quarter turn about y looks along +x
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}},  // looking straight down
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.euler.x << "," << r.euler.y << "," << r.euler.z);
        pose({1, 2, 3}, r.euler);
        expectNear(cam.screenPointToRay({270, 480}, screen).direction, r.forward);
        const glm::vec3 toRight = cam.screenPointToRay({540, 480}, screen).direction;
        EXPECT_GT(glm::dot(toRight, r.right), 0.1f);
        // The cross product of forward and right is the camera's up: (0, 0, 1) x (1, 0, 0) = (0,
        // 1, 0). A ray at half the screen's height must have no part along it, or the view would
        // be rolled.
        EXPECT_NEAR(glm::dot(toRight, glm::cross(r.forward, r.right)), 0.0f, 1e-5f);
        const glm::vec3 s =
            cam.worldToScreenPoint(glm::vec3(1, 2, 3) + 5.0f * r.forward + r.right, screen);
        EXPECT_GT(s.x, 270.0f);  // not mirrored
        EXPECT_NEAR(s.y, 480.0f, 1e-3f);
    }
    pose({0, 0, 0}, {0, 0, 0});
    EXPECT_GT(cam.worldToScreenPoint({0, 1, 5}, screen).y, 480.0f);  // +y is up on the screen
    EXPECT_LT(cam.worldToScreenPoint({0, 0, -5}, screen).z, 0.0f);   // behind
}

TEST_F(CameraRig, FieldOfViewIsVerticalAndScalesOffsets) {
    // Half of the 60 degree view, as a slope of about 0.577. At depth 10 the top edge is thus 5.77
    // units above the axis, and the right edge 5.77 * 0.5625 = 3.25 units beside it.
    const float half = std::tan(glm::radians(30.0f));
    // At 60 degrees, a point 30 degrees above the axis sits on the top edge; the horizontal
    // extent follows the aspect ratio.
    expectNear(cam.worldToScreenPoint({0, 10 * half, 10}, screen), {270, 960, 10}, 1e-2f);
    expectNear(cam.worldToScreenPoint({10 * half * 540 / 960.0f, 0, 10}, screen), {540, 480, 10},
               1e-2f);
    const glm::vec3 wide = cam.worldToScreenPoint({1, 1, 10}, screen);
    cam.fieldOfView = 30.0f;
    const glm::vec3 narrow = cam.worldToScreenPoint({1, 1, 10}, screen);
    // Offsets from the centre grow with the ratio of the half-angle tangents, not of the angles:
    // 0.577 / 0.268 is about 2.15, although the angle was halved. The point 1 unit up at depth 10
    // moves from about 83 to about 179 pixels above the centre.
    const float ratio = half / std::tan(glm::radians(15.0f));
    EXPECT_NEAR(narrow.x - 270, (wide.x - 270) * ratio, 1e-2f);
    EXPECT_NEAR(narrow.y - 480, (wide.y - 480) * ratio, 1e-2f);
}

TEST_F(CameraRig, OpenGlMatricesAgreeWithScreenPoints) {
    pose({-2, 5, -8}, {30, 10, 0});
    cam.nearClip = 0.5f;
    cam.farClip = 100.0f;
    const glm::mat4 clip = cam.projectionMatrix(Camera::aspect(screen)) * cam.viewMatrix();
    // Dividing by w gives coordinates from -1 to 1, which are then shifted and scaled to pixels,
    // so 0 becomes 270 across. Nothing is flipped, since y points up in both systems. The z stays
    // in the -1 to 1 range for the clip plane checks below.
    auto toScreen = [&](glm::vec3 p) {
        const glm::vec4 c = clip * glm::vec4(p, 1);
        return glm::vec3((glm::vec2(c) / c.w + 1.0f) * 0.5f * glm::vec2(540, 960), c.z / c.w);
    };
    for (glm::vec3 p : {glm::vec3{0, 0, 0}, {1, -1, 2}, {-3, 0.5f, 4}}) {
        const glm::vec3 gl = toScreen(p), ours = cam.worldToScreenPoint(p, screen);
        EXPECT_NEAR(gl.x, ours.x, 1e-2f);
        EXPECT_NEAR(gl.y, ours.y, 1e-2f);
    }
    const glm::vec3 eye{-2, 5, -8}, fwd = obj.transform().forward();
    // A point on the near plane must get depth -1 and one on the far plane 1, the range OpenGL
    // clips to by default. The distances repeat the nearClip and farClip set above.
    EXPECT_NEAR(toScreen(eye + fwd * 0.5f).z, -1.0f, 1e-4f);
    EXPECT_NEAR(toScreen(eye + fwd * 100.0f).z, 1.0f, 1e-3f);
    // The back face of a block (it faces a camera in front of it) runs clockwise on the screen.
    pose({0, 0, -5}, {0, 0, 0});
    const glm::mat4 clip2 = cam.projectionMatrix(Camera::aspect(screen)) * cam.viewMatrix();
    auto ndc = [&](glm::vec3 p) {
        const glm::vec4 c = clip2 * glm::vec4(p, 1);
        return glm::vec2(c) / c.w;
    };
    // The corners run top right, bottom right, bottom left as this camera sees them.
    const glm::vec2 a = ndc({0.5f, 0.5f, -0.5f}), b = ndc({0.5f, -0.5f, -0.5f}),
                    c = ndc({-0.5f, -0.5f, -0.5f});
    // This is twice the signed area of the triangle, and with y up it is negative for a clockwise
    // turn. Here b.x equals a.x, so the first product is 0 and the second, of two negative
    // differences, is positive: the result is below 0.
    const float signedArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_LT(signedArea, 0.0f);
}

// On a screen wider than tall the view's height is landscapeFovScale of what fieldOfView gives,
// in the screen points, the rays and the OpenGL matrices alike; portrait is untouched.
TEST_F(CameraRig, LandscapeScaleNarrowsOnlyAWideScreensViewEverywhere) {
    constexpr ScreenSize wide{1280, 720};
    pose({-2, 5, -8}, {30, 10, 0});
    const glm::vec3 p{1, -1, 2};
    const glm::vec3 tallBefore = cam.worldToScreenPoint(p, screen);
    const glm::vec3 wideBefore = cam.worldToScreenPoint(p, wide);
    cam.landscapeFovScale = 0.75f;
    expectNear(cam.worldToScreenPoint(p, screen), tallBefore, 1e-3f);
    const glm::vec3 wideAfter = cam.worldToScreenPoint(p, wide);
    // The scale acts on the height of the view and not on its angle, so the pixel offsets grow by
    // exactly 1 / 0.75, or 4/3. The horizontal offset grows alike because the width follows the
    // height through the aspect ratio.
    EXPECT_NEAR(wideAfter.x - 640, (wideBefore.x - 640) / 0.75f, 1e-2f);
    EXPECT_NEAR(wideAfter.y - 360, (wideBefore.y - 360) / 0.75f, 1e-2f);
    // The ray through that pixel passes through the point again.
    const Ray ray = cam.screenPointToRay({wideAfter.x, wideAfter.y}, wide);
    expectNear(ray.origin + ray.direction * glm::length(p - ray.origin), p, 1e-3f);
    // And the OpenGL projection draws it there.
    const glm::vec4 c =
        cam.projectionMatrix(Camera::aspect(wide)) * cam.viewMatrix() * glm::vec4(p, 1);
    const glm::vec2 gl = (glm::vec2(c) / c.w + 1.0f) * 0.5f * glm::vec2(1280, 720);
    EXPECT_NEAR(gl.x, wideAfter.x, 1e-2f);
    EXPECT_NEAR(gl.y, wideAfter.y, 1e-2f);
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObject) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    GameObject& rig = world.create("rig");
    GameObject& hidden = world.create("hidden", &rig);
    hidden.addComponent<Camera>();
    GameObject& off = world.create("off", &rig);
    Camera& disabled = off.addComponent<Camera>();
    disabled.setEnabled(false);
    GameObject& deep = world.create("deep", &off);  // under a disabled camera, still active
    Camera& wanted = deep.addComponent<Camera>();
    Camera& later = world.create("later").addComponent<Camera>();
    hidden.setActive(false);
    // The camera under the inactive object and the disabled component are both passed over.
    // Disabling a component does not affect the children of its object, so the camera on the child
    // still wins over the one created after it.
    EXPECT_EQ(Camera::main(world), &wanted);
    world.destroy(deep);
    EXPECT_EQ(Camera::main(world), &later);
    disabled.setEnabled(true);
    EXPECT_EQ(Camera::main(world), &disabled);
    // Deactivating the parent also rules out the enabled camera on its child, which leaves the
    // separate root object.
    rig.setActive(false);
    EXPECT_EQ(Camera::main(world), &later);
    GameObject& tpl = world.createTemplate("cameraTemplate");
    tpl.addComponent<Camera>();
    world.destroy(later.gameObject());
    EXPECT_EQ(Camera::main(world), nullptr);  // templates are not in the scene
}

TEST_F(CameraRig, UsesTheWorldScreenAndSurvivesAnEmptyOne) {
    world.screen() = {1000, 500};
    EXPECT_NEAR(cam.worldToScreenPoint({0, 0, 3}).x, 500.0f, 1e-3f);
    // With a height of 0 the aspect ratio has no value, yet the ray must not carry infinities or
    // NaN on to its users.
    world.screen() = {0, 0};
    const Ray r = cam.screenPointToRay({0, 0});
    EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y));
    // The point is at the camera itself, so its depth is 0 and a plain perspective division would
    // not give a finite pixel.
    EXPECT_TRUE(std::isfinite(cam.worldToScreenPoint({0, 0, 0}).x));  // in the camera's plane
}
