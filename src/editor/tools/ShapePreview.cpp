/*
 * Draws what ShapeTools reports as pending, selected or ready to be raised, using scene objects
 * made once and then reused. onUpdate runs each frame, moves the height handle, and compares two
 * version counters of ShapeTools with the ones last drawn; only a difference leads to show(). That
 * method empties the lattice and fills it with see-through cells when blocks would be added, or
 * else puts wire frames around the cells concerned. Frames and colour materials are kept in pools
 * that only grow.
 */
#include "editor/tools/ShapePreview.h"

#include <algorithm>

#include "editor/MirrorGuides.h"
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeGeometry.h"
#include "editor/tools/ShapeTools.h"
#include "platform/core/World.h"
#include "platform/render/CaptureService.h"
#include "platform/render/LatticeModel.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace cw {

using engine::GameObject;

namespace {

constexpr float kGhostAlpha = 0.45f;
constexpr float kFrameThickness = 0.06f;
const engine::Color kFrameColour{0.1f, 0.12f, 0.18f, 0.9f};
const engine::Color kSelectionColour{1.0f, 0.85f, 0.1f, 1.0f};
const engine::Color kHandleColour{1.0f, 0.55f, 0.1f, 1.0f};
constexpr float kHandleScale = 0.45f;
// A paste's see-through blocks get a surface for each of their colours, up to this many.
constexpr std::size_t kMostGhostColours = 32;

}  // namespace

void ShapePreview::onStart() {
    ghostMaterial_ = std::make_shared<engine::Material>("ShapePreview", engine::Color{1, 1, 1, 1});
    frameMaterial_ = std::make_shared<engine::Material>("ShapePreviewFrame", kFrameColour);
    selectionMaterial_ = std::make_shared<engine::Material>("SelectionFrame", kSelectionColour);
    // The lattice draws its own cells and nothing else under its frame: the frames hang beside.
    GameObject& ghosts = world().create("shapeGhosts", &gameObject());
    framesHolder_ = world().create("shapeFrames", &gameObject()).ref();
    // The offset (0.5, 0, 0.5) is the one between a block's position and its cell, so cells from
    // shapes::cellAt go to addCell as they are.
    lattice_ = std::make_shared<engine::LatticeModel>(ghosts.ref(), glm::vec3(0.5f, 0.0f, 0.5f));
    lattice_->setAmbientOcclusion(false);
    // The handle hangs under the frames' holder, so hiding the holder for a read-back hides the
    // handle too, whatever its own active flag says.
    GameObject& handle = world().create("shapeHandle", framesHolder_.get());
    handle.addComponent<engine::Renderer>(
        engine::Mesh::cube(), std::make_shared<engine::Material>("ShapeHandle", kHandleColour));
    handle.setActive(false);
    handle_ = handle.ref();
    auto* models = world().subsystem<engine::LatticeModels>();
    if (!models) models = &world().addSubsystem<engine::LatticeModels>();
    models->add(lattice_);
}

void ShapePreview::onDestroy() {
    if (auto* models = world().subsystem<engine::LatticeModels>()) models->remove(lattice_.get());
}

void ShapePreview::onUpdate() {
    if (!editor || !tools || !lattice_) return;
    if (editor->character) followPose(gameObject(), editor->character->transform());
    // Never in a frame that is read back: a snapshot shows the model, not what points at it.
    const bool capturing = world().get<engine::ScreenCaptureService>().readBackPending();
    if (framesHolder_->activeSelf() == capturing) framesHolder_->setActive(!capturing);
    if (capturing) {
        // The ghosts hang outside the holder, so switching that off does not hide them: their
        // cells have to be removed.
        if (lattice_->blockCount() > 0) lattice_->clear();
        shownVersion_ = 0;  // shown again in the next frame
        return;
    }
    const auto at = tools->handle();
    // Placed before it is switched on, so the handle does not show up for a moment where it last
    // stood.
    if (at) place(*handle_, *at, glm::vec3(kHandleScale));
    if (handle_->activeSelf() != at.has_value()) handle_->setActive(at.has_value());
    tools->selection();  // drops blocks that went, before its version is read
    if (tools->pendingVersion() == shownVersion_ && tools->selectionVersion() == shownSelection_)
        return;
    shownVersion_ = tools->pendingVersion();
    shownSelection_ = tools->selectionVersion();
    show();
}

