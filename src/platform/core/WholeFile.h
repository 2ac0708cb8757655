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

// The same for bytes that come in pieces, so that writing can start before the last byte is
// made: open(), append() any number of times, then commit() flushes, renames and flushes the
// folder as writeWholeFile does. A writer destroyed without a successful commit removes its
// temporary file and leaves the target as it was. Each call returns false on failure, with
// *error saying why; after a failure only destruction is left to do.
class WholeFileWriter {
public:
    explicit WholeFileWriter(std::filesystem::path path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    bool open(std::string* error = nullptr);
    bool append(std::span<const char> bytes, std::string* error = nullptr);
    bool commit(std::string* error = nullptr);

private:
    bool abandon(std::string* error, const std::string& what);

    std::filesystem::path path_;
    std::string target_, part_;
    int fd_ = -1;
    bool partExists_ = false;
};

// Removes the temporary files of writeWholeFile directly inside `folder` (no subfolders) whose
// writer is no longer running. Returns how many were removed; a missing folder is none.
int removeWriteLeftovers(const std::filesystem::path& folder);

}  // namespace engine
