// One shape gesture's edit, as the editor makes it: what it does and to which cells.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Color.h"

namespace cw {

// One gesture's edit: what it does and to which cells (block positions in the model root's
// frame), in the order the edits run. `cells` are the shape's own; the mirror images are added
// where the edit is made.
struct ShapeEdit {
    enum class Action { Add, Erase, Paint };
    Action action = Action::Add;
    std::vector<glm::vec3> cells;
    // Add: the colour the new blocks take (an extrude keeps the colour of its faces); none
    // for the current colour.
    std::optional<engine::Color> colour;
    // Add: a colour for each cell (a paste, a move); empty for `colour`.
    std::vector<engine::Color> colours;
    bool empty() const { return cells.empty(); }
};

// The clipboard's blocks: offsets in whole cells from the lowest corner, and their colours.
struct Clip {
    std::vector<glm::vec3> offsets;
    std::vector<engine::Color> colours;
    bool empty() const { return offsets.empty(); }
};

}  // namespace cw
