/*
 * Reports the home screen's state and gives scripts a hold on the services around it: installed
 * packages, links and sound. addHomeState fills in the state object when no editor is loaded and
 * reads the scene without changing it. The commands reach past each service to the test double
 * behind it and fail with a ScriptError when the run uses another implementation.
 */
#include "app/HomeCommands.h"

#include <sstream>

#include "app/JsonNumbers.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/services/Audio.h"
#include "platform/services/InAppShareSheet.h"
#include "platform/ui/Text.h"
#include "platform/services/DesktopJava.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RecordingAudio.h"
#include "platform/services/RecordingLinks.h"
#include "platform/ui/Gradient.h"
#include "shell/BackGroundEffect.h"
#include "shell/Home.h"
#include "shell/HomeToast.h"
#include "shell/MusicManager.h"

using Json = nlohmann::ordered_json;

namespace cw {

namespace {

Home* findHome(engine::World& world) {
    for (const auto& root : world.roots())
        if (auto* home = root->getComponentInChildren<Home>(true)) return home;
    return nullptr;
}

engine::Gradient* findGradient(engine::World& world) {
    // The gradient is expected on the same object as the background effect. The search ends at the
    // first effect found, so the result is null if that object has no gradient.
    for (const auto& root : world.roots())
        if (auto* effect = root->getComponentInChildren<BackGroundEffect>(true))
            return effect->gameObject().getComponent<engine::Gradient>();
    return nullptr;
}

// The caller names Double, and Service is deduced from the argument. The cast is checked at run
// time, so a run with the ordinary service stops the script with a message naming it.
template <class Double, class Service>
Double& recording(Service& service, const char* what) {
    if (auto* d = dynamic_cast<Double*>(&service)) return *d;
    throw ScriptError(std::string(what) + " is not the recording one in this run");
}

}  // namespace

// Returns false and leaves the object untouched when there is no home screen, so the caller's keys
// stand alone.
bool addHomeState(engine::World& world, Json& s) {
    Home* home = findHome(world);
    if (!home) return false;
    Json persistent = Json::array();
    for (const auto& root : world.roots())
        if (root->isPersistent()) persistent.push_back(root->name());
    s["persistent"] = persistent;
    Json music;
    // The manager may not exist: "exists" is then false and the other values are null. A manager
    // without one of its sources gives null for that source alone.
    MusicManager* m = MusicManager::musicManager.get();
    music["exists"] = m != nullptr;
    music["isMusicOn"] = m ? Json(m->isMusicOn) : Json();
    auto muted = [](const engine::Ref<engine::AudioSource>& src) {
        return src ? Json(src->mute()) : Json();
    };
    music["backgroundMuted"] = m ? muted(m->backgroundSource) : Json();
    music["clickMuted"] = m ? muted(m->clickSource) : Json();
    // Read from the picture on display, not from isMusicOn, so the two can be compared. Sprite 1
    // is the "on" picture, and the size test guards that index; a missing image or too few sprites
    // prints "off".
    const bool on = home->musicImage && home->musicSprite.size() > 1 &&
                    home->musicImage->sprite == home->musicSprite[1];
    music["icon"] = on ? "on" : "off";
    s["music"] = music;
    Json gradient = Json::array();
    // Without a gradient the array stays empty, but the key is still written.
    if (engine::Gradient* g = findGradient(world))
        for (const engine::Color& c : g->corners) gradient.push_back(jsonColour(c));
    s["gradient"] = gradient;
    // The home screen has no panels of its own; the share sheet opens over it.
    Json panels = Json::array();
    if (const engine::GameObject* sheet = world.find(engine::InAppShareSheet::kPanelName))
        panels.push_back(sheet->name());
    s["panels"] = panels;
    Json toasts = Json::array();
    // Listed only while it is shown and has a text object; otherwise the array stays empty.
    if (const HomeToast* t = HomeToast::current.get(); t && t->shown() && t->toast_Text)
        toasts.push_back(t->toast_Text->text());
    s["toasts"] = toasts;
    return true;
}

void addHomeCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("set installed-packages", [&world](const ScriptRunner::Line& l) {
        // The names form one word joined by commas, so a blank after a comma is a usage error. No
        // word at all sets an empty list, and empty names are dropped: "a,,b" gives a and b.
        if (l.args.size() > 1) throw ScriptError("usage: set installed-packages NAME,NAME,...");
        std::vector<std::string> names;
        if (!l.args.empty()) {
            std::istringstream in(l.args[0]);
            for (std::string name; std::getline(in, name, ',');)
                if (!name.empty()) names.push_back(name);
        }
        auto& java = world.get<engine::JavaBridge>();
        engine::JavaRuntime* runtime = &java.runtime();
        // The bridge may run on a recording wrapper around the real runtime. One layer is taken
        // off so that the cast below sees the runtime inside.
        if (auto* rec = dynamic_cast<engine::RecordingJava*>(runtime)) runtime = &rec->inner();
        recording<engine::DesktopJava>(*runtime, "the Java bridge")
            .setInstalledPackages(std::move(names));
    });
    // The recording link opener answers as a system without an app for the links would.
    runner.addCommand("set link-opener", [&world](const ScriptRunner::Line& l) {
        // Only the two words get past this test, so below anything but "fails" means "opens" and
        // turns the failing off again.
        if (l.args.size() != 1 || (l.args[0] != "fails" && l.args[0] != "opens"))
            throw ScriptError("usage: set link-opener fails|opens");
        recording<engine::RecordingLinks>(world.get<engine::LinkOpener>().handler(),
                                          "the link opener")
            .setFailing(l.args[0] == "fails");
    });
    runner.addCommand("print opened", [&runner, &world](const ScriptRunner::Line&) {
        // The opener is checked before anything is printed, so with another one the command fails
        // instead of looking like a run that opened no links.
        auto& links = recording<engine::RecordingLinks>(world.get<engine::LinkOpener>().handler(),
                                                        "the link opener");
        for (const std::string& link : links.take()) runner.out() << link << '\n';
    });
    runner.addCommand("print sounds", [&runner, &world](const ScriptRunner::Line&) {
        auto& audio =
            recording<engine::RecordingAudio>(world.get<engine::Audio>().device(), "the audio");
        for (const std::string& call : audio.take()) runner.out() << call << '\n';
    });
}

}  // namespace cw
