// Puts the argv recorder first on PATH under the given program names for one test, and reads
// back what the last started program recorded.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace engine::test {

class StubOnPath {
public:
    explicit StubOnPath(const std::vector<std::string>& programs) {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        for (const auto& p : programs) install(dir_.path() / p);
        ::setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
        ::setenv("CW_ARGV_RECORD", record().c_str(), 1);
    }
    ~StubOnPath() {
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("CW_ARGV_RECORD");
    }

    std::filesystem::path record() const { return dir_.path() / "argv.record"; }

    // argv[0..], then the targets of fds 0, 1 and 2; empty when nothing came within 10 s.
    std::vector<std::string> waitForRecord() const {
        for (int i = 0; i < 1000 && !std::filesystem::exists(record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record(), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> entries;
        std::string entry;
        for (char c : all.str()) {
            if (c == '\0') {
                entries.push_back(std::move(entry));
                entry.clear();
            } else {
                entry.push_back(c);
            }
        }
        std::filesystem::remove(record());
        return entries;
    }

private:
#ifdef CW_TARGET_EMULATOR
    // A cross build's recorder is a program for the target, which this host runs only through
    // the emulator (no binfmt_misc): the stub is a script that starts it there, under its name.
    static void install(const std::filesystem::path& stub) {
        std::ofstream(stub) << "#!/bin/sh\nexec " CW_TARGET_EMULATOR " -0 \"${0##*/}\" '"
                            << CW_ARGV_RECORDER << "' \"$@\"\n";
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    }
#else
    static void install(const std::filesystem::path& stub) {
        std::filesystem::copy_file(CW_ARGV_RECORDER, stub);
    }
#endif

    TempDir dir_;
    std::string oldPath_;
};

}  // namespace engine::test
