// What the system's Back key (a phone's back button or gesture) does on the object it sits
// on: it clicks `control`. On a panel it closes the panel (its Cancel or Close); with
// `screenLevel` it is the screen's own back control, used only while no panel takes Back;
// with `barLevel` it is a bar's (a selection's Clear), used after every panel and before the
// screen's own, and not counted as an open panel. UI::pressBack picks the topmost drawn one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {

class BackAction : public Cloneable<BackAction> {
public:
    ObjectRef control;
    bool screenLevel = false;
    bool barLevel = false;

    void remap(const CloneMap& map) override { control = map.map(control); }
};

}  // namespace engine
