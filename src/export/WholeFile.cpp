/*
 * Writes to path + ".part" until the span is used up, closes it and renames it over the target,
 * and each failure after the open removes the part file before fail() turns errno into the
 * message.
 */
#include "export/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace cw {

namespace {

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool writeWholeFile(const std::string& path, std::span<const char> bytes, std::string* error) {
    const std::string part = path + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + part);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // A signal came before any byte was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is chosen for the message.
            if (n == 0) errno = ENOSPC;
            // close() and unlink() may overwrite errno, which fail() still has to read.
            const int saved = errno;
            ::close(fd);
            ::unlink(part.c_str());
            errno = saved;
            return fail(error, "cannot write " + path);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Some write errors show up only at close, so it is checked before the rename.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(part.c_str());
        errno = saved;
        return fail(error, "cannot write " + path);
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(part.c_str());
        errno = saved;
        return fail(error, "cannot replace " + path);
    }
    return true;
}

}  // namespace cw
