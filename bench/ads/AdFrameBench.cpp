// The app never waits for an ad: one editor frame (with the ad controller's step and the ad
// network's frame lock) costs the same with 100 loads in flight as with none. Two worlds run
// side by side, in alternating blocks of frames, so drift of the machine hits both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ads/Ads_Script.h"
#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "platform/input/Input.h"
#include "platform/services/AdService.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "scenes/HomeAds.h"
#include "support/TempDir.h"

using namespace cw;

namespace {

struct AdFrameWorld {
    engine::test::TempDir folder{"cw-bench-ads-"};  // outlives the world that stores in it
    std::unique_ptr<engine::World> world;
    std::vector<std::shared_ptr<engine::InterstitialAd>> inFlight;

    explicit AdFrameWorld(int loads) {
        GlobalValues::reset();
        AppOptions options;
        options.dataDir = folder.path();
        world = makeAppWorld(options);
        world->loadSceneNow("Cubewright");
        addHomeAds(*world);                     // the ad object, as the home scene makes it
        for (int i = 0; i < 120; ++i) frame();  // banner requested and shown, interstitial loaded
        engine::AdNetwork& net = world->get<engine::AdService>().network();
        // Loads that stay in flight for the whole run: far longer than it lasts.
        auto* sim = world->get<engine::AdService>().networkAs<engine::SimulatedAdNetwork>();
        sim->setDelay(1e9);
        for (int i = 0; i < loads; ++i) {
            inFlight.push_back(net.createInterstitial("ca-app-pub-0000000000000000/1"));
            inFlight.back()->loadAd(engine::AdRequest::Builder().build());
        }
    }
    void frame() {
        world->get<engine::Input>().beginFrame();
        world->step();
    }
    double timeFrames(int n) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
    }
};

double none = 0.0, hundred = 0.0;

void BM_AdFrameSideBySide(benchmark::State& state) {
    AdFrameWorld idle(0);
    AdFrameWorld busy(100);
    std::vector<double> a, b;
    for (auto _ : state) {
        a.push_back(idle.timeFrames(200));
        b.push_back(busy.timeFrames(200));
        state.SetIterationTime(a.back() + b.back());
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    none = a[a.size() / 2];
    hundred = b[b.size() / 2];
    state.counters["none_us"] = none * 1e6;
    state.counters["loads100_us"] = hundred * 1e6;
    Ads_Script::reset();
}

BENCHMARK(BM_AdFrameSideBySide)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("editor frame with the ad controller: %.2f us with no load in flight, %.2f us "
                "with 100\n",
                none * 1e6, hundred * 1e6);
    std::printf("target ad_frame_ratio_100_0: %.3f (goal: <= 1.1)\n",
                none > 0 ? hundred / none : 0.0);
    return 0;
}
