#include "platform/services/InAppShareSheet.h"

#include <algorithm>

#include "platform/services/ProcessLauncher.h"
#include "platform/ui/BackAction.h"
#include "platform/ui/Builders.h"
#include "platform/ui/UI.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Density.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

const Color kShade{0.05f, 0.07f, 0.1f, 0.55f};
const Color kCard{0.98f, 0.98f, 0.99f, 1.0f};
const Color kInk{0.13f, 0.15f, 0.2f, 1.0f};
const Color kAccent{0.2f, 0.5f, 0.9f, 1.0f};
const Color kQuiet{0.45f, 0.48f, 0.55f, 1.0f};
const Color kFailure{0.75f, 0.1f, 0.1f, 1.0f};
constexpr int kSheetSortOrder = 100;  // above the scenes' own canvases and toasts
constexpr float kImageBox = 220.0f;   // the image fits a square of this side, reference px
constexpr float kMargin = 20.0f;

// The operation is passed twice, first where the other builders take the element's name and then
// as the method to call. open() relies on this when it looks up the close button by its operation.
void button(World& w, GameObject& parent, const RectLayout& layout, ShareSheetPanel& panel,
            const std::string& operation, const std::string& caption, Color face) {
    ui::button(w, parent, operation, layout, face, panel, operation, caption, 20.0f,
               Color{1, 1, 1, 1});
}

// Every control the sheet has, placed for the 540 x 960 reference screen: a card along the
// bottom edge, as wide as the reference screen whatever the shape of the window.
// Where the screen's density grows the buttons past their 64 reference px (a phone held
// sideways), their rows and the card grow with them, so they keep apart and clear of the texts.
void buildPanel(World& w, GameObject& root, ShareSheetPanel& panel) {
    ui::shade(w, root, "shade", kShade);
    const float scale = root.getComponent<Canvas>()->scaleFor(w.screen());
    const float row = std::max(64.0f, scale > 0.0f ? leastControlPixels(w.screen()) / scale : 0.0f);
    const float grown = 2.0f * (row - 64.0f);
    // Wider too where the screen leaves room (held sideways), for the texts grown with them.
    const float room = scale > 0.0f ? static_cast<float>(w.screen().width) / scale - 24.0f : 516.0f;
    const float width = std::max(516.0f, std::min(516.0f + 2.0f * grown, room));

    GameObject& card = ui::element(w, root, "card",
                                   RectLayout({0.5f, 0}, {0.5f, 0}, {0, 16}, {width, 560 + grown},
                                              {0.5f, 0}));
    auto& cardImage = card.addComponent<Image>(kCard, true);
    cardImage.cornerRadius = 20.0f;

    ui::label(w, card, "title", RectLayout({0, 1}, {1, 1}, {0, -16}, {-40, 40}, {0.5f, 1}), "Share",
              26.0f, kInk, TextAlign::TopLeft);

    // The image keeps its proportions inside its box.
    auto picture = Texture::loadPng(panel.request.file());
    glm::vec2 size(kImageBox);
    if (picture && picture->width() > 0 && picture->height() > 0) {
        const float aspect = static_cast<float>(picture->width()) / picture->height();
        size = aspect >= 1.0f ? glm::vec2(kImageBox, kImageBox / aspect)
                              : glm::vec2(kImageBox * aspect, kImageBox);
    }
    GameObject& image =
        ui::element(w, card, "image", RectLayout({0, 1}, {0, 1}, {20, -68}, size, {0, 1}));
    auto& imageView = image.addComponent<Image>(picture ? Color{1, 1, 1, 1} : kQuiet);
    imageView.sprite = std::move(picture);

    // The texts take the width the image leaves.
    const float textLeft = kMargin + size.x + 16.0f;
    ui::label(w, card, "subject",
              RectLayout({0, 1}, {1, 1}, {textLeft, -68}, {-textLeft - kMargin, 32}, {0, 1}),
              panel.request.subject(), 22.0f, kInk, TextAlign::TopLeft);
    ui::label(w, card, "text",
              RectLayout({0, 1}, {1, 1}, {textLeft, -108}, {-textLeft - kMargin, 196}, {0, 1}),
              panel.request.text(), 16.0f, kInk, TextAlign::TopLeft);
    ui::label(w, card, "file", RectLayout({0, 1}, {1, 1}, {20, -300}, {-40, 24}, {0, 1}),
              panel.request.file().filename().string(), 15.0f, kQuiet, TextAlign::TopLeft);
    panel.message =
        ui::label(w, card, "message", RectLayout({0, 1}, {1, 1}, {20, -330}, {-40, 28}, {0, 1}), "",
                  17.0f, kInk, TextAlign::TopLeft);

    // Two rows of two, large enough for a finger.
    const glm::vec2 cell(std::max(236.0f, (width - 2.0f * kMargin - 12.0f) * 0.5f), 64);
    const float upper = 20.0f + row + 16.0f;
    button(w, card, RectLayout({0, 0}, {0, 0}, {20, upper}, cell, {0, 0}), panel, "shareEmail",
           "E-mail", kAccent);
    button(w, card, RectLayout({1, 0}, {1, 0}, {-20, upper}, cell, {1, 0}), panel,
           "shareCopyText", "Copy text", kAccent);
    button(w, card, RectLayout({0, 0}, {0, 0}, {20, 20}, cell, {0, 0}), panel, "shareShowFolder",
           "Show in folder", kAccent);
    button(w, card, RectLayout({1, 0}, {1, 0}, {-20, 20}, cell, {1, 0}), panel, "closeShareSheet",
           "Close", kQuiet);
}

}  // namespace

