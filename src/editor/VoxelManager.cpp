/*
 * Starts the editor and ties the scene's objects to the code that manages colour groups. At
 * start-up it loads the base texture, the project list and the snapshot texture, then rebuilds an
 * opened project and hands the model to the journal. Work on groups goes through a ColourGroups
 * made on demand over this object's own members, so the group lists, the centres and the swatches
 * are changed in one place.
 */
#include "editor/VoxelManager.h"

#include <charconv>
#include <stdexcept>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/EditorOperations.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cw {

using engine::GameObject;

VoxelManager* VoxelManager::in(engine::World& world) {
    for (const auto& root : world.roots())
        if (auto* vm = root->getComponentInChildren<VoxelManager>(true)) return vm;
    return nullptr;
}

const char* modeName(Modes m) {
    switch (m) {
        case Modes::Draw:
            return "Draw";
        case Modes::Erase:
            return "Erase";
        case Modes::singleBlockColor:
            return "singleBlockColor";
        case Modes::multipleColor:
            return "multipleColor";
    }
    return "?";
}

// Its operations are rows of the editor's operation table.
const engine::MethodTableBase* VoxelManager::methods() const { return &editorMethodTable(); }

engine::Color VoxelManager::currentColour() const { return currentImage->color; }

// The same number addresses the group in the block store and in the lists kept parallel to the
// groups, so reordering the root's children alone would break that match.
int VoxelManager::groupIndex(const GameObject& group) const { return group.siblingIndex(); }

std::shared_ptr<engine::Texture> VoxelManager::loadBlockTexture(int number) const {
    return world().get<engine::Resources>().loadTexture("Textures/" + std::to_string(number));
}

// The order matters: the list entries are built from the names just read, colorList must be empty
// before a project's groups fill it, and the journal comes last so that it finds the model already
// rebuilt.
void VoxelManager::onStart() {
    // 1. The block texture on the material every group material is copied from.
    colorMaterial->setMainTexture(loadBlockTexture(0));
    // 2. The saved project names, and 3. their list entries, newest first.
    readProjectNames();
    loadProjects();
    // 4. A fresh colour list.
    colorList.clear();
    // 5. The snapshot texture, the size of the screen, RGB without alpha.
    const auto& screen = world().screen();
    texture =
        std::make_shared<engine::Texture>(screen.width, screen.height, engine::PixelFormat::RGB8);
    // 6. The project being opened, rebuilt into the empty model.
    if (GlobalValues::isopenProject) loadSelectedProject();
    // 7. The journal follows this model, or offers the work it holds.
    startJournal();
}

void VoxelManager::addSwatch(const engine::Color& c) {
    GameObject& swatch =
        world().instantiate(*colorButton, gridLayoutParent.get(), engine::Pose::KeepLocal);
    // Every swatch shares this one handler, bound by name; it learns which swatch was pressed from
    // the UI's selection.
    if (auto* button = swatch.getComponent<engine::Button>())
        button->addClickHandler(*this, "selectColorButton");
    if (auto* image = swatch.getComponent<engine::Image>()) image->color = c;
}

// The result points into this object, so use it at once and don't keep it.
ColourGroups VoxelManager::colourGroups() {
    GroupModel m;
    m.world = &world();
    m.root = character.get();
    m.store = &store();
    m.groupTemplate = parent.get();
    m.materialTemplate = colorMaterial.get();
    m.colours = &colorList;
    m.centres = &centerofParent;
    m.modelCentre = &weightedAverage;
    // A new swatch arrives as the last child and is then moved: with three swatches, an insert at
    // 1 creates child 3 and shifts the old 1 and 2 to 2 and 3.
    m.swatches.insert = [this](const engine::Color& c, std::size_t i) {
        addSwatch(c);
        gridLayoutParent->child(gridLayoutParent->childCount() - 1)
            .setSiblingIndex(static_cast<int>(i));
    };
    m.swatches.remove = [this](std::size_t i) { world().destroy(gridLayoutParent->child(i)); };
    m.swatches.recolour = [this](std::size_t i, const engine::Color& c) {
        gridLayoutParent->child(i).getComponent<engine::Image>()->color = c;
    };
    // Without an open change the recorder is null, so group edits made then leave no undo step.
    return ColourGroups(std::move(m), groupBook_, recording() ? &recorded_ : nullptr);
}

void VoxelManager::createColourGroup(const engine::Color& c) {
    ColourGroups::Created made = colourGroups().create(c);
    currentMaterial = std::move(made.material);
    currentParent = made.group.ref();
    isColorFirstTime = false;
}

void VoxelManager::centerCalculationOfParent(GameObject& father) {
    colourGroups().groupCentre(father);
}

void VoxelManager::centerCalculation() { colourGroups().modelCentre(); }

}  // namespace cw
