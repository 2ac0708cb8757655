// The app's process-wide state: plain static fields that every scene reads and writes
// directly. Nothing here is stored; a new run starts from the initial values, and a scene
// load resets nothing. reset() exists for test isolation only.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace cw {

class GlobalValues {
public:
    GlobalValues() = delete;

    static glm::vec3 center;  // model centre, world units: the camera's pivot with the grid hidden
    static bool isopenProject;  // the editor start-up rebuilds `values` into the model
    static bool isPanelOpen;    // the colouring panel is open: camera and tap handler stay still
    static bool isUserUsingGesture;  // a camera gesture is in progress: the tap handler stays still
    // A shape tool holds the one finger down (a box, line or extrude drag): the camera does
    // not turn the view with it. Raised and lowered by the shape tools.
    static bool isShapeDragging;
    static std::optional<std::string> values;  // record text of the project being opened
    static bool isMusicActive;                 // the music object exists in this run
    static bool adsActive;                     // the ad object exists in this run
    static int removeAds;                      // stays 0 for the whole run
    static std::string bannerID1;              // ad unit identifier A
    static std::string bannerID2;              // ad unit identifier A again
    static std::string interstitialID;         // ad unit identifier B
    static std::string videoID;                // empty
    // The name of the project the editor's model came from ("" for none): opened from the list
    // or saved; replaceProject writes over it.
    static std::string openProjectName;
    // An interstitial asked for while a question the user must answer first comes up (the
    // offer to restore unsaved work): kept here, shown once the question is answered.
    static bool interstitialHeld;

    // Back to the initial values (tests only; nothing in the app calls it).
    static void reset();
};

}  // namespace cw
