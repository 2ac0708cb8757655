// The world's ad package: owns the ad network, gives it the frame's time at the start and the
// end of every frame (the end is where a simulated network delivers what is due), and keeps
// the ad layer, the UI that shows banners and full-screen ads, in step with it in the Render
// phase, before the frame is drawn. Add it after the UI subsystem.
#pragma once

#include <memory>

#include "platform/core/World.h"
#include "platform/services/AdLayer.h"
#include "platform/services/AdNetwork.h"

namespace engine {

class AdService : public Subsystem {
public:
    AdService(World& world, std::unique_ptr<AdNetwork> network);
    ~AdService() override;

    AdNetwork& network() { return *network_; }
    template <class T>
    T* networkAs() {
        return dynamic_cast<T*>(network_.get());
    }
    AdLayer& layer() { return layer_; }

    void onPhase(Phase phase) override;
    double nextDue(double /*now*/) const override { return network_->nextEventDue(); }

private:
    World& world_;
    std::unique_ptr<AdNetwork> network_;
    AdLayer layer_;
};

}  // namespace engine
