// The main colour of its renderer's material as a property: the shared material (seen by every
// renderer that shares it) or, with useSharedMaterial off, this renderer's own copy.
// Reading the colour of a renderer without a material throws (the handler logs it).
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

namespace cw {

class RenderColor : public engine::Cloneable<RenderColor> {
public:
    bool useSharedMaterial = true;
    engine::Ref<engine::Renderer> _renderer;  // the renderer on this object, found on wake

    void onAwake() override;
    void remap(const engine::CloneMap& map) override { _renderer = map.map(_renderer); }

    engine::Color color() const;
    // Does nothing without a renderer.
    void setColor(const engine::Color& c);
};

}  // namespace cw