void ShapePreview::show() {
    const ShapeEdit& edit = tools->pending();
    const bool adds = edit.action == ShapeEdit::Action::Add;
    lattice_->clear();
    ghosts_ = 0;
    // Colours count only when there is one for each cell: 3 cells with 3 colours take this branch,
    // 3 cells with none take the next and share one colour.
    if (adds && !edit.empty() && edit.colours.size() == edit.cells.size()) {
        // Blocks of their own colours (a paste, a move): a see-through surface a colour.
        std::vector<int> order;
        std::vector<std::pair<engine::Color, int>> surfaces;
        std::size_t used = 0;
        for (std::size_t i = 0; i < edit.cells.size(); ++i) {
            engine::Color c = edit.colours[i];
            c.a = kGhostAlpha;
            // The alpha is overwritten before the comparison, so colours that differ in alpha
            // alone share a surface. The search is linear but never passes over more than
            // kMostGhostColours entries.
            auto it = std::find_if(surfaces.begin(), surfaces.end(),
                                   [&](const auto& s) { return s.first == c; });
            if (it == surfaces.end() && surfaces.size() < kMostGhostColours) {
                // Materials are reused from one call to the next: `used` starts at 0 each time and
                // the material is recoloured. After a paste of five colours, one of two recolours
                // the first two and leaves three idle.
                if (used == colourMaterials_.size())
                    colourMaterials_.push_back(
                        std::make_shared<engine::Material>("ShapePreviewColour", c));
                colourMaterials_[used]->setColor(c);
                surfaces.emplace_back(c, lattice_->addSurface(colourMaterials_[used++], false));
                order.push_back(surfaces.back().second);
                it = surfaces.end() - 1;
            } else if (it == surfaces.end()) {
                it = surfaces.begin();  // past the last colour shown apart
            }
            lattice_->addCell(it->second, shapes::cellAt(edit.cells[i]));
        }
        lattice_->setDrawOrder(std::move(order));
        ghosts_ = edit.cells.size();
    } else if (adds && !edit.empty()) {
        engine::Color c = edit.colour ? *edit.colour : editor->currentColour();
        c.a = kGhostAlpha;
        ghostMaterial_->setColor(c);
        const int surface = lattice_->addSurface(ghostMaterial_, false);
        lattice_->setDrawOrder({surface});
        for (const glm::vec3& cell : edit.cells) lattice_->addCell(surface, shapes::cellAt(cell));
        ghosts_ = edit.cells.size();
    }
    // Without a gesture, the selection is framed (in the selection's colour).
    const bool selecting = edit.empty();
    const std::vector<glm::vec3>& framedCells = selecting ? tools->selection() : edit.cells;
    // Blocks to add are ghosts and get no frame. A paint of 900 cells gets kMostFrames frames, a
    // selection of 12 blocks gets 12.
    const std::size_t framed =
        adds && !selecting ? 0 : std::min(framedCells.size(), kMostFrames);
    const auto mesh = engine::Mesh::cubeFrame(kFrameThickness);
    while (frames_.size() < framed) {
        GameObject& frame = world().create("shapeFrame", framesHolder_.get());
        frame.addComponent<engine::Renderer>(mesh, frameMaterial_);
        frame.setActive(false);
        frames_.push_back(frame.ref());
    }
    // Runs over the whole pool, not just the frames wanted now: with 10 made earlier and 4 needed,
    // the other 6 are switched off here.
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const bool on = i < framed;
        if (on) {
            place(*frames_[i], framedCells[i], glm::vec3(1.0f));
            const auto& want = selecting ? selectionMaterial_ : frameMaterial_;
            if (auto* r = frames_[i]->getComponent<engine::Renderer>())
                if (r->material() != want) r->setMaterial(want);
        }
        if (frames_[i]->activeSelf() != on) frames_[i]->setActive(on);
    }
    framed_ = framed;
}

}  // namespace cw
