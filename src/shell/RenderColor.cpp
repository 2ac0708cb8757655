/*
 * Finds the renderer once, on wake, and uses it for later reads and writes of the colour.
 */
#include "shell/RenderColor.h"

#include <stdexcept>

#include "platform/core/GameObject.h"

namespace cw {

void RenderColor::onAwake() { _renderer = gameObject().getComponent<engine::Renderer>(); }

engine::Color RenderColor::color() const {
    engine::Renderer& r = *_renderer;
    // Checked before either material is dereferenced; the message names the object.
    if (r.materialCount() == 0)
        throw std::runtime_error("RenderColor.color: the renderer on " + gameObject().name() +
                                 " has no material");
    return useSharedMaterial ? r.material()->color() : r.instanceMaterial()->color();
}

void RenderColor::setColor(const engine::Color& c) {
    engine::Renderer* r = _renderer.get();
    if (!r) return;
    // With no shared material the write goes to the instance material, even while
    // useSharedMaterial is on.
    if (useSharedMaterial && r->material())
        r->material()->setColor(c);
    else
        r->instanceMaterial()->setColor(c);
}

}  // namespace cw
