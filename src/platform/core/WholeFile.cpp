#include "platform/core/WholeFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::string_view kPartSuffix = ".part";

// Always returns false, so a caller can report and leave in one statement; error may be null.
bool fail(std::string* error, const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

// The folder's own entry is flushed so the rename survives a power cut.
bool syncFolder(const std::filesystem::path& folder) {
    const std::string dir = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    // close may overwrite errno, which the caller still needs for its message.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return rc == 0;
}

// A name nobody can guess ahead: TARGET.RANDOM.PID.part (the process id last, for
// removeWriteLeftovers).
std::string partName(const std::string& target) {
    static const char* hex = "0123456789abcdef";
    std::random_device source;
    std::string random;
    for (int i = 0; i < 4; ++i) {
        const unsigned v = source();
        for (int k = 0; k < 8; ++k) random += hex[(v >> (4 * k)) & 15];
    }
    return target + "." + random + "." + std::to_string(::getpid()) + std::string(kPartSuffix);
}

// The writer's process id in NAME.PID.part, or 0 when the name is not of that shape.
pid_t writerOf(const std::string& name) {
    if (name.size() <= kPartSuffix.size() ||
        name.compare(name.size() - kPartSuffix.size(), kPartSuffix.size(), kPartSuffix) != 0)
        return 0;
    const std::string stem = name.substr(0, name.size() - kPartSuffix.size());
    // For "save.dat.4321.part" the stem is "save.dat.4321", and the digits after its last dot give
    // 4321.
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string::npos || dot + 1 == stem.size() || dot == 0) return 0;
    long long pid = 0;
    for (std::size_t i = dot + 1; i < stem.size(); ++i) {
        if (stem[i] < '0' || stem[i] > '9' || pid > 1'000'000'000) return 0;
        pid = pid * 10 + (stem[i] - '0');
    }
    return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not be
// signalled by us.
bool running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

bool writeWholeFile(const std::filesystem::path& path, std::span<const char> bytes,
                    std::string* error) {
    WholeFileWriter writer(path);
    // The first failing step ends the chain, and the writer's destructor removes whatever is left.
    return writer.open(error) && writer.append(bytes, error) && writer.commit(error);
}

bool writeNewFile(const std::filesystem::path& path, std::span<const char> bytes, bool* taken,
                  std::string* error) {
    WholeFileWriter writer(path);
    const bool ok = writer.open(error) && writer.append(bytes, error) && writer.commitNew(error);
    if (taken) *taken = writer.taken();
    return ok;
}

std::filesystem::path writeUnderFreeName(const std::filesystem::path& folder,
                                         const std::string& stem, const std::string& extension,
                                         std::span<const char> bytes, std::string* error) {
    constexpr int kMaxSuffix = 1000;
    auto named = [&](int k) {
        return folder / (k == 1 ? stem + extension : stem + "_" + std::to_string(k) + extension);
    };
    WholeFileWriter writer(named(1));
    if (!writer.open(error) || !writer.append(bytes, error)) return {};
    for (int k = 1; k <= kMaxSuffix; ++k) {
        writer.retarget(named(k));
        if (writer.commitNew(error)) return named(k);
        if (!writer.taken()) return {};
    }
    return {};
}

WholeFileWriter::WholeFileWriter(std::filesystem::path path)
    : path_(std::move(path)), target_(path_.string()) {}

void WholeFileWriter::retarget(std::filesystem::path path) {
    path_ = std::move(path);
    target_ = path_.string();
    taken_ = false;
}

WholeFileWriter::~WholeFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (partExists_) ::unlink(part_.c_str());
}

// Gives up on the write: the temporary file goes, errno of the cause is kept for the message.
bool WholeFileWriter::abandon(std::string* error, const std::string& what) {
    const int saved = errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (partExists_) ::unlink(part_.c_str());
    partExists_ = false;
    return fail(error, what, saved);
}

bool WholeFileWriter::open(std::string* error) {
    // A fresh name each try: whatever is at a name (a planted symlink, another writer's file)
    // makes the open fail instead of being followed or truncated.
    for (int attempt = 0; attempt < 8; ++attempt) {
        part_ = partName(target_);
        fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            partExists_ = true;
            return true;
        }
        if (errno != EEXIST) break;
    }
    return fail(error, "cannot create " + part_, errno);
}

bool WholeFileWriter::append(std::span<const char> bytes, std::string* error) {
    // A failed append closes the descriptor, so later append or commit calls end here with EBADF.
    if (fd_ < 0) return fail(error, "cannot write " + target_, EBADF);
    // One write, looped only where the system writes less than asked.
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the message.
            if (n == 0) errno = ENOSPC;
            return abandon(error, "cannot write " + target_);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WholeFileWriter::flush(std::string* error) {
    if (flushed_) return true;
    if (fd_ < 0) return fail(error, "cannot write " + target_, EBADF);
    int rc;
    do rc = ::fsync(fd_);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return abandon(error, "cannot write " + target_);
    rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) return abandon(error, "cannot write " + target_);
    flushed_ = true;
    return true;
}

bool WholeFileWriter::finish(std::string* error) {
    partExists_ = false;
    // The file is in place but might not survive a power cut: not a success to report.
    if (!syncFolder(path_.parent_path()))
        return fail(error, "cannot flush the folder of " + target_, errno);
    return true;
}

bool WholeFileWriter::commit(std::string* error) {
    if (!partExists_) return fail(error, "cannot write " + target_, EBADF);
    if (!flush(error)) return false;
    if (std::rename(part_.c_str(), target_.c_str()) != 0)
        return abandon(error, "cannot replace " + target_);
    return finish(error);
}

bool WholeFileWriter::commitNew(std::string* error) {
    if (!partExists_) return fail(error, "cannot write " + target_, EBADF);
    if (!flush(error)) return false;
    // A hard link fails on any name that exists, a dangling symlink included; the temporary
    // name goes once the target has the file.
    if (::link(part_.c_str(), target_.c_str()) == 0) {
        ::unlink(part_.c_str());
        return finish(error);
    }
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
        // A filesystem without hard links: look, then rename (a narrow race, nothing planted
        // is followed either way).
        struct stat seen {};
        if (::lstat(target_.c_str(), &seen) != 0 && errno == ENOENT) {
            if (std::rename(part_.c_str(), target_.c_str()) != 0)
                return abandon(error, "cannot create " + target_);
            return finish(error);
        }
        errno = EEXIST;
    }
    if (errno == EEXIST) {
        taken_ = true;
        return fail(error, "already taken: " + target_, EEXIST);
    }
    return abandon(error, "cannot create " + target_);
}

int removeWriteLeftovers(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const pid_t writer = writerOf(entry.path().filename().string());
        if (writer <= 0 || (writer != ::getpid() && running(writer))) continue;
        std::error_code kind;
        if (!entry.is_regular_file(kind) || entry.is_symlink(kind)) continue;
        if (std::filesystem::remove(entry.path(), kind)) ++removed;
    }
    if (removed > 0) syncFolder(folder);
    return removed;
}

}  // namespace engine
