// The debug log: plain text lines kept in memory (and echoed to stderr when asked), so
// scripts and tests can read what was logged since they last looked.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Log {
public:
    void write(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    // Lines written since the previous call.
    std::vector<std::string> takeNew();
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    bool echo_ = false;
};

}  // namespace engine
