#include "editor/PlacementPreview.h"

#include "common/GlobalValues.h"
#include "editor/MirrorGuides.h"
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/CaptureService.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UI.h"

namespace cw {

using engine::GameObject;
using Kind = TapAim::Kind;

namespace {

constexpr std::size_t kMostCells = 4;  // a cell and its three images
constexpr float kGhostAlpha = 0.45f;
constexpr float kFrameThickness = 0.06f;
const engine::Color kOutlineColour{0.1f, 0.12f, 0.18f, 0.9f};
const engine::Color kLightEdge{1.0f, 1.0f, 1.0f, 0.95f};

// The edge drawn around a translucent block: dark on a light colour, white on a dark one, so
// the block shows also on a block of its own colour (red on red).
engine::Color edgeFor(const engine::Color& c) {
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return luminance > 0.5f ? kOutlineColour : kLightEdge;
}

}  // namespace

void PlacementPreview::onStart() {
    ghostMaterial_ = std::make_shared<engine::Material>("PreviewBlock", engine::Color{1, 1, 1, 1});
    auto outlineMaterial = std::make_shared<engine::Material>("PreviewOutline", kOutlineColour);
    edgeMaterial_ = std::make_shared<engine::Material>("PreviewEdge", kLightEdge);
    const auto frame = engine::Mesh::cubeFrame(kFrameThickness);
    for (std::size_t i = 0; i < kMostCells; ++i) {
        GameObject& ghost = world().create("previewBlock", &gameObject());
        ghost.addComponent<engine::Renderer>(engine::Mesh::cube(), ghostMaterial_);
        ghost.setActive(false);
        ghosts_.push_back(ghost.ref());
        GameObject& edge = world().create("previewEdge", &gameObject());
        edge.addComponent<engine::Renderer>(frame, edgeMaterial_);
        edge.setActive(false);
        edges_.push_back(edge.ref());
        GameObject& outline = world().create("previewOutline", &gameObject());
        outline.addComponent<engine::Renderer>(frame, outlineMaterial);
        outline.setActive(false);
        outlines_.push_back(outline.ref());
    }
}

void PlacementPreview::hide() {
    shown_.reset();
    show(ghosts_, {});
    show(edges_, {});
    show(outlines_, {});
}

void PlacementPreview::show(std::vector<engine::ObjectRef>& pool,
                            const std::vector<glm::vec3>& cells) {
    // With two cells and a pool of four, objects 0 and 1 are placed and active while 2 and 3 are
    // switched off. setActive is called just when the state differs from the wanted one.
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const bool on = i < cells.size();
        if (on) place(*pool[i], cells[i], glm::vec3(1.0f));
        if (pool[i]->activeSelf() != on) pool[i]->setActive(on);
    }
}

void PlacementPreview::onUpdate() {
    if (!editor) return;
    VoxelManager& vm = *editor;
    const auto& input = world().get<engine::Input>();
    const auto& ui = world().get<engine::UI>();
    // Only where a click would reach the model: over the view, with nothing holding taps back;
    // never in a frame that is read back (a snapshot hides the controls the pointer rests on).
    if (!input.hovering() || GlobalValues::isPanelOpen || GlobalValues::isUserUsingGesture ||
        ui.pointerOverUI(input.pointerPosition()) ||
        world().get<engine::ScreenCaptureService>().readBackPending()) {
        hide();
        return;
    }
    // A shape or a brush takes the taps and shows its own preview (ShapePreview).
    if (const auto* shapes = vm.gameObject().getComponent<ShapeTools>();
        shapes && shapes->takesTaps()) {
        hide();
        return;
    }
    if (vm.character) followPose(gameObject(), vm.character->transform());
    const TapAim aim = vm.aimAt(input.pointerPosition());
    std::vector<glm::vec3> ghostCells, outlineCells;
    if (aim.edits()) {
        // What the tap would act on, as the tap itself plans it.
        EditPlan plan = vm.planEdit(aim.edit);
        (plan.kind == EditKind::Add ? ghostCells : outlineCells) = std::move(plan.cells);
        // A taken cell gives an empty plan: nothing shows.
    } else if (aim.kind == Kind::PickBlock) {
        outlineCells.push_back(vm.cellOf(aim.block));
    }
    shown_.reset();
    if (!ghostCells.empty()) shown_ = ghostCells[0];
    if (!outlineCells.empty()) shown_ = outlineCells[0];
    engine::Color c = vm.currentColour();
    c.a = kGhostAlpha;
    ghostMaterial_->setColor(c);
    edgeMaterial_->setColor(edgeFor(vm.currentColour()));
    show(ghosts_, ghostCells);
    show(edges_, ghostCells);
    show(outlines_, outlineCells);
}

}  // namespace cw
