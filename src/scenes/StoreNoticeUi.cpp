#include "scenes/StoreNoticeUi.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

namespace {

constexpr const char* kNoticeName = "storeNotice";
const engine::Color kWarning{0.72f, 0.12f, 0.12f, 0.94f};

}  // namespace

void buildStoreNotice(engine::World& w, const std::string& problem) {
    engine::GameObject& root = w.create(kNoticeName);
    // Above every scene's canvases, so no panel hides it.
    root.addComponent<engine::Canvas>().sortOrder = 1000;
    // Just below the editor's top bar, clear of the home screen's title.
    engine::GameObject& strip =
        ui::box(w, root, "storeNoticeStrip", ui::stretch({0, 1}, {1, 1}, {0, -112}, {-16, 44}),
                kWarning, false, 10.0f);
    engine::Text& text =
        ui::label(w, strip, "storeNoticeText", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-20, 0}),
                  "Projects cannot be saved: " + problem, 15.0f);
    text.color = engine::Color{1, 1, 1, 1};
    text.setRichText(false);  // a path or an error text is shown as it is
    w.makePersistent(root);
}

std::string storeNoticeText(const engine::World& w) {
    for (const auto& root : w.roots()) {
        if (root->name() != kNoticeName || !root->activeSelf()) continue;
        const engine::GameObject* found = root->findChild("storeNoticeStrip");
        const engine::GameObject* line = found ? found->findChild("storeNoticeText") : nullptr;
        const auto* text = line ? line->getComponent<engine::Text>() : nullptr;
        if (text) return text->text();
    }
    return {};
}

}  // namespace cw
