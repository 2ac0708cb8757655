#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "formats/VoxFile.h"

namespace cw {

namespace {

VoxReadResult refused(const char* why) {
    VoxReadResult r;
    r.error = why;
    return r;
}

}  // namespace

VoxReadResult readVoxFile(const std::filesystem::path& path) {
    // One descriptor for the checks and the read, so that the file checked is the file read;
    // O_NONBLOCK keeps a FIFO at the name from holding the open (it is refused as no file).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refused(errno == ENOENT ? "it is not a file" : "it cannot be read");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refused("it cannot be read");
    if (!S_ISREG(st.st_mode)) return refused("it is not a file");
    if (static_cast<std::uintmax_t>(st.st_size) > kVoxMaxFileBytes) return refused("it is too large");
    // Not a vector: its zeroing would be a second pass over the bytes the read writes anyway.
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size > 0 ? size : 1]);
    // A file that grows meanwhile is taken as it was when its size was read; one that
    // shrinks is what is left of it, which the reader refuses as cut short.
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.get() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused("it cannot be read");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return readVox({bytes.get(), got});
}

}  // namespace cw
