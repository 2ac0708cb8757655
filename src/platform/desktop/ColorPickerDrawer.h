// Draws each colour picker widget with Dear ImGui's colour picker (saturation/value square,
// hue bar and alpha bar) in a borderless ImGui window laid over the widget's rect, and keeps
// the user's changes until apply() hands them to the widgets through report(). The drawing
// happens while the draw list is in use, so reports wait: running change handlers then could
// change the objects the list points into. Pixels are ImGui's (origin top-left).
#pragma once

#include <vector>

#include <imgui.h>

#include "platform/core/Handle.h"
#include "platform/render/Color.h"

namespace engine {

class ColorPicker;
class UiFonts;
class World;

class ColorPickerDrawer {
public:
    explicit ColorPickerDrawer(const UiFonts& fonts) : fonts_(fonts) {}

    // Inside an ImGui frame. `scale`: pixels per reference pixel, for bar widths and rounding.
    // `leastBar` and `leastText`: the screen's least touch and text sizes in pixels (0: none).
    void draw(const ColorPicker& picker, ImVec2 min, ImVec2 max, float scale, float leastBar = 0.0f,
              float leastText = 0.0f);
    // Reports the changes kept since the last call, each inside the world's handler boundary;
    // a picker destroyed meanwhile is skipped.
    void apply(World& world);
    bool hasPending() const { return !pending_.empty(); }

private:
    struct Change {
        Ref<ColorPicker> picker;
        Color color;
    };
    const UiFonts& fonts_;
    std::vector<Change> pending_;
};

}  // namespace engine
