// The real editor with helpers for the project library: save through the save panel, open
// the menu, restart the app on the same data folder, read the second toast and the store.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "capture/ToastTwo.h"
#include "support/EditorFixture.h"
#include "platform/store/Storage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "projects/ProjectLibrary.h"

namespace cw {

// Stands in for the ad controller on a persistent object "Ads": counts interstitials and
// notes whether a scene load was already requested when each one was asked for.
struct FakeAds : engine::Cloneable<FakeAds> {
    std::vector<bool> loadPending;
    void Show_Interstitial_Ads() { loadPending.push_back(world().sceneLoadPending()); }
    const engine::MethodTableBase* methods() const override {
        static const engine::MethodTable<FakeAds> table{
            {"Show_Interstitial_Ads", &FakeAds::Show_Interstitial_Ads}};
        return &table;
    }
};

class LibraryFixture : public EditorFixture {
protected:
    engine::PrefStore& prefs() { return world().get<engine::Storage>().prefs(); }
    std::string record(const std::string& name) {
        return prefs().getString(ProjectLibrary::recordKey(name));
    }
    bool hasRecord(const std::string& name) {
        return prefs().hasKey(ProjectLibrary::recordKey(name));
    }

    // Cells that stay in view below the save panel: row z = -6.5, x from -4.5 to the right.
    void addBlock(int k) { run("tap-grid " + std::to_string(k - 4.5) + " -6.5\nwait 0.2"); }
    void openMenu() {
        if (!vm().menuPanel->activeSelf()) run("click openandCloseMenu\nwait 0.3");
    }
    void openSavePanel() {
        if (vm().saveProjectPanel->activeSelf()) return;
        openMenu();
        run("click openSavePanel");
    }
    void closePanels() {
        if (vm().saveProjectPanel->activeSelf()) run("click cancelSavePanel");
    }
    // Types `typed` into the save panel's field and presses save.
    void save(const std::string& typed) {
        openSavePanel();
        run("type inputField " + typed + "\nclick saveName");
    }
    // Closes the save panel and presses the entry's control (open or delete) of list entry k.
    void pressEntry(const std::string& control, int k) {
        closePanels();
        openMenu();
        run("click " + control + "#" + std::to_string(k));
    }

    std::string toast() {
        ToastTwo* t = ToastTwo::current.get();
        return t && t->shown() ? t->toast_Text->text() : std::string();
    }
    std::vector<std::string> listShown() {
        std::vector<std::string> names;
        for (const auto& entry : vm().projects->children())
            names.push_back(entry->child(0).getComponent<engine::Text>()->text());
        return names;
    }
    std::string recordNow() {
        output();
        run("print record");
        std::string r = output();
        if (!r.empty()) r.pop_back();
        return r;
    }
    FakeAds& addAds() {
        engine::GameObject& ads = world().create("Ads");
        world().makePersistent(ads);
        return ads.addComponent<FakeAds>();
    }
};

}  // namespace cw
