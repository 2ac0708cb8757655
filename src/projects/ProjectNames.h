// The list of saved project names as stored under "projectNames": the names in the order
// they were saved (oldest first) joined by ",", "" for none. There is no escape, which is why
// a name with "," cannot be saved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cw {

// "" gives no names; otherwise every piece between commas, empty pieces kept.
std::vector<std::string> splitProjectNames(std::string_view stored);
// The names joined by "," with none after the last; no names gives "".
std::string joinProjectNames(const std::vector<std::string>& names);
// The stored list with `name` added at the end: the name alone when `stored` is "".
std::string appendProjectName(std::string_view stored, std::string_view name);

// The name a typed text is saved under: lower case, everything else kept as typed. Lowers
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic capitals; other characters, and bytes
// that are not UTF-8, pass through unchanged.
std::string lowerCaseName(std::string_view typed);

}  // namespace cw
