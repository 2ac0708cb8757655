// The ad controller and its adapter on the desktop's simulated network: the start schedule,
// the interstitial on request, reloads after a close, the remove-ads hide, and the log lines.
#include <gtest/gtest.h>

#include "AdWorld.h"

namespace cw::test {
namespace {

using engine::AdFormat;
using engine::AdPosition;
using engine::AdState;

constexpr double kLoad = 0.5;  // the simulated network's default delay

// The time the controller started: the frame after the creator's, which makes the object.
double startedAt(AdWorld& a) {
    // The first frame runs the creator and the second starts the controller, so times in the tests
    // below are offsets from that second frame.
    a.home();
    a.frames(2);
    return a.world.time();
}

TEST(AdController, OneAdObjectPerRunMadeAtTheFirstHomeStart) {
    AdWorld a;
    a.home();
    a.frames(2);
    EXPECT_EQ(a.adObjects(), 1);
    EXPECT_TRUE(GlobalValues::adsActive);
    // Persistence is what carries the object through the scene load below.
    EXPECT_TRUE(a.world.find("Ads")->isPersistent());
    a.world.loadSceneNow("Cubewright");
    a.frames(2);
    a.home();
    a.frames(2);
    EXPECT_EQ(a.adObjects(), 1);
    // Still the one request from the first start: coming home again neither restarts the
    // controller nor asks for another ad.
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 1);
}

TEST(AdController, InterstitialAtOnceBannerRequestedAtHalfASecondShownAtOne) {
    // With a delay of 0.2 the banner requested at 0.5 loads at 0.7, which leaves room for a hide
    // before the show at 1.0.
    AdWorld a({.delay = 0.2});
    const double t0 = startedAt(a);
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 1);
    EXPECT_EQ(a.requests(AdFormat::RewardedVideo), 1);
    // The video is requested even though its ad unit is empty.
    EXPECT_EQ(a.network().rewardedVideo().unitId(), "");
    // Looking one frame before the due time and again at it pins the request to a single frame.
    a.until(t0 + 0.5 - AdWorld::kFrame);
    EXPECT_EQ(a.requests(AdFormat::Banner), 0);
    a.until(t0 + 0.5);
    EXPECT_EQ(a.requests(AdFormat::Banner), 1);
    EXPECT_EQ(a.requests(AdFormat::Banner, AdPosition::Bottom), 0);
    // Loaded at 0.7 and visible by itself; a hide before the show at 1.0 is undone by it.
    a.until(t0 + 0.8);
    EXPECT_TRUE(a.adapter().bannerView1.load()->visible());
    // Only the hide is called here, with no stored removal, so the scheduled show may still undo
    // it. RemovalInTheFirstSecondIsNotUndoneByTheScheduledShow covers the other case.
    a.controller().HideBanner1();
    a.until(t0 + 1.0 - AdWorld::kFrame);
    EXPECT_FALSE(a.adapter().bannerView1.load()->visible());
    EXPECT_TRUE(Ads_Script::DontShowOnLoad1);
    a.until(t0 + 1.0);
    EXPECT_TRUE(a.adapter().bannerView1.load()->visible());
    EXPECT_FALSE(Ads_Script::DontShowOnLoad1);
}

TEST(AdController, StoredRemovalAtStartMakesNoObjectAndSilencesTheTrigger) {
    AdWorld a;
    // The flag has to be stored before the home screen starts, because that is when the decision
    // to make the ad object is taken.
    ASSERT_TRUE(a.prefs().setInt("removeAds", 1));
    a.home();
    a.frames(90);
    EXPECT_EQ(a.adObjects(), 0);
    EXPECT_FALSE(GlobalValues::adsActive);
    EXPECT_TRUE(a.network().banners().empty());
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 0);
    a.screen().googleInterstitialAds();
    a.frames(1);
    // Not even the "not ready" line appears: a removed trigger stops before it looks at the
    // interstitial.
    EXPECT_TRUE(a.log().empty());
}

TEST(AdController, TriggerWhileTheInterstitialLoadsLogsOnceAndRequestsNothing) {
    AdWorld a;
    startedAt(a);
    // Reading the log also empties it. This call drops the lines from the start, so the next read
    // holds only what the trigger wrote.
    a.log();
    a.screen().googleInterstitialAds();
    a.frames(1);
    EXPECT_EQ(a.log(), std::vector<std::string>{"Interstitial is not ready yet."});
    EXPECT_EQ(a.network().fullScreen(), nullptr);
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 1);
    a.controller().ShowFullScreenAd();  // the same refusal through the other path
    EXPECT_EQ(a.log(), std::vector<std::string>{"Interstitial is not ready yet."});
}

