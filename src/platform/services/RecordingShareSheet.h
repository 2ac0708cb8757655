// The share sheet of tests: keeps every request it is asked to open and shows nothing.
#pragma once

#include "platform/services/ShareSheet.h"

namespace engine {

class RecordingShareSheet : public ShareSheet {
public:
    void open(const ShareRequest& request) override { requests.push_back(request); }
    std::vector<ShareRequest> requests;
};

}  // namespace engine
