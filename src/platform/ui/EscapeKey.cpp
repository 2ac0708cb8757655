#include "platform/ui/EscapeKey.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"

namespace engine {

void EscapeKey::onUpdate() {
    static const KeyChord escape = *KeyChord::parse("Escape");
    for (const KeyChord& key : world().get<Input>().keysPressed())
        if (key.matches(escape)) world().get<UI>().closeTopPanel();
}

}  // namespace engine
