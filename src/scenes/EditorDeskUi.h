// The editor for a desk: the mirror controls and guides, the placement preview for a mouse.
#pragma once

#include "platform/core/World.h"

namespace cw {

class VoxelManager;

// After the toolbar and the top bar are built (EditorToolsUi).
void buildEditorDeskUi(engine::World& w, VoxelManager& vm);

}  // namespace cw
