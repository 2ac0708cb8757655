// Preloaded into the app by the kill test: every write to a regular file waits a few
// milliseconds before it happens, as on a slow phone's flash. A save then spends a real share
// of its time between its first and its last write, so a kill at a random moment often lands
// inside one, which is where a save that is not one transaction would show it.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr long kPauseNanoseconds = 6'000'000;

void pauseIfFile(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    timespec t{0, kPauseNanoseconds};
    nanosleep(&t, nullptr);
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    pauseIfFile(fd);
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    pauseIfFile(fd);
    return real(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    pauseIfFile(fd);
    return real(fd, buf, n, at);
}

}  // extern "C"
