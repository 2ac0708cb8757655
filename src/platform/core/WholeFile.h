// The one way the app writes a whole file: the bytes go to a temporary file beside the target
// (one write, looped only where the system writes less than asked), which is flushed to disk,
// renamed over the target, and the folder is flushed after it. A reader therefore sees the old
// file or the new one, never a part, also after a crash or a power cut.
// Temporary files are named TARGET.RANDOM.PID.part, RANDOM from the system's random source,
// and made with O_CREAT|O_EXCL|O_NOFOLLOW: nothing planted in the folder (a symlink at any
// name) can redirect a write. removeWriteLeftovers() clears those of writers that are gone
// (killed mid-write), leaving the ones of live processes alone.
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
    // As commit(), but never replaces anything at the target's name (a file, a symlink): when
    // the name is taken it fails with taken() true, the temporary file still open, so the
    // caller may retarget() and try this again.
    bool commitNew(std::string* error = nullptr);
    bool taken() const { return taken_; }
    // Another target in the same folder for the bytes written so far (before a commit).
    void retarget(std::filesystem::path path);

private:
    bool abandon(std::string* error, const std::string& what);
    bool flush(std::string* error);
    bool finish(std::string* error);

    std::filesystem::path path_;
    std::string target_, part_;
    int fd_ = -1;
    bool partExists_ = false;
    bool flushed_ = false;
    bool taken_ = false;
};

// writeWholeFile that never replaces what is at `path`: false with *taken true when the name is
// in use.
bool writeNewFile(const std::filesystem::path& path, std::span<const char> bytes, bool* taken,
                  std::string* error = nullptr);

// writeNewFile at folder/stem + extension or, when that is taken, at the first free
// folder/stem_2 + extension, stem_3, ... (up to stem_1000): an earlier file is never replaced.
// The path written, or an empty path on failure, with *error saying why.
std::filesystem::path writeUnderFreeName(const std::filesystem::path& folder,
                                         const std::string& stem, const std::string& extension,
                                         std::span<const char> bytes,
                                         std::string* error = nullptr);

// Removes the temporary files of writeWholeFile directly inside `folder` (no subfolders) whose
// writer is no longer running. Returns how many were removed; a missing folder is none.
int removeWriteLeftovers(const std::filesystem::path& folder);

}  // namespace engine
