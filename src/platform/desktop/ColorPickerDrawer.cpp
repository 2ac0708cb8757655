/*
 * Fits Dear ImGui's colour picker into a widget's rect and carries the user's edits back in two
 * steps. draw() sizes the square and bars, passes ImGui a copy of the widget's colour and, on an
 * edit, queues the new colour in pending_; the widget itself stays unchanged. apply() later
 * empties that queue and reports each colour to its widget.
 */
#include "platform/desktop/ColorPickerDrawer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/core/World.h"
#include "platform/desktop/UiFonts.h"
#include "platform/ui/ColorPicker.h"

namespace engine {

namespace {

constexpr float kBarWidth =
    44.0f;  // reference pixels: a finger's width, so the bars can be dragged
constexpr float kBarGap = 10.0f;

}  // namespace

void ColorPickerDrawer::draw(const ColorPicker& picker, ImVec2 min, ImVec2 max, float scale,
                             float leastBar, float leastText) {
    const float width = max.x - min.x, height = max.y - min.y;
    if (width <= 0.0f || height <= 0.0f || scale <= 0.0f) return;

    // One ImGui window per widget, named after its address so each keeps its own state.
    char name[40] = "##picker";
    // The hex address goes right after the 8 characters of "##picker"; the zero-filled array keeps
    // its last byte as terminator.
    std::to_chars(name + 8, name + sizeof name - 1, reinterpret_cast<std::uintptr_t>(&picker), 16);

    const float bar = std::max(kBarWidth * scale, leastBar), gap = kBarGap * scale;
    // ImGui sizes the bars by the frame height: font size plus twice the vertical padding.
    const float fontPx = std::max(14.0f * scale, leastText);
    ImFont* font = fonts_.pick(fontPx);
    // With a 44-pixel bar and 14-pixel text this gives 15, and 14 + 2 * 15 is 44 again.
    const float padY = std::max(0.0f, (bar - fontPx) * 0.5f);
    // The square takes what the two bars leave, and no more than the rect's height.
    const float square = std::min(height, width - 2.0f * (bar + gap));
    // At scale 1 with no least sizes, the bars and gaps take 108 pixels, so a 300 by 200 rect gets
    // a 192-pixel square, and a width of 108 or less draws nothing.
    if (square <= 0.0f) return;
    const float used = square + 2.0f * (bar + gap);
    const ImVec2 origin(min.x + (width - used) * 0.5f, min.y + (height - square) * 0.5f);

    ImGui::SetNextWindowPos(origin);
    ImGui::SetNextWindowSize(ImVec2(used, square));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.0f * scale, padY));
    // ImGui puts this spacing before each bar, so it must equal the gap counted in `used`.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemInnerSpacing, ImVec2(gap, gap));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin(name, nullptr, flags)) {
        ImGui::PushFont(font);
        ImGui::SetWindowFontScale(fontPx / font->FontSize);
        const Color& c = picker.color();
        float rgba[4] = {c.r, c.g, c.b, c.a};
        ImGui::SetNextItemWidth(used);
        const ImGuiColorEditFlags pickerFlags =
            ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_NoInputs |
            ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_NoTooltip |
            ImGuiColorEditFlags_AlphaBar | ImGuiColorEditFlags_PickerHueBar |
            ImGuiColorEditFlags_NoOptions;
        if (ImGui::ColorPicker4("##colour", rgba, pickerFlags))
            pending_.push_back({Ref<ColorPicker>(const_cast<ColorPicker*>(&picker)),
                                Color{rgba[0], rgba[1], rgba[2], rgba[3]}});
        ImGui::PopFont();
    }
    // ImGui needs End() even when Begin() returned false; the pop count must match the four pushes
    // above.
    ImGui::End();
    ImGui::PopStyleVar(4);
}

void ColorPickerDrawer::apply(World& world) {
    // Swapping first means that a change queued while handlers run waits for the next apply() and
    // cannot disturb this loop.
    std::vector<Change> changes;
    changes.swap(pending_);
    for (const Change& ch : changes) {
        ColorPicker* p = ch.picker.get();
        if (!p) continue;
        world.guard("pick colour", &p->gameObject(), [&] { p->report(ch.color); });
    }
}

}  // namespace engine
