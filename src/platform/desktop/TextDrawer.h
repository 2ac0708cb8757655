// Lays out and draws a UI text from its size runs (Text::runs()): each run at its own pixel
// size, sharing a baseline per line; lines break at '\n' and, with wrap on, at spaces before
// a word would pass the box's right edge (a word longer than the box stays whole and
// overflows). The block of lines sits in the box as the alignment says. Boxes are ImGui
// pixels (origin top-left). Nothing is drawn for an empty text or a box of no width with wrap.
#pragma once

#include <string_view>
#include <vector>

#include <imgui.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace engine {

class UiFonts;

class TextDrawer {
public:
    struct Style {
        ImU32 color = IM_COL32_WHITE;
        TextAlign alignment = TextAlign::Center;
        bool wrap = true;
        float scale = 1.0f;  // pixels per reference pixel: run sizes are reference pixels
        float leastPixels = 0.0f;  // no run drawn smaller (the screen's least text size)
    };

    explicit TextDrawer(const UiFonts& fonts) : fonts_(fonts) {}

    void draw(ImDrawList& list, const std::vector<TextRun>& runs, ImVec2 min, ImVec2 max,
              const Style& style, ImVec2 offset = ImVec2(0, 0));
    // Width in pixels of one line of text at `pixels` size.
    float lineWidth(std::string_view text, float pixels) const;

private:
    struct Piece {
        ImFont* font;
        float pixels;
        std::string_view text;
        float x;
        float ascent;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0.0f;  // without trailing spaces
        float ascent = 0.0f;
        float descent = 0.0f;
    };
    void layout(const std::vector<TextRun>& runs, const Style& style, float maxWidth);

    const UiFonts& fonts_;
    std::vector<Line> lines_;  // kept to reuse its storage
};

}  // namespace engine
