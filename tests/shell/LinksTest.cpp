// The links component: its links with and without the store and social apps, the package
// check's calls through the Java bridge, the play count and the rate rule.
#include "HomeFixture.h"
#include "shell/MostUsedMethod.h"

namespace cw {
namespace {

class Links : public HomeFixture {
protected:
    // Asks for the instance on each call, so a test reaches the live component even after a scene
    // load or a destroy. Instance makes one when none is left.
    MostUsedMethod& most() { return *MostUsedMethod::Instance(world()); }
};

TEST_F(Links, InstanceIsOnePersistentObjectAcrossSceneChanges) {
    // Held as a Ref through two scene loads, to compare with what Instance returns afterwards.
    // Equality here means the same component, and the count of one below rules out a second object
    // made on the way.
    engine::Ref<MostUsedMethod> first = MostUsedMethod::Instance(world());
    EXPECT_EQ(first, MostUsedMethod::Instance(world()));
    world().loadSceneNow("Cubewright");
    world().loadSceneNow("Home");
    EXPECT_EQ(first, MostUsedMethod::Instance(world()));
    EXPECT_EQ(objectsNamed("MostUsedMethod"), 1);
    EXPECT_TRUE(first->gameObject().isPersistent());
    // A destroyed instance counts as none: the next use makes a new one.
    world().destroy(first->gameObject());
    EXPECT_TRUE(MostUsedMethod::Instance(world()));
    EXPECT_EQ(objectsNamed("MostUsedMethod"), 1);
}

TEST_F(Links, LinksFollowTheInstalledApps) {
    struct Case {
        std::vector<std::string> installed;
        std::string like, moreApps;
    };
    const std::string web = "https://www.facebook.com/cubewright";
    const std::string fb = "fb://page/104729381562840";
    const std::string store = "market://search?q=pub:Cubewright+Studio";
    const std::string storeWeb = "http://play.google.com/store/search?q=pub:Cubewright+Studio";
    // The like link depends on the Facebook package alone, and the more-apps link on either of the
    // two store packages. The last row puts the matches at the third and fourth places, so a check
    // that looked at the first entry only would fail it.
    const Case cases[] = {
        {{}, web, storeWeb},
        {{"com.facebook.katana"}, fb, storeWeb},
        {{"com.android.vending"}, web, store},
        {{"com.google.market"}, web, store},
        {{"com.facebook.katana.lite", "com.android.vendingx"}, web, storeWeb},  // exact names
        {{"a", "b", "com.google.market", "com.facebook.katana"}, fb, store},
    };
    for (const Case& c : cases) {
        // The list is replaced for each row. Row two finds the Facebook app and row three expects
        // the web page again, so an answer remembered from an earlier row would fail.
        installPackages(c.installed);
        EXPECT_EQ(most().getlikeUsLink(), c.like);
        EXPECT_EQ(most().getMoreAppLink(), c.moreApps);
        // The rate and share links are the store's web page whatever is installed.
        EXPECT_EQ(most().getRateUsLink(),
                  "https://play.google.com/store/apps/details?id=com.cubewright.app");
        EXPECT_EQ(most().getshareUsLink(),
                  "https://play.google.com/store/apps/details?id=com.cubewright.app");
    }
}

TEST_F(Links, TheAmazonFormsWhenTheStoreFlagIsSet) {
    MostUsedMethod& m = most();
    // With the flag set and the store package not yet listed, both links take the web form.
    // Listing com.amazon.venezia then turns them into amzn: links, while the share link stays on
    // the web.
    m.isAmazon = true;
    EXPECT_EQ(m.getMoreAppLink(),
              "http://www.amazon.com/gp/mas/dl/android?p=com.cubewright.app&showAll=1");
    EXPECT_EQ(m.getRateUsLink(), "http://www.amazon.com/gp/mas/dl/android?p=com.cubewright.app");
    installPackages({"com.amazon.venezia"});
    EXPECT_EQ(m.getMoreAppLink(), "amzn://apps/android?p=com.cubewright.app&showAll=1");
    EXPECT_EQ(m.getRateUsLink(), "amzn://apps/android?p=com.cubewright.app");
    EXPECT_EQ(m.getshareUsLink(), "http://www.amazon.com/gp/mas/dl/android?p=com.cubewright.app");
}

TEST_F(Links, ThePackageCheckWalksTheListThroughTheBridgeAndStopsAtAMatch) {
    auto& bridge = world().get<engine::JavaBridge>();
    auto desktop = std::make_unique<engine::DesktopJava>();
    desktop->setInstalledPackages({"one", "com.facebook.katana", "three"});
    auto recording = std::make_unique<engine::RecordingJava>(std::move(desktop));
    // The reference is taken before the recorder moves into the bridge, which owns it from then
    // on. It stays usable only as long as the bridge keeps this runtime.
    engine::RecordingJava& calls = *recording;
    bridge.setRuntime(std::move(recording));
    // Four calls lead to the list and its size, then each entry costs two: get and .packageName.
    // The match is at index 1, so "three" at index 2 is never fetched.
    EXPECT_TRUE(MostUsedMethod::checkPackageAppIsPresent(world(), "com.facebook.katana"));
    EXPECT_EQ(calls.calls(),
              (std::vector<std::string>{"org.libsdl.app.SDLActivity.mSingleton",
                                        "getPackageManager()", "getInstalledPackages(0)", "size()",
                                        "get(0)", ".packageName", "get(1)", ".packageName"}));
    // Cleared so that the count below covers the second check only. The name "com.facebook" is
    // just the start of an entry and matches nothing, so all three entries are read: 4 + 2 * 3 =
    // 10 calls.
    calls.calls().clear();
    EXPECT_FALSE(MostUsedMethod::checkPackageAppIsPresent(world(), "com.facebook"));
    EXPECT_EQ(calls.calls().size(), 4u + 2u * 3u);  // asked afresh, every entry compared
}

TEST_F(Links, ABridgeThatFailsOpensNoLink) {
    // The package check begins by reading a static field, so the throw ends it at its first step.
    // The other two overrides return empty values and only complete the interface.
    struct Broken : engine::JavaRuntime {
        engine::JavaValue getStatic(std::string_view, std::string_view) override {
            throw engine::JavaError("no Android activity");
        }
        engine::JavaValue call(const engine::JavaObject&, std::string_view,
                               const std::vector<engine::JavaValue>&) override {
            return {};
        }
        engine::JavaValue getField(const engine::JavaObject&, std::string_view) override {
            return {};
        }
    };
    world().get<engine::JavaBridge>().setRuntime(std::make_unique<Broken>());
    // The like link needs the package check, so the click runs into the error. It must neither
    // bring the app down nor fall back to the web page: nothing is opened and the log holds at
    // least one line.
    run("frames 1\nclick likeUs");
    EXPECT_TRUE(most().getRateUsLink().size() > 0);  // no check in the Play build
    EXPECT_TRUE(opened().take().empty());
    EXPECT_FALSE(world().log().lines().empty());
}

TEST_F(Links, RateRuleFromTheSixthPlayUntilRated) {
    struct Case {
        int plays;
        int rated;  // -1: not stored
        bool show;
    };
    // The rule needs at least 6 plays and a rated flag that is absent or 0. Plays 5 and 6 sit on
    // both sides of the limit, and the values 2 and -5 show that a flag other than 0 counts as
    // rated.
    const Case cases[] = {{0, -1, false}, {5, -1, false}, {5, 0, false},
                          {6, -1, true},  {6, 0, true},   {6, 1, false},
                          {6, 2, false},  {7, 0, true},   {100, -5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plays << " plays, rated " << c.rated);
        most().setGamePlayedCount(c.plays);
        // Only -1 means that the key is absent, which needs a delete because the previous row may
        // have stored it. The -5 of the last row is a real value and has to be written.
        if (c.rated < 0 && c.rated != -5)
            prefs().deleteKey("israted1");
        else
            prefs().setInt("israted1", c.rated);
        EXPECT_EQ(most().gamePlayedCount(), c.plays);
        EXPECT_EQ(most().ShouldShowRate(), c.show);
    }
    most().setIsRated(false);
    // The default of 9 tells a stored 0 from a missing key: clearing the flag writes 0 and does
    // not delete it.
    EXPECT_EQ(prefs().getInt("israted1", 9), 0);
    EXPECT_FALSE(most().isRated());
}

TEST_F(Links, YesRateUsStoresTheFlagThenOpensTheRateLink) {
    // Six is the lowest count that shows the question. The count does not change afterwards, so
    // the answer turns to false through the flag alone.
    most().setGamePlayedCount(6);
    EXPECT_TRUE(most().ShouldShowRate());
    most().YesRateUs();
    EXPECT_FALSE(most().ShouldShowRate());
    EXPECT_EQ(prefs().getInt("israted1", 0), 1);
    EXPECT_EQ(opened().take(),
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.cubewright.app"});
}

TEST_F(Links, SmallAnswersAndTheShareStub) {
    MostUsedMethod& m = most();
    EXPECT_TRUE(m.shouldShowRemoveAdsButton());
    EXPECT_FALSE(m.shouldShowLeaderboard());
    EXPECT_EQ(m.getAdmobBannerId(), "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(m.getAdmobInterId(), "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(m.getAdmobVideoId(), "ca-app-pub-3940256099942544/5224354917");
    // Measured first because the log may already hold lines. The call must add exactly one and
    // open no link.
    const auto before = world().log().lines().size();
    m.shareMethod("https://x", "message", true);
    ASSERT_EQ(world().log().lines().size(), before + 1);
    EXPECT_EQ(world().log().lines().back(), "OnShareCalled");
    EXPECT_TRUE(opened().links().empty());
}

TEST_F(Links, TakeScreenShotAndSaveWritesTheFileAfterTheFrame) {
    most().TakeScreenShotandSave();
    const auto file = dataDir() / "screentoshare.png";
    // The fixture has not run a frame yet, so the request alone must leave no file. The frame that
    // follows writes it.
    EXPECT_FALSE(std::filesystem::exists(file));
    run("frames 1");
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace cw
