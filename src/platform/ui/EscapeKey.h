// A desk's Escape on a screen without a key map of its own (the home screen): it closes the
// panel drawn on top (the share sheet, say) by its BackAction, as the system's Back key would,
// but never leaves the screen; with no panel open it does nothing.
#pragma once

#include "platform/core/Component.h"

namespace engine {

class EscapeKey : public Cloneable<EscapeKey> {
public:
    void onUpdate() override;
    bool hasUpdate() const override { return true; }
};

}  // namespace engine
