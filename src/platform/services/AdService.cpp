/*
 * Ties an ad network to the world's frame phases and lends it the world's log for as long as the
 * service lives.
 */
#include "platform/services/AdService.h"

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
