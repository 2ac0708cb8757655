/*
 * Builds the store and social links, keeps the rating state in the preferences and saves
 * screenshots. Callers get the one object from Instance and ask it for a link; where a link has
 * both an app form and a web form, the getter picks one by asking checkPackageAppIsPresent whether
 * the app that handles it is installed. The getters return text and open nothing; YesRateUs is the
 * method here that hands a link to the opener.
 */
#include "shell/MostUsedMethod.h"

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "platform/render/CaptureService.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/Storage.h"

namespace cw {

namespace {

// Our store pages and social page. The Amazon forms are kept for a store build with the flag
// set; this app never sets it.
constexpr const char* kPublisher = "Cubewright+Studio";
constexpr const char* kSocialPageId = "104729381562840";
constexpr const char* kSocialPage = "cubewright";

// The file name is taken by value because the routine resumes after its caller has returned; a
// reference could dangle by then. A failed write ends in a log line, so the caller gets no result.
engine::Routine captureAfterFrame(engine::World& world, std::string file) {
    co_await engine::endOfFrame();
    const auto path = world.get<engine::Storage>().appData().file(file);
    if (!world.get<engine::ScreenCaptureService>().capture().captureToFile(path))
        world.log().write("MostUsedMethod.TakeScreenShotandSave: could not write " + path.string());
}

}  // namespace

engine::Ref<MostUsedMethod> MostUsedMethod::current;

// The rate links and the publisher searches end where an identifier or name is appended. The two
// Amazon "more apps" links instead hold an x in the middle, which getMoreAppLink replaces with the
// app identifier, so no other x may appear in them.
MostUsedMethod::MostUsedMethod()
    : playStoreDeveloperName(kPublisher), amazonRateUsLink("amzn://apps/android?p="),
      amazonRateUsLinkHttp("http://www.amazon.com/gp/mas/dl/android?p="),
      playRateUsLinkHttp("https://play.google.com/store/apps/details?id="),
      playMoreAppLink("market://search?q=pub:"),
      playMoreAppLinkHttp("http://play.google.com/store/search?q=pub:"),
      amazonMoreAppLink("amzn://apps/android?p=x&showAll=1"),
      amazonMoreAppLinkHttp("http://www.amazon.com/gp/mas/dl/android?p=x&showAll=1"),
      fb(std::string("fb://page/") + kSocialPageId),
      facebook(std::string("https://www.facebook.com/") + kSocialPage),
      screenShotName("screentoshare.png"),
      // The ad network's published test units.
      androidBannerId("ca-app-pub-3940256099942544/6300978111"),
      androidInterId("ca-app-pub-3940256099942544/1033173712"),
      androidVideoId("ca-app-pub-3940256099942544/5224354917") {}

// An existing instance is returned whatever world is passed; the argument matters only when one
// has to be made. Being persistent, the object outlives the scene that first asked for it.
engine::Ref<MostUsedMethod> MostUsedMethod::Instance(engine::World& world) {
    if (!current) {
        engine::GameObject& obj = world.create("MostUsedMethod");
        current = obj.addComponent<MostUsedMethod>();
        world.makePersistent(obj);
    }
    return current;
}

std::string MostUsedMethod::appIdentifier() {
    return std::string(engine::AppData::appIdentifier());
}

// Fetches the whole package list and walks it through the bridge, stopping at the first match, so
// a missing app costs a call and a field read for each installed package.
bool MostUsedMethod::checkPackageAppIsPresent(engine::World& world, const std::string& package) {
    engine::JavaBridge& java = world.get<engine::JavaBridge>();
    const auto activity = java.staticObject(engine::kPlayerClass, engine::kPlayerActivityField);
    const auto manager = java.callObject(*activity, "getPackageManager");
    const auto list = java.callObject(*manager, "getInstalledPackages", {std::int64_t{0}});
    const std::int64_t n = java.callInt(*list, "size");
    for (std::int64_t i = 0; i < n; ++i) {
        const auto info = java.callObject(*list, "get", {i});
        if (java.fieldText(*info, "packageName") == package) return true;
    }
    return false;
}

// With isAmazon off this needs no bridge call, so it works where the Java side is absent.
std::string MostUsedMethod::getRateUsLink() const {
    if (isAmazon)
        return (checkPackageAppIsPresent(world(), "com.amazon.venezia") ? amazonRateUsLink
                                                                        : amazonRateUsLinkHttp) +
               appIdentifier();
    return playRateUsLinkHttp + appIdentifier();
}

std::string MostUsedMethod::getMoreAppLink() const {
    if (isAmazon) {
        std::string link = checkPackageAppIsPresent(world(), "com.amazon.venezia")
                               ? amazonMoreAppLink
                               : amazonMoreAppLinkHttp;
        const std::string id = appIdentifier();
        // The search resumes behind the inserted identifier, so an x inside the identifier itself
        // is not replaced again and the loop ends.
        for (std::size_t at = link.find('x'); at != std::string::npos;
             at = link.find('x', at + id.size()))
            link.replace(at, 1, id);
        return link;
    }
    // Either package name counts as the store; the second is looked up only when the first is not
    // installed.
    const bool store = checkPackageAppIsPresent(world(), "com.android.vending") ||
                       checkPackageAppIsPresent(world(), "com.google.market");
    return (store ? playMoreAppLink : playMoreAppLinkHttp) + playStoreDeveloperName;
}

std::string MostUsedMethod::getlikeUsLink() const {
    return checkPackageAppIsPresent(world(), "com.facebook.katana") ? fb : facebook;
}

// Uses the web form without asking what is installed here, since the link is meant for somebody
// else's device.
std::string MostUsedMethod::getshareUsLink() const {
    return (isAmazon ? amazonRateUsLinkHttp : playRateUsLinkHttp) + appIdentifier();
}

void MostUsedMethod::shareMethod(const std::string&, const std::string&, bool) {
    world().log().write("OnShareCalled");
}

void MostUsedMethod::TakeScreenShotandSave() {
    world().get<engine::ScreenCaptureService>().markReadBack();
    startRoutine(captureAfterFrame(world(), screenShotName));
}

int MostUsedMethod::gamePlayedCount() const {
    return world().get<engine::Storage>().prefs().getInt("gpcount", 0);
}

void MostUsedMethod::setGamePlayedCount(int count) {
    world().get<engine::Storage>().prefs().setInt("gpcount", count);
}

bool MostUsedMethod::isRated() const {
    return world().get<engine::Storage>().prefs().getInt("israted1", 0) != 0;
}

void MostUsedMethod::setIsRated(bool rated) {
    world().get<engine::Storage>().prefs().setInt("israted1", rated ? 1 : 0);
}

// A count of 5 gives false without reading the rated flag; from 6 on, the answer is true until the
// flag is set.
bool MostUsedMethod::ShouldShowRate() const {
    if (gamePlayedCount() < 6) return false;
    return !isRated();
}

void MostUsedMethod::YesRateUs() {
    // The flag is stored before the link is opened, so it stays set even when there is no opener.
    world().get<engine::Storage>().prefs().setInt("israted1", 1);
    if (auto* opener = world().subsystem<engine::LinkOpener>()) opener->open(getRateUsLink());
}

}  // namespace cw
