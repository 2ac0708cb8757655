// The soft keyboard through SDL: SDL_StartTextInput with the field's rectangle (on Android
// the on-screen keyboard opens and the view keeps the field in sight; on the desktop the input
// method's window sits by the field), SDL_StopTextInput when no field takes the typing.
#pragma once

#include <memory>

#include "platform/core/World.h"
#include "platform/ui/SoftKeyboard.h"

namespace engine {

class SdlWindow;

class SdlSoftKeyboard : public SoftKeyboard {
public:
    // Typing stays off until a field takes it. The world must outlive this.
    SdlSoftKeyboard(World& world, std::shared_ptr<const SdlWindow> window);

    void show(const Rect& field) override;
    void hide() override;

private:
    World& world_;
    std::shared_ptr<const SdlWindow> window_;
};

}  // namespace engine
