// The home screen and the music through the home scene, its controls pressed as a user would.
#include <algorithm>

#include "HomeFixture.h"
#include "platform/services/ShareSheet.h"

namespace cw {
namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

using Home_ = HomeFixture;

TEST_F(Home_, FirstRunMakesOneMusicObjectThatStaysOff) {
    auto* sceneIcon = home().musicImage->sprite.get();
    run("frames 1");
    ASSERT_EQ(objectsNamed("Music"), 1);
    EXPECT_TRUE(GlobalValues::isMusicActive);
    run("wait 0.1");
    EXPECT_TRUE(world().find("Music")->isPersistent());  // once its player has started
    EXPECT_FALSE(music().isMusicOn);
    EXPECT_TRUE(music().backgroundSource->mute());
    EXPECT_TRUE(music().clickSource->mute());
    EXPECT_EQ(home().musicImage->sprite.get(), sceneIcon);  // the scene's music-off icon
    EXPECT_EQ(audio().take(), std::vector<std::string>{"background play"});
}

TEST_F(Home_, StoredMusicSwitchTurnsOnOnlyForOneAboutAFrameAfterStart) {
    struct Case {
        int stored;
        bool on;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        wipe();
        ASSERT_TRUE(prefs().setInt("IsMusicOn", c.stored));
        run("frames 2");  // 1/30 s: the timed call is not due yet
        EXPECT_FALSE(music().isMusicOn);
        run("frames 2");  // past 0.05 s
        EXPECT_EQ(music().isMusicOn, c.on);
        EXPECT_EQ(music().backgroundSource->mute(), !c.on);
        EXPECT_EQ(iconOn(), c.on);
        EXPECT_EQ(prefs().getInt("IsMusicOn", 99), c.stored);  // reading never rewrites it
        const bool logged =
            contains(world().log().lines(), "Home.userSetting: stored IsMusicOn " +
                                                std::to_string(c.stored) +
                                                " is neither 0 nor 1; the music stays off");
        EXPECT_EQ(logged, c.stored != 0 && c.stored != 1);
    }
}

// Presses on the music control in the run's first frames, before the music object has
// started, are kept and act once it is ready, on the switch the user saw (off, as the scene
// starts it): one press turns the music on whatever was stored, two leave it off.
TEST_F(Home_, PressesBeforeTheMusicIsReadyActOnceItIs) {
    struct Case {
        int stored;
        int presses;
        bool on;
    };
    for (const Case c : {Case{0, 1, true}, Case{1, 1, true}, Case{0, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + std::to_string(c.presses));
        wipe();
        ASSERT_TRUE(prefs().setInt("IsMusicOn", c.stored));
        for (int i = 0; i < c.presses; ++i) run("click musicFunction");
        run("wait 0.1");
        EXPECT_EQ(music().isMusicOn, c.on);
        EXPECT_EQ(music().backgroundSource->mute(), !c.on);
        EXPECT_EQ(iconOn(), c.on);
        EXPECT_EQ(prefs().getInt("IsMusicOn", 99), c.on ? 1 : 0);
        for (const std::string& line : world().log().lines())
            EXPECT_EQ(line.find("musicFunction"), std::string::npos) << line;
    }
}

TEST_F(Home_, BackFromTheEditorFindsTheSameMusicAndItsIcon) {
    run("frames 1\nwait 0.1\nclick musicFunction");
    engine::GameObject* first = world().find("Music");
    run("click start\nframes 1");
    ASSERT_EQ(world().activeSceneName(), "Cubewright");
    run("click back\nframes 1");
    ASSERT_EQ(world().activeSceneName(), "Home");
    EXPECT_EQ(objectsNamed("Music"), 1);
    EXPECT_EQ(world().find("Music"), first);
    EXPECT_TRUE(iconOn());  // the new scene's icon follows the switch that is on
    run("click musicFunction\nclick start\nframes 1\nclick back\nframes 1");
    EXPECT_FALSE(iconOn());
}

TEST_F(Home_, TogglingTwiceComesBackAndStoresEachChoice) {
    run("frames 1\nwait 0.1");
    audio().take();
    run("click musicFunction");
    EXPECT_TRUE(music().isMusicOn);
    EXPECT_TRUE(iconOn());
    EXPECT_EQ(prefs().getInt("IsMusicOn", 99), 1);
    EXPECT_EQ(audio().take(), (std::vector<std::string>{"background unmute", "click unmute"}));
    run("click musicFunction");
    EXPECT_FALSE(music().isMusicOn);
    EXPECT_FALSE(iconOn());
    EXPECT_EQ(prefs().getInt("IsMusicOn", 99), 0);
    EXPECT_EQ(audio().take(), (std::vector<std::string>{"background mute", "click mute"}));
    // The choice survives a restart.
    run("click musicFunction");
    restart();
    run("frames 1\nwait 0.1");
    EXPECT_TRUE(music().isMusicOn);
}

TEST_F(Home_, SoundEffectsPlayOnlyWhileTheMusicIsOn) {
    run("frames 1\nwait 0.1");
    audio().take();
    music().click();
    music().errorClick();  // its source is never muted, yet the switch keeps it silent
    EXPECT_TRUE(audio().take().empty());
    run("click musicFunction");
    audio().take();
    music().click();
    music().errorClick();
    EXPECT_EQ(audio().take(), (std::vector<std::string>{"click play", "error play"}));
    EXPECT_FALSE(music().errorSource->mute());
}

// Stands in for the ad object: records what it is asked and in which state of the app.
struct FakeAds : engine::Cloneable<FakeAds> {
    std::vector<std::string> calls;
    void Show_Interstitial_Ads() {
        calls.push_back(std::string("interstitial in ") + world().activeSceneName() +
                        (GlobalValues::isopenProject ? " with a project" : ""));
    }
    void HideBanner1() { calls.push_back("HideBanner1"); }
    void HideBanner2() { calls.push_back("HideBanner2"); }
    const engine::MethodTableBase* methods() const override {
        static const engine::MethodTable<FakeAds> table{
            {"Show_Interstitial_Ads", &FakeAds::Show_Interstitial_Ads},
            {"HideBanner1", &FakeAds::HideBanner1},
            {"HideBanner2", &FakeAds::HideBanner2}};
        return &table;
    }
};

TEST_F(Home_, StartTriggersTheInterstitialBeforeItEntersAnEmptyEditor) {
    engine::GameObject& ads = world().create("Ads");
    world().makePersistent(ads);
    FakeAds& fake = ads.addComponent<FakeAds>();
    GlobalValues::isopenProject = true;  // left over from a project opened earlier
    run("frames 1\nclick start\nframes 1");
    EXPECT_EQ(fake.calls, std::vector<std::string>{"interstitial in Home with a project"});
    EXPECT_EQ(world().activeSceneName(), "Cubewright");
    EXPECT_FALSE(GlobalValues::isopenProject);
    EXPECT_EQ(blocks(), 0);

    // With the ads removed the trigger asks nothing and the editor still loads.
    run("click back\nframes 1");
    ASSERT_TRUE(prefs().setInt("removeAds", 1));
    run("click start\nframes 1");
    EXPECT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(world().activeSceneName(), "Cubewright");
}

TEST_F(Home_, RemoveAdsStoresFirstThenHidesBothBanners) {
    run("frames 1");
    // The home scene's own ad object stands aside, so a fake can record what the action sends.
    if (engine::GameObject* real = world().find("Ads")) world().destroy(*real);
    run("click remooveAds");  // no ad object: only the setting
    EXPECT_EQ(prefs().getInt("removeAds", 0), 1);
    engine::GameObject& ads = world().create("Ads");
    FakeAds& fake = ads.addComponent<FakeAds>();
    run("click remooveAds\nclick remooveAds");
    EXPECT_EQ(prefs().getInt("removeAds", 0), 1);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"HideBanner1", "HideBanner2", "HideBanner1",
                                                    "HideBanner2"}));
}

