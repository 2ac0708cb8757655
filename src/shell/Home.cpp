#include "shell/Home.h"

#include <string>

#include "capture/Sharing.h"
#include "common/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/Storage.h"
#include "shell/HomeToast.h"
#include "shell/MostUsedMethod.h"
#include "shell/MusicManager.h"

namespace cw {

namespace {

constexpr const char* kMusicKey = "IsMusicOn";

void openLink(engine::World& world, const std::string& link) {
    if (engine::LinkOpener* opener = world.subsystem<engine::LinkOpener>()) opener->open(link);
}

}  // namespace

void Home::onStart() {
    if (const auto* opener = world().subsystem<engine::LinkOpener>())
        linkFailures_ = opener->failures();  // failures before this screen are not its news
    if (!GlobalValues::isMusicActive) {
        engine::GameObject& music = world().instantiate(*musicTemplate, nullptr);
        music.setName("Music");
        GlobalValues::isMusicActive = true;
        // The new music object starts (and registers itself) before this runs.
        invoke("userSetting", 0.05);
        return;
    }
    if (MusicManager::musicManager->isMusicOn) musicImage->sprite = musicSprite.at(1);
}

void Home::onUpdate() {
    const auto* opener = world().subsystem<engine::LinkOpener>();
    if (!opener || opener->failures() == linkFailures_) return;
    linkFailures_ = opener->failures();
    if (HomeToast* toast = HomeToast::current.get()) toast->Show("No app could open the link", 2.0f);
}

void Home::start() {
    googleInterstitialAds();
    GlobalValues::isopenProject = false;
    world().loadScene("Cubewright");
}

void Home::likeUs() { openLink(world(), MostUsedMethod::Instance(world())->getlikeUsLink()); }

void Home::rateUS() { openLink(world(), MostUsedMethod::Instance(world())->getRateUsLink()); }

void Home::share() {
    // The share service of this scene registers itself when it starts.
    Sharing::sharing->ShareScreenshotWithText(icon);
}

void Home::userSetting() {
    // Presses of the music control that came before the music object was ready act now, in
    // their order, before the stored switch is read (they store what they set).
    for (; pendingMusicPresses_ > 0 && MusicManager::musicManager; --pendingMusicPresses_)
        musicFunction();
    const int stored = world().get<engine::Storage>().prefs().getInt(kMusicKey, 0);
    if (stored != 1) {
        // Only 1 turns the music on; anything else leaves it off, and a value the app never
        // writes is worth a line in the log.
        if (stored != 0)
            world().log().write("Home.userSetting: stored IsMusicOn " + std::to_string(stored) +
                                " is neither 0 nor 1; the music stays off");
        return;
    }
    MusicManager& music = *MusicManager::musicManager;
    music.isMusicOn = true;
    music.soundOn();
    musicImage->sprite = musicSprite.at(1);
}

void Home::musicFunction() {
    if (!MusicManager::musicManager) {
        // The music object of this run has not started yet (its first frames): the press is
        // kept and acts once the object is ready (userSetting).
        ++pendingMusicPresses_;
        return;
    }
    MusicManager& music = *MusicManager::musicManager;
    engine::PrefStore& prefs = world().get<engine::Storage>().prefs();
    if (music.isMusicOn) {
        music.soundOff();
        music.isMusicOn = false;
        prefs.setInt(kMusicKey, 0);
        musicImage->sprite = musicSprite.at(0);
    } else {
        music.soundOn();
        music.isMusicOn = true;
        prefs.setInt(kMusicKey, 1);
        musicImage->sprite = musicSprite.at(1);
    }
}

void Home::remooveAds() {
    world().get<engine::Storage>().prefs().setInt("removeAds", 1);
    // The ad controller is reached by its object's name, so the home screen builds and runs
    // without the ad subsystem; with no ad object there is nothing to hide.
    if (engine::GameObject* ads = world().find("Ads")) {
        ads->sendMessage("HideBanner1");
        ads->sendMessage("HideBanner2");
    }
}

const engine::MethodTableBase* Home::methods() const {
    static const engine::MethodTable<Home> table{{"start", &Home::start},
                                                 {"likeUs", &Home::likeUs},
                                                 {"rateUS", &Home::rateUS},
                                                 {"share", &Home::share},
                                                 {"userSetting", &Home::userSetting},
                                                 {"musicFunction", &Home::musicFunction},
                                                 {"remooveAds", &Home::remooveAds}};
    return &table;
}

}  // namespace cw
