#include "platform/core/Log.h"

#include <iostream>

namespace engine {

void Log::write(std::string line) {
    if (echo_) std::cerr << line << '\n';
    lines_.push_back(std::move(line));
}

std::vector<std::string> Log::takeNew() {
    std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 lines_.end());
    taken_ = lines_.size();
    return out;
}

}  // namespace engine
