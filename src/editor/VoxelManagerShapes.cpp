// The shape tools' edits: a whole gesture's cells as one change.
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include <cstdio>
#include <sstream>

#include "platform/core/FloatText.h"
#include "platform/core/World.h"
#include "platform/store/Storage.h"
#include "platform/ui/Image.h"

namespace cw {

using engine::GameObject;

namespace {

// Larger edits appear at once: thousands of blocks growing in would each be drawn on their own
// until they settle.
constexpr std::size_t kMostGrowing = 64;

EditKind kindOf(ShapeEdit::Action a) {
    switch (a) {
        case ShapeEdit::Action::Erase:
            return EditKind::Erase;
        case ShapeEdit::Action::Paint:
            return EditKind::Paint;
        default:
            return EditKind::Add;
    }
}

}  // namespace

EditRequest VoxelManager::shapeRequest(const ShapeEdit& edit) const {
    EditRequest request(kindOf(edit.action), edit.cells);
    request.growSeconds = edit.cells.size() <= kMostGrowing ? kGridGrowSeconds : 0.0f;
    return request;
}

std::size_t VoxelManager::applyShapeEdit(const ShapeEdit& edit) {
    if (edit.empty()) return 0;
    // An extrude adds in the colour of its faces: that colour is current while it adds, and
    // the current colour comes back however the edit ends.
    struct Colour {
        VoxelManager& vm;
        engine::Color current;
        bool swapped;
        ~Colour() {
            if (!swapped) return;
            vm.currentImage->color = current;
            vm.selectGroupOfCurrentColour();
        }
    } colour{*this, currentColour(), edit.colour && !(*edit.colour == currentColour())};
    if (colour.swapped) {
        currentImage->color = *edit.colour;
        selectGroupOfCurrentColour();
    }
    return this->edit(shapeRequest(edit));
}

std::size_t VoxelManager::selectionCount() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    return tools ? tools->selection().size() : 0;
}

void VoxelManager::deleteSelection() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || tools->selection().empty()) return;
    EditRequest request(EditKind::Erase, tools->selection());
    request.mirrored = false;
    edit(request);
    tools->clearSelection();
}

void VoxelManager::paintSelection() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || tools->selection().empty()) return;
    EditRequest request(EditKind::Paint, tools->selection());
    request.mirrored = false;
    edit(request);
}

namespace {

constexpr const char* kClipboardKey = "clipboard";

struct Clip {
    std::vector<glm::vec3> offsets;
    std::vector<engine::Color> colours;
};

// One block a line: "x y z r g b a", the offset in whole cells.
Clip readClip(const std::string& text) {
    Clip clip;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        int x = 0, y = 0, z = 0;
        std::string r, g, b, a;
        if (!(l >> x >> y >> z >> r >> g >> b >> a)) continue;
        float c[4] = {0, 0, 0, 1};
        const std::string* parts[4] = {&r, &g, &b, &a};
        bool ok = true;
        for (int i = 0; i < 4; ++i)
            ok = ok && engine::floatFromChars(parts[i]->data(), parts[i]->data() + parts[i]->size(),
                                              c[i]).ec == std::errc();
        if (!ok) continue;
        clip.offsets.emplace_back(x, y, z);
        clip.colours.push_back(engine::Color{c[0], c[1], c[2], c[3]});
    }
    return clip;
}

}  // namespace

void VoxelManager::copySelection() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || tools->selection().empty()) return;
    const auto& cells = tools->selection();
    glm::vec3 low = cells.front();
    for (const glm::vec3& c : cells) low = glm::min(low, c);
    std::ostringstream out;
    char buf[160];
    for (const glm::vec3& c : cells) {
        GameObject* block = blockAtCell(c);
        if (!block) continue;
        const int i = groupIndex(*block->parent());
        const engine::Color k = colorList.at(static_cast<std::size_t>(i));
        const glm::ivec3 d = glm::ivec3(glm::round(c - low));
        std::snprintf(buf, sizeof buf, "%d %d %d %.9g %.9g %.9g %.9g\n", d.x, d.y, d.z,
                      static_cast<double>(k.r), static_cast<double>(k.g),
                      static_cast<double>(k.b), static_cast<double>(k.a));
        out << buf;
    }
    world().get<engine::Storage>().prefs().setString(kClipboardKey, out.str());
}

void VoxelManager::cutSelection() {
    copySelection();
    deleteSelection();
}

std::size_t VoxelManager::clipboardCount() const {
    const auto* storage = world().subsystem<engine::Storage>();
    return storage ? readClip(storage->prefs().getString(kClipboardKey)).offsets.size() : 0;
}

void VoxelManager::pasteClipboard() {
    auto* tools = gameObject().getComponent<ShapeTools>();
    if (!tools || clipboardCount() == 0) return;
    tools->startPasting();
}

std::size_t VoxelManager::pasteAt(glm::vec3 cell) {
    const Clip clip = readClip(world().get<engine::Storage>().prefs().getString(kClipboardKey));
    if (clip.offsets.empty()) return 0;
    std::vector<glm::vec3> cells;
    cells.reserve(clip.offsets.size());
    for (const glm::vec3& d : clip.offsets) cells.push_back(cell + d);
    EditRequest request(EditKind::Add, std::move(cells));
    request.colours = clip.colours;
    request.growSeconds = clip.offsets.size() <= 64 ? kGridGrowSeconds : 0.0f;
    return edit(request);
}

// The controls run on the editor (the operation table's target); the shapes do the work.
#define CW_SHAPE_CONTROL(name)                                                                     \
    void VoxelManager::name() {                                                                    \
        if (auto* tools = gameObject().getComponent<ShapeTools>()) tools->name();                  \
    }
CW_SHAPE_CONTROL(openShapeChooser)
CW_SHAPE_CONTROL(chooseSingle)
CW_SHAPE_CONTROL(chooseBox)
CW_SHAPE_CONTROL(chooseLine)
CW_SHAPE_CONTROL(chooseFill)
CW_SHAPE_CONTROL(chooseExtrude)
CW_SHAPE_CONTROL(brush1)
CW_SHAPE_CONTROL(brush2)
CW_SHAPE_CONTROL(brush3)
CW_SHAPE_CONTROL(brush5)
CW_SHAPE_CONTROL(nextBrush)
CW_SHAPE_CONTROL(previousBrush)
CW_SHAPE_CONTROL(chooseSelect)
CW_SHAPE_CONTROL(clearSelection)
#undef CW_SHAPE_CONTROL

}  // namespace cw
