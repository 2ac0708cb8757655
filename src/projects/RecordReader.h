// Reads a project record into ProjectData without touching any scene, so that a record that
// does not parse can never leave a half-built model behind.
// Accepted: exactly the shape the writer makes (see ProjectRecord.h) — one "|", groups split
// by "^", one "/" per group, blocks split by ":", exactly three numbers per block. Numbers are
// fixed-point decimals with "." as the point (no exponent, no "+", nothing around them) and
// must be finite; any count of decimals is taken. The colour name is six upper-case hex
// digits; the texture number is decimal without a sign and fits an int.
#pragma once

#include <string>
#include <string_view>

#include "projects/ProjectData.h"

namespace cw {

struct RecordReadResult {
    ProjectData project;  // empty (no groups) unless ok()
    std::string error;    // what does not parse, naming the group and block; "" when ok
    bool ok() const { return error.empty(); }
};

// Never throws for any input and never reads past it.
RecordReadResult readProjectRecord(std::string_view record);

}  // namespace cw
