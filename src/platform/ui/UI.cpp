/*
 * Turns the frame's pointer state into selection, press, drag, scroll and click calls, and answers
 * queries about what lies where on screen. Hit testing, the draw list, the list of active controls
 * and the Back lookup share one depth-first walk in draw order, so pressing and drawing agree on
 * placement and on what lies on top. A press stores the control and list it hit as refs, since a
 * handler may destroy them; drag and release work from those refs. Control press, drag, release
 * and click calls go through the world's guard. Typed text and editing keys go to the selected
 * object's TextInput instead of to what is under the pointer.
 */
#include "platform/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/input/Input.h"
#include "platform/ui/BackAction.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/Density.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectSolver.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalList.h"

namespace engine {

namespace {

// A disabled component counts the same as a missing one. This says nothing about whether the
// object is active, so callers that don't arrive through the walk check that themselves.
template <class T>
T* enabledComponent(const GameObject& obj) {
    T* c = obj.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

}  // namespace

// What the walk hands to its visitor for one object. The references point into the walk's own
// stack frames, so a visitor may copy values out but must not keep the Visit.
struct UI::Visit {
    GameObject& object;
    const Canvas& canvas;
    const Placement& placed;
    Control* control;    // nearest enabled control on the path, the object's own included
    VerticalList* list;  // nearest enabled list on the path, likewise
};

// With drawOrder the lowest sortOrder comes first. The sort is stable, so canvases of equal
// sortOrder keep their root order and the later root draws on top.
std::vector<GameObject*> UI::canvasRoots(bool drawOrder) const {
    std::vector<GameObject*> roots;
    for (const auto& r : world_.roots())
        if (r->activeSelf() && enabledComponent<Canvas>(*r)) roots.push_back(r.get());
    if (drawOrder)
        std::stable_sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) {
            return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
        });
    return roots;
}

template <class F>
void UI::walk(F&& f) const {
    for (GameObject* root : canvasRoots(true)) {
        const Canvas& canvas = *root->getComponent<Canvas>();
        const Placement placed = RectSolver::root(canvas, world_.screen());
        if (placed.onCanvas) visit(*root, canvas, placed, nullptr, nullptr, f);
    }
}

// Visits the object before its children and the children in index order, so a later visit lies
// over an earlier one. control and list are passed by value: a subtree inherits the nearest one,
// and siblings don't see each other's.
template <class F>
void UI::visit(GameObject& obj, const Canvas& canvas, const Placement& placed, Control* control,
               VerticalList* list, F& f) const {
    if (Control* c = enabledComponent<Control>(obj)) control = c;
    if (VerticalList* l = enabledComponent<VerticalList>(obj)) list = l;
    f(Visit{obj, canvas, placed, control, list});
    std::vector<Rect> rects;
    // The rects are matched to children by index, so an inactive child is passed over without
    // shifting the index of those after it.
    RectSolver::arrange(obj, placed, rects);
    // Visitors only read; the bound on rects still holds if a child appeared meanwhile.
    for (std::size_t i = 0; i < obj.childCount() && i < rects.size(); ++i) {
        GameObject& child = obj.child(i);
        if (!child.activeSelf()) continue;
        const Placement p = RectSolver::child(obj, placed, child, rects[i]);
        if (!p.flat) visit(child, canvas, p, control, list, f);
    }
}

