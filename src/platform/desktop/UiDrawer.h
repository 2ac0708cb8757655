// Draws the retained UI (UI::drawList(), in its order) with Dear ImGui draw lists over the 3D
// frame: images as filled or sprite rects with rounded corners, texts with their size runs,
// text inputs with placeholder and caret, outlines, and colour pickers as ImGui's picker.
// Owns the process's one ImGui context and its OpenGL 3 backend, so one UiDrawer at a time.
// ImGui reads the pointer from engine::Input, and only while a colour picker is the UI's
// selected control: presses, hits and selection stay the engine's business.
#pragma once

#include <memory>

#include "platform/core/World.h"
#include "platform/desktop/ColorPickerDrawer.h"
#include "platform/desktop/TextDrawer.h"
#include "platform/desktop/TextureCache.h"
#include "platform/desktop/UiFonts.h"
#include "platform/ui/DrawItem.h"

struct ImDrawList;

namespace engine {

class UiDrawer {
public:
    // Needs a current context; throws std::runtime_error when the ImGui backend cannot start.
    UiDrawer(TextureCache& textures, bool gles);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Draws into the bound framebuffer of `screen` pixels. Without a UI subsystem it draws nothing.
    void draw(World& world, ScreenSize screen);
    // Hands the colour pickers the colours the user chose while they were drawn.
    void applyPicks(World& world) { pickers_->apply(world); }
    // ImGui draw commands issued by the last draw().
    int drawCalls() const { return drawCalls_; }

private:
    void feedPointer(World& world, ScreenSize screen);
    void drawItem(ImDrawList& list, const DrawItem& item, const World& world, float screenHeight);

    TextureCache& textures_;
    std::unique_ptr<UiFonts> fonts_;
    std::unique_ptr<TextDrawer> text_;
    std::unique_ptr<ColorPickerDrawer> pickers_;
    const GameObject* selected_ = nullptr;  // for the caret; valid during draw() only
    int drawCalls_ = 0;
};

}  // namespace engine
