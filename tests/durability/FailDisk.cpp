// Preloaded into the app by the store fault tests: writes or flushes of the files whose path
// holds a given text fail, as on a full disk or a failing card.
//   CW_FAIL_WRITES=TEXT   write, pwrite, pwrite64 fail with ENOSPC (nothing is written)
//   CW_FAIL_FSYNC=TEXT    fsync, fdatasync fail with EIO (after the data went to the file,
//                         as a flush that fails on its way to the disk)
//   CW_FAIL_UNTIL=PATH    the faults last only until a file exists at PATH (the disk heals)
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool matches(int fd, const char* variable) {
    const char* text = getenv(variable);
    if (!text || !*text) return false;
    if (const char* until = getenv("CW_FAIL_UNTIL"); until && *until && access(until, F_OK) == 0)
        return false;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return strstr(path, text) != nullptr;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (matches(fd, "CW_FAIL_WRITES")) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (matches(fd, "CW_FAIL_WRITES")) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (matches(fd, "CW_FAIL_WRITES")) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, n, at);
}

int fsync(int fd) {
    static auto real = next<int (*)(int)>("fsync");
    if (matches(fd, "CW_FAIL_FSYNC")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd) {
    static auto real = next<int (*)(int)>("fdatasync");
    if (matches(fd, "CW_FAIL_FSYNC")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

}  // extern "C"
