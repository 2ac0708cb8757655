// When the world needs its next frame (what lets the window's loop sleep): timed calls,
// routines, subsystems, keepDrawing and wakeAt, each for the step it was asked in.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "platform/core/World.h"

using namespace engine;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

struct Waiter : Cloneable<Waiter> {
    void ping() {}
    const MethodTableBase* methods() const override {
        static const MethodTable<Waiter> table{{"ping", &Waiter::ping}};
        return &table;
    }
    Routine sleeps(double s) { co_await seconds(s); }
    Routine everyFrame() {
        for (;;) co_await nextFrame();
    }
};

struct Busy : Subsystem {
    double due = kNever;
    double nextDue(double) const override { return due; }
};

}  // namespace

TEST(FrameDue, NothingPendingIsNeverDueAndEachKindOfWorkBringsItsTime) {
    World w;
    Waiter& c = w.create("c").addComponent<Waiter>();
    w.step();
    EXPECT_EQ(w.nextFrameDue(), kNever);

    c.invoke("ping", 2.0);
    EXPECT_DOUBLE_EQ(w.nextFrameDue(), w.time() + 2.0);
    c.startRoutine(c.sleeps(0.5));  // it starts at once, due half a second on: the earlier one
    w.step();
    EXPECT_NEAR(w.nextFrameDue(), 1.0 / 60 + 0.5, 1e-9);

    // A timed call of a destroyed object asks for nothing.
    w.destroy(c.gameObject());
    w.step();
    EXPECT_EQ(w.nextFrameDue(), kNever);

    Waiter& d = w.create("d").addComponent<Waiter>();
    d.startRoutine(d.everyFrame());
    w.step();
    EXPECT_EQ(w.nextFrameDue(), w.time());
}

TEST(FrameDue, KeepDrawingAndWakeAtHoldForTheStepTheyWereAskedIn) {
    World w;
    Busy& busy = w.addSubsystem<Busy>();
    w.step();
    w.keepDrawing();
    EXPECT_EQ(w.nextFrameDue(), w.time());
    w.step();
    EXPECT_EQ(w.nextFrameDue(), kNever) << "keepDrawing is asked again in each frame";
    w.wakeAt(5.0);
    w.wakeAt(7.0);
    EXPECT_EQ(w.nextFrameDue(), 5.0);
    w.step();
    EXPECT_EQ(w.nextFrameDue(), kNever);
    busy.due = 3.0;
    EXPECT_EQ(w.nextFrameDue(), 3.0);
}

TEST(FrameDue, KeepDrawingFromAnotherThreadCallsTheWaker) {
    World w;
    std::atomic<int> woken{0};
    w.setWaker([&] { ++woken; });
    std::thread worker([&] { w.keepDrawing(); });
    worker.join();
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(w.nextFrameDue(), w.time());
    w.setWaker({});
    w.keepDrawing();
    EXPECT_EQ(woken, 1);
}
