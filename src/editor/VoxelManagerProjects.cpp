// The project library: the list of saved projects, save, open, delete, new project and back
// (the record itself is in VoxelManagerRecord.cpp). The store layout, the record
// grammar and the name list live in projects/; the messages go to the second toast.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "capture/ToastTwo.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UI.h"
#include "projects/ProjectLibrary.h"
#include "projects/ProjectNames.h"

namespace cw {

using engine::GameObject;

namespace {

constexpr float kToastSeconds = 1.5f;

template <class T>
T& need(const GameObject& obj, const char* what) {
    if (T* c = obj.getComponent<T>()) return *c;
    throw std::runtime_error("'" + obj.name() + "' has no " + what);
}

// Runs `writes` as one transaction of `store`: true once all of it is durable. A failed write,
// a lock that cannot be had or an exception leaves the store as it was, with `failure` saying why.
template <class F>
bool inTransaction(engine::PrefStore& store, std::string& failure, F&& writes) {
    engine::PrefStore::Transaction tx = store.begin();
    if (!tx.active()) {
        failure = "no transaction: " + store.lastError();
        return false;
    }
    try {
        writes();
    } catch (const std::exception& e) {
        failure = e.what();
        return false;  // tx rolls back as it goes
    }
    if (tx.commit()) return true;
    failure = store.lastError();
    return false;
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

void VoxelManager::openSavePanel() {
    menuPanel->setActive(false);
    saveProjectPanel->setActive(true);
}

void VoxelManager::cancelSavePanel() { saveProjectPanel->setActive(false); }

void VoxelManager::saveName() {
    const std::string name = lowerCaseName(inputField->text());
    if (name.empty()) return showProjectToast("Enter Proper Name ");
    // The ","-joined name list has no escape: such a name would come back as pieces.
    if (name.find(',') != std::string::npos) return showProjectToast("Name can't contain ,");
    if (std::find(projectNames.begin(), projectNames.end(), name) != projectNames.end())
        return showProjectToast("Already name exist");
    if (readCounter(*character) == 0) return showProjectToast("Model is empty ");

    // Record and name list in one transaction: a kill leaves both or neither.
    engine::PrefStore& store = world().get<engine::Storage>().prefs();
    std::string failure;
    if (!inTransaction(store, failure, [&] {
            saveProgress(name);
            library().appendName(name);
        })) {
        world().log().write("saveName on '" + gameObject().name() + "': " + failure);
        return showProjectToast("Project could not be saved");
    }
    showProjectToast("Project Saved");
    projectNames.push_back(name);
    addProjectEntry(name).setSiblingIndex(0);
}

void VoxelManager::openProject() {
    // The name first: a press that cannot be read must not restart the editor with old values.
    const std::string name = entryName(pressedControl());
    GlobalValues::isopenProject = true;
    world().loadScene(world().activeSceneName());  // takes effect after this handler returns
    GlobalValues::values = library().record(name);
    googleInterstitialAds();
}

void VoxelManager::delete_() {
    GameObject* entry = pressedControl().parent();
    if (!entry) throw std::runtime_error("the pressed delete button is not in a list entry");
    const std::string name = entryName(*entry);
    std::vector<std::string> remaining = projectNames;
    if (auto it = std::find(remaining.begin(), remaining.end(), name); it != remaining.end())
        remaining.erase(it);

    engine::PrefStore& store = world().get<engine::Storage>().prefs();
    std::string failure;
    if (!inTransaction(store, failure, [&] {
            ProjectLibrary lib = library();
            lib.eraseRecord(name);
            lib.writeNames(remaining);
        })) {
        world().log().write("delete on '" + gameObject().name() + "': " + failure);
        return showProjectToast("Project could not be deleted");
    }
    projectNames = std::move(remaining);
    world().destroy(*entry);
}

void VoxelManager::openNewProjectPanel() {
    menuPanel->setActive(false);
    newProjectPanel->setActive(true);
}

void VoxelManager::startNewProjectOk() {
    GlobalValues::isopenProject = false;
    googleInterstitialAds();
    world().loadScene(world().activeSceneName());
}

void VoxelManager::startNewProjectCancel() { newProjectPanel->setActive(false); }

void VoxelManager::back() {
    if (world().hasScene("Home")) {
        world().loadScene("Home");
        return;
    }
    // No home scene yet: do what entering the editor from it will do.
    GlobalValues::isopenProject = false;
    world().loadScene(world().activeSceneName());
}

}  // namespace cw
