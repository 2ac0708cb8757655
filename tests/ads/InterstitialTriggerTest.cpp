// The interstitial trigger reaches the ad object only by its name and an operation name:
// with no object "Ads" (or the ads removed) it does nothing and its caller goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "ads/AdsCalling.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"
#include "support/TempDir.h"

using namespace cw;

using engine::GameObject;

namespace {

// A screen controller: the trigger is all it inherits.
struct Screen : engine::Cloneable<Screen, AdsCalling> {
    bool wentOn = false;
    void openSomething() {
        googleInterstitialAds();
        wentOn = true;
    }
};

// Stands in for the ad controller: counts the messages it is sent.
struct FakeAds : engine::Cloneable<FakeAds> {
    int shown = 0;
    bool fail = false;
    void Show_Interstitial_Ads() {
        ++shown;
        if (fail) throw std::runtime_error("no ad loaded");
    }
    const engine::MethodTableBase* methods() const override {
        static const engine::MethodTable<FakeAds> table{
            {"Show_Interstitial_Ads", &FakeAds::Show_Interstitial_Ads}};
        return &table;
    }
};

class Trigger : public ::testing::Test {
protected:
    void SetUp() override {
        storage_ = &world.addSubsystem<engine::Storage>(dir_);
        screen = &world.create("Home").addComponent<Screen>();
    }
    FakeAds& makeAds(const char* name = "Ads") {
        return world.create(name).addComponent<FakeAds>();
    }

    engine::test::TempDir tmp_;
    const std::filesystem::path dir_ = tmp_.path();
    engine::World world;
    engine::Storage* storage_ = nullptr;
    Screen* screen = nullptr;
};

TEST_F(Trigger, WithoutAnAdObjectNothingHappensAndTheCallerGoesOn) {
    FakeAds& other = makeAds("NotAds");  // an operation of that name elsewhere is not reached
    screen->openSomething();
    EXPECT_TRUE(screen->wentOn);
    EXPECT_EQ(other.shown, 0);
    EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(Trigger, TheAdObjectShowsOneInterstitialPerCall) {
    FakeAds& ads = makeAds();
    screen->openSomething();
    EXPECT_EQ(ads.shown, 1);
    screen->googleInterstitialAds();
    EXPECT_EQ(ads.shown, 2);
}

TEST_F(Trigger, APersistentAdObjectIsFoundAfterASceneLoad) {
    world.registerScene("Cubewright",
                        [](engine::World& w) { w.create("VoxelManager").addComponent<Screen>(); });
    FakeAds& ads = makeAds();
    world.makePersistent(ads.gameObject());
    world.loadSceneNow("Cubewright");
    Screen* editor = world.find("VoxelManager")->getComponent<Screen>();
    ASSERT_NE(editor, nullptr);
    editor->googleInterstitialAds();
    EXPECT_EQ(ads.shown, 1);
}

TEST_F(Trigger, RemovedAdsSendNothing) {
    FakeAds& ads = makeAds();
    ASSERT_TRUE(storage_->prefs().setInt("removeAds", 1));
    screen->openSomething();
    EXPECT_EQ(ads.shown, 0);
    EXPECT_TRUE(screen->wentOn);
}

TEST_F(Trigger, AFailingAdControllerDoesNotStopTheCaller) {
    FakeAds& ads = makeAds();
    ads.fail = true;
    screen->openSomething();
    EXPECT_EQ(ads.shown, 1);
    EXPECT_TRUE(screen->wentOn);
}

}  // namespace
