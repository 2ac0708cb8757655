// The tool button with its caption, the editor menu, the instruction panel, the grid switch
// and the texture switch.
#include "common/GroupMaterial.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace cw {

using engine::GameObject;

namespace {

constexpr int kModeCount = 3;
constexpr int kTextureCount = 8;
constexpr double kCaptionSeconds = 1.2;
constexpr double kPulseSeconds = 0.45;
constexpr float kPulseScale = 0.95f;
constexpr double kMenuSeconds = 0.25;
const glm::vec3 kMenuClosed{1.0f, 0.0f, 0.0f};

}  // namespace

void VoxelManager::modeSelection() {
    cancelInvoke("hideText");
    GameObject& button = paletteButton();
    button.transform().setLocalScale(glm::vec3(1.0f));
    auto& tweens = world().get<engine::Tweens>();
    const int k = iconIdentifer;
    switch (k) {
        case 2:
            currentMode = Modes::singleBlockColor;
            tweens.scaleTo(button, glm::vec3(kPulseScale), kPulseSeconds)
                .setEase(engine::Ease::Linear)
                .setLoopPingPong();
            break;
        case 1:
            tweens.cancel(button);
            currentMode = Modes::Erase;
            break;
        case 0:
            currentMode = Modes::Draw;
            tweens.cancel(button);
            break;
        default:
            throw std::out_of_range("iconIdentifer " + std::to_string(k) + " is not a mode index");
    }
    GameObject& caption = selectedModeObject->child(1);
    caption.setActive(true);
    caption.getComponent<engine::Text>()->setText(messages.at(static_cast<std::size_t>(k)));
    selectedModeObject->child(0).getComponent<engine::Image>()->sprite =
        iconArray.at(static_cast<std::size_t>(k));
    iconIdentifer = (k + 1) % kModeCount;
    invoke("hideText", kCaptionSeconds);
}

void VoxelManager::hideText() { selectedModeObject->child(1).setActive(false); }

void VoxelManager::openandCloseMenu() {
    if (menuPanel->activeSelf()) {
        closeMenu();
        return;
    }
    menuPanel->setActive(true);
    refreshProjectList();  // another instance may have changed the library meanwhile
    world().get<engine::Tweens>().scaleTo(*menuPanel, glm::vec3(1.0f), kMenuSeconds);
}

void VoxelManager::closeMenu() {
    world()
        .get<engine::Tweens>()
        .scaleTo(*menuPanel, kMenuClosed, kMenuSeconds)
        .setOnComplete(gameObject(), "oncompleteCloseMenu");
}

void VoxelManager::oncompleteCloseMenu() { menuPanel->setActive(false); }

void VoxelManager::openInstructionPanel() {
    closeMenu();
    instructionPanel->setActive(true);
}

void VoxelManager::closeInstructionPanel() { instructionPanel->setActive(false); }

void VoxelManager::gridVisibility() {
    // The switch just pressed; its first child is the mark shown while the grid is hidden.
    const engine::ObjectRef gridSwitch = world().get<engine::UI>().selected();
    gridSwitch->child(0).setActive(grid->enabled());
    grid->setEnabled(!grid->enabled());
}

void VoxelManager::changeTexture() {
    ChangeScope change(*this);
    cw::ModelStep step{cw::ModelStep::Kind::TextureSet};
    step.oldTexture = textureIdentifier;
    for (const auto& group : character->children())
        step.oldTextures.push_back(GroupMaterial::of(*group)->mainTexture());
    step.oldTextures.push_back(colorMaterial->mainTexture());
    // Widened, so a texture number read from a record at the top of the range wraps instead of
    // overflowing; the signed remainder is the same.
    textureIdentifier =
        static_cast<int>((static_cast<long long>(textureIdentifier) + 1) % kTextureCount);
    // A group's blocks share its material.
    for (const auto& group : character->children())
        GroupMaterial::of(*group)->setMainTexture(loadBlockTexture(textureIdentifier));
    colorMaterial->setMainTexture(loadBlockTexture(textureIdentifier));
    step.newTexture = textureIdentifier;
    record(std::move(step));
}

}  // namespace cw
