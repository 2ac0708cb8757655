#include "scenes/EditorDeskLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/BarLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LandscapeLayouts.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using Place = engine::LandscapeLayouts::Place;

namespace {

const glm::vec2 kLandscapeReference{960.0f, 720.0f};
constexpr float kColumn = 96.0f;  // a side column's width: a 64 px control with its margins
constexpr float kMargin = 8.0f;   // between a column and the screen's edge, as the bars have
constexpr float kBeside = kMargin + kColumn + 16.0f;  // from the edge to what sits beside a column

Place place(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 offset,
            glm::vec2 size) {
    return Place{anchorMin, anchorMax, pivot, offset, size};
}

// Frame, Reset and the snapshot control in one container over the view's lower right corner, which
// the layouts move as one; their places inside it are those they had on the canvas.
GameObject& viewCorner(engine::World& w, GameObject& canvas) {
    GameObject& corner =
        ui::element(w, canvas, "viewCorner", ui::at({1, 0}, {-16, 172}, {308, 56}));
    // Under the menu and the panels, which draw and catch presses over it.
    corner.setSiblingIndex(0);
    const struct {
        const char* name;
        engine::RectLayout inside;
    } members[] = {
        {"frameModel", ui::at({0, 0}, {0, 0}, {96, 56})},
        {"Reset", ui::at({0, 0}, {108, 0}, {96, 56})},
        {"takeScreenshot", ui::at({1, 0}, {0, 0}, {72, 56})},
    };
    for (const auto& m : members) {
        GameObject* o = canvas.findChild(m.name);
        if (!o) continue;  // a control this build does not have
        o->setParent(&corner, false);
        if (auto* r = o->getComponent<engine::RectLayout>()) Place::of(m.inside).applyTo(*r);
    }
    return corner;
}

// The top bar's children in the order its bar lays them out. In portrait a row: back, the
// shape chooser, the mode indicator, undo, redo, the menu, spread along the bar, so controls
// grown to a phone's touch size keep clear of the indicator (it is no control). In landscape
// a column: back first, the mode indicator last (its caption shows beside it, over the view).
void barOrder(GameObject& topBar, bool landscape) {
    static const char* const kRow[] = {"back", "openShapeChooser", "selectedModeObject",
                                       "undo", "redo", "openandCloseMenu"};
    static const char* const kColumn[] = {"back", "openandCloseMenu", "undo", "redo",
                                          "openShapeChooser", "selectedModeObject"};
    int at = 0;
    for (const char* name : landscape ? kColumn : kRow)
        if (GameObject* o = topBar.findChild(name)) o->setSiblingIndex(at++);
}

// The shown snapshot keeps its proportions inside its frame (as the snapshot panel fits it).
void fitSnapshot(engine::Image& eye) {
    auto* layout = eye.gameObject().getComponent<engine::RectLayout>();
    const GameObject* frame = eye.gameObject().parent();
    const auto* box = frame ? frame->getComponent<engine::RectLayout>() : nullptr;
    const auto& shot = *eye.sprite;
    if (!layout || !box || shot.width() <= 0 || shot.height() <= 0) return;
    const float scale = std::min(box->size.x / static_cast<float>(shot.width()),
                                 box->size.y / static_cast<float>(shot.height()));
    layout->size = {static_cast<float>(shot.width()) * scale,
                    static_cast<float>(shot.height()) * scale};
}

}  // namespace

