/*
 * Logs device calls as text lines and hands them out in batches, with an index marking how far
 * take() has read.
 */
#include "platform/services/RecordingAudio.h"

#include <system_error>

namespace engine {

bool RecordingAudio::play(int, const std::string& label, const std::filesystem::path& clip, bool,
                          bool, std::string& error) {
    // With an error code the file check reports trouble as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(clip, ec)) {
        error = "no sound file " + clip.string();
        return false;
    }
    calls_.push_back(label + " play");
    return true;
}

void RecordingAudio::setMuted(int, const std::string& label, bool muted) {
    calls_.push_back(label + (muted ? " mute" : " unmute"));
}

std::vector<std::string> RecordingAudio::take() {
    std::vector<std::string> out(calls_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 calls_.end());
    // Lines stay in calls_: after three calls and a take(), two more calls make the next take()
    // return only those two.
    taken_ = calls_.size();
    return out;
}

}  // namespace engine
