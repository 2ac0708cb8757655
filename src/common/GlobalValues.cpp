/*
 * Gives the app's shared static fields their storage and first values. The first values are
 * written twice, here and in reset(), so a change to one must be made in the other.
 */
#include "common/GlobalValues.h"

namespace cw {

// Ad unit identifiers are build settings (see CMakeLists.txt).
#ifndef CW_AD_UNIT_A
#define CW_AD_UNIT_A "ca-app-pub-3940256099942544/6300978111"
#endif
#ifndef CW_AD_UNIT_B
#define CW_AD_UNIT_B "ca-app-pub-3940256099942544/1033173712"
#endif

glm::vec3 GlobalValues::center{0.0f, 0.0f, 0.0f};
bool GlobalValues::isopenProject = false;
bool GlobalValues::isPanelOpen = false;
bool GlobalValues::isUserUsingGesture = false;
bool GlobalValues::isShapeDragging = false;
// Starts without a value, which is distinct from holding an empty text.
std::optional<std::string> GlobalValues::values;
std::string GlobalValues::openProjectName;
bool GlobalValues::interstitialHeld = false;
bool GlobalValues::isMusicActive = false;
bool GlobalValues::adsActive = false;
int GlobalValues::removeAds = 0;
// The strings are built at start-up in no fixed order with other source files' statics, so another
// static's initialiser must not read them.
std::string GlobalValues::bannerID1 = CW_AD_UNIT_A;
std::string GlobalValues::bannerID2 = CW_AD_UNIT_A;
std::string GlobalValues::interstitialID = CW_AD_UNIT_B;
std::string GlobalValues::videoID;

void GlobalValues::reset() {
    center = glm::vec3(0.0f);
    isopenProject = false;
    isPanelOpen = false;
    isUserUsingGesture = false;
    isShapeDragging = false;
    values.reset();
    openProjectName.clear();
    interstitialHeld = false;
    isMusicActive = false;
    adsActive = false;
    removeAds = 0;
    bannerID1 = CW_AD_UNIT_A;
    bannerID2 = CW_AD_UNIT_A;
    interstitialID = CW_AD_UNIT_B;
    videoID.clear();
}

}  // namespace cw
