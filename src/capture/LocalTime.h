// Local date and time in the fixed patterns of the capture files ("yyyy-MM-dd_HH-mm-ss" for
// gallery images, "dd-MM-yyyy_HH:mm:ss" for the capture-and-share path). The clock can be
// replaced, so that tests can hold the time still.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace cw {

namespace capture_time {

// strftime of `when` in local time, e.g. pattern "%Y-%m-%d_%H-%M-%S".
std::string format(std::time_t when, const char* pattern);

// The wall clock; tests and scripts may put their own in its place (null: the wall clock).
extern std::function<std::time_t()> clock;
std::time_t now();

inline std::string galleryStamp() { return format(now(), "%Y-%m-%d_%H-%M-%S"); }
inline std::string shareStamp() { return format(now(), "%d-%m-%Y_%H:%M:%S"); }

}  // namespace capture_time

}  // namespace cw
