// Thousands of events from the network's worker thread while frames run alongside it
// (the network's overlapFrames mode): every close leads to exactly one new request, and the
// handlers' flags, banner hides and log lines stay sound (this target also runs under
// ThreadSanitizer, see tools/tsan).
#include <gtest/gtest.h>

#include "AdWorld.h"

namespace cw::test {
namespace {

using engine::AdFormat;

TEST(AdStress, EveryCloseLeadsToExactlyOneRequestWhileEventsArriveDuringFrames) {
    AdWorld a({.delay = 0.0, .overlapFrames = true});
    GlobalValues::videoID = "ca-app-pub-0000000000000000/0000000000";
    a.home();
    a.frames(2);
    int interstitialCloses = 0;
    int videoCloses = 0;
    std::size_t lines = 0;
    bool videoTurn = false;  // take turns, so both kinds close often
    constexpr int kFrames = 3000;
    for (int i = 0; i < kFrames; ++i) {
        GoogleMobileAdsDemoScript& ads = a.adapter();
        if (engine::AdObject* showing = a.network().fullScreen()) {
            (showing->format() == AdFormat::Interstitial ? interstitialCloses : videoCloses)++;
            a.network().closeFullScreen();
        } else if (!videoTurn && ads.isInterReady()) {
            a.screen().googleInterstitialAds();
            videoTurn = true;
        } else if (videoTurn && ads.checkIsVideoLoaded()) {
            ads.ShowRewardBasedVideo();
            videoTurn = false;
        }
        // Banner loads land on the worker while the main thread replaces and hides the views.
        ads.RequestBanner1();
        if (i % 3 == 0) a.controller().HideBanner1();
        if (i % 5 == 0) a.controller().ShowBanner1();
        a.frames(1);
        lines += a.log().size();
    }
    a.frames(3);
    lines += a.log().size();
    EXPECT_GT(interstitialCloses, 200);
    EXPECT_GT(videoCloses, 200);
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 1 + interstitialCloses);
    EXPECT_EQ(a.requests(AdFormat::RewardedVideo), 1 + videoCloses);
    EXPECT_FALSE(Ads_Script::Interstitial_Shown);
    EXPECT_FALSE(Ads_Script::Reward_Video_Shown);
    // One loaded line per banner, plus the full-screen ads' lines: thousands of events.
    EXPECT_GE(lines, static_cast<std::size_t>(kFrames));
    EXPECT_EQ(a.simulated->pendingEvents(), 0u);
}

}  // namespace
}  // namespace cw::test