TEST(AdController, OneCloseGivesExactlyOneRequestInTheNextFrame) {
    AdWorld a;
    const double t0 = startedAt(a);
    // The interstitial is requested at the start itself, so it is ready one load delay later.
    a.until(t0 + kLoad);
    ASSERT_TRUE(a.adapter().isInterReady());
    a.screen().googleInterstitialAds();
    EXPECT_EQ(a.adapter().interstitial->state(), AdState::Showing);
    a.frames(1);
    a.log();
    a.network().closeFullScreen();  // what the close control does
    a.frames(1);                    // the closed event arrives at the end of this frame
    EXPECT_EQ(a.log(), std::vector<std::string>{"HandleInterstitialClosed event received"});
    // The closed event only sets this flag. The request follows when the controller reads it in
    // the next frame, so the count goes 1, 1, 2 over the close and the two frames.
    EXPECT_TRUE(Ads_Script::Interstitial_Shown);
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 1);
    a.frames(1);
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 2);
    EXPECT_FALSE(Ads_Script::Interstitial_Shown);
    // A flag left set would bring a new request in each of these frames; the count staying at 2
    // shows that it was used up.
    a.frames(60);
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 2);
    EXPECT_TRUE(a.adapter().isInterReady());
}

TEST(AdController, RemovalWhileBannerOneStillLoadsKeepsItHiddenWhenItLoads) {
    // Requested at 0.5 with a delay of 2.0, the banner loads at 2.5. The removal at 1.2 falls
    // after the scheduled show and before the load.
    AdWorld a({.delay = 2.0});
    const double t0 = startedAt(a);
    a.until(t0 + 1.2);
    ASSERT_EQ(a.adapter().bannerView1.load()->state(), AdState::Loading);
    // The remove-ads action: the stored flag first, then both hides.
    ASSERT_TRUE(a.prefs().setInt("removeAds", 1));
    a.controller().HideBanner1();
    a.controller().HideBanner2();
    // Just past the load at 2.5, when a banner would otherwise become visible by itself.
    a.until(t0 + 2.6);
    EXPECT_TRUE(a.adapter().bannerView1.load()->isLoaded());
    EXPECT_FALSE(a.adapter().bannerView1.load()->visible());
    a.screen().googleInterstitialAds();  // inert once removed
    EXPECT_EQ(a.network().fullScreen(), nullptr);
}

TEST(AdController, RemovalInTheFirstSecondIsNotUndoneByTheScheduledShow) {
    // The banner is requested at 0.5, loads at 0.6 and is visible at 0.7, so the removal comes
    // before the show due at 1.0.
    AdWorld a({.delay = 0.1});
    const double t0 = startedAt(a);
    a.until(t0 + 0.7);
    ASSERT_TRUE(a.adapter().bannerView1.load()->visible());
    ASSERT_TRUE(a.prefs().setInt("removeAds", 1));
    a.controller().HideBanner1();
    a.controller().HideBanner2();
    // Well past 1.0, so the scheduled show has had its turn and the stored flag has held it back.
    a.until(t0 + 3.0);
    EXPECT_FALSE(a.adapter().bannerView1.load()->visible());
    EXPECT_TRUE(Ads_Script::DontShowOnLoad1);
    a.world.loadSceneNow("Cubewright");
    a.frames(5);
    a.home();
    a.frames(5);
    EXPECT_EQ(a.adObjects(), 1);  // this run keeps its object; the next run has none
}

