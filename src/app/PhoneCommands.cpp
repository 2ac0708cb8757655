/*
 * Adds the script commands that stand for the phone's system: one sends the Back key, the others
 * print whether the app asked to quit and where the active controls lie. Each handler keeps
 * references to the runner and its world, so both must outlive the registered commands.
 */
#include "app/PhoneCommands.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "app/JsonNumbers.h"
#include "app/ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"

namespace cw {

void addPhoneCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("back", [&runner, &world](const ScriptRunner::Line& l) {
        if (!l.args.empty()) throw ScriptError("usage: back");
        // Between frames, as the window delivers a key; the frame after shows its effect.
        engine::systemBack(world);
        // Without this frame the next line of the script would read the world before the key had
        // been handled.
        runner.frame();
    });
    runner.addCommand("print quit", [&runner, &world](const ScriptRunner::Line&) {
        runner.out() << (world.quitRequested() ? "true" : "false") << '\n';
    });
    // Where each control shows: screen pixels, origin bottom-left, as `tap` takes them.
    runner.addCommand("print controls", [&runner, &world](const ScriptRunner::Line&) {
        // Stays an empty array when the world has no UI, so the command then prints [].
        auto list = nlohmann::ordered_json::array();
        if (const auto* ui = world.subsystem<engine::UI>()) {
            for (const auto& c : ui->activeControls()) {
                // The rect is printed as corner and size, not as two corners.
                const glm::vec2 size = c.rect.size();
                list.push_back(nlohmann::ordered_json{
                    {"name", c.object->name()},
                    {"rect", nlohmann::ordered_json::array(
                                 {jsonNumber(c.rect.min.x), jsonNumber(c.rect.min.y),
                                  jsonNumber(size.x), jsonNumber(size.y)})}});
            }
        }
        runner.out() << list.dump() << '\n';
    });
}

}  // namespace cw
