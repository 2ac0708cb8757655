/*
 * Runs tweens in a real World at 60 steps a second and watches the callbacks they make by name on
 * a Recorder. The Recorder counts completions, keeps the reported values and can run a lambda
 * inside the completion, so a test can look at the world, or change it, at that very moment. Step
 * counts come from the durations: 0.1 s is 6 steps, 0.25 s is 15.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/tween/Tweens.h"

using namespace engine;

TEST(TweenCallback, CompletionRunsOnceAfterTheEndValue) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    GameObject& manager = w.create("manager");
    Recorder& rec = manager.addComponent<Recorder>();
    GameObject& menu = w.create("menuPanel");
    glm::vec3 scaleSeen(-1.0f);
    // Runs inside the completion, so the end scale must already be written when it looks. It also
    // deactivates the object whose tween has just ended, which a callback may do.
    rec.onDone = [&] {
        scaleSeen = menu.transform().localScale();
        menu.setActive(false);
        EXPECT_FALSE(tw.isTweening(menu));  // the finished tween no longer counts
    };
    TweenRef r = tw.scaleTo(menu, {1, 0, 0}, 0.25).setOnComplete(manager, "done");
    // 14 steps are about 0.233 s, one short of 0.25 s, so nothing may fire yet; the 15th step ends
    // the tween.
    steps(w, 14);
    EXPECT_EQ(rec.done, 0);
    EXPECT_TRUE(r.running());
    steps(w, 1);
    EXPECT_EQ(rec.done, 1);
    EXPECT_EQ(scaleSeen, glm::vec3(1, 0, 0));
    EXPECT_FALSE(r.running());
    steps(w, 30);
    EXPECT_EQ(rec.done, 1);
}

TEST(TweenCallback, ValueTweenReportsEveryStepThenCompletes) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    GameObject& controller = w.create("controller");
    Recorder& rec = controller.addComponent<Recorder>();
    std::size_t valuesAtDone = 0;
    rec.onDone = [&] { valuesAtDone = rec.values.size(); };
    tw.value(controller, 60.0f, 30.0f, 0.1)
        .setEase(Ease::Linear)
        .setOnUpdate(controller, "value")
        .setOnComplete(controller, "done");
    // Four steps more than the tween needs, so a report after the end would make the list too
    // long. Linear covers 30 / 6 = 5 a step, and the first report is 55: the start value itself is
    // not reported.
    steps(w, 10);
    const std::vector<float> expected{55, 50, 45, 40, 35, 30};
    ASSERT_EQ(rec.values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(rec.values[i], expected[i], 1e-4f) << i;
    EXPECT_EQ(rec.values.back(), 30.0f);
    EXPECT_EQ(rec.done, 1);
    EXPECT_EQ(valuesAtDone, expected.size());  // the last value arrives before completion

    // The default curve: the first of 30 steps already covers 1 - 2^(-1/3) of the way.
    rec.values.clear();
    tw.value(controller, 0.0f, 1.0f, 0.5).setOnUpdate(controller, "value");
    steps(w, 30);
    ASSERT_EQ(rec.values.size(), 30u);
    EXPECT_NEAR(rec.values.front(), 1.0f - std::exp2(-1.0f / 3.0f), 1e-5f);
    EXPECT_EQ(rec.values.back(), 1.0f);
}

TEST(TweenCallback, ThrowingOrMissingCallbackIsLoggedAndOthersGoOn) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    GameObject& a = w.create("a");
    GameObject& b = w.create("b");
    a.addComponent<Recorder>();
    Recorder& rb = b.addComponent<Recorder>();
    // All three tweens end on the sixth step and the two failing ones were created first, so b's
    // completion shows that neither failure stopped the rest.
    tw.scaleTo(a, glm::vec3(2.0f), 0.1).setOnComplete(a, "boom");
    tw.scaleTo(a, glm::vec3(2.0f), 0.1).setOnComplete(a, "noSuchOperation");
    tw.scaleTo(b, glm::vec3(2.0f), 0.1).setOnComplete(b, "done");
    steps(w, 6);
    EXPECT_EQ(rb.done, 1);
    EXPECT_EQ(b.transform().localScale(), glm::vec3(2.0f));
    const auto& lines = w.log().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("boom"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'a'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("exploded on purpose"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("noSuchOperation"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("'a'"), std::string::npos) << lines[1];

    tw.scaleTo(b, glm::vec3(1.0f), 0.1).setOnComplete(b, "done");  // later frames still run
    steps(w, 6);
    EXPECT_EQ(rb.done, 2);
}

TEST(TweenCallback, CallbacksMayStartCancelAndDestroy) {
    World w;
    Tweens& tw = w.addSubsystem<Tweens>();
    GameObject& menu = w.create("menu");
    GameObject& pulse = w.create("pulse");
    GameObject& doomed = w.create("doomed");
    Recorder& rec = menu.addComponent<Recorder>();
    Recorder& late = w.create("late").addComponent<Recorder>();
    int chained = 0;
    rec.onDone = [&] {
        // The chained tween completes through this same lambda; without the guard each completion
        // would start another round and the list would never empty.
        if (chained++ > 0) return;
        tw.cancel(pulse);
        w.destroy(doomed);  // its tween comes later in this very step
        for (int i = 0; i < 50; ++i) tw.value(menu, 0, 1, 1.0);  // the list grows mid-step
        tw.cancel(menu);                                         // and those end at once
        tw.scaleTo(menu, glm::vec3(3.0f), 0.1).setOnComplete(menu, "done");  // chain on itself
    };
    tw.scaleTo(menu, glm::vec3(2.0f), 0.1).setOnComplete(menu, "done");
    tw.scaleTo(pulse, glm::vec3(0.5f), 0.45).setLoopPingPong();
    // 0.2 s would end on step 12, the last one run below, so late.done staying 0 shows that the
    // tween went with its object. The listener is a separate object and lives on.
    tw.scaleTo(doomed, glm::vec3(2.0f), 0.2).setOnComplete(late.gameObject(), "done");
    steps(w, 6);
    EXPECT_EQ(menu.transform().localScale(), glm::vec3(2.0f));  // chained tween starts next frame
    // The 50 value tweens and the finished one are gone; only the chained one counts.
    EXPECT_EQ(tw.count(menu), 1);
    EXPECT_FALSE(tw.isTweening(pulse));
    const glm::vec3 pulseFrozen = pulse.transform().localScale();
    steps(w, 6);
    EXPECT_EQ(menu.transform().localScale(), glm::vec3(3.0f));
    EXPECT_EQ(chained, 2);
    EXPECT_EQ(pulse.transform().localScale(), pulseFrozen);
    EXPECT_EQ(late.done, 0);
    EXPECT_EQ(tw.size(), 0u);
    EXPECT_TRUE(w.log().lines().empty());
}
