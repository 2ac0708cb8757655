/*
 * Queues load requests until the test answers them, while showing and closing deliver their events
 * immediately.
 */
#include "platform/services/ScriptedAdNetwork.h"

namespace engine {

void ScriptedAdNetwork::startLoad(AdObject& ad, std::uint64_t serial) {
    Load load{ad.shared_from_this(), serial, ad.unitId()};
    loads_.push_back(load);
    open_.push_back(std::move(load));
}

bool ScriptedAdNetwork::answerNext(bool fill, const std::string& message) {
    if (open_.empty()) return false;
    // Removed before delivery, so a load started from the callback joins the back of the queue,
    // where answerAll() reaches it too.
    Load load = std::move(open_.front());
    open_.pop_front();
    // An outdated serial delivers nothing but still returns true, which keeps answerAll() going.
    if (load.serial != load.ad->loadSerial()) return true;
    if (fill)
        load.ad->deliverLoaded();
    else
        load.ad->deliverFailedToLoad(message);
    return true;
}

void ScriptedAdNetwork::answerAll(bool fill, const std::string& message) {
    while (answerNext(fill, message)) {}
}

void ScriptedAdNetwork::startShow(AdObject& ad) {
    ad.deliverOpening();
    if (ad.format() == AdFormat::RewardedVideo) static_cast<RewardedVideo&>(ad).deliverStarted();
}

void ScriptedAdNetwork::startClose(AdObject& ad) {
    // The reward arrives before the closed event.
    if (ad.format() == AdFormat::RewardedVideo)
        static_cast<RewardedVideo&>(ad).deliverRewarded(reward);
    ad.deliverClosed();
}

}  // namespace engine
