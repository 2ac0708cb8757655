#include "app/DeskCommands.h"

#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "platform/ui/TooltipLayer.h"

namespace cw {

namespace {

constexpr double kFrame = 1.0 / 60.0;

const engine::TooltipLayer* tooltips(const engine::World& world) {
    // Asks the roots themselves, not their children; the first layer found wins, and null means
    // there is none.
    for (const auto& root : world.roots())
        if (const auto* t = root->getComponent<engine::TooltipLayer>()) return t;
    return nullptr;
}

}  // namespace

void addDeskCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("hover", [&world](const ScriptRunner::Line& l) {
        if (l.args.size() != 2) throw ScriptError("usage: hover X Y");
        const glm::vec2 p(ScriptRunner::number(l.args[0]), ScriptRunner::number(l.args[1]));
        auto& input = world.get<engine::Input>();
        input.beginFrame();
        input.mouseMove(p);
        world.step(kFrame);
    });
    runner.addCommand("key", [&runner, &world](const ScriptRunner::Line& l) {
        // The rest of the line: some key names have a blank ("Keypad Enter").
        if (l.args.empty()) throw ScriptError("usage: key NAME (e.g. key Escape, key Ctrl+S)");
        auto chord = engine::KeyChord::parse(l.rest);
        if (!chord) throw ScriptError("not a key: '" + l.rest + "'");
        auto& input = world.get<engine::Input>();
        input.beginFrame();
        // As the window's text input does: the field with the keyboard gets what the key
        // types, and its editing keys (Backspace, Ctrl+A, Enter) act on it.
        auto& ui = world.get<engine::UI>();
        if (!ui.fieldKey(*chord))
            if (const std::string typed = chord->typed(); !typed.empty()) ui.typeText(typed);
        input.keyPress(*chord);
        world.step(kFrame);
        runner.frame();  // the release: a frame without the press
    });
    // Modifier keys held down from now on (a Shift held while dragging), until the next hold.
    runner.addCommand("hold", [&world](const ScriptRunner::Line& l) {
        if (l.args.empty()) throw ScriptError("usage: hold Shift | Ctrl | Alt | Ctrl+Shift | none");
        engine::Input::Modifiers m;
        if (l.rest != "none") {
            auto chord = engine::KeyChord::parse(l.rest + "+X");
            if (!chord) throw ScriptError("not modifier keys: '" + l.rest + "'");
            m = {chord->ctrl, chord->shift, chord->alt};
        }
        world.get<engine::Input>().setHeldModifiers(m);
    });
    // The tooltip shown now (an empty line for none).
    runner.addCommand("print tooltip", [&runner, &world](const ScriptRunner::Line& l) {
        if (!l.args.empty()) throw ScriptError("usage: print tooltip");
        const engine::TooltipLayer* t = tooltips(world);
        runner.out() << (t ? t->shownText() : std::string()) << '\n';
    });
}

}  // namespace cw