TEST_F(Home_, LikeAndRateOpenTheirLinksWithAndWithoutTheApps) {
    run("frames 1\nclick likeUs\nclick rateUS");
    installPackages({"com.android.vending", "com.facebook.katana"});
    run("click likeUs\nclick rateUS");
    EXPECT_EQ(opened().take(),
              (std::vector<std::string>{
                  "https://www.facebook.com/cubewright",
                  "https://play.google.com/store/apps/details?id=com.cubewright.app",
                  "fb://page/104729381562840",
                  // The store's web page even with the store app there.
                  "https://play.google.com/store/apps/details?id=com.cubewright.app"}));
    EXPECT_EQ(prefs().getInt("israted1", 0), 0);  // rating from home sets no flag
}

TEST_F(Home_, AMissingSoundFileNeverStopsTheHomeScreen) {
    // Sounds looked for in an empty folder: every clip is missing.
    world().get<engine::Audio>().setClipsRoot(dataDir() / "no-sounds");
    ASSERT_TRUE(prefs().setInt("IsMusicOn", 1));
    run("frames 1\nwait 0.1");
    EXPECT_TRUE(contains(world().log().lines(),
                         "AudioSource.play on Music (background): no sound file " +
                             (dataDir() / "no-sounds" / "Sounds/background.wav").string()));
    EXPECT_FALSE(music().backgroundSource->isPlaying());
    // The controls go on working; the stored choice is kept for when the sounds are back.
    run("click musicFunction\nclick musicFunction\nclick likeUs");
    EXPECT_TRUE(music().isMusicOn);
    EXPECT_EQ(prefs().getInt("IsMusicOn", 0), 1);
    EXPECT_EQ(opened().take().size(), 1u);
}

