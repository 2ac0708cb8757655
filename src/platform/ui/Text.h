// A text drawn in its object's rect. With richText on, "<size=N>" markup sets the size of
// parts of it (see RichText.h); runs() holds the parsed pieces, re-parsed whenever the text,
// the font size or the flag changes. Sizes are reference pixels. A text catches no presses
// of its own: under a control it belongs to the control, elsewhere a press passes through.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/ui/RichText.h"

namespace engine {

enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

class Text : public Cloneable<Text> {
public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 28.0f);

    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;  // break lines at the rect's width; otherwise one line per '\n'

    const std::string& text() const { return text_; }  // with its markup
    void setText(std::string text);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    bool richText() const { return richText_; }
    void setRichText(bool on);

    const std::vector<TextRun>& runs() const { return runs_; }
    std::string plainText() const;  // what the user reads

private:
    void parse();
    std::string text_;
    float fontSize_ = 28.0f;
    bool richText_ = true;
    std::vector<TextRun> runs_;
};

}  // namespace engine
