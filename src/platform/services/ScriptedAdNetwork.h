// The ad network for tests: it records every load and answers nothing by itself. The test
// answers loads in request order (on whatever thread it calls from), so it decides exactly
// when each event arrives. Opening, started, reward and closed events are delivered at once
// on the calling thread when an ad is shown or closed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace engine {

class ScriptedAdNetwork final : public AdNetwork {
public:
    struct Load {
        std::shared_ptr<AdObject> ad;
        std::uint64_t serial = 0;
        std::string unitId;
    };

    Reward reward{"coins", 10.0};

    // Every load asked for, in order.
    const std::vector<Load>& loads() const { return loads_; }
    std::size_t unanswered() const { return open_.size(); }
    // Answers the oldest unanswered load: loaded, or failed with `message`. False when none is
    // open. A load that a newer one of the same object replaced is answered with nothing.
    bool answerNext(bool fill = true, const std::string& message = "No fill");
    void answerAll(bool fill = true, const std::string& message = "No fill");

private:
    void startLoad(AdObject& ad, std::uint64_t serial) override;
    void startShow(AdObject& ad) override;
    void startClose(AdObject& ad) override;

    std::vector<Load> loads_;
    std::deque<Load> open_;
};

}  // namespace engine
