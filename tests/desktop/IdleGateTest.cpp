// The window loop's rule for sleeping: a few settling frames after the last input or pending
// work, then a sleep as long as the world's next due time allows, and a step after it that
// reaches that time.
#include <gtest/gtest.h>

#include <limits>

#include "platform/desktop/IdleGate.h"

using engine::IdleGate;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

TEST(IdleGate, SleepsOnlyAfterTheSettlingFramesOfTheLastInputOrWork) {
    IdleGate gate;
    EXPECT_FALSE(gate.idle()) << "the first frames are drawn";
    double t = 0.0;
    auto frame = [&](bool events, double due) { gate.frameDone(events, due, t += 1.0 / 60); };
    for (int i = 0; i < IdleGate::kSettleFrames - 1; ++i) frame(false, kNever);
    EXPECT_FALSE(gate.idle());
    frame(false, kNever);
    EXPECT_TRUE(gate.idle());
    EXPECT_EQ(gate.waitSeconds(t), kNever);

    frame(true, kNever);  // an event
    EXPECT_FALSE(gate.idle());
    for (int i = 0; i < IdleGate::kSettleFrames; ++i) frame(false, kNever);
    EXPECT_TRUE(gate.idle());

    frame(false, t + 1.0 / 60);  // work due now (a tween, a routine): frames go on
    EXPECT_FALSE(gate.idle());
    for (int i = 0; i < IdleGate::kSettleFrames - 1; ++i) frame(false, t + 2.0);
    frame(false, t + 2.0);
    ASSERT_TRUE(gate.idle());
    EXPECT_NEAR(gate.waitSeconds(t), 2.0 - 1.0 / 60, 1e-12) << "a timed call due later";
}

TEST(IdleGate, TheStepAfterASleepReachesWhatWasDueAndNoFurtherThanTheStallLimit) {
    struct Case {
        double due;      // from the world's time
        double elapsed;  // real time of the sleep
        double step;
    };
    for (const Case& c : {Case{2.0, 2.001, 2.0},        // woke for the due call
                          Case{2.0, 0.4, 0.4},          // an event came first
                          Case{2.0, 3600.0, 2.0},       // the machine slept: up to the due time
                          Case{0.1, 3600.0, 0.25},      // ... or the stall limit
                          Case{kNever, 10.0, 0.25},     // nothing due: a stall
                          Case{kNever, 0.1, 0.1}}) {
        IdleGate gate;
        gate.frameDone(false, 10.0 + c.due, 10.0);
        EXPECT_DOUBLE_EQ(gate.stepAfterSleep(c.elapsed, 10.0, 0.25), c.step)
            << c.due << " " << c.elapsed;
    }
}

}  // namespace
