// The link handler of scripts and tests: starts nothing and keeps every link it is handed.
// Told to fail, it keeps them too but answers as a system with no app for them would.
#pragma once

#include "platform/services/LinkHandler.h"

namespace engine {

class RecordingLinks : public LinkHandler {
public:
    bool open(const std::string& link, std::string& error) override {
        links_.push_back(link);
        if (failing_) error = "no app handles it";
        return !failing_;
    }
    void setFailing(bool failing) { failing_ = failing; }
    const std::vector<std::string>& links() const { return links_; }
    // The links handed on since the previous take().
    std::vector<std::string> take() {
        std::vector<std::string> out(links_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                     links_.end());
        taken_ = links_.size();
        return out;
    }

private:
    std::vector<std::string> links_;
    std::size_t taken_ = 0;
    bool failing_ = false;
};

}  // namespace engine
