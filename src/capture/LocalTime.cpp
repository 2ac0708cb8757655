/*
 * Turns a time from the replaceable clock into local-time text, which comes back empty when it
 * would not fit in 64 bytes.
 */
#include "capture/LocalTime.h"

namespace cw {

namespace capture_time {

std::function<std::time_t()> clock;

std::time_t now() { return clock ? clock() : std::time(nullptr); }

std::string format(std::time_t when, const char* pattern) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, pattern, &local);
    return {text, n};
}

}  // namespace capture_time

}  // namespace cw
