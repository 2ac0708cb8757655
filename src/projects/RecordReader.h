// Reads a project record into ProjectData without touching any scene, so that a record that
// does not parse can never leave a half-built model behind.
// Accepted: exactly the shape the writer makes (see ProjectRecord.h) — one "|", groups split
// by "^", one "/" per group, blocks split by ":", exactly three numbers per block. Numbers are
// fixed-point decimals with "." as the point (no exponent, no "+", nothing around them) and
// must lie within kMaxRecordCoordinate of the origin; any count of decimals is taken. The colour name is six upper-case hex
// digits; the texture number is decimal without a sign and fits an int.
// Groups whose colours come out equal (rounded to tenths, alpha 1) are one group: the first
// keeps its place and colour name and takes the later ones' blocks, in record order.
#pragma once

#include <string>
#include <string_view>

#include "projects/ProjectData.h"

namespace cw {

// How far from the origin a stored coordinate may be. Far enough for any model a finger can
// build, and well inside float precision: at 1e6 the lattice's halves are still exact, and
// the physics and camera maths stay finite.
constexpr float kMaxRecordCoordinate = 1e6f;

struct RecordReadResult {
    ProjectData project;  // empty (no groups) unless ok()
    std::string error;    // what does not parse, naming the group and block; "" when ok
    bool ok() const { return error.empty(); }
};

// Never throws for any input and never reads past it.
RecordReadResult readProjectRecord(std::string_view record);

}  // namespace cw
