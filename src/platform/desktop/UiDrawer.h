// Draws the retained UI (UI::drawList(), in its order) with Dear ImGui draw lists over the 3D
// frame: images as filled or sprite rects with rounded corners, texts with their size runs,
// text inputs with placeholder and caret, outlines, and each colour picker widget as ImGui's
// colour picker over the widget's rect (UI::screenRect of its object), above the panel that
// holds it. Owns the process's one ImGui context, so one UiDrawer at a time.
// ImGui reads the pointer from engine::Input, and only while a colour picker is the UI's
// selected control: presses, hits and selection stay the engine's business.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/desktop/ColorPickerDrawer.h"
#include "platform/desktop/ImGuiGl.h"
#include "platform/desktop/TextDrawer.h"
#include "platform/desktop/TextureCache.h"
#include "platform/desktop/UiFonts.h"
#include "platform/ui/DrawItem.h"

struct ImDrawList;
struct ImGuiContext;

namespace engine {

class UiDrawer {
public:
    // `fonts`: the UI's baked fonts, shared with whoever made them (they outlive this drawer).
    // Needs a current GL context; throws std::runtime_error when its shaders do not build.
    UiDrawer(TextureCache& textures, bool gles, std::shared_ptr<UiFonts> fonts);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Draws into the bound framebuffer of `screen` pixels. Without a UI subsystem it draws nothing.
    void draw(World& world, ScreenSize screen);
    // Hands the colour pickers the colours the user chose while they were drawn.
    void applyPicks(World& world) { pickers_->apply(world); }
    // GL draw calls issued by the last draw().
    int drawCalls() const { return gl_ ? gl_->drawCalls() : 0; }

private:
    struct PickerSpot {
        const ColorPicker* picker;
        Rect rect;
        const GameObject* host;  // nearest ancestor with a draw item: the picker goes above it
    };
    void feedPointer(World& world, ScreenSize screen);
    std::vector<PickerSpot> findPickers(const World& world,
                                        const std::vector<DrawItem>& items) const;
    void drawItem(ImDrawList& list, const DrawItem& item, double time, float screenHeight);
    void drawInput(ImDrawList& list, const DrawItem& item, ImVec2 min, ImVec2 max, double time);

    TextureCache& textures_;
    ImGuiContext* context_ = nullptr;
    std::shared_ptr<UiFonts> fonts_;
    std::unique_ptr<TextDrawer> text_;
    std::unique_ptr<ColorPickerDrawer> pickers_;
    std::unique_ptr<ImGuiGl> gl_;
    const GameObject* selected_ = nullptr;  // for the caret; valid during draw() only
};

}  // namespace engine