UI::Hit UI::hitAt(glm::vec2 pixel) const {
    Hit hit;
    const ScreenSize& screen = world_.screen();
    // Written as a negated "inside" test so that a NaN coordinate, which fails every comparison,
    // counts as a miss. The upper bounds are exclusive: on a 1920 wide screen x = 1919.5 is inside
    // and 1920 is not.
    if (!(pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < static_cast<float>(screen.width) &&
          pixel.y < static_cast<float>(screen.height)))
        return hit;
    walk([&](const Visit& v) {
        if (!v.placed.screen.contains(pixel) || !v.placed.clip.contains(pixel)) return;
        const bool selfControl = v.control && &v.control->gameObject() == &v.object;
        const bool selfList = v.list && &v.list->gameObject() == &v.object;
        const Image* image = enabledComponent<Image>(v.object);
        const bool graphic = image || enabledComponent<Text>(v.object);
        // A control or list catches over its whole rect. An image or text catches when a control
        // encloses it; with no control around it, only an image with catchesPresses does.
        const bool catches =
            selfControl || selfList || (graphic && (v.control || (image && image->catchesPresses)));
        if (!catches) return;
        // Later in draw order is on top: the last catcher wins.
        hit.control = v.control;
        // Without an enclosing control the caught object itself is the result, which is how a bare
        // panel becomes the selection.
        hit.resolved = v.control ? &v.control->gameObject() : &v.object;
        hit.list = v.list;
    });
    return hit;
}

GameObject* UI::hitTest(glm::vec2 pixel) const { return hitAt(pixel).resolved; }

Rect UI::screenRect(const GameObject& obj) const {
    return RectSolver::solve(obj, world_.screen()).screen;
}

std::vector<DrawItem> UI::drawList() const {
    std::vector<DrawItem> items;
    const float leastText = leastTextPixels(world_.screen());
    walk([&](const Visit& v) {
        DrawItem item;
        item.image = enabledComponent<Image>(v.object);
        item.text = enabledComponent<Text>(v.object);
        item.input = enabledComponent<TextInput>(v.object);
        item.gradient = enabledComponent<Gradient>(v.object);
        if (!item.image && !item.text && !item.input && !item.gradient) return;
        if (v.placed.screen.intersect(v.placed.clip).empty()) return;  // scrolled out of its list
        item.object = &v.object;
        item.canvas = &v.canvas;
        item.rect = v.placed.screen;
        item.clip = v.placed.clip;
        // The absolute value keeps the scale positive where the mapping flips vertically.
        item.scale = std::abs(v.placed.mapScale.y);
        item.leastTextPixels = leastText;
        item.outline = enabledComponent<Outline>(v.object);
        item.angle = v.object.transform().localEulerAngles().z;
        items.push_back(item);
    });
    return items;
}

std::vector<UI::ControlPlace> UI::activeControls() const {
    std::vector<ControlPlace> out;
    walk([&](const Visit& v) {
        // v.control is inherited, so without the identity test a button's label and icon would
        // each be listed as controls too.
        if (!v.control || &v.control->gameObject() != &v.object) return;
        if (v.placed.screen.intersect(v.placed.clip).empty()) return;
        out.push_back({&v.object, v.placed.screen});
    });
    return out;
}

// Fills the three levels in one walk, each visit overwriting the last: with two panels open, the
// one drawn later remains. screenLevel is tested before barLevel, so an action with both set
// counts as the screen's. An action whose control is gone, inactive or disabled is passed over and
// leaves an earlier find in place.
void UI::backControls(GameObject*& panel, GameObject*& bar, GameObject*& screen) const {
    // Draw order: what is visited last lies on top.
    panel = nullptr;
    bar = nullptr;
    screen = nullptr;
    walk([&](const Visit& v) {
        const BackAction* back = enabledComponent<BackAction>(v.object);
        GameObject* control = back ? back->control.get() : nullptr;
        if (!control || !control->activeInHierarchy() || !enabledComponent<Control>(*control))
            return;
        (back->screenLevel ? screen : back->barLevel ? bar : panel) = control;
    });
}

GameObject* UI::backControl() const {
    GameObject *panel, *bar, *screen;
    backControls(panel, bar, screen);
    return panel ? panel : bar ? bar : screen;
}

GameObject* UI::panelBackControl() const {
    GameObject *panel, *bar, *screen;
    backControls(panel, bar, screen);
    return panel;
}

// A non-null target must carry an enabled Control, which backControls has already checked. The
// result is true even when the control isn't interactable and nothing ran, so Back on such a
// button is used up and does not fall through to quitting.
bool UI::click(GameObject* target, const char* what) {
    if (!target) return false;
    Control* control = enabledComponent<Control>(*target);
    if (control->interactable()) world_.guard(what, target, [&] { control->onClick(); });
    return true;
}

