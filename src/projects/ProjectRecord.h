// The project record: the text a saved project is stored as.
//   record := groups "|" textureNumber
//   groups := group ("^" group)*        group := colourName "/" block (":" block)*
//   block  := x "," y "," z             numbers fixed-point with two decimals, "." always
// e.g. FF0000/0.50,0.00,0.50:1.50,0.00,0.50^0000FF/0.50,1.00,0.50|3
// Built in one buffer with std::to_chars, so the device's language never changes it.
#pragma once

#include <string>

#include "common/ModelBlocks.h"
#include "projects/ProjectData.h"

namespace cw {

// The record of the model (groups in order, each named by its first block, block positions
// local to the group). An empty model gives "".
std::string writeProjectRecord(const ModelBlocks& blocks, int textureIdentifier);

// The record of `project` as read (colour names as stored); no groups gives "".
std::string writeProjectRecord(const ProjectData& project);

// Appends `v` with exactly two decimals, "." as the point, and no sign on a value that
// rounds to zero ("0.00", never "-0.00").
void appendFixed2(std::string& out, float v);

}  // namespace cw
