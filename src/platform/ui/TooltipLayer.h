// Shows tooltips: sits on a root canvas of its own (drawn over the others) and, once the
// mouse has rested `delay` seconds on a control carrying a Tooltip, shows its text in a
// bubble beside the control: below a control in the upper half of the screen, above one in
// the lower half, and towards the middle beside one that stands in a column (a side bar).
// Only a hovering mouse shows one (Input::hovering): a finger never does. A press hides it,
// and it stays hidden until the pointer has left that control. The bubble catches no presses.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"
#include "platform/ui/Rect.h"

namespace engine {

class Text;

class TooltipLayer : public Cloneable<TooltipLayer> {
public:
    float delay = 0.5f;      // seconds of rest before the tooltip shows
    float fontSize = 18.0f;  // reference pixels
    float gap = 8.0f;        // between the control and the bubble, reference pixels
    Color background{0.13f, 0.15f, 0.2f, 0.92f};
    Color ink{1.0f, 1.0f, 1.0f, 1.0f};

    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }

    // The text shown now, or empty; the control it belongs to.
    const std::string& shownText() const { return shown_; }
    ObjectRef shownFor() const { return shown_.empty() ? ObjectRef() : target_; }
    // The bubble's rect on screen (pixels); empty while nothing shows.
    Rect bubbleRect() const;

private:
    void build();
    void show(const std::string& text);
    void hide();

    ObjectRef bubble_;
    Ref<Text> label_;
    ObjectRef target_;      // the control under the resting pointer
    ObjectRef suppressed_;  // pressed while hovered: no tooltip until the pointer leaves it
    double since_ = 0.0;    // when the pointer came onto target_
    std::string shown_;
};

}  // namespace engine
