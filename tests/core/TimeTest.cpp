/*
 * Pins down when delayed calls and coroutine routines run, measured on the world's frame counter.
 * A Timer component records the frame of its calls and routine steps; the tests step a fresh World
 * by hand and compare. The counter starts at 0 and a step lasts 1/60 s, so expected frames follow
 * from the delays.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace engine;

namespace {

struct Timer : Cloneable<Timer> {
    std::vector<std::pair<std::string, std::uint64_t>> calls;  // name, frame
    void hideText() { calls.emplace_back("hideText", world().frameCount()); }
    void other() { calls.emplace_back("other", world().frameCount()); }
    // The tests name methods by string, and this table ties those strings to member functions. It
    // is static because a pointer to it is returned and must outlive the call.
    const MethodTableBase* methods() const override {
        static const MethodTable<Timer> table{{"hideText", &Timer::hideText},
                                              {"other", &Timer::other}};
        return &table;
    }
    std::vector<std::string> trace;
    Routine waits() {
        trace.push_back("begin@" + std::to_string(world().frameCount()));
        co_await nextFrame();
        trace.push_back("next@" + std::to_string(world().frameCount()));
        co_await seconds(0.5);
        trace.push_back("half@" + std::to_string(world().frameCount()));
        co_await endOfFrame();
        trace.push_back("eof@" + std::to_string(world().frameCount()));
    }
    Routine throws() {
        co_await nextFrame();
        throw std::runtime_error("routine broke");
    }
};

}  // namespace

TEST(Time, TimedCallsRunInTheirDueFrame) {
    // Due at t runs in the first frame whose time is at least t (1/60 s frames).
    struct Case {
        double delay;
        std::uint64_t frame;
    };
    // 0.02 s is 1.2 frames, so the call waits for frame 2; 1.2 s is 72 frames. A delay of 0 still
    // waits for the first step.
    for (const Case& c :
         {Case{0.0, 1}, Case{1.0 / 60, 1}, Case{0.02, 2}, Case{1.2, 72}, Case{0.5, 30}}) {
        World w;
        Timer& t = w.create("t").addComponent<Timer>();
        t.invoke("hideText", c.delay);
        for (int i = 0; i < 100; ++i) w.step();
        ASSERT_EQ(t.calls.size(), 1u) << c.delay;
        EXPECT_EQ(t.calls[0].second, c.frame) << c.delay;
    }
}

TEST(Time, CancelByNameRemovesEveryPendingCallOfThatName) {
    World w;
    Timer& t = w.create("t").addComponent<Timer>();
    Timer& u = w.create("u").addComponent<Timer>();
    t.invoke("hideText", 0.1);
    t.invoke("hideText", 0.2);
    t.invoke("other", 0.1);
    u.invoke("hideText", 0.1);
    EXPECT_TRUE(t.isInvoking("hideText"));
    t.cancelInvoke("hideText");
    EXPECT_FALSE(t.isInvoking("hideText"));
    // Thirty steps reach 0.5 s, past both cancelled calls, so one that survived would be recorded.
    for (int i = 0; i < 30; ++i) w.step();
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].first, "other");
    EXPECT_EQ(u.calls.size(), 1u) << "another component's call of the same name stays";
}

TEST(Time, RestartingATimerMovesItsDueTime) {
    // The alert-line pattern: show, cancel, schedule again 0.5 s later.
    World w;
    Timer& t = w.create("t").addComponent<Timer>();
    t.invoke("hideText", 1.2);
    for (int i = 0; i < 30; ++i) w.step();
    t.cancelInvoke("hideText");
    t.invoke("hideText", 1.2);
    for (int i = 0; i < 200; ++i) w.step();
    ASSERT_EQ(t.calls.size(), 1u);
    // The 72 frames count from frame 30, giving 102. Had the first call survived, it would have
    // run in frame 72.
    EXPECT_EQ(t.calls[0].second, 30u + 72u);
}

TEST(Time, RoutinesWaitFramesSecondsAndEndOfFrame) {
    World w;
    Timer& t = w.create("t").addComponent<Timer>();
    t.startRoutine(t.waits());
    EXPECT_EQ(t.trace, std::vector<std::string>{"begin@0"}) << "runs to its first wait at once";
    for (int i = 0; i < 40; ++i) w.step();
    // The half second counts from frame 1, where the previous wait ended, so it ends in frame 31;
    // the end-of-frame wait resumes within that same frame.
    EXPECT_EQ(t.trace, (std::vector<std::string>{"begin@0", "next@1", "half@31", "eof@31"}));
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Time, RoutinesEndWithTheirComponentAndFailuresAreLogged) {
    World w;
    GameObject& o = w.create("o");
    Timer& t = o.addComponent<Timer>();
    t.startRoutine(t.waits());
    t.startRoutine(t.throws());
    // This step resumes both routines: throws() fails and is logged, while waits() moves on to its
    // half-second wait and is still pending when the object is destroyed.
    w.step();
    ASSERT_EQ(w.log().lines().size(), 1u);
    EXPECT_EQ(w.log().lines()[0], "error in routine on 'o': routine broke");
    w.destroy(o);
    w.step();
    EXPECT_EQ(w.routineCount(), 0u);
}
