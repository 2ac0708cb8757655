#include "platform/desktop/AppLifecycle.h"

#include "platform/store/Storage.h"

namespace engine {

AppLifecycle::AppLifecycle(World& world) : world_(world) { SDL_AddEventWatch(&watch, this); }

AppLifecycle::~AppLifecycle() { SDL_DelEventWatch(&watch, this); }

int SDLCALL AppLifecycle::watch(void* self, SDL_Event* event) {
    static_cast<AppLifecycle*>(self)->onEvent(*event);
    return 0;  // a watch's answer is ignored; the event stays queued for the loop
}

void AppLifecycle::onEvent(const SDL_Event& event) {
    if (event.type != SDL_APP_WILLENTERBACKGROUND && event.type != SDL_APP_TERMINATING) return;
    // May run on the activity's thread: only the store's checkpoint, which SQLite serialises.
    if (Storage* storage = world_.subsystem<Storage>()) {
        storage->checkpoint();
        ++checkpoints_;
    }
}

}  // namespace engine
