// A stand-in for xdg-email and xdg-open: writes its argv and where its standard streams lead,
// each entry ended by a NUL byte, to the file named by CW_ARGV_RECORD (whole, by rename).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    const char* out = std::getenv("CW_ARGV_RECORD");
    if (!out) return 2;
    std::string record;
    for (int i = 0; i < argc; ++i) record.append(argv[i]).push_back('\0');
    for (int fd = 0; fd < 3; ++fd) {
        char link[256] = {};
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
        record.append(n > 0 ? std::string(link, static_cast<std::size_t>(n)) : "closed");
        record.push_back('\0');
    }
    const std::string part = std::string(out) + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return 3;
    std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
    return std::rename(part.c_str(), out) == 0 ? 0 : 4;
}
