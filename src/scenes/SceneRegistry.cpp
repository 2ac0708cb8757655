#include "scenes/SceneRegistry.h"

#include "ads/AdsCalling.h"
#include "editor/EditJournal.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"
#include "scenes/EditorScene.h"
#include "scenes/HomeScene.h"

namespace cw {

void registerScenes(engine::World& world) {
    world.registerScene("Home", buildHomeScene);
    world.registerScene("Cubewright", buildEditorScene);
    // The home screen's start enters the editor, which first offers work no save covers (a
    // window closed on unsaved changes, say): its interstitial waits for that answer.
    AdsCalling::questionFirst = [](engine::World& w) {
        return w.activeSceneName() == "Home" &&
               EditJournal(w.get<engine::Storage>().prefs()).pending();
    };
}

}  // namespace cw