bool UI::pressBack() { return click(backControl(), "back"); }

bool UI::closeTopPanel() { return click(panelBackControl(), "close"); }

void systemBack(World& world) {
    UI* ui = world.subsystem<UI>();
    if (!ui || !ui->pressBack()) world.requestQuit();
}

// Goes depth first through active objects. seen advances only for an object with both the name and
// an enabled control: with k = 1 the first match compares 0 and raises it to 1, the second
// compares equal and ends the search.
GameObject* UI::findControl(std::string_view name, int k) const {
    if (k < 0) return nullptr;
    GameObject* found = nullptr;
    int seen = 0;
    auto search = [&](auto& self, GameObject& obj) -> void {
        if (found || !obj.activeSelf()) return;
        if (obj.name() == name && enabledComponent<Control>(obj) && seen++ == k) {
            found = &obj;
            return;
        }
        for (const auto& c : obj.children()) self(self, *c);
    };
    for (GameObject* root : canvasRoots(false)) search(search, *root);
    return found;
}

void UI::select(GameObject& obj) {
    selected_ = obj.ref();
    hasSelection_ = true;
}

TextInput* UI::focusedInput() const {
    GameObject* o = selected_.get();
    if (!o || !o->activeInHierarchy()) return nullptr;
    return enabledComponent<TextInput>(*o);
}

void UI::focus(TextInput& field) {
    select(field.gameObject());
    field.selectAll();
}

bool UI::keyboardHeld() const {
    // A modal layer over every screen (a full-screen ad) holds the keyboard.
    const Input* input = world_.subsystem<Input>();
    return input && input->keysBlocked();
}

void UI::typeText(std::string_view typed) {
    if (keyboardHeld()) return;
    if (TextInput* field = focusedInput())
        world_.guard("type", &field->gameObject(), [&] { field->append(typed); });
}

bool UI::fieldKey(const KeyChord& key) {
    if (keyboardHeld()) return true;  // taken, by nobody
    TextInput* field = focusedInput();
    if (!field) return false;
    // Each chord string must be one that parse accepts, since its result is dereferenced at once.
    auto is = [&](const char* chord) { return key.matches(*KeyChord::parse(chord)); };
    if (is("Backspace")) {
        world_.guard("backspace", &field->gameObject(), [&] { field->backspace(); });
    } else if (is("Ctrl+A")) {
        // Runs outside the guard because selecting the text calls no handlers.
        field->selectAll();
    } else if (is("Return") || is("Keypad Enter")) {
        world_.guard("submit", &field->gameObject(), [&] { field->submit(); });
    } else {
        return false;
    }
    return true;
}

void UI::clearSelection() {
    selected_ = nullptr;
    hasSelection_ = false;
}

// During a press the answer is now, so frames keep coming while it lasts. Otherwise it is the
// caret's next change: at 12.3 that is 12.6, when it goes off, and at 12.7 it is 13.0, when it
// comes on.
double UI::nextDue(double now) const {
    if (pressing_) return now;
    const GameObject* selected = selected_.get();
    if (!selected || !enabledComponent<TextInput>(*selected) || !selected->activeInHierarchy())
        return kNeverDue;
    // The next change of the caret: on at each whole second, off kCaretOn after it.
    const double second = std::floor(now);
    return now < second + kCaretOn ? second + kCaretOn : second + 1.0;
}

// Drops a press in progress without onRelease or a click; the release that follows finds pressing_
// false and does nothing. pressAt_ and lastAt_ can stay, as the next press sets both.
void UI::onSceneUnloaded() {
    clearSelection();
    pressing_ = false;
    scrolling_ = false;
    pressed_ = nullptr;
    pressList_ = nullptr;
}

