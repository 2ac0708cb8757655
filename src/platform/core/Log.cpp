/*
 * Collects log lines in memory under one mutex, held for the whole of each method.
 */
#include "platform/core/Log.h"

#include <iostream>

namespace engine {

void Log::write(std::string line) {
    std::lock_guard lock(mutex_);
    if (echo_) std::cerr << line << '\n';
    lines_.push_back(std::move(line));
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> Log::takeNew() {
    std::lock_guard lock(mutex_);
    // With five lines and taken_ at 3, this copies the last two and then moves the mark to 5.
    std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 lines_.end());
    taken_ = lines_.size();
    return out;
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

}  // namespace engine
