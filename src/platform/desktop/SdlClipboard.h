// The system clipboard through SDL (needs SDL's video, which the window brings up).
#pragma once

#include "platform/services/Clipboard.h"

namespace engine {

class SdlClipboard : public Clipboard {
public:
    bool setText(const std::string& text) override;
};

}  // namespace engine
