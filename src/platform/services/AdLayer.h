// The ad package's own UI: one persistent canvas above every other ("adLayer") with a clearly
// labelled placeholder for each shown banner (320 x 50 reference pixels at the 540 x 960
// reference, scaled with the UI, at the top or bottom edge) and, while a full-screen ad shows,
// a placeholder over the whole screen that catches every press, with the close control
// "closeAd". sync() mirrors the network on the main thread once a frame, and reserves the
// screen edges that shown banners hold, so the other canvases lay out in the rest. A frame that
// is read back (ScreenCaptureService::markReadBack) is drawn without the layer, as a phone's
// separate ad views never show in a read-back of its GL frame.
#pragma once

#include "platform/core/World.h"

namespace engine {

class AdNetwork;
class Text;

class AdLayer {
public:
    static constexpr int kSortOrder = 1 << 20;  // above every canvas of the scenes

    AdLayer(World& world, AdNetwork& network);

    void sync();
    // The layer's root object (made on first use, persistent; sync makes it once the network
    // first has a banner or a full-screen ad to show).
    GameObject& root();

private:
    void build();

    World& world_;
    AdNetwork& network_;
    ObjectRef root_;
    ObjectRef top_;
    ObjectRef bottom_;
    ObjectRef fullScreen_;
    Ref<Text> fullScreenKind_;
    Ref<Text> fullScreenUnit_;
};

}  // namespace engine
