// Helper of bench_export_cold, run once per measurement in a process of its own:
//   cw_bench_write_once FILE BYTES [nosync]
// times the least a program can do to put BYTES bytes into the new file FILE: its buffer
// allocated and filled (first touch of its pages, as an export's text has), one write, fsync
// (left out with "nosync") and close, and prints "SECONDS".
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "nosync")) {
        std::fprintf(stderr, "usage: %s FILE BYTES [nosync]\n", argv[0]);
        return 2;
    }
    const std::size_t size = std::strtoull(argv[2], nullptr, 10);
    const bool sync = argc == 3;
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<char[]> bytes(new char[size]);
    std::memset(bytes.get(), 'v', size);
    const int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes.get() + done, size - done);
        if (n <= 0) {
            std::perror(argv[1]);
            return 1;
        }
        done += static_cast<std::size_t>(n);
    }
    if ((sync && ::fsync(fd) != 0) || ::close(fd) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%.9f\n", t);
    return 0;
}
