// What a phone's system keys and keyboard do to the UI: the Back key clicks the topmost drawn
// panel's back control, else the screen's, else leaves the app; the soft keyboard opens while
// a text input holds the selection and closes when it loses it.
#include <memory>

#include "UiFixture.h"
#include "platform/ui/BackAction.h"
#include "platform/ui/SoftKeyboard.h"
#include "platform/ui/TextInput.h"

namespace uitest {
namespace {

class BackKeyUi : public UiFixture {
protected:
    GameObject& backOn(GameObject& holder, GameObject& control, bool screenLevel = false) {
        auto& back = holder.addComponent<BackAction>();
        back.control = control.ref();
        back.screenLevel = screenLevel;
        return holder;
    }
};

TEST_F(BackKeyUi, TopmostDrawnPanelFirstThenTheScreensControlThenTheAppLeaves) {
    GameObject& screenBack = button(canvas, "screenBack", {0, 900}, {60, 60});
    backOn(screenBack, screenBack, true);
    GameObject& lower = panel(canvas, "lower", {0, 0}, {540, 400});
    backOn(lower, button(lower, "closeLower", {10, 10}, {60, 60}));
    // A panel on a canvas of a higher sort order lies on top, though it comes first.
    GameObject& overlay = makeCanvas("overlay", 5);
    GameObject& upper = panel(overlay, "upper", {0, 500}, {540, 300});
    backOn(upper, button(upper, "closeUpper", {10, 10}, {60, 60}));

    EXPECT_EQ(nameOf(ui.backControl()), "closeUpper");
    upper.setActive(false);
    EXPECT_EQ(nameOf(ui.backControl()), "closeLower");
    lower.transform().setLocalScale({1.0f, 0.0f, 1.0f});  // flattened: not drawn
    EXPECT_EQ(nameOf(ui.backControl()), "screenBack");
    lower.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    lower.child(0).getComponent<Button>()->setEnabled(false);  // its control off: skipped
    EXPECT_EQ(nameOf(ui.backControl()), "screenBack");

    systemBack(world);
    EXPECT_EQ(journal, std::vector<std::string>{"screenBack:hit"});
    EXPECT_FALSE(world.quitRequested());
    screenBack.setActive(false);
    systemBack(world);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(BackKeyUi, ANotInteractableControlTakesBackWithoutClicking) {
    GameObject& p = panel(canvas, "p", {0, 0}, {540, 400});
    GameObject& close = button(p, "close", {10, 10}, {60, 60});
    close.getComponent<Button>()->isInteractable = false;
    backOn(p, close);
    systemBack(world);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(world.quitRequested());
}

// Notes show(rect) and hide() calls.
struct RecordingKeyboard : SoftKeyboard {
    std::vector<std::string> calls;
    Rect last;
    void show(const Rect& field) override {
        last = field;
        calls.push_back("show");
    }
    void hide() override { calls.push_back("hide"); }
};

class SoftKeyboardUi : public UiFixture {
protected:
    std::shared_ptr<RecordingKeyboard> keyboard = std::make_shared<RecordingKeyboard>();
    SoftKeyboardFocus& focus = world.addSubsystem<SoftKeyboardFocus>(world, keyboard);

    GameObject& field(GameObject& parent, const std::string& name, glm::vec2 min) {
        GameObject& f = box(parent, name, min, {300, 60});
        f.addComponent<TextInput>();
        return f;
    }
};

TEST_F(SoftKeyboardUi, ShowsWhileATextInputIsSelectedAndHidesWhenItLosesIt) {
    GameObject& p = panel(canvas, "panel", {0, 300}, {540, 400});
    GameObject& name = field(p, "name", {20, 200});
    GameObject& other = field(p, "other", {20, 100});
    button(p, "ok", {20, 20}, {100, 60});

    tap({100, 520});  // the first field: 20 + 300 inside the panel's 300
    EXPECT_EQ(keyboard->calls, std::vector<std::string>{"show"});
    EXPECT_EQ(keyboard->last, ui.screenRect(name));
    EXPECT_EQ(keyboard->last, (Rect{{20, 500}, {320, 560}}));

    tap({100, 520});  // the same field again: already shown
    tap({100, 420});  // the other field takes over: shown again for its rect
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"show", "show"}));
    EXPECT_EQ(keyboard->last, ui.screenRect(other));

    tap({50, 350});  // a button: the field loses the selection
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"show", "show", "hide"}));
    EXPECT_EQ(journal, std::vector<std::string>{"ok:hit"});

    tap({100, 520});
    tap({500, 100});  // the 3D view: nothing is selected
    EXPECT_EQ(keyboard->calls.back(), "hide");
    EXPECT_FALSE(focus.shown());
}

TEST_F(SoftKeyboardUi, HidesWhenThePanelAroundTheSelectedFieldCloses) {
    GameObject& p = panel(canvas, "panel", {0, 300}, {540, 400});
    field(p, "name", {20, 200});
    tap({100, 520});
    ASSERT_TRUE(focus.shown());
    p.setActive(false);  // e.g. the panel's Cancel, or Back
    frame([] {});
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"show", "hide"}));
    p.setActive(true);  // the field still holds the selection, but nobody pressed it again
    frame([] {});
    EXPECT_EQ(keyboard->calls.back(), "show");
}

}  // namespace
}  // namespace uitest
