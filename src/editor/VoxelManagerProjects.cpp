// The project library: the list of saved projects, save, open, delete, new project and back
// (the record itself is in VoxelManagerRecord.cpp). The store layout, the record
// grammar and the name list live in projects/; the messages go to the second toast.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "capture/ToastTwo.h"
#include "common/GlobalValues.h"
#include "editor/NeedComponent.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UI.h"
#include "projects/ProjectLibrary.h"
#include "projects/ProjectNames.h"
#include "projects/ProjectRecord.h"

namespace cw {

using engine::GameObject;

namespace {

constexpr float kToastSeconds = 1.5f;
constexpr double kUndoDeleteSeconds = 5.0;  // how long a delete can be taken back

// How a save or a delete ended, as the store has it.
enum class Outcome { Done, Refused, Failed };

// Runs `writes` as one transaction of the world's store; `writes` returns false to give up
// (nothing is written then). A lock that cannot be had (after the store's wait), a failed write
// or an exception leave the store as it was. A commit that fails can still have reached the
// file, so then the store is opened again and `happened` tells from what it reads whether the
// change is there: the user is told what a restart will show. What went wrong is logged under
// the operation and the owner's name.
template <class Writes, class Happened>
Outcome inTransaction(const GameObject& owner, const char* operation, Writes&& writes,
                      Happened&& happened) {
    engine::PrefStore& store = owner.world().get<engine::Storage>().prefs();
    std::string failure;
    const Outcome outcome = [&] {
        engine::PrefStore::Transaction tx = store.begin();
        if (!tx.active()) {
            failure = "no transaction: " + store.lastError();
            return Outcome::Failed;
        }
        try {
            if (!writes()) return Outcome::Refused;  // tx rolls back as it goes
        } catch (const std::exception& e) {
            failure = e.what();
            return Outcome::Failed;
        }
        if (tx.commit()) return Outcome::Done;
        failure = "commit: " + store.lastError();
        if (!store.reopen()) {
            failure += "; read back: " + store.lastError();
            return Outcome::Failed;
        }
        if (happened()) {
            failure += "; read back: the change is stored";
            return Outcome::Done;
        }
        return Outcome::Failed;
    }();
    if (!failure.empty())
        owner.world().log().write(std::string(operation) + " on '" + owner.name() +
                                  "': " + failure);
    return outcome;
}

// A list entry's project name: the text on its child 0.
const std::string& entryName(const GameObject& entry) {
    return need<engine::Text>(entry.child(0), "text").text();
}

}  // namespace

ProjectLibrary VoxelManager::library() const {
    return ProjectLibrary(world().get<engine::Storage>().prefs());
}

void VoxelManager::showProjectToast(const std::string& message) {
    if (ToastTwo* toast = ToastTwo::current.get())
        toast->Show(message, kToastSeconds);
    else
        world().log().write("no ToastTwo for '" + message + "'");
}

GameObject& VoxelManager::pressedControl() const {
    if (GameObject* o = world().get<engine::UI>().selected().get()) return *o;
    throw std::runtime_error("no pressed control");
}

// ---- The project library ----

void VoxelManager::readProjectNames() { projectNames = library().names(); }

GameObject& VoxelManager::addProjectEntry(const std::string& name) {
    GameObject& entry = world().instantiate(*project, projects.get(), engine::Pose::KeepLocal);
    need<engine::Text>(entry.child(0), "text").setText(name);
    need<engine::Button>(entry, "button").addClickHandler(*this, "openProject");
    need<engine::Button>(entry.child(2), "button").addClickHandler(*this, "delete");
    return entry;
}

void VoxelManager::loadProjects() {
    // Each copy is appended, so walking from the newest puts it at the top.
    for (std::size_t i = projectNames.size(); i-- > 0;) addProjectEntry(projectNames[i]);
}

void VoxelManager::refreshProjectList() {
    // Another instance on the same data folder may have saved or deleted meanwhile.
    const std::vector<std::string> shown = projectNames;
    readProjectNames();
    if (projects && shown == projectNames && projects->childCount() == projectNames.size()) return;
    if (projects)
        while (projects->childCount() > 0) world().destroy(projects->child(0));
    loadProjects();
}

bool VoxelManager::storeRefuses(const char* operation) {
    auto& storage = world().get<engine::Storage>();
    // A file removed (with its folder) or replaced while the app runs would take the writes
    // and keep them from everyone: refused, and the notice says why.
    if (storage.fileStillThere()) return false;
    world().log().write(std::string(operation) + " on '" + gameObject().name() +
                        "': the store cannot be used: " + storage.problem());
    return true;
}

bool VoxelManager::storeStillThere(const char* operation) {
    auto& storage = world().get<engine::Storage>();
    if (storage.fileStillThere()) return true;
    world().log().write(std::string(operation) + " on '" + gameObject().name() +
                        "': the store cannot be used: " + storage.problem());
    return false;
}

void VoxelManager::openSavePanel() {
    menuPanel->setActive(false);
    if (replaceProjectControl) replaceProjectControl->setActive(false);
    saveProjectPanel->setActive(true);
    // The keyboard goes to the name at once, its text selected: typing replaces it, Enter saves.
    world().get<engine::UI>().focus(*inputField);
}

void VoxelManager::cancelSavePanel() {
    saveProjectPanel->setActive(false);
    if (replaceProjectControl) replaceProjectControl->setActive(false);
}

void VoxelManager::saveName() {
    const std::string name = lowerCaseName(inputField->text());
    if (name.empty()) return showProjectToast("Enter Proper Name ");
    // The ","-joined name list has no escape: such a name would come back as pieces.
    if (name.find(',') != std::string::npos) return showProjectToast("Name can't contain ,");
    if (std::find(projectNames.begin(), projectNames.end(), name) != projectNames.end()) {
        // The open project's own name: offer to write over it.
        if (replaceProjectControl && name == GlobalValues::openProjectName)
            replaceProjectControl->setActive(true);
        return showProjectToast("Already name exist");
    }
    if (readCounter(*character) == 0) return showProjectToast("Model is empty ");
    if (storeRefuses("saveName")) return showProjectToast("Project could not be saved");

    if (storeProject("saveName", name, false)) GlobalValues::openProjectName = name;
}

void VoxelManager::replaceProject() {
    const std::string name = lowerCaseName(inputField->text());
    auto hideControl = [this] {
        if (replaceProjectControl) replaceProjectControl->setActive(false);
    };
    // Only over the open project, and only while its name is typed.
    if (name.empty() || name != GlobalValues::openProjectName ||
        std::find(projectNames.begin(), projectNames.end(), name) == projectNames.end()) {
        hideControl();
        return;
    }
    if (readCounter(*character) == 0) return showProjectToast("Model is empty ");
    if (storeRefuses("replaceProject")) return showProjectToast("Project could not be saved");

    if (std::optional<std::string> record = storeProject("replaceProject", name, true)) {
        GlobalValues::values = std::move(*record);
        hideControl();
    }
}

std::optional<std::string> VoxelManager::storeProject(const char* operation,
                                                      const std::string& name, bool replacing) {
    // Record, name list and journal in one transaction: a kill leaves all or none. The list is
    // read inside it, from the store, so another instance's saves and deletes on the same
    // folder are kept, and a name it took meanwhile is not taken twice by a new save.
    bool taken = false;
    std::string record;
    const Outcome outcome = inTransaction(
        gameObject(), operation,
        [&] {
            ProjectLibrary lib = library();
            std::vector<std::string> names = lib.names();
            if (!replacing && std::find(names.begin(), names.end(), name) != names.end()) {
                taken = true;
                return false;
            }
            std::erase(names, name);  // the name moves to the end: the top of the list on screen
            names.push_back(name);
            record = saveProgress(name);
            lib.writeNames(names);
            journal().markSaved(name);  // the journal's work is covered from now on
            return true;
        },
        [&] {
            // A replace has moved the name to the end; a new save has added it.
            ProjectLibrary lib = library();
            const std::vector<std::string> names = lib.names();
            const bool listed = replacing
                                    ? !names.empty() && names.back() == name
                                    : std::find(names.begin(), names.end(), name) != names.end();
            return listed && lib.record(name) == record;
        });
    refreshProjectList();
    if (taken) {
        showProjectToast("Already name exist");
        return std::nullopt;
    }
    // The file written is still the one at its path (checked again after the commit: it may
    // have gone meanwhile).
    if (outcome != Outcome::Done || !storeStillThere("storeProject")) {
        showProjectToast("Project could not be saved");
        return std::nullopt;
    }
    showProjectToast("Project Saved");
    return record;
}

void VoxelManager::openProject() {
    // The name first: a press that cannot be read must not restart the editor with old values.
    const std::string name = entryName(pressedControl());
    GlobalValues::isopenProject = true;
    GlobalValues::openProjectName = name;
    world().loadScene(world().activeSceneName());  // takes effect after this handler returns
    GlobalValues::values = library().record(name);
    googleInterstitialAds();
}

void VoxelManager::delete_() {
    GameObject* entry = pressedControl().parent();
    if (!entry) throw std::runtime_error("the pressed delete button is not in a list entry");
    const std::string name = entryName(*entry);
    if (storeRefuses("delete")) return showProjectToast("Project could not be deleted");

    // The list as stored, not this editor's copy: projects another instance saved meanwhile
    // stay listed. Every entry of the name goes, since they all name the one record. What goes
    // is kept, so the delete can be taken back.
    DeletedProject gone{name, {}, 0};
    const Outcome outcome = inTransaction(
        gameObject(), "delete",
        [&] {
            ProjectLibrary lib = library();
            std::vector<std::string> names = lib.names();
            gone.place = static_cast<std::size_t>(
                std::find(names.begin(), names.end(), name) - names.begin());
            gone.record = lib.record(name);
            std::erase(names, name);
            lib.eraseRecord(name);
            lib.writeNames(names);
            return true;
        },
        [&] {
            ProjectLibrary lib = library();
            const std::vector<std::string> names = lib.names();
            return std::find(names.begin(), names.end(), name) == names.end() &&
                   !lib.hasRecord(name);
        });
    refreshProjectList();
    if (outcome != Outcome::Done) return showProjectToast("Project could not be deleted");
    deleted_ = std::move(gone);
    if (deletedToast) {
        deletedToast->setActive(true);
        cancelInvoke("hideDeletedToast");
        invoke("hideDeletedToast", kUndoDeleteSeconds);
    }
}

void VoxelManager::hideDeletedToast() {
    cancelInvoke("hideDeletedToast");
    if (deletedToast) deletedToast->setActive(false);
    deleted_.reset();
}

void VoxelManager::undoDelete() {
    if (!deleted_) return;
    const DeletedProject back = *deleted_;
    hideDeletedToast();
    if (storeRefuses("undoDelete")) return showProjectToast("Project could not be restored");
    bool taken = false;
    const Outcome outcome = inTransaction(
        gameObject(), "undoDelete",
        [&] {
            ProjectLibrary lib = library();
            std::vector<std::string> names = lib.names();
            // Another instance may have saved under the name meanwhile: that one stays.
            if (std::find(names.begin(), names.end(), back.name) != names.end() ||
                lib.hasRecord(back.name)) {
                taken = true;
                return false;
            }
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(
                                             std::min(back.place, names.size())),
                         back.name);
            lib.writeRecord(back.name, back.record);
            lib.writeNames(names);
            return true;
        },
        [&] {
            ProjectLibrary lib = library();
            const std::vector<std::string> names = lib.names();
            return std::find(names.begin(), names.end(), back.name) != names.end() &&
                   lib.record(back.name) == back.record;
        });
    refreshProjectList();
    if (taken) return showProjectToast("Already name exist");
    if (outcome != Outcome::Done) return showProjectToast("Project could not be restored");
    showProjectToast("Project restored");
}

void VoxelManager::openNewProjectPanel() {
    menuPanel->setActive(false);
    newProjectPanel->setActive(true);
}

void VoxelManager::startNewProjectOk() {
    GlobalValues::isopenProject = false;
    GlobalValues::openProjectName.clear();
    // Deliberate: the journal follows the empty model, with nothing left to offer.
    if (!journal().start(ModelSnapshot{}, false, ""))
        world().log().write("startNewProjectOk: the journal could not start over");
    googleInterstitialAds();
    world().loadScene(world().activeSceneName());
}

void VoxelManager::startNewProjectCancel() { newProjectPanel->setActive(false); }

void VoxelManager::back() { world().loadScene("Home"); }

}  // namespace cw
