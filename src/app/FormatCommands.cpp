#include "app/FormatCommands.h"

#include "app/ScriptRunner.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace cw {

void addFormatCommands(ScriptRunner& runner) {
    // The file arrives as a drop onto the window would: seen by the editor in the next
    // frame. The command returns once the import is complete, in the same number of frames
    // whatever the machine's speed. A file the editor refuses is the user's case (the alert
    // says why), not an error of the script.
    runner.addCommand("import", [&runner](const ScriptRunner::Line& l) {
        if (l.rest.empty()) throw ScriptError("import FILE");
        runner.world().get<engine::Input>().dropFile(l.rest);
        runner.frame();
        if (auto* vm = VoxelManager::in(runner.world())) vm->finishImportNow();
        runner.frame();
    });
}

}  // namespace cw
