/*
 * Gives an image the largest size that fits its parent's layout at the picture's proportions, and
 * leaves it alone when a layout is missing or the picture has no area.
 */
#include "editor/PictureFit.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace cw {

void fitToFrame(engine::Image& eye, const engine::Texture& picture) {
    auto* layout = eye.gameObject().getComponent<engine::RectLayout>();
    const engine::GameObject* frame = eye.gameObject().parent();
    const auto* frameLayout = frame ? frame->getComponent<engine::RectLayout>() : nullptr;
    if (!layout || !frameLayout || picture.width() <= 0 || picture.height() <= 0) return;
    const glm::vec2 box = frameLayout->size;
    // The tighter side decides: a 200 by 100 picture in a 100 by 100 box gives min(0.5, 1) = 0.5,
    // so 100 by 50.
    const float scale = std::min(box.x / static_cast<float>(picture.width()),
                                 box.y / static_cast<float>(picture.height()));
    layout->size = {picture.width() * scale, picture.height() * scale};
}

}  // namespace cw