TEST(AdController, NonZeroInMemoryRemovalHidesBothBannersOnceAndRequestsNothing) {
    AdWorld a;
    const double t0 = startedAt(a);
    a.until(t0 + 1.5);
    // Banner two is not part of the start schedule and has to be requested by hand. It loads at
    // 2.0, so both views exist when the removal comes at 2.5.
    a.adapter().RequestBanner2();
    a.until(t0 + 2.5);
    // This is the in-memory flag, not the stored preference; the controller notices it in its next
    // frame without a call to either hide.
    GlobalValues::removeAds = 1;
    a.frames(1);
    EXPECT_TRUE(Ads_Script::Hide_Banner);
    EXPECT_FALSE(a.adapter().bannerView1.load()->visible());
    EXPECT_TRUE(Ads_Script::DontShowOnLoad1);
    EXPECT_TRUE(Ads_Script::DontShowOnLoad2);
    // Set by hand to stand for a closed interstitial. In normal running the next frame would clear
    // it and request another ad.
    Ads_Script::Interstitial_Shown = true;
    a.frames(3);
    EXPECT_TRUE(Ads_Script::Interstitial_Shown);  // never read while removed
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 1);
    a.controller().Show_Interstitial_Ads();
    EXPECT_EQ(a.network().fullScreen(), nullptr);
}

TEST(AdAdapter, BannerTwoIsHiddenRightAfterLoadingWhileItsFlagHolds) {
    AdWorld a;
    const double t0 = startedAt(a);
    // The test does not touch DontShowOnLoad2 first, so the hide after loading comes from the
    // flag's starting value.
    a.adapter().RequestBanner2();
    a.until(t0 + kLoad);
    const auto view = a.adapter().bannerView2.load();
    EXPECT_TRUE(view->isLoaded());
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(view->position(), AdPosition::Bottom);
    EXPECT_EQ(view->unitId(), GlobalValues::bannerID2);
    // The show both makes the view visible and clears the flag.
    a.controller().ShowBanner2();
    a.frames(1);
    EXPECT_TRUE(view->visible());
    EXPECT_FALSE(Ads_Script::DontShowOnLoad2);
}

TEST(AdAdapter, RequestBannerOneTwiceHidesAndReplacesTheFirstView) {
    AdWorld a;
    const double t0 = startedAt(a);
    // The first view was requested at 0.5 and loaded at 1.0, so by 1.5 it is loaded and shown.
    a.until(t0 + 1.5);
    const auto first = a.adapter().bannerView1.load();
    ASSERT_TRUE(first->visible());
    a.log();
    a.adapter().RequestBanner1();
    const auto second = a.adapter().bannerView1.load();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->visible());
    EXPECT_EQ(a.network().banners().size(), 2u);  // hidden, not released
    // One handler on the new view means one log line for its load, which the exact comparison
    // below relies on.
    EXPECT_EQ(second->onAdLoaded.handlerCount(), 1u);
    a.until(t0 + 1.5 + kLoad);
    EXPECT_EQ(a.log(), std::vector<std::string>{"HandleAdLoaded event received."});
    EXPECT_TRUE(second->visible());
    EXPECT_EQ(a.requests(AdFormat::Banner), 2);
}

TEST(AdAdapter, FailedLoadsAreLoggedWithTheirMessageAndNotRetried) {
    AdWorld a({.fill = false, .failureMessage = "No fill"});
    const double t0 = startedAt(a);
    // Late enough for both failures: the interstitial's at 0.5, and at 1.0 that of the banner
    // requested at 0.5.
    a.until(t0 + 1.2);
    const auto lines = a.log();
    EXPECT_EQ(a.count(lines, "HandleInterstitialFailedToLoad event received with message: No fill"),
              1u);
    // The rewarded video's ad unit is empty: its own message, whatever the fill.
    EXPECT_EQ(a.count(lines, "HandleRewardBasedVideoFailedToLoad event received with message: "
                             "Empty ad unit id"),
              1u);
    EXPECT_EQ(a.count(lines, "HandleFailedToReceiveAd event received with message: No fill"), 1u);
    // Nearly nine more seconds without a log line or a new request show that a failure is final
    // until something asks again.
    a.until(t0 + 10.0);
    EXPECT_TRUE(a.log().empty());
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 1);
    EXPECT_EQ(a.requests(AdFormat::Banner), 1);
    EXPECT_EQ(a.adapter().interstitial->state(), AdState::Failed);
    // A failed ad gets the same refusal as one that is still loading.
    a.screen().googleInterstitialAds();
    EXPECT_EQ(a.log(), std::vector<std::string>{"Interstitial is not ready yet."});
}

// The rewarded handler, driven through the simulated network: shown, watched and closed.
class RewardLines : public ::testing::TestWithParam<std::pair<double, const char*>> {};

