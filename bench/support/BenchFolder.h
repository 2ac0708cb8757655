// A data folder of its own for one benchmark run: a unique name under the system temp dir
// (mkdtemp), so two runs at once never share or delete each other's files, and removed with
// everything in it when the run ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace cw::bench {

class BenchFolder {
public:
    // `kind` names the benchmark in the folder's name (cw-bench-KIND-XXXXXX), for whoever
    // finds one left behind by a run that was killed.
    explicit BenchFolder(const std::string& kind) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("cw-bench-" + kind + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace cw::bench
