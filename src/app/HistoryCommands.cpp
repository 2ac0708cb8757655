/*
 * Answers the recovery offer by tapping one of its two buttons. With no editor or no offer on
 * screen the command does nothing, so a script may include it in either case.
 */
#include "app/HistoryCommands.h"

#include "app/ScriptRunner.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"

namespace cw {

namespace {

VoxelManager* findEditor(engine::World& world) {
    for (const auto& root : world.roots())
        if (auto* vm = root->getComponentInChildren<VoxelManager>(true)) return vm;
    return nullptr;
}

}  // namespace

void addHistoryCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("answer-recovery", [&runner, &world](const ScriptRunner::Line& l) {
        // Checked before the panel is looked for, so a misspelt answer fails even when no offer is
        // shown.
        if (l.args.size() != 1 || (l.args[0] != "restoreWork" && l.args[0] != "discardWork"))
            throw ScriptError("usage: answer-recovery restoreWork|discardWork");
        VoxelManager* vm = findEditor(world);
        if (!vm || !vm->recoveryShown()) return;
        engine::GameObject& c = runner.control(l.args[0]);
        runner.tap(world.get<engine::UI>().screenRect(c).center());
    });
}

}  // namespace cw
