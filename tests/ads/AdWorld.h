// A small world for the ad tests: stored settings in a fresh folder, the ad service on a
// simulated or scripted network, and a home scene that carries the ad creator (as the app's
// home scene does) and a screen controller that can trigger an interstitial.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/Ads.h"
#include "ads/AdsCalling.h"
#include "ads/Ads_Script.h"
#include "ads/GoogleMobileAdsDemoScript.h"
#include "common/GlobalValues.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/store/Storage.h"
#include "support/TempDir.h"

namespace cw::test {

struct HomeScreen : engine::Cloneable<HomeScreen, AdsCalling> {};

class AdWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // A simulated network (the desktop's) with these settings.
    explicit AdWorld(engine::SimulatedAdSettings settings = {}) {
        prepare();
        engine::World* w = &world;
        service = &world.addSubsystem<engine::AdService>(
            world, std::make_unique<engine::SimulatedAdNetwork>([w] { return w->time(); },
                                                                std::move(settings)));
        simulated = service->networkAs<engine::SimulatedAdNetwork>();
    }
    // The scripted double: the test answers every load.
    struct Scripted {};
    explicit AdWorld(Scripted) {
        prepare();
        service = &world.addSubsystem<engine::AdService>(
            world, std::make_unique<engine::ScriptedAdNetwork>());
        scripted = service->networkAs<engine::ScriptedAdNetwork>();
    }
    ~AdWorld() {
        GlobalValues::reset();
        Ads_Script::reset();
    }

    engine::PrefStore& prefs() { return storage->prefs(); }
    engine::AdNetwork& network() { return service->network(); }

    // Loads the home scene now; the ad creator starts in the next frame.
    void home() { world.loadSceneNow("Home"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Steps until the world's time reaches `t` (within the frame loop's allowance).
    void until(double t) {
        while (world.time() < t - 1e-9) world.step(kFrame);
    }
    int adObjects() const {
        int n = 0;
        for (const auto& r : world.roots())
            if (r->name() == "Ads") ++n;
        return n;
    }
    Ads_Script& controller() {
        Ads_Script* c = Ads_Script::current.get();
        if (!c) throw std::runtime_error("no ad controller");
        return *c;
    }
    GoogleMobileAdsDemoScript& adapter() { return *controller().ads; }
    HomeScreen& screen() { return *world.find("Home")->getComponent<HomeScreen>(); }
    int requests(engine::AdFormat f, engine::AdPosition p = engine::AdPosition::Top) {
        return network().loadRequests(f, p);
    }
    std::vector<std::string> log() { return world.log().takeNew(); }
    std::size_t count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    engine::test::TempDir dir;
    engine::World world;
    engine::Storage* storage = nullptr;
    engine::AdService* service = nullptr;
    engine::SimulatedAdNetwork* simulated = nullptr;
    engine::ScriptedAdNetwork* scripted = nullptr;

private:
    void prepare() {
        GlobalValues::reset();
        Ads_Script::reset();
        storage = &world.addSubsystem<engine::Storage>(dir.path());
        world.registerScene("Home", [](engine::World& w) {
            // The template and the creator as the home scene has them.
            engine::GameObject& tpl = w.createTemplate("Ads");
            auto& controller = tpl.addComponent<Ads_Script>();
            auto& adapter = tpl.addComponent<GoogleMobileAdsDemoScript>();
            controller.ads = engine::Ref<GoogleMobileAdsDemoScript>(&adapter);
            w.create("adsCreator").addComponent<Ads>().myAds = tpl.ref();
            w.create("Home").addComponent<HomeScreen>();
        });
        world.registerScene(
            "Cubewright", [](engine::World& w) { w.create("Editor").addComponent<HomeScreen>(); });
    }
};

}  // namespace cw::test
