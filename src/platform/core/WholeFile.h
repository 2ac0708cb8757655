// The one way the app writes a whole file: the bytes go to a temporary file beside the target
// (one write, looped only where the system writes less than asked), which is flushed to disk,
// renamed over the target, and the folder is flushed after it. A reader therefore sees the old
// file or the new one, never a part, also after a crash or a power cut.
// Temporary files are named TARGET.PID.part; removeWriteLeftovers() clears those of writers
// that are gone (killed mid-write), leaving the ones of live processes alone.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace engine {

// false on failure, with *error saying why; the target is then as it was before and no
// temporary file is left behind.
bool writeWholeFile(const std::filesystem::path& path, std::span<const char> bytes,
                    std::string* error = nullptr);

// Removes the temporary files of writeWholeFile directly inside `folder` (no subfolders) whose
// writer is no longer running. Returns how many were removed; a missing folder is none.
int removeWriteLeftovers(const std::filesystem::path& folder);

}  // namespace engine
