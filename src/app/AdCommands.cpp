/*
 * Lets a session script steer the simulated ad network and print the state of the ads. The "ads"
 * command changes how later loads end and needs the simulated network, failing with a script error
 * without it. "print ads" only reads, through the general network interface, so it works with any
 * network or none. The state is gathered from three places: the controller's static flags, its
 * adapter's ad objects and the network's request counts.
 */
#include "app/AdCommands.h"

#include <nlohmann/json.hpp>

#include "ads/Ads_Script.h"
#include "ads/GoogleMobileAdsDemoScript.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace cw {

namespace {

using Json = nlohmann::ordered_json;

// Both a missing ad service and a network of another kind end in the same script error, so callers
// can use the reference unchecked.
engine::SimulatedAdNetwork& simulated(engine::World& world) {
    auto* service = world.subsystem<engine::AdService>();
    engine::SimulatedAdNetwork* net =
        service ? service->networkAs<engine::SimulatedAdNetwork>() : nullptr;
    if (!net) throw ScriptError("no simulated ad network in this run");
    return *net;
}

// Either pointer may be null: no network counts as 0 requests, no view as neither loaded nor
// visible.
Json banner(const engine::AdNetwork* net, const std::shared_ptr<engine::BannerView>& view,
            engine::AdPosition position) {
    return {{"requests", net ? net->loadRequests(engine::AdFormat::Banner, position) : 0},
            {"loaded", view && view->isLoaded()},
            {"visible", view && view->visible()}};
}

Json fullScreen(int requests, const engine::AdObject* ad) {
    return {{"requests", requests},
            {"state", engine::adStateName(ad ? ad->state() : engine::AdState::None)}};
}

}  // namespace

std::string adsStateJson(engine::World& world) {
    // Only the ad object's adapter counts: with none, everything reads zero, false and none.
    const GoogleMobileAdsDemoScript* adapter = nullptr;
    // The handle is empty until a controller has started, and its adapter reference may be empty
    // too; both cases leave `adapter` null.
    if (Ads_Script* c = Ads_Script::current.get()) adapter = c->ads.get();
    auto* service = world.subsystem<engine::AdService>();
    const engine::AdNetwork* net = adapter && service ? &service->network() : nullptr;
    using engine::AdFormat;
    // The ordered JSON type keeps keys in the order they are added, so reordering these statements
    // changes the printed line.
    Json s;
    s["exists"] = adapter != nullptr;
    s["banner1"] =
        banner(net, adapter ? adapter->bannerView1.load() : nullptr, engine::AdPosition::Top);
    s["banner2"] =
        banner(net, adapter ? adapter->bannerView2.load() : nullptr, engine::AdPosition::Bottom);
    s["interstitial"] = fullScreen(net ? net->loadRequests(AdFormat::Interstitial) : 0,
                                   adapter ? adapter->interstitial.get() : nullptr);
    // The shared video object exists even when nothing was requested, so it counts only after a
    // load request; until then the state reads as none.
    const engine::AdObject* video =
        adapter && adapter->rewardBasedVideo && net && net->loadRequests(AdFormat::RewardedVideo)
            ? adapter->rewardBasedVideo
            : nullptr;
    s["rewarded"] = fullScreen(net ? net->loadRequests(AdFormat::RewardedVideo) : 0, video);
    // Plain loads, not exchanges: printing must not consume a close that the controller's frame
    // step still has to see.
    s["flags"] = {{"Hide_Banner", Ads_Script::Hide_Banner.load()},
                  {"Interstitial_Shown", Ads_Script::Interstitial_Shown.load()},
                  {"Reward_Video_Shown", Ads_Script::Reward_Video_Shown.load()},
                  {"DontShowOnLoad1", Ads_Script::DontShowOnLoad1.load()},
                  {"DontShowOnLoad2", Ads_Script::DontShowOnLoad2.load()}};
    return s.dump();
}

// The commands keep references to the runner and its world, so the world must live as long as they
// can be run.
void addAdCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("ads", [&world](const ScriptRunner::Line& l) {
        const std::string what = l.args.empty() ? std::string() : l.args[0];
        if (what == "fill" && l.args.size() >= 2 && (l.args[1] == "on" || l.args[1] == "off")) {
            // The message is the rest of the line after "fill off ", blanks and all.
            const std::string prefix = "fill " + l.args[1];
            // For "fill off No network", "off" is found at 5, so the message starts at 5 + 3 + 1 =
            // 9 and is "No network". A bare "fill off" has 8 characters, not more than 9, and
            // takes the default. The search cannot stop too early, as "fill" contains neither "on"
            // nor "off".
            std::string message = l.rest.size() > prefix.size() + 1
                                      ? l.rest.substr(l.rest.find(l.args[1]) + l.args[1].size() + 1)
                                      : std::string();
            if (message.empty()) message = "No fill";
            simulated(world).setFill(l.args[1] == "on", message);
            return;
        }
        if (what == "delay" && l.args.size() == 2) {
            const double s = ScriptRunner::decimal(l.args[1]);
            if (s < 0) throw ScriptError("ads delay takes a time of at least 0");
            simulated(world).setDelay(s);
            return;
        }
        // Reached by a bare "ads", an unknown word, or a wrong argument count.
        throw ScriptError("usage: ads fill on|off [MESSAGE] or ads delay SECONDS");
    });
    runner.addCommand("print ads", [&runner, &world](const ScriptRunner::Line&) {
        runner.out() << adsStateJson(world) << std::endl;
    });
}

}  // namespace cw
