#include "app/PhoneCommands.h"

#include <ostream>

#include "app/ScriptRunner.h"
#include "platform/ui/UI.h"

namespace cw {

void addPhoneCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("back", [&runner, &world](const ScriptRunner::Line& l) {
        if (!l.args.empty()) throw ScriptError("usage: back");
        // Between frames, as the window delivers a key; the frame after shows its effect.
        engine::systemBack(world);
        runner.frame();
    });
    runner.addCommand("print quit", [&runner, &world](const ScriptRunner::Line&) {
        runner.out() << (world.quitRequested() ? "true" : "false") << '\n';
    });
}

}  // namespace cw
