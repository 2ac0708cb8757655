// The app's lifecycle as SDL reports it, handled the moment it is sent. On Android,
// SDL_APP_WILLENTERBACKGROUND and SDL_APP_TERMINATING come from the activity's thread, and the
// process may be killed soon after, before the frame loop reads its queue again (SDL blocks
// the loop while the app is paused); so they are watched (SDL_AddEventWatch), not polled.
// Going to the background or ending checkpoints the store's write-ahead log: every setting
// and project is committed when it is written, and the checkpoint leaves them all in the
// database file itself. One per window loop; needs SDL's events started.
#pragma once

#include <atomic>

#include <SDL.h>

#include "platform/core/World.h"

namespace engine {

class AppLifecycle {
public:
    explicit AppLifecycle(World& world);
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // Checkpoints made so far (tests).
    int checkpoints() const { return checkpoints_.load(); }

private:
    static int SDLCALL watch(void* self, SDL_Event* event);
    void onEvent(const SDL_Event& event);

    World& world_;
    std::atomic<int> checkpoints_{0};
};

}  // namespace engine
