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

int VoxelManager::readCounter(const GameObject& obj) {
    const std::string& s = obj.name();
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw std::runtime_error("name counter '" + s + "' is not a decimal integer");
    return v;
}

void VoxelManager::writeCounter(GameObject& obj, int value) { obj.setName(std::to_string(value)); }

engine::Color VoxelManager::currentColour() const { return currentImage->color; }

int VoxelManager::groupIndex(const GameObject& group) const { return group.siblingIndex(); }

std::shared_ptr<engine::Texture> VoxelManager::loadBlockTexture(int number) const {
    return world().get<engine::Resources>().loadTexture("Textures/" + std::to_string(number));
}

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
    if (auto* button = swatch.getComponent<engine::Button>())
        button->addClickHandler(*this, "selectColorButton");
    if (auto* image = swatch.getComponent<engine::Image>()) image->color = c;
}

void VoxelManager::createColourGroup(const engine::Color& c) {
    colorList.push_back(c);
    centerofParent.emplace_back(0.0f);  // the next centre computation overwrites it
    currentMaterial = newGroupMaterial(c);
    GameObject& group = world().instantiate(*parent, character.get(), engine::Pose::KeepLocal);
    writeCounter(group, static_cast<int>(group.childCount()));
    currentParent = group.ref();
    addSwatch(c);
    isColorFirstTime = false;
    if (recording()) {
        cw::ModelStep step{cw::ModelStep::Kind::GroupAdded};
        step.groupState = groupStateOf(group);
        step.groupState.material = currentMaterial;
        record(std::move(step));
    }
}

void VoxelManager::removeColourGroup(GameObject& g) {
    if (recording()) {
        cw::ModelStep step{cw::ModelStep::Kind::GroupRemoved};
        step.groupState = groupStateOf(g);
        record(std::move(step));
    }
    const auto i = static_cast<std::size_t>(groupIndex(g));
    colorList.erase(colorList.begin() + static_cast<std::ptrdiff_t>(i));
    centerofParent.erase(centerofParent.begin() + static_cast<std::ptrdiff_t>(i));
    world().destroy(gridLayoutParent->child(i));
    world().destroy(g);
}

void VoxelManager::centerCalculationOfParent(GameObject& father) {
    glm::vec3 s(0.0f);
    for (const auto& block : father.children()) s += block->transform().position();
    s /= static_cast<float>(father.childCount());
    glm::vec3& stored = centerofParent.at(static_cast<std::size_t>(groupIndex(father)));
    if (recording()) {
        cw::ModelStep step{cw::ModelStep::Kind::CentreSet};
        step.counterOf = groupIndex(father);
        step.oldValue = stored;
        step.newValue = s;
        record(std::move(step));
    }
    stored = s;
}

void VoxelManager::centerCalculation() {
    const int n = readCounter(*character);
    cw::ModelStep step{cw::ModelStep::Kind::ModelCentre};
    step.oldValue = weightedAverage;
    step.oldCenter = GlobalValues::center;
    weightedAverage = glm::vec3(0.0f);
    const auto& groups = character->children();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const float w = static_cast<float>(readCounter(*groups[i])) / static_cast<float>(n);
        weightedAverage = weightedAverage + centerofParent.at(i) * w;
    }
    GlobalValues::center = weightedAverage;
    if (recording()) {
        step.newValue = weightedAverage;
        step.newCenter = GlobalValues::center;
        record(std::move(step));
    }
}

}  // namespace cw
