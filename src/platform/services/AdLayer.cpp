#include "platform/services/AdLayer.h"

#include <string>

#include "platform/render/CaptureService.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/BackAction.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

const Color kBannerFill{1.0f, 0.93f, 0.6f, 1.0f};
const Color kFullScreenFill{0.12f, 0.14f, 0.2f, 0.97f};
const Color kLightInk{1.0f, 1.0f, 1.0f, 1.0f};
const Color kDarkInk{0.25f, 0.2f, 0.05f, 1.0f};
const Color kCloseFill{0.85f, 0.25f, 0.25f, 1.0f};

// The close control's target: a press on "closeAd" closes the full-screen ad.
class AdLayerControls : public Cloneable<AdLayerControls> {
public:
    // Without a network, closeAd() does nothing.
    explicit AdLayerControls(AdNetwork* network = nullptr) : network_(network) {}
    void closeAd() {
        if (network_) network_->closeFullScreen();
    }
    // The button finds its handler by the string "closeAd", so this entry and the name given to
    // ui::button() in build() must agree. The table is static, so one serves all instances.
    const MethodTableBase* methods() const override {
        static const MethodTable<AdLayerControls> table{{"closeAd", &AdLayerControls::closeAd}};
        return &table;
    }

private:
    AdNetwork* network_;
};

// Builds one placeholder, hidden until sync() finds a visible banner at its edge. The anchor picks
// the edge: {0.5, 1} is top centre and {0.5, 0} bottom centre.
GameObject& banner(World& w, GameObject& root, std::string name, glm::vec2 anchor) {
    const glm::vec2 size(static_cast<float>(kStandardBanner.width),
                         static_cast<float>(kStandardBanner.height));
    GameObject& b = ui::element(w, root, std::move(name), ui::pinned(anchor, {0, 0}, size));
    // It catches presses, as a real banner does, so a tap on it never reaches the 3D view
    // below; the scenes' controls are never below it, since canvases keep clear of its edge.
    b.addComponent<Image>(kBannerFill, true);
    ui::label(w, b, "label", ui::fill(), "TEST AD  -  banner 320 x 50", 18.0f, kDarkInk);
    b.setActive(false);
    return b;
}

}  // namespace

AdLayer::AdLayer(World& world, AdNetwork& network) : world_(world), network_(network) {}

GameObject& AdLayer::root() {
    if (!root_) build();
    return *root_;
}

void AdLayer::build() {
    World& w = world_;
    GameObject& root = w.create("adLayer");
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    canvas.coversReservedEdges = true;
    auto& controls = root.addComponent<AdLayerControls>(&network_);
    w.makePersistent(root);
    root_ = root.ref();

    top_ = banner(w, root, "adBannerTop", {0.5f, 1.0f}).ref();
    bottom_ = banner(w, root, "adBannerBottom", {0.5f, 0.0f}).ref();

    GameObject& full = ui::shade(w, root, "adFullScreen", kFullScreenFill);
    ui::label(w, full, "title", RectLayout({0, 0.5f}, {1, 0.5f}, {0, 90}, {-40, 90}), "TEST AD",
              64.0f, kLightInk);
    fullScreenKind_ =
        ui::label(w, full, "kind", RectLayout({0, 0.5f}, {1, 0.5f}, {0, 10}, {-40, 50}), "", 30.0f,
                  kLightInk);
    fullScreenUnit_ =
        ui::label(w, full, "unit", RectLayout({0, 0.5f}, {1, 0.5f}, {0, -40}, {-40, 40}), "", 18.0f,
                  kLightInk);
    ui::label(w, full, "note", RectLayout({0, 0.5f}, {1, 0.5f}, {0, -100}, {-60, 60}),
              "Offline simulated ad network: nothing was downloaded.", 18.0f, kLightInk);
    Button& close = ui::button(w, full, "closeAd", ui::pinned({1, 1}, {-20, -20}, {120, 64}),
                               kCloseFill, controls, "closeAd", "Close", 24.0f, kLightInk);
    // The phone's Back key closes the ad as its close control does (as ad SDKs do): drawn
    // above every canvas, it is the topmost panel, so Back never reaches the screen below.
    full.addComponent<BackAction>().control = close.gameObject().ref();
    full.setActive(false);
    fullScreen_ = full.ref();
}

void AdLayer::sync() {
    ScreenSize& screen = world_.screen();
    if (!root_) {
        // Made when the network first has something to show, so a run without ads has none.
        bool anything = network_.fullScreen() != nullptr;
        for (const auto& view : network_.banners()) anything = anything || view->visible();
        if (!anything) {
            screen.reservedTop = screen.reservedBottom = 0.0f;
            return;
        }
    }
    GameObject& r = root();
    // On a phone the ad views lie outside the GL frame, so a read-back never holds them: here
    // the layer stays out of a frame that is read back. The edges it holds stay reserved, so
    // the layout under it does not move for that frame.
    const auto* capture = world_.subsystem<ScreenCaptureService>();
    const bool readBack = capture && capture->readBackPending();
    if (r.activeSelf() == readBack) r.setActive(!readBack);
    const float scale = r.getComponent<Canvas>()->scaleFor(world_.screen());
    const float bannerPixels = static_cast<float>(kStandardBanner.height) * scale;
    screen.reservedTop = 0.0f;
    screen.reservedBottom = 0.0f;
    for (AdPosition edge : {AdPosition::Top, AdPosition::Bottom}) {
        bool shown = false;
        for (const auto& view : network_.banners())
            if (view->position() == edge && view->visible()) shown = true;
        (edge == AdPosition::Top ? *top_ : *bottom_).setActive(shown);
        if (shown)
            (edge == AdPosition::Top ? screen.reservedTop : screen.reservedBottom) = bannerPixels;
    }
    const AdObject* ad = network_.fullScreen();
    fullScreen_->setActive(ad != nullptr);
    if (!ad) return;
    const std::string kind =
        ad->format() == AdFormat::RewardedVideo ? "Rewarded video" : "Interstitial";
    const std::string unit = "ad unit " + ad->unitId();
    if (fullScreenKind_->text() != kind) fullScreenKind_->setText(kind);
    if (fullScreenUnit_->text() != unit) fullScreenUnit_->setText(unit);
}

}  // namespace engine