TEST_F(Home_, ShareSendsTheAppIconThroughTheScenesShareService) {
    run("frames 1\nclick share\nwait 0.2");
    const auto opened = world().get<engine::Shares>().takeOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opened[0].file).filename(), "screenshot.png");
    // The icon itself, not a capture of the screen.
    EXPECT_EQ(opened[0].width, home().icon->width());
    EXPECT_EQ(opened[0].height, home().icon->height());
    EXPECT_NE(opened[0].text.find("com.cubewright.app"), std::string::npos);
    EXPECT_EQ(world().activeSceneName(), "Home");
}

// A link handler whose program fails only after it was started (xdg-open that finds no app).
class LateFailingLinks : public engine::LinkHandler {
public:
    bool open(const std::string&, std::string&) override {
        ++started;
        return true;
    }
    std::vector<std::string> takeLateFailures() override {
        return std::exchange(failures, {});
    }
    int started = 0;
    std::vector<std::string> failures;
};

TEST_F(Home_, ALinkNoAppCouldOpenSaysSoOnTheScreen) {
    auto toasts = [&] { return state()["toasts"]; };
    run("frames 1\nclick likeUs");
    EXPECT_EQ(toasts(), nlohmann::ordered_json::array()) << "an opened link says nothing";
    // At once: nothing takes the link.
    run("set link-opener fails\nclick rateUS");
    EXPECT_EQ(toasts(), nlohmann::ordered_json::array({"No app could open the link"}));
    run("wait 2.5\nset link-opener opens");
    EXPECT_EQ(toasts(), nlohmann::ordered_json::array());
    // Later: the opener's program ends without having opened it.
    auto late = std::make_unique<LateFailingLinks>();
    LateFailingLinks& handler = *late;
    world().get<engine::LinkOpener>().setHandler(std::move(late));
    run("click likeUs\nframes 3");
    EXPECT_EQ(handler.started, 1);
    EXPECT_EQ(toasts(), nlohmann::ordered_json::array());
    handler.failures.push_back("xdg-open exited with status 3");
    run("frames 2");
    EXPECT_EQ(toasts(), nlohmann::ordered_json::array({"No app could open the link"}));
}

}  // namespace
}  // namespace cw
