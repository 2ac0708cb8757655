/*
 * Drives scale, move, rotate and value tweens through a World in steps of 1/60 s and checks the
 * objects' transforms on chosen frames. Values on the way are compared with a tolerance or a
 * range, while most end values must match exactly, since a tween has to land on its target and not
 * near it. Other tests cover how tweens stop: by arriving, by cancel, or with the object they
 * belong to. Where a test expects silence, a Recorder on a separate, living object would count any
 * stray callback.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// Heading about y of the object's forward axis, in degrees in (-180, 180].
float heading(const GameObject& obj) {
    // x goes first into atan2, so a forward of +z gives 0 and +x gives 90.
    const glm::vec3 f = obj.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

float angleBetween(float a, float b) {
    // The signed turn from b to a, in (-180, 180]. fmod leaves d between -360 and 360, so one
    // correction is enough: a = 10, b = 350 gives -340, then +20. Exactly -180 becomes 180.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

TEST(Tweens, ScaleEndsExactlyOnItsLastFrame) {
    // endFrame is the duration in steps, rounded up: 0.12 s is 7.2 steps, so frame 8. A zero
    // duration still needs one step to arrive, and its loop over the earlier frames does not run.
    struct Case {
        double seconds;
        int endFrame;  // first frame whose time reaches the duration
    };
    // 0.15 s is exactly 9 steps of 1/60 s: the sum of the steps must count as arrived.
    for (const Case& c : {Case{0.12, 8}, Case{0.15, 9}, Case{0.25, 15}, Case{0.0, 1}}) {
        World w;
        Tweens& tw = w.addSubsystem<Tweens>();
        GameObject& block = w.create("block");
        block.transform().setLocalScale(glm::vec3(0.0f));
        tw.scaleTo(block, glm::vec3(1.0f), c.seconds);
        float previous = 0.0f;
        for (int frame = 1; frame < c.endFrame; ++frame) {
            w.step(1.0 / 60);
            const float s = block.transform().localScale().x;
            EXPECT_GT(s, previous) << c.seconds << " s, frame " << frame;
            EXPECT_LT(s, 1.0f) << c.seconds << " s, frame " << frame;
            EXPECT_TRUE(tw.isTweening(block));
            previous = s;
        }
        w.step(1.0 / 60);
        EXPECT_EQ(block.transform().localScale(), glm::vec3(1.0f)) << c.seconds << " s";
        EXPECT_FALSE(tw.isTweening(block)) << c.seconds << " s";
    }
}

TEST(Tweens, PingPongSwingsBothWaysUntilCancelled) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    GameObject& button = w.create("paletteButton");
    Recorder& rec = button.addComponent<Recorder>();
    // Each way takes 27 steps, so the scale is 0.95 at step 27, back at 1 on step 54 and 0.95
    // again on step 81. The completion is set only to show that a loop does not call it.
    tw.scaleTo(button, glm::vec3(0.95f), 0.45).setLoopPingPong().setOnComplete(button, "done");

    steps(w, 13);
    const float mid = button.transform().localScale().x;
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.95f);
    steps(w, 14);  // 0.45 s
    EXPECT_EQ(button.transform().localScale(), glm::vec3(0.95f));
    steps(w, 13);
    const float back = button.transform().localScale().x;
    EXPECT_GT(back, 0.95f);
    EXPECT_LT(back, 1.0f);
    steps(w, 14);  // 0.9 s
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
    steps(w, 27);  // 1.35 s: out again
    EXPECT_EQ(button.transform().localScale(), glm::vec3(0.95f));
    EXPECT_TRUE(tw.isTweening(button));
    EXPECT_EQ(rec.done, 0);  // a loop never completes

    // What the colouring panel does: reset the scale, then stop the pulse.
    steps(w, 5);
    button.transform().setLocalScale(glm::vec3(1.0f));
    // Cancelling must leave the scale as it is: a cancel that jumped to the tween's target would
    // put 0.95 over the reset. The 60 steps after it would show a pulse that was still running.
    tw.cancel(button);
    steps(w, 60);
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(tw.isTweening(button));
    EXPECT_EQ(rec.done, 0);
}

TEST(Tweens, CancelStopsOnlyThatObjectWithoutCompletion) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    GameObject& a = w.create("a");
    GameObject& b = w.create("b");
    Recorder& rec = w.create("listener").addComponent<Recorder>();
    TweenRef ra = tw.scaleTo(a, glm::vec3(2.0f), 0.25).setOnComplete(rec.gameObject(), "done");
    tw.moveTo(a, glm::vec3(5.0f), 0.25);
    tw.scaleTo(b, glm::vec3(3.0f), 0.25).setOnComplete(rec.gameObject(), "done");
    // Tweens of different properties count together, and the one cancel below has to end both.
    EXPECT_EQ(tw.count(a), 2);

    steps(w, 5);
    const glm::vec3 frozen = a.transform().localScale();
    tw.cancel(a);
    EXPECT_EQ(tw.count(a), 0);
    EXPECT_FALSE(ra.running());
    ra.setOnComplete(rec.gameObject(), "done");  // harmless on an ended tween
    // Both scale tweens would end on step 15, well within this run, so a completion from a's tween
    // would bring the count to 2.
    steps(w, 30);
    EXPECT_EQ(a.transform().localScale(), frozen);
    EXPECT_EQ(b.transform().localScale(), glm::vec3(3.0f));
    EXPECT_EQ(rec.done, 1);  // b's only
}

TEST(Tweens, RotateToTurnsTheShortWayInWorldSpace) {
    struct Case {
        float fromYaw, toYaw;
    };
    // The arcs are +20, -20, -90 and -160 degrees: 100 to 300 is 200 the long way, so it turns
    // back by 160. The first two cross 0, where plain interpolation of the angles would go round
    // by 340.
    for (const Case& c : {Case{350, 10}, Case{10, 350}, Case{0, 270}, Case{100, 300}}) {
        World w;
        Tweens& tw = w.addSubsystem<Tweens>();
        GameObject& parent = w.create("parent");
        // With the parent turned by 90, world and local yaw differ, so a tween that wrote its
        // target as a local angle would end 90 degrees off.
        parent.transform().setEulerAngles({0, 90, 0});
        GameObject& grid = w.create("grid", &parent);
        grid.transform().setEulerAngles({0, c.fromYaw, 0});
        tw.rotateTo(grid, {0, c.toYaw, 0}, 0.6).setEase(Ease::Linear);

        const float arc = angleBetween(c.toYaw, c.fromYaw);  // signed, at most 180 either way
        for (int frame = 1; frame <= 36; ++frame) {
            w.step(1.0 / 60);
            const float expected = c.fromYaw + arc * static_cast<float>(frame) / 36.0f;
            EXPECT_NEAR(angleBetween(heading(grid), expected), 0.0f, 1e-3f)
                << c.fromYaw << " -> " << c.toYaw << ", frame " << frame;
        }
        EXPECT_NEAR(angleBetween(grid.transform().eulerAngles().y, c.toYaw), 0.0f, 1e-3f);
        EXPECT_NEAR(angleBetween(grid.transform().localEulerAngles().y, c.toYaw - 90), 0.0f, 1e-3f);
        EXPECT_FALSE(tw.isTweening(grid));
    }
}

TEST(Tweens, MoveToAimsAtAWorldPointUnderAMovingParent) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    GameObject& parent = w.create("parent");
    // The parent is offset, turned and scaled, so a world target written as a local position would
    // miss. The sibling, tweened in local space, is the contrast: it must end on its local target
    // wherever the parent goes.
    parent.transform().setLocalPose({10, 0, 0}, quatFromEuler({0, 90, 0}), glm::vec3(2.0f));
    GameObject& cam = w.create("camera", &parent);
    cam.transform().setLocalPosition({1, 0, 0});
    GameObject& other = w.create("other", &parent);
    other.transform().setLocalPosition({1, 0, 0});

    tw.moveTo(cam, {0, 5, -3}, 0.5);
    tw.moveLocalTo(other, {1, 2, 3}, 0.5);
    steps(w, 10);
    parent.transform().setLocalPosition({20, 0, 0});  // the world target stays put
    steps(w, 20);
    const glm::vec3 p = cam.transform().position();
    // Near, not equal: the world position is computed through the parent's rotation and scale. The
    // local target below is compared exactly.
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, -3.0f, 1e-4f);
    EXPECT_EQ(other.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(tw.size(), 0u);
}

TEST(Tweens, SeveralTweensOnOneObjectApplyInCreationOrder) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    GameObject& obj = w.create("obj");
    // Both scale tweens start from 1. At step 15 this one stands for 1.25 and the next for 1 + 3 *
    // 0.5 = 2.5; the later write is the one that stays.
    tw.scaleTo(obj, glm::vec3(2.0f), 1.0).setEase(Ease::Linear);
    tw.scaleTo(obj, glm::vec3(4.0f), 0.5).setEase(Ease::Linear);  // wins while both run
    tw.moveLocalTo(obj, {0, 6, 0}, 0.5).setEase(Ease::Linear);    // another property, both apply
    steps(w, 15);
    EXPECT_NEAR(obj.transform().localScale().x, 2.5f, 1e-5f);  // the later one, half way from 1
    EXPECT_NEAR(obj.transform().localPosition().y, 3.0f, 1e-5f);
    steps(w, 15);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(4.0f));
    steps(w, 1);  // now only the first runs again, from its own start value
    // The scale drops from 4 to about 1.517 in one step: the first tween kept its own start and
    // clock and does not continue from where the other ended.
    EXPECT_NEAR(obj.transform().localScale().x, 1.0f + 31.0f / 60.0f, 1e-5f);
    steps(w, 29);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(tw.count(obj), 0);
}

TEST(Tweens, EndWithTheirObject) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    Recorder& rec = w.create("listener").addComponent<Recorder>();
    GameObject& group = w.create("group");
    GameObject& block = w.create("block", &group);
    GameObject& lone = w.create("lone");
    block.transform().setLocalScale(glm::vec3(0.0f));
    // Each tween needs 9 steps and the objects go after 3, so all of them are cut off midway. The
    // listener outlives both objects, so it would record a late callback.
    tw.scaleTo(block, glm::vec3(1.0f), 0.15).setOnComplete(rec.gameObject(), "done");
    tw.rotateTo(lone, {0, 90, 0}, 0.15).setOnComplete(rec.gameObject(), "done");
    tw.value(lone, 0, 1, 0.15).setOnUpdate(rec.gameObject(), "value");
    steps(w, 3);
    const std::size_t valuesBefore = rec.values.size();
    w.destroy(group);  // the block goes with its parent
    w.destroy(lone);
    // Checked before any further step: destroying an object drops its tweens at once.
    EXPECT_EQ(tw.size(), 0u);
    steps(w, 20);
    EXPECT_EQ(rec.done, 0);
    EXPECT_EQ(rec.values.size(), valuesBefore);
    EXPECT_TRUE(w.log().lines().empty());
}
