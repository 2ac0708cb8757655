// The retained UI: press routing, selection, clicks and scrolling, read from Input in the
// frame's Input phase; and the queries the renderer and the script driver use.
// Add it after Input: world.addSubsystem<UI>(world). Pixels have the origin at the bottom-left.
// Press rules: a press resolves to the topmost element under the pointer that catches
// presses (a control, anything under a control, an image with catchesPresses, a scrolling
// list), taken up to its nearest enclosing control. A control or panel found this way becomes
// the selection; a press on nothing clears it. The selection lasts until the next press,
// also when its object is destroyed (hasSelection stays true, selected() turns none).
// A click fires when the pointer is released over the control that it pressed, unless the
// press was taken by a list as a scroll drag.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/World.h"
#include "platform/input/Key.h"
#include "platform/ui/DrawItem.h"
#include "platform/ui/Rect.h"

namespace engine {

class Control;
class TextInput;
class VerticalList;
struct Placement;

class UI : public Subsystem {
public:
    explicit UI(World& world) : world_(world) {}

    // Screen pixels a press must travel before a list under it scrolls (and no click follows).
    float dragThreshold = 10.0f;

    void onPhase(Phase phase) override;
    void onSceneUnloaded() override;
    // A press in progress, and the caret of a selected text field, which blinks.
    double nextDue(double now) const override;

    // The caret's blink: shown in the first kCaretOn of every second of world time.
    static constexpr double kCaretOn = 0.6;

    bool hasSelection() const { return hasSelection_; }
    ObjectRef selected() const { return selected_; }
    void select(GameObject& obj);
    void clearSelection();

    // The text field that has the keyboard: the selection, when it is an active object with an
    // enabled TextInput; null otherwise.
    TextInput* focusedInput() const;
    // Gives `field` the keyboard with its whole text selected, as a panel that opens around it
    // does, so typing replaces what is there.
    void focus(TextInput& field);
    // Typed text for the field that has the keyboard (the window's text input); nothing
    // without one. Runs inside the handler boundary.
    void typeText(std::string_view typed);
    // The editing keys of the field that has the keyboard: Backspace, Ctrl+A (select all),
    // Return or Enter (submit). True when the chord was one of them and a field took it.
    bool fieldKey(const KeyChord& key);
    // While Input's keys are blocked (a full-screen ad), typing and field keys do nothing.
    bool keyboardHeld() const;

    // The control or panel a press at `pixel` resolves to; null over the 3D view or off screen.
    GameObject* hitTest(glm::vec2 pixel) const;
    bool pointerOverUI(glm::vec2 pixel) const { return hitTest(pixel) != nullptr; }
    // The object's rect on screen; an empty rect when it is not under a root canvas.
    Rect screenRect(const GameObject& obj) const;
    std::vector<DrawItem> drawList() const;

    // The k-th (from 0, in hierarchy order over the canvases in root order) active object
    // named `name` that carries an enabled control; null when there is none. Flattened or
    // covered controls count: check them with isHittableAt.
    GameObject* findControl(std::string_view name, int k = 0) const;
    // Every active, enabled control that shows on screen (not scrolled out of its list, not
    // flattened), in hierarchy order over the canvases in draw order, with its screen rect.
    struct ControlPlace {
        GameObject* object;
        Rect rect;
    };
    std::vector<ControlPlace> activeControls() const;
    bool isHittableAt(const GameObject& control, glm::vec2 pixel) const {
        return hitTest(pixel) == &control;
    }

    // The system's Back key: the control of the topmost drawn panel's BackAction, else of a
    // bar's (barLevel), else of the screen's (screenLevel) one; null when none is drawn with an enabled, active control.
    GameObject* backControl() const;
    // The control of the topmost drawn panel's BackAction only (the screen's is left out):
    // what closes the panel on top, for a desk's Escape; null with no panel open.
    GameObject* panelBackControl() const;
    // Clicks backControl() as a tap would (inside the handler boundary). False when there is
    // none: on the first screen Back leaves the app, which the caller does.
    bool pressBack();
    // Clicks panelBackControl() as a tap would; false when no panel takes Back.
    bool closeTopPanel();

private:
    struct Visit;
    struct Hit {
        GameObject* resolved = nullptr;
        Control* control = nullptr;
        VerticalList* list = nullptr;
    };
    template <class F>
    void walk(F&& f) const;
    template <class F>
    void visit(GameObject& obj, const Canvas& canvas, const Placement& placed, Control* control,
               VerticalList* list, F& f) const;
    std::vector<GameObject*> canvasRoots(bool drawOrder) const;
    Hit hitAt(glm::vec2 pixel) const;
    void backControls(GameObject*& panel, GameObject*& bar, GameObject*& screen) const;
    bool click(GameObject* target, const char* what);

    void press(glm::vec2 pixel);
    void drag(glm::vec2 pixel);
    void release(glm::vec2 pixel);
    void wheel(glm::vec2 pixel, float steps);

    World& world_;
    ObjectRef selected_;
    bool hasSelection_ = false;

    // The press in progress.
    bool pressing_ = false;
    bool scrolling_ = false;
    Ref<Control> pressed_;
    Ref<VerticalList> pressList_;
    glm::vec2 pressAt_{0.0f};
    glm::vec2 lastAt_{0.0f};
};

// The system's Back key as the platform reports it: the world's UI presses Back, and where
// nothing takes it (the first screen with no panel open) the app leaves.
void systemBack(World& world);

}  // namespace engine
