// Places the active children of a bar in one row (left to right) or one column (top to
// bottom), spread evenly along the bar: the first at `padding` from the start, the last at
// `padding` from the end, equal gaps between them, each centred across the bar and keeping
// the size of its RectLayout (100 x 100 without one). A lone child sits in the middle. When
// the children do not fit, the gaps shrink to `minGap`; when they still do not (controls grown
// to the screen's least touch size), the padding and the gaps share what is left equally,
// down to nothing, and then the row runs past the end, so a crowded bar shows the fault
// instead of stacking controls on one another. With `wrap`, children that do not fit in one
// line even with `minGap` between them go into the fewest lines that do, side by side across
// the bar (columns from the left, rows from the top, each in an equal share of its width), in
// turn: the first child in the first line, the second in the second, and so on, each pair (or
// more) sharing a slot spread along the bar as one child would be. Sizes in reference pixels.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace engine {

class BarLayout : public Cloneable<BarLayout, LayoutGroup> {
public:
    enum class Axis { Row, Column };
    Axis axis = Axis::Row;
    float padding = 8.0f;
    float minGap = 4.0f;
    bool wrap = false;

    // The lines that `count` children of `along` pixels each take along a bar of `length`
    // when it wraps.
    int linesFor(int count, float along, float length) const;

    void arrange(const Rect& inner, glm::vec2 leastControl,
                 std::vector<Rect>& out) const override;

private:
    // The slots of `lengths` along the bar, spread as its children are.
    void spread(const Rect& inner, const std::vector<float>& lengths,
                std::vector<Rect>& placed) const;
};

}  // namespace engine