void UI::onPhase(Phase phase) {
    if (phase != Phase::Input) return;
    const Input* input = world_.subsystem<Input>();
    if (!input) return;
    const glm::vec2 at = input->pointerPosition();
    const bool pressed = input->pressedThisFrame();
    const bool released = input->releasedThisFrame();
    // Released and pressed while held: one finger lifted and the next landed; the release
    // ends the old press. Released and pressed but not held: a tap inside one frame.
    const bool releaseFirst = pressed && released && input->held();
    if (releaseFirst) release(at);
    if (pressed) {
        press(at);
    } else if (pressing_) {
        // Comes before the release below, so a last movement past the threshold still becomes a
        // scroll and prevents the click.
        drag(at);  // also in the release frame, which may carry the last movement
    }
    if (input->wheelDelta() != 0.0f) wheel(at, input->wheelDelta());
    if (released && !releaseFirst) release(at);
}

// pressing_ is set even when nothing was hit. All state, the selection included, is settled before
// onPress runs, so a handler that selects another object has the last word.
void UI::press(glm::vec2 pixel) {
    const Hit hit = hitAt(pixel);
    selected_ = hit.resolved;
    hasSelection_ = hit.resolved != nullptr;
    pressing_ = true;
    scrolling_ = false;
    pressed_ = hit.control;
    pressList_ = hit.list;
    pressAt_ = lastAt_ = pixel;
    if (Control* c = pressed_.get())
        world_.guard("press", &c->gameObject(), [&] { c->onPress(pixel); });
}

// The threshold applies to each axis alone: with 10, a move of (8, 8) does not start a scroll and
// (0, 11) does. Once scrolling starts it lasts until the release, and the control gets no more
// onDrag calls.
void UI::drag(glm::vec2 pixel) {
    if (pixel == lastAt_) return;
    const glm::vec2 moved = glm::abs(pixel - pressAt_);
    if (!scrolling_ && pressList_ && (moved.x > dragThreshold || moved.y > dragThreshold))
        scrolling_ = true;
    if (scrolling_) {
        if (VerticalList* list = pressList_.get()) {
            const float perPixel =
                RectSolver::solve(list->gameObject(), world_.screen()).mapScale.y;
            // Converts screen pixels to the list's own units: 30 pixels at a scale of 1.5 scroll
            // by 20. Only the movement since the last drag counts, so the travel before the
            // threshold is not made up in a jump.
            if (perPixel != 0.0f) list->scrollBy((pixel.y - lastAt_.y) / perPixel);
        }
    } else if (Control* c = pressed_.get()) {
        world_.guard("drag", &c->gameObject(), [&] { c->onDrag(pixel); });
    }
    lastAt_ = pixel;
}

// The press state is cleared before any handler runs, so a handler that starts over or unloads the
// scene meets no half-finished press. The control gets onRelease even after a scroll; only the
// click is withheld.
void UI::release(glm::vec2 pixel) {
    if (!pressing_) return;
    pressing_ = false;
    const bool scrolled = scrolling_;
    scrolling_ = false;
    pressList_ = nullptr;
    const Ref<Control> pressed = std::exchange(pressed_, nullptr);
    if (Control* c = pressed.get())
        world_.guard("release", &c->gameObject(), [&] { c->onRelease(pixel); });
    Control* c = pressed.get();  // onRelease may have destroyed it
    if (!c || scrolled || !c->interactable()) return;
    // Tested after onRelease, so a panel which that call opened over the control stops the click.
    // Comparing controls rather than objects lets a press on a button's label and a release on its
    // icon still count.
    if (hitAt(pixel).control != c) return;
    world_.guard("click", &c->gameObject(), [&] { c->onClick(); });
}

// Acts on the list under the pointer, whatever is pressed or selected. Positive steps scroll by a
// negative amount: 2 steps with a wheelStep of 40 give -80, the direction of dragging the pointer
// down.
void UI::wheel(glm::vec2 pixel, float steps) {
    if (VerticalList* list = hitAt(pixel).list) list->scrollBy(-steps * list->wheelStep);
}

}  // namespace engine
