/*
 * Registers the command that answers the recovery offer and one that locks the preference store
 * from a second connection. The answer goes through a tap on the real button, while the lock lives
 * in a holder that stays between commands until it is freed.
 */
#include "app/HistoryCommands.h"

#include <memory>

#include "app/ScriptRunner.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Storage.h"
#include "platform/ui/UI.h"

namespace cw {

namespace {

VoxelManager* findEditor(engine::World& world) { return VoxelManager::in(world); }

}  // namespace

void addHistoryCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("answer-recovery", [&runner, &world](const ScriptRunner::Line& l) {
        if (l.args.size() != 1 || (l.args[0] != "restoreWork" && l.args[0] != "discardWork"))
            throw ScriptError("usage: answer-recovery restoreWork|discardWork");
        // The argument is checked before this, so a misspelt choice is an error even when no panel
        // is shown.
        VoxelManager* vm = findEditor(world);
        if (!vm || !vm->recoveryShown()) return;
        engine::GameObject& c = runner.control(l.args[0]);
        runner.tap(world.get<engine::UI>().screenRect(c).center());
    });
    // store-lock hold|free: a second connection on the store's file takes its write lock and
    // keeps it (as another program would) until freed.
    struct Holder {
        // Declared before the transaction, so on destruction the transaction goes first, while its
        // connection still exists.
        std::unique_ptr<engine::PrefStore> store;
        engine::PrefStore::Transaction tx;
    };
    // Owned by the command's closure, so the connection and its transaction outlive this function
    // and each single call.
    auto holder = std::make_shared<Holder>();
    runner.addCommand("store-lock", [&world, holder](const ScriptRunner::Line& l) {
        const std::string what = l.args.size() == 1 ? l.args[0] : "";
        if (what == "free") {
            // The order matters: the transaction ends before the connection it runs on is closed.
            holder->tx.rollback();
            holder->store.reset();
            return;
        }
        if (what != "hold") throw ScriptError("usage: store-lock hold|free");
        if (holder->store) return;
        std::string error;
        holder->store = engine::PrefStore::open(
            world.get<engine::Storage>().appData().file("prefs.sqlite3"), &error);
        if (!holder->store) throw ScriptError("store-lock: " + error);
        holder->tx = holder->store->begin();
        if (!holder->tx.active()) throw ScriptError("store-lock: " + holder->store->lastError());
    });
}

}  // namespace cw
