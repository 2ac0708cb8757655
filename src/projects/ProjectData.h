// A project as its record describes it, kept apart from any scene: the colour groups in
// record order and the block texture number. The reader fills it; the editor rebuilds the
// model from it, and the writer can turn it back into record text.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Color.h"

namespace cw {

struct ProjectGroup {
    std::string colourName;         // as stored: six upper-case hex digits, RRGGBB
    engine::Color colour;           // the stored colour with r, g, b rounded to tenths, alpha 1
    std::vector<glm::vec3> blocks;  // positions in world units, in record order; never empty
};

struct ProjectData {
    std::vector<ProjectGroup> groups;  // never empty once read from a record
    int textureIdentifier = 0;  // not limited to 0..7: a missing texture is the caller's case
};

}  // namespace cw
