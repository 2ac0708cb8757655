// What the system's Back key (a phone's back button or gesture) does on the object it sits
// on: it clicks `control`. On a panel it closes the panel (its Cancel or Close); with
// `screenLevel` it is the screen's own back control, used only while no panel takes Back.
// UI::pressBack picks the topmost drawn one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {

class BackAction : public Cloneable<BackAction> {
public:
    ObjectRef control;
    bool screenLevel = false;

    void remap(const CloneMap& map) override { control = map.map(control); }
};

}  // namespace engine
