// A world with Input and UI on a 540 x 960 screen (canvas scale 1, so reference pixels are
// pixels), helpers to build boxes by their bottom-left corner and size, and to drive one
// finger through whole frames as the script driver does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace uitest {

using namespace engine;

// Click target: notes each call as "<object>:<operation>".
struct Recorder : Cloneable<Recorder> {
    std::vector<std::string>* journal = nullptr;
    explicit Recorder(std::vector<std::string>* j = nullptr) : journal(j) {}
    void hit() { journal->push_back(gameObject().name() + ":hit"); }
    void destroyParent() { world().destroy(*gameObject().parent()); }
    const MethodTableBase* methods() const override {
        static const MethodTable<Recorder> table{{"hit", &Recorder::hit},
                                                 {"destroyParent", &Recorder::destroyParent}};
        return &table;
    }
};

class UiFixture : public ::testing::Test {
protected:
    World world;
    Input& input = world.addSubsystem<Input>();
    UI& ui = world.addSubsystem<UI>(world);
    GameObject& canvas = makeCanvas("canvas");
    std::vector<std::string> journal;

    GameObject& makeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& c = world.create(name);
        c.addComponent<Canvas>().sortOrder = sortOrder;
        return c;
    }
    // A box at `min` (bottom-left) of `size` inside `parent`, in the parent's reference pixels.
    GameObject& box(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
        GameObject& o = world.create(name, &parent);
        o.addComponent<RectLayout>(glm::vec2(0), glm::vec2(0), min, size, glm::vec2(0));
        return o;
    }
    GameObject& panel(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
        GameObject& o = box(parent, name, min, size);
        o.addComponent<Image>(Color{0.9f, 0.9f, 0.9f, 1.0f}, true);
        return o;
    }
    // A button whose click notes "<name>:hit" in the journal.
    GameObject& button(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
        GameObject& o = box(parent, name, min, size);
        o.addComponent<Image>();
        o.addComponent<Button>().addClickHandler(o.addComponent<Recorder>(&journal), "hit");
        return o;
    }

    template <class F>
    void frame(F&& events) {
        input.beginFrame();
        events();
        world.step();
    }
    void press(glm::vec2 p) {
        frame([&] { input.touchDown(1, p); });
    }
    void moveTo(glm::vec2 p) {
        frame([&] { input.touchMove(1, p); });
    }
    void release(glm::vec2 p) {
        frame([&] { input.touchUp(1, p); });
        frame([] {});
    }
    void tap(glm::vec2 p) {
        press(p);
        release(p);
    }
    std::string selectedName() const {
        if (!ui.hasSelection()) return "-";
        GameObject* s = ui.selected().get();
        return s ? s->name() : "(destroyed)";
    }
    static std::string nameOf(const GameObject* o) { return o ? o->name() : "-"; }
};

// Tests of the UI subsystem as a whole.
class Ui : public UiFixture {};

}  // namespace uitest