void addEditorDeskLayout(engine::World& w, VoxelManager& vm) {
    if (!vm.canvasOne) throw std::logic_error("addEditorDeskLayout: no canvas");
    GameObject& canvas = *vm.canvasOne;
    for (const auto& root : w.roots())
        if (auto* c = root->getComponent<engine::Canvas>();
            c && (root.get() == &canvas || root->name() == "toastCanvas" ||
                  root->name() == "recoveryCanvas" || root->name() == "tooltips"))
            c->landscapeReferenceSize = kLandscapeReference;

    // The view keeps the model as large against the controls as in portrait.
    if (engine::Camera* camera = engine::Camera::main(w))
        camera->landscapeFovScale =
            kLandscapeReference.y / canvas.getComponent<engine::Canvas>()->referenceSize.y;

    auto& layouts = canvas.addComponent<engine::LandscapeLayouts>();
    GameObject& topBar = ui::childNamed(canvas, "topBar", "addEditorDeskLayout");
    GameObject& toolbar = ui::childNamed(canvas, "toolbar", "addEditorDeskLayout");
    layouts.add(topBar, place({0, 0}, {0, 1}, {0.5f, 0.5f}, {kMargin + kColumn * 0.5f, 0},
                              {kColumn, -2 * kMargin}));
    layouts.add(toolbar, place({1, 0}, {1, 1}, {0.5f, 0.5f}, {-kMargin - kColumn * 0.5f, 0},
                               {kColumn, -2 * kMargin}));
    auto& topRow = topBar.addComponent<engine::BarLayout>();
    topRow.padding = 12.0f;
    auto* toolRow = toolbar.getComponent<engine::BarLayout>();
    const auto axis = [](bool landscape) {
        return landscape ? engine::BarLayout::Axis::Column : engine::BarLayout::Axis::Row;
    };
    layouts.onTurn([topRow = engine::Ref<engine::BarLayout>(topRow),
                    toolRow = engine::Ref<engine::BarLayout>(toolRow), axis](bool landscape) {
        if (topRow) {
            topRow->axis = axis(landscape);
            barOrder(topRow->gameObject(), landscape);
        }
        if (toolRow) toolRow->axis = axis(landscape);
    });
    if (GameObject* indicator = topBar.findChild("selectedModeObject"))
        if (GameObject* caption = indicator->findChild("modeCaption"))
            layouts.add(*caption, place({1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {28, 0}, {400, 48}));

    // What follows the view between the columns; the alert line along the view's top, clear of
    // the mode caption beside the indicator at the bottom of the left column.
    layouts.add(viewCorner(w, canvas), place({1, 0}, {1, 0}, {1, 0}, {-kBeside, 80}, {308, 56}));
    if (vm.alertMessage)
        layouts.add(vm.alertMessage->gameObject(),
                    place({0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -40}, {-2 * kBeside, 56}));

    // The toasts over the view's foot, above Frame and Reset, one over the other, as in portrait
    // (where they stand higher, over the taller view corner).
    for (const auto& root : w.roots())
        if (root->name() == "toastCanvas") {
            const struct {
                const char* name;
                float y;
                float height;
            } toasts[] = {{"ToastTwo", 152, 56}, {"ToastOne", 218, 56}, {"deletedToast", 300, 72}};
            for (const auto& t : toasts)
                if (GameObject* o = root->findChild(t.name))
                    if (o->getComponent<engine::RectLayout>())
                        layouts.add(*o, place({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, t.y},
                                              {440, t.height}));
        }

    // The tall panels beside the columns: the colouring panel by the toolbar, the menu by its
    // button in the left column; the others in the middle of the view.
    const struct {
        const engine::ObjectRef& panel;
        Place landscape;
    } panels[] = {
        {vm.coloringPanel, place({1, 0}, {1, 0}, {1, 0}, {-kBeside, 12}, {540, 620})},
        {vm.menuPanel, place({0, 1}, {0, 1}, {0, 1}, {kBeside, -8}, {420, 704})},
        {vm.screenshotPanel, place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {528, 472})},
        {vm.instructionPanel, place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kBeside, -48})},
    };
    for (const auto& p : panels)
        if (p.panel && p.panel->getComponent<engine::RectLayout>())
            layouts.add(*p.panel, p.landscape);
    // The shape chooser opens beside the left column, at its top.
    if (GameObject* chooser = canvas.findChild("shapeChooser"))
        layouts.add(*chooser, place({0, 1}, {0, 1}, {0, 1}, {kBeside, -8}, {524, 176}));
    // The selection's two bars along the view's top, under the alert line, leaving its lower
    // part (and Frame and Reset) free.
    if (GameObject* bars = canvas.findChild("selectionBar")) {
        const struct {
            const char* name;
            float fromTop;
        } rows[] = {{"selectionTurns", -80}, {"selectionActions", -172}};
        for (const auto& r : rows)
            if (GameObject* row = bars->findChild(r.name))
                if (auto* rect = row->getComponent<engine::RectLayout>())
                    layouts.add(*row, place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, r.fromTop},
                                            rect->size));
    }
    // The snapshot's frame takes the screen's shape, and a snapshot shown while the window
    // turns is fitted into the new frame.
    if (vm.eye && vm.eye->gameObject().parent()) {
        GameObject& frame = *vm.eye->gameObject().parent();
        layouts.add(frame, place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -25}, {480, 270}));
        layouts.onTurn([eye = vm.eye](bool) {
            if (eye && eye->sprite) fitSnapshot(*eye);
        });
    }
    layouts.apply();
}

}  // namespace cw
