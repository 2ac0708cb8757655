// The two toasts: what creation finds and hides, how long a message stays, and that the
// earliest pending Hide wins when messages follow each other.
#include <gtest/gtest.h>

#include <cmath>

#include "capture/ToastOne.h"
#include "capture/ToastTwo.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

using namespace cw;

using engine::GameObject;
using engine::World;

namespace {

// A toast as the editor builds it: the object stays active, its first child is the element
// shown and hidden, and the text lies under that child. The component is added last.
template <class T>
T& makeToast(World& w, const std::string& name) {
    GameObject& toast = w.create(name);
    GameObject& shown = w.create("toast", &toast);
    w.create("toast_Text", &shown).addComponent<engine::Text>();
    return toast.addComponent<T>();
}

class ToastFixture : public ::testing::Test {
protected:
    void TearDown() override {
        ToastOne::current = nullptr;
        ToastTwo::current = nullptr;
    }
    // Steps whole frames until the world's time reaches `t` seconds.
    void runUntil(double t) {
        while (w.time() < t - 1e-9) w.step();
    }
    World w;
};

TEST_F(ToastFixture, CreationRegistersFindsTheTextAndHidesTheFirstChild) {
    ToastTwo& toast = makeToast<ToastTwo>(w, "ToastTwo");
    EXPECT_EQ(ToastTwo::current.get(), &toast);
    EXPECT_EQ(ToastOne::current.get(), nullptr);
    ASSERT_TRUE(toast.toast_Text);
    EXPECT_EQ(toast.toast_Text->gameObject().name(), "toast_Text");
    EXPECT_TRUE(toast.gameObject().activeSelf());
    EXPECT_FALSE(toast.gameObject().child(0).activeSelf());
    EXPECT_FALSE(toast.shown());

    // A later instance takes `current`; once it is gone `current` is none, not dangling.
    ToastTwo& later = makeToast<ToastTwo>(w, "ToastTwo");
    EXPECT_EQ(ToastTwo::current.get(), &later);
    w.destroy(later.gameObject());
    EXPECT_EQ(ToastTwo::current.get(), nullptr);
}

TEST_F(ToastFixture, OneShowStaysForItsDelayThenHides) {
    ToastTwo& toast = makeToast<ToastTwo>(w, "ToastTwo");
    w.step();
    const double shownAt = w.time();
    toast.Show("Project Saved", 1.5f);
    EXPECT_TRUE(toast.shown());
    EXPECT_EQ(toast.toast_Text->text(), "Project Saved");
    runUntil(shownAt + 1.5 - 1.0 / 60);
    EXPECT_TRUE(toast.shown());
    w.step();
    EXPECT_FALSE(toast.shown());
    EXPECT_FALSE(toast.isInvoking("Hide"));
}

TEST_F(ToastFixture, ASecondShowReplacesTheTextButNotTheFirstTimer) {
    ToastTwo& toast = makeToast<ToastTwo>(w, "ToastTwo");
    toast.Show("Enter Proper Name ", 1.5f);
    const double firstAt = w.time();
    runUntil(firstAt + 1.0);
    toast.Show("Already name exist", 1.5f);
    EXPECT_EQ(toast.toast_Text->text(), "Already name exist");
    EXPECT_TRUE(toast.shown());

    // The first call's Hide fires 0.5 s after the second message appeared.
    runUntil(firstAt + 1.5 - 1.0 / 60);
    EXPECT_TRUE(toast.shown());
    w.step();
    EXPECT_FALSE(toast.shown());
    EXPECT_TRUE(toast.isInvoking("Hide"));  // the second timer is still pending...
    runUntil(firstAt + 2.5 + 1.0 / 60);
    EXPECT_FALSE(toast.shown());  // ...and finds the toast already hidden
    EXPECT_FALSE(toast.isInvoking("Hide"));
    EXPECT_EQ(toast.toast_Text->text(), "Already name exist");
}

TEST_F(ToastFixture, TheTwoToastsAreIndependent) {
    ToastOne& one = makeToast<ToastOne>(w, "ToastOne");
    ToastTwo& two = makeToast<ToastTwo>(w, "ToastTwo");
    EXPECT_EQ(ToastOne::current.get(), &one);
    EXPECT_EQ(ToastTwo::current.get(), &two);
    one.Show("Saved to Gallery ", 1.5f);
    runUntil(w.time() + 1.0);
    two.Show("Project Saved", 1.5f);
    EXPECT_TRUE(one.shown());
    EXPECT_EQ(one.toast_Text->text(), "Saved to Gallery ");
    runUntil(w.time() + 0.6);
    EXPECT_FALSE(one.shown());
    EXPECT_TRUE(two.shown());  // one's Hide did not touch two
    EXPECT_EQ(two.toast_Text->text(), "Project Saved");
}

TEST_F(ToastFixture, PendingHideEndsWithTheComponent) {
    ToastTwo& toast = makeToast<ToastTwo>(w, "ToastTwo");
    toast.Show("Project Saved", 1.5f);
    w.destroy(toast.gameObject());
    runUntil(2.0);  // the timed Hide of a destroyed toast must not run
    EXPECT_TRUE(w.log().lines().empty());
}

}  // namespace
