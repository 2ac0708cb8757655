/*
 * Places and draws text of mixed sizes in two passes. draw() has layout() split the runs into
 * lines of pieces, each holding its font, size and x from the line's start; it then adds up the
 * line heights to position the block and sends the words to ImGui. The lines are scratch state
 * rebuilt by each layout(), and their pieces are views into the runs' text, so they must not be
 * read once those runs are gone. lineWidth() picks its font the same way but leaves the lines
 * alone.
 */
#include "platform/desktop/TextDrawer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/desktop/UiFonts.h"

namespace engine {

namespace {

// FLT_MAX and a wrap width of 0 keep ImGui from cutting or wrapping the text. The end is passed
// because a view need not be null-terminated.
float measure(ImFont* font, float pixels, std::string_view s) {
    return font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
}

// The fraction of a line's spare width that goes to its left; alignments not listed get 1, the
// right edge.
float horizontalShare(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return 0.0f;
        case TextAlign::Top:
        case TextAlign::Center:
        case TextAlign::Bottom:
            return 0.5f;
        default:
            return 1.0f;
    }
}

float verticalShare(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
            return 0.0f;
        case TextAlign::Left:
        case TextAlign::Center:
        case TextAlign::Right:
            return 0.5f;
        default:
            return 1.0f;
    }
}

}  // namespace

float TextDrawer::lineWidth(std::string_view text, float pixels) const {
    return measure(fonts_.pick(pixels), pixels, text);
}

void TextDrawer::layout(const std::vector<TextRun>& runs, const Style& style, float maxWidth) {
    const bool wrap = style.wrap;
    lines_.clear();
    lines_.emplace_back();
    float x = 0.0f;
    auto fit = [](Line& line, const Piece& p, float descent) {
        line.ascent = std::max(line.ascent, p.ascent);
        line.descent = std::max(line.descent, descent);
    };
    for (const TextRun& run : runs) {
        float px = run.size * style.scale;
        // Tested before the minimum applies, so a run of size zero (or NaN) vanishes, line breaks
        // included, instead of growing to leastPixels.
        if (!(px > 0.0f)) continue;
        px = std::max(px, style.leastPixels);
        ImFont* font = fonts_.pick(px);
        const float ratio = px / font->FontSize;
        // ImGui's Descent is negative below the baseline; negated, it adds to the line's height.
        const float ascent = font->Ascent * ratio, descent = -font->Descent * ratio;
        std::string_view rest = run.text;
        while (!rest.empty()) {
            if (rest.front() == '\n') {
                Line& done = lines_.back();
                if (done.ascent == 0.0f)
                    fit(done, Piece{font, px, {}, 0.0f, ascent},
                        descent);  // an empty line keeps its height
                lines_.emplace_back();
                x = 0.0f;
                rest.remove_prefix(1);
                continue;
            }
            // A token is a run of spaces or a run of anything else up to a space or line break.
            const bool space = rest.front() == ' ';
            std::size_t n = 0;
            while (n < rest.size() && rest[n] != '\n' && ((rest[n] == ' ') == space)) ++n;
            std::string_view token = rest.substr(0, n);
            rest.remove_prefix(n);
            Line* line = &lines_.back();
            if (space && line->pieces.empty() && lines_.size() > 1)
                continue;  // a wrapped line starts at its word
            float w = measure(font, px, token);
            // The half pixel absorbs rounding. If "ab cd" measures 20, 5 and 20 and maxWidth is
            // 40, "cd" would end at 45, so it opens a new line and the first keeps width 20, its
            // trailing space uncounted.
            if (!space && wrap && !line->pieces.empty() && x + w > maxWidth + 0.5f) {
                lines_.emplace_back();
                line = &lines_.back();
                x = 0.0f;
            }
            if (!space && wrap && w > maxWidth + 0.5f) {
                // A word longer than the whole line (a link) breaks between characters; the
                // rest goes on the next line.
                std::size_t fits = 0;
                for (std::size_t at = 1; at <= token.size(); ++at) {
                    if (at < token.size() && (static_cast<unsigned char>(token[at]) & 0xC0) == 0x80)
                        continue;  // inside a UTF-8 sequence
                    // Requiring fits > 0 accepts the first character however narrow the box, so
                    // each pass consumes text and the outer loop ends.
                    if (fits > 0 && measure(font, px, token.substr(0, at)) > maxWidth + 0.5f) break;
                    fits = at;
                }
                // Token and rest are adjacent in run.text, so moving rest's start back returns the
                // unplaced tail.
                rest = std::string_view(
                    token.data() + fits,
                    static_cast<std::size_t>(rest.data() + rest.size() - (token.data() + fits)));
                token = token.substr(0, fits);
                w = measure(font, px, token);
            }
            const Piece piece{font, px, token, x, ascent};
            line->pieces.push_back(piece);
            fit(*line, piece, descent);
            x += w;
            if (!space) line->width = x;
        }
    }
}

void TextDrawer::draw(ImDrawList& list, const std::vector<TextRun>& runs, ImVec2 min, ImVec2 max,
                      const Style& style, ImVec2 offset) {
    const float boxWidth = max.x - min.x;
    if (runs.empty() || (style.wrap && boxWidth <= 0.0f)) return;
    layout(runs, style, boxWidth);
    float height = 0.0f;
    for (const Line& l : lines_) height += l.ascent + l.descent;
    const float hs = horizontalShare(style.alignment);
    float y = min.y + (max.y - min.y - height) * verticalShare(style.alignment) + offset.y;
    for (const Line& line : lines_) {
        // An unwrapped line may exceed the box: 140 wide in 100, centred, it starts 20 left of
        // min.x.
        const float left = min.x + (boxWidth - line.width) * hs + offset.x;
        const float baseline = y + line.ascent;
        for (const Piece& p : line.pieces) {
            // A piece is all spaces or has none, so its first character decides; layout() already
            // counted the spaces in x.
            if (p.text.empty() || p.text.front() == ' ') continue;
            // Whole pixels keep the glyphs as sharp as the atlas baked them.
            const ImVec2 at(std::floor(left + p.x + 0.5f), std::floor(baseline - p.ascent + 0.5f));
            list.AddText(p.font, p.pixels, at, style.color, p.text.data(),
                         p.text.data() + p.text.size());
        }
        y += line.ascent + line.descent;
    }
}

}  // namespace engine
