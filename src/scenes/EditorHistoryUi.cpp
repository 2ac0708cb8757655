/*
 * Builds undo and redo buttons, a hidden replace control in the save panel and a hidden recovery
 * dialog, all of which call operations of the VoxelManager by name. The canvas and save panel come
 * from earlier builders, reached through the manager's fields. In return, the replace control and
 * the recovery veil are stored in that manager, which is how they can be shown later.
 */
#include "scenes/EditorHistoryUi.h"

#include <stdexcept>

#include "editor/VoxelManager.h"
#include "platform/render/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using engine::World;

namespace {

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kQuiet{0.55f, 0.58f, 0.64f, 1.0f};
const engine::Color kVeil{0.08f, 0.1f, 0.14f, 0.55f};

void arrowButton(World& w, GameObject& bar, VoxelManager& vm, const char* operation,
                 float rightInset) {
    // In a row with the menu button at the right end (the top bar's BarLayout places them,
    // EditorDeskLayout).
    engine::RectLayout place = ui::at({1, 0.5f}, {-rightInset, 0}, {60, 60});
    place.offsetGrows = true;
    GameObject& o = ui::button(w, bar, place, vm, operation, "").gameObject();
    // The operation's name also picks the icon, so renaming one means renaming its texture.
    // Without a texture the button still works but stays blank, since its caption is empty.
    if (auto sprite = w.get<engine::Resources>().loadTexture(std::string("icons/") + operation)) {
        GameObject& icon =
            ui::element(w, o, "icon", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-16, -16}));
        icon.addComponent<engine::Image>(kWhite).sprite = std::move(sprite);
    }
}

void buildRecoveryPanel(World& w, VoxelManager& vm) {
    // A canvas of its own above the editor's, below the toasts: while it shows, every press
    // lands on it, so no tap, gesture or control reaches the editor underneath.
    GameObject& canvas = w.create("recoveryCanvas");
    // Order 5 also puts the offer above the import progress canvas, which uses 4; the toasts use
    // 10.
    canvas.addComponent<engine::Canvas>().sortOrder = 5;
    GameObject& veil =
        ui::box(w, canvas, "recoveryPanel", ui::stretch({0, 0}, {1, 1}), kVeil, true, 0.0f);
    GameObject& card = ui::box(w, veil, "card", ui::at({0.5f, 0.5f}, {0, 40}, {460, 300}),
                               ui::kPanel, true, 20.0f);
    ui::label(w, card, "title", ui::at({0.5f, 1}, {0, -20}, {420, 44}), "Unsaved work", 28.0f);
    ui::label(w, card, "question", ui::at({0.5f, 1}, {0, -72}, {420, 110}),
              "Your last model was not saved.\n<size=18>Bring it back as it was after your last "
              "change?</size>",
              22.0f);
    ui::button(w, card, ui::at({1, 0}, {-20, 20}, {200, 64}), vm, "restoreWork", "Restore");
    ui::button(w, card, ui::at({0, 0}, {20, 20}, {200, 64}), vm, "discardWork", "Discard", kQuiet);
    // Only the veil is switched; its canvas stays active, so activating the veil alone brings up
    // the whole dialog.
    veil.setActive(false);
    vm.recoveryPanel = veil.ref();
}

}  // namespace

void buildEditorHistoryUi(World& w, VoxelManager& vm) {
    // Checked before anything is created, so a wrong build order leaves no half-built controls.
    if (!vm.canvasOne || !vm.saveProjectPanel)
        throw std::logic_error("buildEditorHistoryUi: no canvas or save panel");
    GameObject& bar = ui::childNamed(*vm.canvasOne, "topBar", "buildEditorHistoryUi");
    // The insets differ by 68: a 60 wide button and a gap of 8.
    arrowButton(w, bar, vm, "undo", 144.0f);
    arrowButton(w, bar, vm, "redo", 76.0f);

    // Fits between the save panel's rows: its buttons end at 84 from the foot, this spans 90 to
    // 136, and the name field starts at 140.
    GameObject& replace = ui::button(w, *vm.saveProjectPanel, ui::at({0.5f, 0}, {0, 90}, {420, 46}),
                                     vm, "replaceProject", "Replace the saved project")
                              .gameObject();
    replace.setActive(false);
    vm.replaceProjectControl = replace.ref();

    buildRecoveryPanel(w, vm);
}

}  // namespace cw
