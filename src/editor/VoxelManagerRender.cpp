// The snapshot panel's picture controls, handed to the scene's ModelRender.
#include "editor/ModelRender.h"
#include "editor/VoxelManager.h"

namespace cw {

void VoxelManager::render() { modelRender->render(); }

void VoxelManager::turntable() { modelRender->turntable(); }

void VoxelManager::cancelRender() { modelRender->cancelRender(); }

void VoxelManager::renderOutline() { modelRender->renderOutline(); }

}  // namespace cw
