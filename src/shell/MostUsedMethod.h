// The links the home screen opens (rate, more apps, like, share) and the rate rule, on one
// persistent object "MostUsedMethod" made on first use of Instance. Whether a store's or the
// social network's app is installed is asked afresh on every call through the Java bridge
// (Android's package manager). The play count and the rated flag live in the preference
// store ("gpcount", "israted1").
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class World;
}

namespace cw {

class MostUsedMethod : public engine::Cloneable<MostUsedMethod> {
public:
    // The single instance, made (with its persistent object) on first use in `world`; a
    // destroyed instance counts as none.
    static engine::Ref<MostUsedMethod> Instance(engine::World& world);

    bool isAmazon = false;  // store build flag: always false in this app
    std::string playStoreDeveloperName;
    std::string amazonRateUsLink;
    std::string amazonRateUsLinkHttp;
    std::string playRateUsLinkHttp;
    std::string playMoreAppLink;
    std::string playMoreAppLinkHttp;
    std::string amazonMoreAppLink;
    std::string amazonMoreAppLinkHttp;
    std::string fb;
    std::string facebook;
    std::string screenShotName;
    std::string androidBannerId;
    std::string androidInterId;
    std::string androidVideoId;

    MostUsedMethod();

    // True when an app with exactly this package name is installed. A bridge that fails
    // throws engine::JavaError and ends the caller.
    static bool checkPackageAppIsPresent(engine::World& world, const std::string& package);

    std::string getRateUsLink() const;
    std::string getMoreAppLink() const;
    std::string getlikeUsLink() const;
    std::string getshareUsLink() const;
    // Logs "OnShareCalled" and shares nothing.
    void shareMethod(const std::string& url, const std::string& message, bool takeScreenShot);
    // Writes the screen to screentoshare.png in the app data folder once this frame is drawn.
    void TakeScreenShotandSave();
    bool shouldShowRemoveAdsButton() const { return true; }
    bool shouldShowLeaderboard() const { return false; }
    int gamePlayedCount() const;
    void setGamePlayedCount(int count);
    bool isRated() const;
    void setIsRated(bool rated);
    bool ShouldShowRate() const;
    // Stores the rated flag, then opens the rate link.
    void YesRateUs();
    std::string getAdmobBannerId() const { return androidBannerId; }
    std::string getAdmobInterId() const { return androidInterId; }
    std::string getAdmobVideoId() const { return androidVideoId; }

    // The app's package identifier, as the platform reports it.
    static std::string appIdentifier();

private:
    static engine::Ref<MostUsedMethod> current;
};

}  // namespace cw