TEST_P(RewardLines, AmountInTheGeneralNumberFormat) {
    AdWorld a;
    // The unit and the reward are set before the start because the controller requests the video
    // as it starts.
    GlobalValues::videoID = "ca-app-pub-0000000000000000/0000000000";  // a unit that fills
    a.simulated->setReward({"coins", GetParam().first});
    const double t0 = startedAt(a);
    a.until(t0 + kLoad);
    ASSERT_TRUE(a.adapter().checkIsVideoLoaded());
    a.log();
    a.adapter().ShowRewardBasedVideo();
    a.frames(1);
    a.network().closeFullScreen();
    a.frames(1);
    // The full comparison fixes the order as well as the text: the reward is reported before the
    // close.
    EXPECT_EQ(a.log(), (std::vector<std::string>{
                           "HandleRewardBasedVideoOpened event received",
                           "HandleRewardBasedVideoStarted event received",
                           "Rewarded..",
                           std::string("HandleRewardBasedVideoRewarded event received for ") +
                               GetParam().second + " coins",
                           "HandleRewardBasedVideoClosed event received",
                       }));
    EXPECT_TRUE(Ads_Script::Reward_Video_Shown);
    // The video reloads like the interstitial: the closed event sets its flag, and the next frame
    // makes the second request and clears it.
    a.frames(1);
    EXPECT_EQ(a.requests(AdFormat::RewardedVideo), 2);
    EXPECT_FALSE(Ads_Script::Reward_Video_Shown);
}

INSTANTIATE_TEST_SUITE_P(Amounts, RewardLines,
                         ::testing::Values(std::pair{2.5, "2.5"}, std::pair{10.0, "10"}));

TEST(AdAdapter, RewardAmountText) {
    // The cases follow a format of 15 significant digits: 0.1 + 0.2 is stored as
    // 0.30000000000000004 and prints as 0.3, and the 18-digit amount is rounded to end in 346.
    // Small values change to an exponent between 0.0001 and 0.00001, and the exponent has at least
    // two digits.
    const std::pair<double, const char*> cases[] = {
        {2.5, "2.5"},       {10.0, "10"},
        {0.1 + 0.2, "0.3"}, {123456789012345678.0, "1.23456789012346E+17"},
        {0.00001, "1E-05"}, {0.0001, "0.0001"},
        {-3.75, "-3.75"},   {0.0, "0"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(rewardAmountText(amount), text) << amount;
}

TEST(AdAdapter, ShowingTheVideoBeforeItLoadsIsRefused) {
    AdWorld a;
    startedAt(a);
    // Drops the start's lines so that the refusal is the only one left to compare.
    a.log();
    a.adapter().ShowRewardBasedVideo();
    EXPECT_EQ(a.log(), std::vector<std::string>{"Reward based video ad is not ready yet."});
    EXPECT_EQ(a.network().fullScreen(), nullptr);
}

// Closed before the same frame: both reloads in that frame, the interstitial's first.
TEST(AdController, InterstitialAndVideoClosedBeforeOneFrameAreBothRequestedInterstitialFirst) {
    // The scripted network answers loads when the test tells it to, so the timing does not depend
    // on a delay.
    AdWorld a{AdWorld::Scripted{}};
    a.home();
    a.frames(2);
    a.scripted->answerAll();
    a.frames(1);
    a.controller().Show_Interstitial_Ads();
    a.network().closeFullScreen();
    a.adapter().ShowRewardBasedVideo();
    a.network().closeFullScreen();
    // No frame has run since the two closes, so both flags are waiting when the next one begins.
    ASSERT_TRUE(Ads_Script::Interstitial_Shown);
    ASSERT_TRUE(Ads_Script::Reward_Video_Shown);
    // The list already holds the loads made at the start, so the new ones are found by their
    // offset from this size.
    const std::size_t before = a.scripted->loads().size();
    a.frames(1);
    const auto& loads = a.scripted->loads();
    ASSERT_EQ(loads.size(), before + 2);
    EXPECT_EQ(loads[before].ad->format(), AdFormat::Interstitial);
    EXPECT_EQ(loads[before + 1].ad->format(), AdFormat::RewardedVideo);
    // Both flags were used up in the one frame, so further frames add no loads.
    a.frames(5);
    EXPECT_EQ(a.scripted->loads().size(), before + 2);
}

}  // namespace
}  // namespace cw::test
