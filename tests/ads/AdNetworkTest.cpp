// The desktop's simulated ad network (results after a delay of frame time, events on its own
// thread, locked to the frames) and the ad layer that draws its views and catches presses.
#include <gtest/gtest.h>

#include <thread>

#include "AdWorld.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UI.h"

namespace cw::test {
namespace {

using engine::AdFormat;
using engine::AdPosition;
using engine::AdRequest;
using engine::AdState;

// Loads, shows and closes ads on a simulated network while stepping a small world by hand, then
// checks what the handlers saw. loadAd only starts a request; its result arrives during a later
// a.frames call, and the handlers run on the network's thread, not the test's. The recorder keeps
// the events in order and takes no lock, so the tests read it between frame steps. The later tests
// add input and UI to the same kind of world and follow an ad to its placeholder object, the
// layout around it and the presses it catches.
struct Events {
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
    // The handlers capture this, so the recorder has to stay at its address for as long as frames
    // may still deliver events of the ad.
    void watch(engine::AdObject& ad) {
        ad.onAdLoaded.attach([this](engine::AdObject&, const engine::AdArgs&) { note("loaded"); });
        ad.onAdFailedToLoad.attach([this](engine::AdObject&, const engine::AdFailedToLoadArgs& a) {
            note("failed " + a.message);
        });
        ad.onAdOpening.attach(
            [this](engine::AdObject&, const engine::AdArgs&) { note("opening"); });
        ad.onAdClosed.attach([this](engine::AdObject&, const engine::AdArgs&) { note("closed"); });
    }
    // Both vectors grow together, so threads[i] is the thread that delivered seen[i].
    void note(std::string what) {
        seen.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
};

TEST(SimulatedAdNetwork, LoadsFinishAfterTheirDelayInFrameTimeOnTheWorkerThread) {
    AdWorld a({.delay = 0.25});
    auto ad = a.network().createInterstitial("unit");
    Events events;
    events.watch(*ad);
    // One frame first, so the load is asked for at a time other than zero and the delay has to be
    // counted from the request.
    a.frames(1);
    const double asked = a.world.time();
    ad->loadAd(AdRequest::Builder().build());
    EXPECT_EQ(ad->state(), AdState::Loading);
    // 0.25 s is 15 frames of 1/60 s. This stops after the 14th, the last one in which nothing may
    // arrive.
    a.until(asked + 0.25 - AdWorld::kFrame);
    EXPECT_TRUE(events.seen.empty());
    // Wall-clock time does not count.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(events.seen.empty());
    // The 15th frame after the request reaches the delay.
    a.frames(1);
    EXPECT_EQ(events.seen, std::vector<std::string>{"loaded"});
    EXPECT_NE(events.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(ad->isLoaded());
}

TEST(SimulatedAdNetwork, FillEmptyUnitsAndSettingsForLaterLoads) {
    AdWorld a;
    a.frames(1);
    auto filled = a.network().createInterstitial("unit");
    // An empty unit id is accepted here and by loadAd; the failure comes later as an event, like
    // any other result.
    auto empty = a.network().createInterstitial("");
    Events f, e, n;
    f.watch(*filled);
    e.watch(*empty);
    filled->loadAd(AdRequest::Builder().build());
    empty->loadAd(AdRequest::Builder().build());
    // Fill and delay are taken when a load is asked for: the two loads above keep the old values,
    // the one below gets the new ones.
    a.simulated->setFill(false, "Nothing today");
    a.simulated->setDelay(0.1);
    auto unfilled = a.network().createInterstitial("unit");
    n.watch(*unfilled);
    unfilled->loadAd(AdRequest::Builder().build());
    a.frames(6);  // 0.1 s
    EXPECT_EQ(n.seen, std::vector<std::string>{"failed Nothing today"});
    EXPECT_TRUE(f.seen.empty());  // asked for before the change: still 0.5 s, still fills
    // 6 + 24 = 30 frames, which is the 0.5 s that the first two loads were given.
    a.frames(24);
    EXPECT_EQ(f.seen, std::vector<std::string>{"loaded"});
    EXPECT_EQ(e.seen, std::vector<std::string>{"failed Empty ad unit id"});
    // Requests are counted whether or not they fill: one loaded and two failed make 3.
    EXPECT_EQ(a.requests(AdFormat::Interstitial), 3);
}

TEST(SimulatedAdNetwork, AShownAdOpensAndItsCloseArrivesInTheSameFrame) {
    AdWorld a({.delay = 0.0});
    auto ad = a.network().createInterstitial("unit");
    Events events;
    events.watch(*ad);
    // The refused show leaves no trace in the events: the list at the end begins with "loaded".
    EXPECT_FALSE(ad->show());  // not loaded
    ad->loadAd(AdRequest::Builder().build());
    // Even with no delay the result needs a frame to be delivered.
    a.frames(1);
    ASSERT_TRUE(ad->show());
    EXPECT_EQ(a.network().fullScreen(), ad.get());
    // The second ad is not watched, so the final list holds the first ad's events alone.
    auto other = a.network().createInterstitial("unit");
    other->loadAd(AdRequest::Builder().build());
    a.frames(1);
    EXPECT_FALSE(other->show());  // one full-screen ad at a time
    // The state and the full-screen slot change inside this call, before any frame; the handler's
    // "closed" is looked for after the next one.
    a.network().closeFullScreen();
    EXPECT_EQ(ad->state(), AdState::Closed);
    EXPECT_EQ(a.network().fullScreen(), nullptr);
    a.frames(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

// The view has to become visible before its loaded handlers run. If it were shown after them, the
// hide() made in the handler would be undone.
TEST(SimulatedAdNetwork, ABannerIsVisibleOnceLoadedAndAHideFromItsHandlerWins) {
    AdWorld a({.delay = 0.0});
    auto shown = a.network().createBanner("unit", engine::kStandardBanner, AdPosition::Top);
    auto hidden = a.network().createBanner("unit", engine::kStandardBanner, AdPosition::Bottom);
    // The event passes the base type, and hide() belongs to the banner. The cast holds because
    // this handler is attached to a banner only.
    hidden->onAdLoaded.attach([](engine::AdObject& s, const engine::AdArgs&) {
        static_cast<engine::BannerView&>(s).hide();
    });
    shown->hide();  // before loading: a load shows it anyway
    shown->loadAd(AdRequest::Builder().build());
    hidden->loadAd(AdRequest::Builder().build());
    EXPECT_FALSE(shown->visible());
    a.frames(1);
    EXPECT_TRUE(shown->visible());
    EXPECT_FALSE(hidden->visible());
    // Hiding does not unload: the banner still counts as loaded.
    EXPECT_TRUE(hidden->isLoaded());
}

// Handlers run on the worker thread, where an escaping exception would end the whole process. Each
// one therefore has to be caught, logged with its what() text, and followed by the remaining
// handlers.
TEST(SimulatedAdNetwork, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    AdWorld a({.delay = 0.0});
    auto ad = a.network().createInterstitial("unit");
    bool second = false;
    ad->onAdLoaded.attach(
        [](engine::AdObject&, const engine::AdArgs&) { throw std::runtime_error("broken"); });
    ad->onAdLoaded.attach([&](engine::AdObject&, const engine::AdArgs&) { second = true; });
    ad->loadAd(AdRequest::Builder().build());
    a.frames(1);
    EXPECT_TRUE(second);
    EXPECT_EQ(a.log(), std::vector<std::string>{"error in an ad event handler: broken"});
}

// The ad layer: placeholders, the reserved edges, and the full-screen ad over everything.
class AdLayerTest : public ::testing::Test {
protected:
    // With no delay, one frame is enough to finish a load.
    AdLayerTest() : a({.delay = 0.0}) {}
    void SetUp() override {
        a.world.addSubsystem<engine::Input>();
        ui = &a.world.addSubsystem<engine::UI>(a.world);
        // A scene canvas with a control at the very top and one at the very bottom.
        engine::GameObject& canvas = a.world.create("canvas");
        canvas.addComponent<engine::Canvas>();
        topControl = &make(canvas, "topControl", {0.5f, 1.0f});
        bottomControl = &make(canvas, "bottomControl", {0.5f, 0.0f});
    }
    // The anchor also serves as the pivot, so each 200 x 60 control touches its own edge of the
    // canvas: with {0.5, 1} its top side lies on the top edge. That makes any reserved strip show
    // up directly in its rectangle.
    engine::GameObject& make(engine::GameObject& canvas, const char* name, glm::vec2 anchor) {
        engine::GameObject& o = a.world.create(name, &canvas);
        o.addComponent<engine::RectLayout>(anchor, anchor, glm::vec2(0), glm::vec2(200, 60),
                                           anchor);
        o.addComponent<engine::Image>();
        o.addComponent<engine::Button>();
        return o;
    }
    // Press and release get a frame each, and a third frame carries neither. beginFrame is called
    // by hand because a.frames only steps the world. The point is in screen pixels, as rectOf
    // returns it.
    void tap(glm::vec2 p) {
        auto& input = a.world.get<engine::Input>();
        input.beginFrame();
        input.touchDown(1, p);
        a.frames(1);
        input.beginFrame();
        input.touchUp(1, p);
        a.frames(1);
        input.beginFrame();
        a.frames(1);
    }
    engine::Rect rectOf(const engine::GameObject& o) { return ui->screenRect(o); }

    // Owns the world, and with it everything the pointers below refer to. They stay valid because
    // no test here loads another scene.
    AdWorld a;
    engine::UI* ui = nullptr;
    engine::GameObject* topControl = nullptr;
    engine::GameObject* bottomControl = nullptr;
};

TEST_F(AdLayerTest, ShownBannersHoldTheirEdgesAndTheCanvasesLayOutInTheRest) {
    a.world.screen() = {1080, 1920};  // UI scale 2: a banner is 640 x 100 pixels
    a.frames(1);
    EXPECT_FLOAT_EQ(rectOf(*topControl).max.y, 1920.0f);
    auto top = a.network().createBanner("unit", engine::kStandardBanner, AdPosition::Top);
    auto bottom = a.network().createBanner("unit", engine::kStandardBanner, AdPosition::Bottom);
    top->loadAd(AdRequest::Builder().build());
    bottom->loadAd(AdRequest::Builder().build());
    a.frames(2);  // loaded at the end of one frame, laid out in the next
    const engine::GameObject* placeholder = a.world.find("adBannerTop");
    ASSERT_NE(placeholder, nullptr);
    const engine::Rect banner = rectOf(*placeholder);
    EXPECT_FLOAT_EQ(banner.size().x, 640.0f);
    EXPECT_FLOAT_EQ(banner.size().y, 100.0f);
    EXPECT_FLOAT_EQ(banner.max.y, 1920.0f);
    // y grows upwards, so the top control must end at or below 1920 - 100 = 1820, and the bottom
    // one must start at 100 or above.
    EXPECT_LE(rectOf(*topControl).max.y, banner.min.y);
    EXPECT_GE(rectOf(*bottomControl).min.y, 100.0f);
    EXPECT_FLOAT_EQ(rectOf(*a.world.find("adBannerBottom")).min.y, 0.0f);
    // A press on a banner reaches no control of the scene.
    EXPECT_EQ(ui->hitTest(banner.center()), placeholder);
    top->hide();
    bottom->hide();
    // One frame both removes the placeholders and gives the edges back to the scene's canvas.
    a.frames(1);
    EXPECT_EQ(a.world.find("adBannerTop"), nullptr);
    EXPECT_FLOAT_EQ(rectOf(*topControl).max.y, 1920.0f);
    EXPECT_FLOAT_EQ(rectOf(*bottomControl).min.y, 0.0f);
}

TEST_F(AdLayerTest, AFullScreenAdCatchesEveryPressUntilItsCloseControl) {
    auto ad = a.network().createInterstitial("unit");
    bool closed = false;
    ad->onAdClosed.attach([&](engine::AdObject&, const engine::AdArgs&) { closed = true; });
    ad->loadAd(AdRequest::Builder().build());
    a.frames(1);
    ASSERT_TRUE(ad->show());
    // The full-screen object appears with a frame, not inside show().
    a.frames(1);
    const engine::GameObject* full = a.world.find("adFullScreen");
    ASSERT_NE(full, nullptr);
    for (const engine::GameObject* control : {topControl, bottomControl})
        EXPECT_EQ(ui->hitTest(rectOf(*control).center()), full);
    // A press elsewhere on the ad is swallowed: it neither closes the ad nor reaches the control
    // underneath.
    tap(rectOf(*topControl).center());
    EXPECT_EQ(a.network().fullScreen(), ad.get());
    engine::GameObject* close = ui->findControl("closeAd");
    ASSERT_NE(close, nullptr);
    // Either the control or its root object must be persistent, so that a scene load cannot take
    // away the way out of the ad.
    EXPECT_TRUE(close->isPersistent() || close->top()->isPersistent());
    // The frames inside tap are enough for the whole close: the press, the handler's event and the
    // removal of the full-screen object.
    tap(rectOf(*close).center());
    EXPECT_TRUE(closed);
    EXPECT_EQ(ad->state(), AdState::Closed);
    EXPECT_EQ(a.world.find("adFullScreen"), nullptr);
    EXPECT_EQ(ui->hitTest(rectOf(*topControl).center()), topControl);
}

}  // namespace
}  // namespace cw::test
