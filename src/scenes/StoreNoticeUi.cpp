#include "scenes/StoreNoticeUi.h"

#include "platform/store/Storage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

namespace {

constexpr const char* kNoticeName = "storeNotice";
const engine::Color kWarning{0.72f, 0.12f, 0.12f, 0.94f};

// Shows the store's notice while it has one.
class StoreNotice : public engine::Cloneable<StoreNotice> {
public:
    engine::ObjectRef strip;
    engine::Ref<engine::Text> text;
    void onUpdate() override {
        const auto* storage = world().subsystem<engine::Storage>();
        const std::string notice = storage ? storage->notice() : std::string();
        if (strip->activeSelf() != !notice.empty()) strip->setActive(!notice.empty());
        if (!notice.empty() && shown_ != notice) {
            shown_ = notice;
            text->setText("Projects cannot be saved: " + notice);
        }
    }
    bool hasUpdate() const override { return true; }

private:
    std::string shown_;
};

}  // namespace

void buildStoreNotice(engine::World& w) {
    engine::GameObject& root = w.create(kNoticeName);
    // Above every scene's canvases, so no panel hides it.
    root.addComponent<engine::Canvas>().sortOrder = 1000;
    // Just below the editor's top bar, clear of the home screen's title.
    engine::GameObject& strip =
        ui::box(w, root, "storeNoticeStrip", ui::stretch({0, 1}, {1, 1}, {0, -112}, {-16, 44}),
                kWarning, false, 10.0f);
    engine::Text& text =
        ui::label(w, strip, "storeNoticeText", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-20, 0}),
                  "", 15.0f);
    text.color = engine::Color{1, 1, 1, 1};
    text.setRichText(false);  // a path or an error text is shown as it is
    auto& notice = root.addComponent<StoreNotice>();
    notice.strip = strip.ref();
    notice.text = text;
    strip.setActive(false);
    notice.onUpdate();  // shown from the first frame on
    w.makePersistent(root);
}

std::string storeNoticeText(const engine::World& w) {
    for (const auto& root : w.roots()) {
        if (root->name() != kNoticeName || !root->activeSelf()) continue;
        const engine::GameObject* found = root->findChild("storeNoticeStrip");
        if (!found || !found->activeSelf()) continue;
        const engine::GameObject* line = found ? found->findChild("storeNoticeText") : nullptr;
        const auto* text = line ? line->getComponent<engine::Text>() : nullptr;
        if (text) return text->text();
    }
    return {};
}

}  // namespace cw