void InAppShareSheet::open(const ShareRequest& request) {
    // One sheet at a time: a newer request takes the place of the one on screen.
    for (const auto& r : world_.roots())
        if (r->name() == kPanelName && r->getComponent<ShareSheetPanel>()) {
            // Both the name and the component must match, so another root that merely shares the
            // name survives. The loop ends right after the destroy, because the call may change
            // the list being walked.
            world_.destroy(*r);
            break;
        }
    GameObject& root = world_.create(kPanelName);
    root.addComponent<Canvas>().sortOrder = kSheetSortOrder;
    auto& panel = root.addComponent<ShareSheetPanel>();
    panel.request = request;
    panel.clipboard = clipboard_.get();
    buildPanel(world_, root, panel);
    // The system's Back key closes the sheet, as its Close does.
    if (const UI* ui = world_.subsystem<UI>())
        if (GameObject* close = ui->findControl("closeShareSheet"))
            root.addComponent<BackAction>().control = close->ref();
}

// The table is built once and shared by all panels. Its names must match the operations given to
// the buttons in buildPanel().
const MethodTableBase* ShareSheetPanel::methods() const {
    static const MethodTable<ShareSheetPanel> table{
        {"shareEmail", &ShareSheetPanel::shareEmail},
        {"shareCopyText", &ShareSheetPanel::shareCopyText},
        {"shareShowFolder", &ShareSheetPanel::shareShowFolder},
        {"closeShareSheet", &ShareSheetPanel::closeShareSheet},
    };
    return &table;
}

// A cloned panel has to write to its own label, so the reference is translated to the copy's. The
// request and the clipboard refer to nothing inside the cloned tree.
void ShareSheetPanel::remap(const CloneMap& map) { message = map.map(message); }

// Sets the colour on every call, so a success after a failure is no longer shown in red.
void ShareSheetPanel::say(const std::string& text, bool failed) {
    if (!message) return;
    message->setText(text);
    message->color = failed ? kFailure : kInk;
}

// No exit handler is passed: `done` tells that the program started, not how it ended.
void ShareSheetPanel::launch(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& done) {
    const LaunchResult result = world().get<Processes>().launcher().launch(program, arguments);
    say(result.started ? done : result.message, !result.started);
}

void ShareSheetPanel::shareEmail() {
    launch("xdg-email",
           {"--subject", request.subject(), "--body", request.text(), "--attach",
            request.file().string()},
           "Opened in your mail program");
}

void ShareSheetPanel::shareCopyText() {
    // A missing clipboard and a refused write give the same failure message.
    const bool copied = clipboard && clipboard->setText(request.text());
    say(copied ? "Text copied" : "Could not copy the text", !copied);
}

void ShareSheetPanel::shareShowFolder() {
    launch("xdg-open", {request.file().parent_path().string()}, "Opened the folder");
}

// Destroys the object that holds this component, so nothing here may use the panel after the call.
void ShareSheetPanel::closeShareSheet() { world().destroy(gameObject()); }

}  // namespace engine
