/*
 * Puts a record through the editor's start-up load and compares the result with a separate parse
 * of the same text. A record that parses goes through the checks of the built model, then the
 * general model rules, then taps and a save; one that does not goes through the check for an empty
 * editor. Each check returns the first mismatch as text, or an empty string when it finds none.
 * The world is shared between calls, so each call first resets the store entries and global values
 * it depends on.
 */
#include "support/RecordOutcome.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/AppWorld.h"
#include "app/ScriptRunner.h"
#include "capture/ToastTwo.h"
#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/Storage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "projects/ProjectLibrary.h"
#include "projects/ProjectRecord.h"
#include "projects/RecordReader.h"
#include "support/ModelRead.h"
#include "support/TempDir.h"

namespace cw {
namespace {

VoxelManager* findEditor(engine::World& world) { return VoxelManager::in(world); }

// Compares the loaded model with the parsed record, group by group. The counts come first because
// the loop then uses one index for the groups, the colours and the parsed groups alike.
std::string checkBuilt(const VoxelManager& vm, const ProjectData& parsed) {
    const engine::GameObject& root = *vm.character;
    if (root.childCount() != parsed.groups.size())
        return "group count differs from the parsed record";
    if (vm.colorList.size() != parsed.groups.size() ||
        vm.centerofParent.size() != parsed.groups.size() ||
        vm.gridLayoutParent->childCount() != parsed.groups.size())
        return "colour list, centres and swatches do not run parallel to the groups";
    long long total = 0;
    for (std::size_t i = 0; i < parsed.groups.size(); ++i) {
        const ProjectGroup& g = parsed.groups[i];
        const engine::GameObject& group = root.child(i);
        if (group.name() != std::to_string(g.blocks.size()))
            return "group " + std::to_string(i) + " counter is wrong";
        if (!sameColor(vm.colorList[i], g.colour))
            return "group " + std::to_string(i) + " colour is wrong";
        for (const test::BlockRead& block : test::groupBlocks(vm, i))
            if (block.name != g.colourName)
                return "group " + std::to_string(i) + " has a misnamed block";
        total += static_cast<long long>(g.blocks.size());
    }
    if (root.name() != std::to_string(total)) return "root counter is wrong";
    if (vm.textureIdentifier != parsed.textureIdentifier) return "texture number is wrong";
    // A negative index means the current colour has no group yet, which is what isColorFirstTime
    // must say. Otherwise currentParent must be the very group object at that index, not merely
    // one of the same colour.
    const int current = indexOfColor(vm.colorList, vm.currentColour());
    if (vm.isColorFirstTime != (current < 0))
        return "isColorFirstTime disagrees with the colour list";
    if (current >= 0 && vm.currentParent.get() != &root.child(static_cast<std::size_t>(current)))
        return "the current group is not the group of the current colour";
    // Writes both sides out again, which catches differences in what a record holds that the
    // checks above do not compare one by one.
    if (writeProjectRecord(vm.blocks(), vm.textureIdentifier) != writeProjectRecord(parsed))
        return "the model's record differs from the parsed record";
    return {};
}

// Expects the editor as it stands with no model: root counter 0, empty lists, no current group,
// texture 0. The record is read back from the store and compared with the text written before the
// load.
std::string checkEmpty(engine::World& world, const VoxelManager& vm, std::string_view stored) {
    if (vm.character->name() != "0" || vm.character->childCount() != 0)
        return "a failed load built part of a model";
    if (!vm.colorList.empty() || !vm.centerofParent.empty() ||
        vm.gridLayoutParent->childCount() != 0)
        return "a failed load left colours, centres or swatches";
    if (!vm.isColorFirstTime || vm.textureIdentifier != 0)
        return "a failed load changed the current group or texture";
    const ToastTwo* toast = ToastTwo::current.get();
    if (!toast || !toast->shown() || !toast->toast_Text ||
        toast->toast_Text->text() != "Project could not be opened")
        return "a failed load did not show \"Project could not be opened\"";
    if (ProjectLibrary(world.get<engine::Storage>().prefs()).record("fuzzed") != stored)
        return "a failed load changed the stored record";
    return {};
}

// The rules every model keeps (counters, parallel lists, one group per colour), whatever
// was done to it.
std::string checkModel(const VoxelManager& vm) {
    // Needs no record to compare with, so it also serves after edits. Two groups of 3 and 2 blocks
    // must be named 3 and 2 under a root named 5; a model with no groups passes when its root is
    // named 0.
    const engine::GameObject& root = *vm.character;
    const std::size_t groups = root.childCount();
    if (vm.colorList.size() != groups || vm.centerofParent.size() != groups ||
        vm.gridLayoutParent->childCount() != groups)
        return "colour list, centres and swatches do not run parallel to the groups";
    long long total = 0;
    for (std::size_t i = 0; i < groups; ++i) {
        const engine::GameObject& group = root.child(i);
        const std::size_t blocks = test::blockCount(vm, i);
        if (blocks == 0) return "group " + std::to_string(i) + " is empty";
        if (group.name() != std::to_string(blocks))
            return "group " + std::to_string(i) + " counter is wrong";
        total += static_cast<long long>(blocks);
        // Looks only at earlier groups, so each pair is compared once: the third group is checked
        // against the first and the second.
        for (std::size_t j = 0; j < i; ++j)
            if (sameColor(vm.colorList[i], vm.colorList[j]))
                return "groups " + std::to_string(j) + " and " + std::to_string(i) +
                       " share a colour";
    }
    if (root.name() != std::to_string(total)) return "root counter is wrong";
    return {};
}

// The pointer does not own its characters, so a caller that keeps the text must copy it before the
// toast changes. No visible toast gives an empty string.
const char* shownToast() {
    const ToastTwo* toast = ToastTwo::current.get();
    if (!toast || !toast->shown() || !toast->toast_Text) return "";
    return toast->toast_Text->text().c_str();
}

// Taps the opened model (its first block, then the middle of the screen), then saves it
// under a fresh name: the model stays sound, and a save stores exactly its record.
std::string checkTapAndSave(engine::World& world, VoxelManager& vm) {
    std::ostringstream sink;
    ScriptRunner runner(world, sink);
    if (vm.character->childCount() > 0) {
        // Aims half a unit above the first block's position in world space. The tap is made only
        // when that point lies in front of the camera and inside the screen.
        const glm::vec3 p = engine::Camera::main(world)->worldToScreenPoint(
            test::worldPosition(vm, 0, 0) + glm::vec3(0.0f, 0.5f, 0.0f));
        if (p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < world.screen().width &&
            p.y < world.screen().height)
            runner.tap({p.x, p.y});
    }
    runner.tap({world.screen().width * 0.5f, world.screen().height * 0.5f});
    if (std::string wrong = checkModel(vm); !wrong.empty()) return "after a tap: " + wrong;

    ProjectLibrary lib(world.get<engine::Storage>().prefs());
    const std::string name = "tapped";  // not listed: checkRecordOutcome cleared the list
    vm.inputField->setText(name);
    vm.saveName();
    const std::string toast = shownToast();
    // The taps can change the model, so it may be empty by now. The save must then refuse with
    // exactly this text, trailing space included.
    if (vm.character->childCount() == 0)
        return toast == "Model is empty " ? "" : "an empty model's save said '" + toast + "'";
    if (toast != "Project Saved") return "the save said '" + toast + "'";
    if (lib.names() != std::vector<std::string>{name}) return "the saved name is not listed once";
    if (lib.record(name) != writeProjectRecord(vm.blocks(), vm.textureIdentifier))
        return "the stored record is not the model's";
    const RecordReadResult back = readProjectRecord(lib.record(name));
    if (!back.ok()) return "the saved record does not read back: " + back.error;
    return {};
}

}  // namespace

engine::World& recordOutcomeWorld() {
    // Never destroyed: the engine's own statics may be gone by the time this one would be.
    static engine::World* world = [] {
        // Static because the world goes on using the folder after this lambda returns; a local one
        // would delete it on return.
        static const engine::test::TempDir dir;  // removed at exit; the world is left alone
        AppOptions options;
        options.dataDir = dir.path();
        return makeAppWorld(options).release();
    }();
    return *world;
}

std::string checkEditorRules(engine::World& world) {
    const VoxelManager* vm = findEditor(world);
    return vm ? checkModel(*vm) : "";
}

std::string checkRecordOutcome(engine::World& world, std::string_view record) {
    const std::string stored(record);
    // Stored as a project first, so a failed load can be seen to leave the store alone.
    ProjectLibrary lib(world.get<engine::Storage>().prefs());
    // Clears what an earlier call left behind: the save check expects its name to be the only one
    // listed.
    lib.writeRecord("fuzzed", stored);
    lib.eraseRecord("tapped");
    lib.writeNames({});
    // The reset comes before the two values below, or it could undo them, and both must be set
    // before the scene starts, as the load reads them then.
    GlobalValues::reset();
    GlobalValues::isopenProject = true;
    GlobalValues::values = stored;
    world.loadSceneNow("Cubewright");
    world.get<engine::Input>().beginFrame();
    world.step();  // start-up, with the load as its last step
    // Looked up only after the scene load, which brings a new editor; a pointer from before would
    // belong to the old scene.
    VoxelManager* vm = findEditor(world);
    if (!vm) return "no editor in the scene";
    const RecordReadResult parsed = readProjectRecord(stored);
    // Rejects both contradictions at once: a successful parse with no groups, and a failed parse
    // that still hands back groups.
    if (parsed.ok() == parsed.project.groups.empty())
        return "the reader's result and its model disagree";
    if (!parsed.ok()) return checkEmpty(world, *vm, stored);
    if (std::string wrong = checkBuilt(*vm, parsed.project); !wrong.empty()) return wrong;
    if (std::string wrong = checkModel(*vm); !wrong.empty()) return wrong;
    // Comes last because it changes the model, which would no longer match the parsed record.
    return checkTapAndSave(world, *findEditor(world));
}

}  // namespace cw
