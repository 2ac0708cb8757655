// The journal of the model and the offer to bring back work that no save covers.
#include <algorithm>
#include <stdexcept>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "common/GroupMaterial.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Storage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "projects/ProjectLibrary.h"
#include "projects/ProjectNames.h"
#include "projects/ProjectRecord.h"

namespace cw {

using engine::GameObject;

// Keeps a journal of edits alongside the model and can rebuild a model from it. snapshot copies
// the object tree into plain data, buildSnapshot turns such data back into objects, and
// journalChange appends edits as they happen. startJournal either begins the journal from the
// present model or, when unsaved work is pending, shows the recovery panel. While that panel is
// active journalChange writes nothing; restoreWork and discardWork end the wait by hiding it and
// starting the journal again. The journal object itself is created on first use, over the world's
// preference store.
cw::EditJournal& VoxelManager::journal() {
    if (!journal_)
        journal_ = std::make_shared<cw::EditJournal>(world().get<engine::Storage>().prefs());
    return *journal_;
}

// The panel's active flag is the only mark that an offer is waiting; with no panel there is never
// one.
bool VoxelManager::recoveryShown() const { return recoveryPanel && recoveryPanel->activeSelf(); }

cw::ModelSnapshot VoxelManager::snapshot() const {
    cw::ModelSnapshot s;
    s.rootName = character->name();
    s.texture = textureIdentifier;
    s.weightedAverage = weightedAverage;
    s.center = GlobalValues::center;
    const std::size_t groups = character->childCount();
    s.groups.reserve(groups);
    for (std::size_t i = 0; i < groups; ++i) s.groups.push_back(snapshotGroup(i));
    return s;
}

std::string VoxelManager::snapshotText() const {
    const auto model = blocks();
    cw::SnapshotSource s;
    s.rootName = character->name();
    s.texture = textureIdentifier;
    s.weightedAverage = weightedAverage;
    s.center = GlobalValues::center;
    s.blocks = &model;
    s.colours = &colorList;
    s.centres = &centerofParent;
    s.groupNames.reserve(character->childCount());
    for (const auto& g : character->children()) s.groupNames.push_back(g->name());
    return cw::writeSnapshot(s);
}

cw::SnapshotGroup VoxelManager::snapshotGroup(std::size_t i) const {
    const auto model = blocks();
    cw::SnapshotGroup sg;
    sg.colour = colorList.at(i);
    sg.name = character->child(i).name();
    sg.centre = centerofParent.at(i);
    sg.pose = LocalPose::from(model.groupPose(i));
    sg.blocks.reserve(model.blockCount(i));
    model.forEach(i, [&sg](const BlockItem& b) {
        sg.blocks.push_back({LocalPose::from(b.pose), std::string(b.name)});
    });
    return sg;
}

void VoxelManager::buildSnapshot(const cw::ModelSnapshot& s) {
    textureIdentifier = s.texture;
    colorMaterial->setMainTexture(loadBlockTexture(textureIdentifier));
    BlockStore& st = store();
    std::size_t all = 0;
    for (const cw::SnapshotGroup& sg : s.groups) all += sg.blocks.size();
    st.reserve(all);
    for (const cw::SnapshotGroup& sg : s.groups) {
        GameObject& group = world().instantiate(*parent, character.get(), engine::Pose::KeepLocal);
        group.transform().setLocalPose(sg.pose.position, sg.pose.rotation, sg.pose.scale);
        group.setName(sg.name);
        auto material = newGroupMaterial(sg.colour);
        GroupMaterial::set(group, material);
        const std::size_t gi = st.groupCount();
        // Named as its first block is (its colour's name as a rule), so most blocks need
        // no name of their own.
        st.insertGroup(gi, sg.blocks.empty() ? colorName(sg.colour) : sg.blocks.front().name,
                       material);
        colorList.push_back(sg.colour);
        centerofParent.push_back(sg.centre);
        addSwatch(sg.colour);
        for (const cw::SnapshotBlock& sb : sg.blocks) st.append(gi, sb.pose, sb.name);
    }
    character->setName(s.rootName);
    weightedAverage = s.weightedAverage;
    GlobalValues::center = s.center;
    selectGroupOfCurrentColour();
}

void VoxelManager::startJournal() {
    cw::EditJournal& j = journal();
    // Entered without a project being opened (from Home, back, a restart): work that no save
    // covers waits for an answer, and the journal keeps it untouched until then.
    if (!GlobalValues::isopenProject) {
        GlobalValues::openProjectName.clear();
        if (j.pending() && recoveryPanel) {
            recoveryPanel->setActive(true);
            return;
        }
    }
    releaseHeldInterstitial();  // nothing to ask (answered elsewhere meanwhile): it goes now
    if (!j.start(snapshotText(), false, GlobalValues::openProjectName))
        journalFailed("startJournal");
}

void VoxelManager::journalFailed(const char* operation) {
    auto& storage = world().get<engine::Storage>();
    const std::string why = storage.prefs().lastError();
    world().log().write(std::string(operation) + " on '" + gameObject().name() + "': " + why);
    // Shown until the journal has caught up (see catchUpJournal).
    const bool locked = why.find("locked") != std::string::npos ||
                        why.find("busy") != std::string::npos;
    storage.setWriteProblem(
        "changes are not being kept: " +
        (locked ? "the store is in use by another program (" + why + ")"
                : why.empty() ? std::string("the store cannot be written") : why));
}

void VoxelManager::catchUpJournal() {
    cw::EditJournal& j = journal();
    if (!j.behind() || recoveryShown()) return;
    // Tried about four times a second: each try waits a frame's worth at most. The window
    // draws no frame while nothing changes, so the next try asks for its frame.
    if (world().time() < nextJournalTry_) return world().wakeAt(nextJournalTry_);
    nextJournalTry_ = world().time() + 0.25;
    world().wakeAt(nextJournalTry_);
    if (!journalStore()) return;
    if (j.catchUp(cw::EditJournal::BaseText([this] { return snapshotText(); })))
        world().get<engine::Storage>().setWriteProblem("");
    else
        journalFailed("catchUpJournal");
}

bool VoxelManager::journalStore() {
    auto& storage = world().get<engine::Storage>();
    if (storage.keepsWork()) {
        // A new store took the place of a lost one: what the journal wrote is gone with it.
        if (storage.generation() != journalGeneration_) {
            journalGeneration_ = storage.generation();
            journal().fallBehind();
        }
        return true;
    }
    // Writes would reach a file nobody reads again: nothing is written, and the notice says
    // why (the store's problem, for the rest of the run).
    journal().fallBehind();
    return false;
}

void VoxelManager::journalChange(const cw::ModelChange& change, cw::Direction direction,
                                 cw::EditJournal::Kind kind) {
    // Nothing is written while the offer waits: the journal still holds the old work.
    if (recoveryShown()) return;
    if (!journalStore()) return;
    bool ok = false;
    const cw::EditJournal::BaseText model = [this] { return snapshotText(); };
    // A whole model put in place (an import, its undo) is no list of steps: the journal
    // starts over from the model as it now is, still work that no save covers.
    if (change.replacement) {
        // The imported model's text is made on the journal's worker from the change's cells.
        ok = direction == cw::Direction::Forward
                 ? journal().startFrom(replacementBase(change.replacement), true,
                                       GlobalValues::openProjectName)
                 : journal().start(snapshotText(), true, GlobalValues::openProjectName);
    } else {
        ok = journal().append(change, model, kind, direction);
    }
    if (!ok)
        journalFailed("journal");
    else
        world().get<engine::Storage>().setWriteProblem("");
}

void VoxelManager::restoreWork() {
    if (!recoveryShown()) return;
    cw::EditJournal& j = journal();
    bool damaged = false;
    auto contents = j.read(&damaged);
    const std::string journalProject = j.projectName();
    recoveryPanel->setActive(false);
    releaseHeldInterstitial();  // the answer came: the interstitial that waited for it shows
    if (!contents) {
        world().log().write("restoreWork on '" + gameObject().name() +
                            "': the journal's base does not read");
        showProjectToast("Work could not be restored");
        j.start(snapshotText(), false, "");
        return;
    }
    buildSnapshot(contents->base);
    std::size_t played = 0;
    try {
        for (const cw::ModelChange& change : contents->changes) {
            playChange(change, cw::Direction::Forward);
            ++played;
        }
    } catch (const std::exception& e) {
        damaged = true;
        world().log().write("restoreWork on '" + gameObject().name() + "': change " +
                            std::to_string(played + 1) + ": " + e.what());
    }
    if (damaged) world().log().write("restoreWork: the journal ends early; restored what reads");
    // The undo and redo steps come back as the edits made them: the entries before the base
    // only rebuild the history, the ones played rebuild it too. A step that finds nothing to
    // undo or redo (its change left the journal) starts the history over from there.
    history.clear();
    auto replay = [this](cw::EditJournal::Kind kind, const cw::ModelChange& change) {
        switch (kind) {
            case cw::EditJournal::Kind::New:
                history.push(change);
                return;
            case cw::EditJournal::Kind::Undo:
                if (!history.undo()) history.clear();
                return;
            case cw::EditJournal::Kind::Redo:
                if (!history.redo()) history.clear();
                return;
        }
    };
    for (const cw::EditJournal::Entry& e : contents->history) replay(e.kind, e.change);
    for (std::size_t i = 0; i < played; ++i) replay(contents->kinds[i], contents->changes[i]);
    GlobalValues::openProjectName = journalProject;
    // The restored model becomes the journal's new base; it is still work no save covers.
    // Its entries stay, for the history of the next restore.
    if (!j.start(snapshotText(), true, journalProject, true))
        world().log().write("restoreWork: " + world().get<engine::Storage>().prefs().lastError());
    modelChanges.publish({}, cw::Direction::Forward, true);
}

void VoxelManager::discardWork() {
    if (!recoveryShown()) return;
    recoveryPanel->setActive(false);
    releaseHeldInterstitial();
    if (!journal().start(snapshotText(), false, ""))
        world().log().write("discardWork: " + world().get<engine::Storage>().prefs().lastError());
}

}  // namespace cw
