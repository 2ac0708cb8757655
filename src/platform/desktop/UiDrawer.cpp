/*
 * Turns the world's UI draw list into ImGui draw commands and renders them through gl_ once per
 * draw(). The pointer is fed before ImGui's frame starts; then the pickers are located, and items
 * are drawn in list order with each picker slotted in right after its host item. Items start on
 * ImGui's background list and move to the foreground list once a picker has been drawn, which
 * keeps the UI's stacking order around ImGui's own windows. drawItem() and drawInput() work in
 * ImGui's top-left coordinates, so rects pass through flip() first. selected_ carries the selected
 * object from draw() to the caret code.
 */
#include "platform/desktop/UiDrawer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Density.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectSolver.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UI.h"

namespace engine {

namespace {

// Clamping comes before packing because IM_COL32 only shifts and ors: a channel above 255 would
// spill into its neighbour. 0.5 becomes 127.5 and rounds to 128.
ImU32 toImGui(const Color& c) {
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// The GL name is widened to pointer size first, so the cast to ImTextureID keeps its value.
ImTextureID textureId(GLuint id) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
}

// Screen rects have the origin at the bottom-left; ImGui's at the top-left.
void flip(const Rect& r, float screenHeight, ImVec2& min, ImVec2& max) {
    // The upper edge is max.y on the way in and min.y on the way out. With a 600 pixel screen, y
    // from 100 to 150 becomes 450 to 500.
    min = ImVec2(r.min.x, screenHeight - r.max.y);
    max = ImVec2(r.max.x, screenHeight - r.min.y);
}

// ImGui blends a quad's four colours over two triangles, not bilinearly: a grid of small
// quads with the exact bilinear colour at each grid point keeps the blend smooth.
void drawGradient(ImDrawList& list, const Gradient& g, ImVec2 min, ImVec2 max) {
    constexpr int kCells = 12;
    const float w = (max.x - min.x) / kCells, h = (max.y - min.y) / kCells;
    for (int j = 0; j < kCells; ++j) {
        // ImGui's y grows downwards; the gradient's v grows upwards.
        const float vTop = 1.0f - static_cast<float>(j) / kCells;
        const float vBottom = 1.0f - static_cast<float>(j + 1) / kCells;
        for (int i = 0; i < kCells; ++i) {
            // A cell's right edge uses the same u as its neighbour's left edge, and v works alike,
            // so colours meet without a seam.
            const float uLeft = static_cast<float>(i) / kCells;
            const float uRight = static_cast<float>(i + 1) / kCells;
            const ImVec2 a(min.x + w * i, min.y + h * j);
            // The last column and row end exactly on max, so rounding in w and h can't leave a
            // sliver uncovered or overshoot the rect.
            const ImVec2 b(i + 1 == kCells ? max.x : a.x + w, j + 1 == kCells ? max.y : a.y + h);
            list.AddRectFilledMultiColor(
                a, b, toImGui(g.colorAt({uLeft, vTop})), toImGui(g.colorAt({uRight, vTop})),
                toImGui(g.colorAt({uRight, vBottom})), toImGui(g.colorAt({uLeft, vBottom})));
        }
    }
}

// The four corners of [min, max] turned by `degrees` counter-clockwise on screen about its
// centre, in the order top-left, top-right, bottom-right, bottom-left.
void turnedCorners(ImVec2 min, ImVec2 max, float degrees, ImVec2 out[4]) {
    // The sine is negated for the downward y. At 90 degrees c is 0 and s is -1, so a point one
    // pixel right of the centre lands one pixel above it.
    const float rad = degrees * 3.14159265358979f / 180.0f;
    // Counter-clockwise on a screen whose y grows downwards.
    const float c = std::cos(rad), s = -std::sin(rad);
    const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const ImVec2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    for (int i = 0; i < 4; ++i) {
        const float x = local[i].x - centre.x, y = local[i].y - centre.y;
        out[i] = ImVec2(centre.x + x * c - y * s, centre.y + x * s + y * c);
    }
}

}  // namespace

// Builds the context on the shared atlas, then the drawers that work with it. The atlas comes from
// the member fonts_, since the parameter has already been moved from. A context given an atlas
// doesn't own it, so destroying the context leaves the fonts intact.
UiDrawer::UiDrawer(TextureCache& textures, bool gles, std::shared_ptr<UiFonts> fonts)
    : textures_(textures), fonts_(std::move(fonts)) {
    context_ = ImGui::CreateContext(&fonts_->atlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI's state belongs in a file
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGui::GetStyle().FrameRounding = 6.0f;
    ImGui::GetStyle().GrabRounding = 6.0f;
    try {
        text_ = std::make_unique<TextDrawer>(*fonts_);
        pickers_ = std::make_unique<ColorPickerDrawer>(*fonts_);
        gl_ = std::make_unique<ImGuiGl>(gles);
    } catch (...) {
        // A constructor that throws never reaches the destructor, so the context has to be
        // destroyed here.
        ImGui::DestroyContext(context_);
        throw;
    }
}

UiDrawer::~UiDrawer() {
    // Members are destroyed only after this body, so gl_ is reset by hand to go before the
    // context. fonts_ is released later, which keeps the atlas alive while the context shuts down.
    gl_.reset();
    ImGui::DestroyContext(context_);
}

// Must run before ImGui::NewFrame(), which turns these raw values into hovers, clicks and drags.
void UiDrawer::feedPointer(World& world, ScreenSize screen) {
    ImGuiIO& io = ImGui::GetIO();
    const UI* ui = world.subsystem<UI>();
    const Input* input = world.subsystem<Input>();
    const GameObject* selected = ui ? ui->selected().get() : nullptr;
    const ColorPicker* picker = selected ? selected->getComponent<ColorPicker>() : nullptr;
    if (!input || !picker) {
        // -FLT_MAX is ImGui's position for no mouse. The button is released too, so a drag ends
        // when the picker loses the selection.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = false;
        return;
    }
    const glm::vec2 p = input->pointerPosition();
    io.MousePos = ImVec2(p.x, static_cast<float>(screen.height) - p.y);
    // The held state is enough: ImGui works out press and release from its change between frames.
    io.MouseDown[0] = input->held();
}

// Collects the pickers that show at least partly, each with its full rect and the object whose
// item it must follow. Only roots with an enabled canvas and an active object are searched.
std::vector<UiDrawer::PickerSpot> UiDrawer::findPickers(const World& world,
                                                        const std::vector<DrawItem>& items) const {
    std::vector<PickerSpot> spots;
    std::vector<ColorPicker*> found;
    for (const auto& root : world.roots()) {
        const Canvas* canvas = root->getComponent<Canvas>();
        if (!canvas || !canvas->enabled() || !root->activeSelf()) continue;
        found.clear();
        root->getComponentsInChildren<ColorPicker>(found);
        for (ColorPicker* p : found) {
            if (!p->enabled()) continue;
            const Placement placed = RectSolver::solve(p->gameObject(), world.screen());
            if (!placed.onCanvas || placed.flat) continue;
            // The clipped rect only decides whether the picker is drawn; the spot keeps the
            // unclipped one, so a partly hidden picker isn't squeezed into its visible part.
            const Rect visible = placed.screen.intersect(placed.clip);
            if (visible.empty()) continue;
            const GameObject* host = nullptr;
            // Climbs from the picker's own object towards the root and stops at the first object
            // that has a draw item. With none on the way, host stays null and draw() puts the
            // picker below all items.
            for (const GameObject* o = &p->gameObject(); o && !host; o = o->parent())
                for (const DrawItem& item : items)
                    if (item.object == o) {
                        host = o;
                        break;
                    }
            spots.push_back({p, placed.screen, host});
        }
    }
    return spots;
}

// Draws the field's text, or the placeholder in its own colour while the text is empty, and then
// the caret. The caller has already pushed the item's clip rect.
void UiDrawer::drawInput(ImDrawList& list, const DrawItem& item, ImVec2 min, ImVec2 max,
                         double time) {
    const TextInput& input = *item.input;
    const bool empty = input.text().empty();
    const float pad = 10.0f * item.scale;
    TextDrawer::Style style;
    style.alignment = TextAlign::Left;
    style.wrap = false;
    style.scale = item.scale;
    style.leastPixels = item.leastTextPixels;
    style.color = toImGui(empty ? input.placeholderColor : input.textColor);
    const ImVec2 inner(min.x + pad, min.y), innerMax(max.x - pad, max.y);
    // Intersects with the clip already in force, so long text stops at the padding and still can't
    // leave the item's clip.
    list.PushClipRect(inner, innerMax, true);
    const std::vector<TextRun> runs{{empty ? input.placeholder : input.text(), input.fontSize}};
    if (!runs[0].text.empty()) text_->draw(list, runs, inner, innerMax, style);
    // The caret blinks after the text while the field is the selected control.
    if (selected_ == item.object && std::fmod(time, 1.0) < UI::kCaretOn) {
        // Applies the same minimum size that the text style gets, so caret and text agree: font
        // size 20 at scale 0.5 with a minimum of 12 gives 12, not 10.
        const float px = std::max(input.fontSize * item.scale, item.leastTextPixels);
        // In an empty field the caret stands at the start, before the placeholder, not after it.
        const float x = inner.x + (empty ? 0.0f : text_->lineWidth(input.text(), px)) + 1.0f;
        const float mid = (min.y + max.y) * 0.5f;
        list.AddLine(ImVec2(x, mid - px * 0.55f), ImVec2(x, mid + px * 0.55f),
                     toImGui(input.textColor), std::max(1.0f, 2.0f * item.scale));
    }
    list.PopClipRect();
}

// One item may carry several parts. They are painted back to front: gradient, image, outline,
// text, input.
void UiDrawer::drawItem(ImDrawList& list, const DrawItem& item, double time, float screenHeight) {
    ImVec2 min, max, cmin, cmax;
    flip(item.rect, screenHeight, min, max);
    flip(item.clip, screenHeight, cmin, cmax);
    list.PushClipRect(cmin, cmax, true);
    // The radius is capped at half the shorter side: a 100 x 40 rect with a scaled radius of 50
    // gets 20, a pill shape.
    const float rounding = item.image ? std::min(item.image->cornerRadius * item.scale,
                                                 0.5f * std::min(max.x - min.x, max.y - min.y))
                                      : 0.0f;
    if (item.gradient) drawGradient(list, *item.gradient, min, max);
    const bool turned = item.angle != 0.0f;
    if (const Image* turnedImage = item.image; turnedImage && turned) {
        // A turned image: its corners turn with it (rounding is left out).
        ImVec2 q[4];
        turnedCorners(min, max, item.angle, q);
        const ImU32 col = toImGui(turnedImage->color);
        // A missing or unreadable sprite becomes a plain fill in the image's colour, without
        // asking the texture cache.
        if (turnedImage->sprite && turnedImage->sprite->readable())
            list.AddImageQuad(textureId(textures_.get(turnedImage->sprite)), q[0], q[1], q[2], q[3],
                              ImVec2(0, 1), ImVec2(1, 1), ImVec2(1, 0), ImVec2(0, 0), col);
        else
            list.AddQuadFilled(q[0], q[1], q[2], q[3], col);
    } else if (const Image* flat = item.image) {
        const ImU32 col = toImGui(flat->color);
        if (flat->sprite && flat->sprite->readable()) {
            // The GL copy keeps the texture's bottom row at v = 0; ImGui's uv origin is the top.
            list.AddImageRounded(textureId(textures_.get(flat->sprite)), min, max, ImVec2(0, 1),
                                 ImVec2(1, 0), col, rounding);
        } else {
            list.AddRectFilled(min, max, col, rounding);
        }
    }
    const Outline* outline = item.outline;
    // At least one pixel, so an outline stays visible at small scales: width 2 at scale 0.2 gives
    // 1, not 0.4.
    const float outlineWidth = outline ? std::max(1.0f, outline->width * item.scale) : 0.0f;
    // With an image or input the outline frames the rect; otherwise it goes around the glyphs in
    // the text branch below.
    if (outline && (item.image || item.input))
        list.AddRect(min, max, toImGui(outline->color), rounding, 0, outlineWidth);
    if (const Text* text = item.text) {
        TextDrawer::Style style;
        style.alignment = text->alignment;
        style.wrap = text->wrap;
        style.scale = item.scale;
        style.leastPixels = item.leastTextPixels;
        if (outline && !item.image && !item.input) {
            // A text's outline: the text in the outline colour around it, then the text on top.
            style.color = toImGui(outline->color);
            static const float kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
            for (const auto& d : kAround)
                text_->draw(list, text->runs(), min, max, style,
                            ImVec2(d[0] * outlineWidth, d[1] * outlineWidth));
        }
        // Set again because the outline passes share this style and leave their own colour in it.
        style.color = toImGui(text->color);
        text_->draw(list, text->runs(), min, max, style);
    }
    if (item.input) drawInput(list, item, min, max, time);
    list.PopClipRect();
}

void UiDrawer::draw(World& world, ScreenSize screen) {
    // Returns before NewFrame(), so no ImGui frame is left open.
    if (screen.width <= 0 || screen.height <= 0) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
    // ImGui needs a positive time step, so a frame with no elapsed time counts as 1/60 s.
    io.DeltaTime = world.deltaTime() > 0.0 ? static_cast<float>(world.deltaTime()) : 1.0f / 60.0f;
    feedPointer(world, screen);
    ImGui::NewFrame();

    const UI* ui = world.subsystem<UI>();
    if (ui) {
        const std::vector<DrawItem> items = ui->drawList();
        const std::vector<PickerSpot> spots = findPickers(world, items);
        selected_ = ui->selected().get();
        const float h = static_cast<float>(screen.height);
        // Items up to a picker's panel go below the picker's ImGui window, the rest above it.
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        // Draws the pickers that belong to one host. list is captured by reference, so the switch
        // below also holds for the items that follow.
        auto drawPickers = [&](const GameObject* host) {
            for (const PickerSpot& s : spots) {
                if (s.host != host) continue;
                ImVec2 min, max;
                flip(s.rect, h, min, max);
                const float scale =
                    RectSolver::solve(s.picker->gameObject(), world.screen()).mapScale.y;
                pickers_->draw(*s.picker, min, max, std::abs(scale),
                               leastControlPixels(world.screen()),
                               leastTextPixels(world.screen()));
                // ImGui paints background list, windows, foreground list. For a panel, its picker
                // and a later popup, the panel stays in the first, the picker is a window and the
                // popup goes in the last.
                list = ImGui::GetForegroundDrawList();
            }
        };
        // Pickers without a host come first, as no item would ever trigger them.
        drawPickers(nullptr);
        for (const DrawItem& item : items) {
            drawItem(*list, item, world.time(), h);
            drawPickers(item.object);
        }
        selected_ = nullptr;
    }
    // Also reached without a UI subsystem, so each NewFrame() is closed by a Render().
    ImGui::Render();
    gl_->render(*ImGui::GetDrawData(), screen.height);
}

}  // namespace engine
