// The debug log: plain text lines kept in memory (and echoed to stderr when asked), so
// scripts and tests can read what was logged since they last looked. Lines may be written
// from any thread (the ad network's listener writes them); each line arrives whole.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    void write(std::string line);
    // A copy: other threads may write meanwhile.
    std::vector<std::string> lines() const;
    // Lines written since the previous call.
    std::vector<std::string> takeNew();
    void setEcho(bool echo);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    bool echo_ = false;
};

}  // namespace engine
