// A fresh folder per test (or benchmark run) under the system temp dir, removed with everything
// in it. Its name is unique (mkdtemp), so two runs at once never share or delete it; `stem`
// starts the name, for whoever finds one left behind by a run that was killed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::test {

class TempDir {
public:
    explicit TempDir(const std::string& stem = "cw_test_") {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Empties the folder and keeps it (and its unique name).
    void clear() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
    }

private:
    std::filesystem::path path_;
};

}  // namespace engine::test
