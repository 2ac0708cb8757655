// The desktop's share sheet: a modal panel "shareSheet" over the running scene, on its own
// canvas above every other, whose shade catches every press until it is closed. It shows the
// image, the subject and the text of the request and offers
//   shareEmail       "E-mail": xdg-email --subject S --body B --attach FILE
//   shareCopyText    "Copy text": the text to the clipboard
//   shareShowFolder  "Show in folder": xdg-open of the file's folder
//   closeShareSheet  "Close"
// Programs start through the world's Processes launcher (each value one argument, no shell);
// what went wrong (a program that is not installed) shows on the sheet's message line.
// A second request replaces the sheet that is open. The panel belongs to the scene: a scene
// load takes it away.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/services/Clipboard.h"
#include "platform/services/ShareSheet.h"

namespace engine {

class Text;

class InAppShareSheet : public ShareSheet {
public:
    InAppShareSheet(World& world, std::unique_ptr<Clipboard> clipboard)
        : world_(world), clipboard_(std::move(clipboard)) {}
    void open(const ShareRequest& request) override;

    static constexpr const char* kPanelName = "shareSheet";

private:
    World& world_;
    std::unique_ptr<Clipboard> clipboard_;
};

// The component of the open sheet: its controls call these by name.
class ShareSheetPanel : public Cloneable<ShareSheetPanel> {
public:
    ShareRequest request;
    Clipboard* clipboard = nullptr;  // the sheet's, which outlives every panel
    Ref<Text> message;

    void shareEmail();
    void shareCopyText();
    void shareShowFolder();
    void closeShareSheet();
    const MethodTableBase* methods() const override;
    void remap(const CloneMap& map) override;

private:
    void launch(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& done);
    void say(const std::string& text, bool failed);
};

}  // namespace engine
