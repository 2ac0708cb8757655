// Writes a file in one piece: the bytes go to a temporary file beside it with one write (looped
// only where the system writes less than asked), which then replaces the target by rename, so
// a failed write never leaves a truncated file under the target's name.
#pragma once

#include <span>
#include <string>

namespace cw {

// false on failure, with *error saying why (the target is then as it was before).
bool writeWholeFile(const std::string& path, std::span<const char> bytes, std::string* error);

}  // namespace cw
