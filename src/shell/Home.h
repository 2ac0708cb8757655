// The home screen's controller: enters the editor, opens the like and rate links, shares the
// app icon, switches the music and removes the ads. At its first start in a run it makes the
// music object and restores the music switch 0.05 s later (userSetting, a timed call by name),
// once the music player has registered itself. Derives from AdsCalling, so entering the
// editor can show an interstitial. A link that no app could open (now or once the opener's
// program has failed) shows "No app could open the link" on the home screen's toast.
#pragma once

#include <memory>
#include <vector>

#include "ads/AdsCalling.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace cw {

class Home : public engine::Cloneable<Home, AdsCalling> {
public:
    std::shared_ptr<engine::Texture> icon;  // what share() hands to the share service
    engine::ObjectRef musicTemplate;        // carries a MusicManager
    engine::Ref<engine::Image> musicImage;
    std::vector<std::shared_ptr<engine::Texture>> musicSprite;  // [0] off, [1] on

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }

    void start();
    void likeUs();
    void rateUS();
    void share();
    void userSetting();
    void musicFunction();
    void remooveAds();

    const engine::MethodTableBase* methods() const override;

private:
    int pendingMusicPresses_ = 0;  // presses before the music object registered
    std::size_t linkFailures_ = 0;  // the link opener's count last seen
};

}  // namespace cw
