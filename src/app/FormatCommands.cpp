#include "app/FormatCommands.h"

#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace cw {

void addFormatCommands(ScriptRunner& runner) {
    // The file arrives as a drop onto the window would: seen by the editor in the next
    // frame. A file the editor refuses is the user's case (the alert says why), not an error
    // of the script.
    runner.addCommand("import", [&runner](const ScriptRunner::Line& l) {
        if (l.rest.empty()) throw ScriptError("import FILE");
        runner.world().get<engine::Input>().dropFile(l.rest);
        runner.frame();
        runner.frame();
    });
}

}  // namespace cw
