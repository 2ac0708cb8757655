// The app started on the home scene through the editor harness, with the recording services
// at hand. The first frame is left to the test, so it can store settings before Home starts.
#pragma once

#include <string>

#include "platform/services/Audio.h"
#include "platform/services/DesktopJava.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RecordingAudio.h"
#include "platform/services/RecordingLinks.h"
#include "platform/store/Storage.h"
#include "shell/Home.h"
#include "shell/MusicManager.h"
#include "support/EditorFixture.h"

namespace cw {

class HomeFixture : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.scene = "Home";
        o.firstFrame = false;
        return o;
    }
    engine::PrefStore& prefs() { return world().get<engine::Storage>().prefs(); }
    engine::RecordingAudio& audio() {
        return dynamic_cast<engine::RecordingAudio&>(world().get<engine::Audio>().device());
    }
    engine::RecordingLinks& opened() {
        return dynamic_cast<engine::RecordingLinks&>(world().get<engine::LinkOpener>().handler());
    }
    void installPackages(std::vector<std::string> names) {
        dynamic_cast<engine::DesktopJava&>(world().get<engine::JavaBridge>().runtime())
            .setInstalledPackages(std::move(names));
    }
    Home& home() {
        for (const auto& root : world().roots())
            if (auto* h = root->getComponentInChildren<Home>(true)) return *h;
        throw std::runtime_error("the home scene is not loaded");
    }
    MusicManager& music() { return *MusicManager::musicManager; }
    bool iconOn() { return home().musicImage->sprite == home().musicSprite.at(1); }
    int objectsNamed(const std::string& name) {
        int n = 0;
        for (const auto& root : world().roots()) n += root->name() == name;
        return n;
    }
};

}  // namespace cw
