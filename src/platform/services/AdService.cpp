#include "platform/services/AdService.h"

#include "platform/input/Input.h"

namespace engine {

AdService::AdService(World& world, std::unique_ptr<AdNetwork> network)
    : world_(world), network_(std::move(network)), layer_(world, *network_) {
    network_->setLog(&world.log());
}

// The network is a member and outlives this body, so it can still be told to drop the log.
AdService::~AdService() { network_->setLog(nullptr); }

void AdService::onPhase(Phase phase) {
    switch (phase) {
        case Phase::Input:
            network_->frameStarted(world_.time());
            // A full-screen ad holds the keyboard: no key reaches the screen under it (the
            // Back key goes to the ad's own BackAction).
            if (Input* input = world_.subsystem<Input>()) input->setKeysBlocked(network_->fullScreen());
            break;
        case Phase::Render:
            layer_.sync();
            break;
        case Phase::EndOfFrame:
            network_->frameEnded(world_.time());
            break;
        default:
            break;
    }
}

}  // namespace engine
