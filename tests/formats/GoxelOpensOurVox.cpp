// A second voxel editor opens our .vox files: Goxel converts them to OBJ on its command line
// (it needs a display, so this runs under Xvfb with a HOME of its own), and its OBJ holds the
// faces we expect to be visible, in our colours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "common/ColorNames.h"
#include "formats/VoxFile.h"
#include "support/TempDir.h"

extern char** environ;

namespace cw {
namespace {

namespace fs = std::filesystem;

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((fs::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Runs goxel with HOME set to `home`; its exit status, or -1 when it could not start.
int goxel(const fs::path& in, const fs::path& out, const fs::path& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 5) != "HOME=") env.emplace_back(*e);
    env.push_back("HOME=" + home.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string a0 = "goxel", a1 = in.string(), a2 = "-e", a3 = out.string();
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "goxel", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Obj {
    std::size_t faces = 0;
    std::set<std::tuple<int, int, int>> colours;  // vertex colours as bytes
};

Obj readObj(const fs::path& p) {
    Obj o;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("f ", 0) == 0) ++o.faces;
        if (line.rfind("v ", 0) != 0) continue;
        std::istringstream v(line.substr(2));
        float x, y, z, r, g, b;
        if (v >> x >> y >> z >> r >> g >> b)
            o.colours.emplace(std::lround(r * 255), std::lround(g * 255), std::lround(b * 255));
    }
    return o;
}

TEST(Goxel, OpensOurVoxWithTheVisibleFacesAndColours) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "goxel needs a display";
    if (!onPath("goxel")) GTEST_SKIP() << "goxel is not installed (tools/bootstrap installs it)";
    engine::test::TempDir dir;
    VoxelModel model;
    // A solid 3 x 3 x 3 box in red with a blue block on top: 54 faces of the box, less the one
    // under the blue block, and the blue block's five.
    VoxelGroup red{"", {1.0f, 0.0f, 0.0f, 1.0f}, {}};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) red.cells.push_back({x - 1, y, z - 1});
    model.groups.push_back(red);
    model.groups.push_back({"", {0.2f, 0.4f, 1.0f, 1.0f}, {{0, 3, 0}}});
    const VoxWriteResult vox = writeVox(model);
    ASSERT_TRUE(vox.ok()) << vox.error;
    const fs::path in = dir.path() / "model.vox", out = dir.path() / "model.obj";
    std::ofstream(in, std::ios::binary)
        .write(vox.bytes.data(), static_cast<std::streamsize>(vox.bytes.size()));
    fs::create_directories(dir.path() / "home");
    ASSERT_EQ(goxel(in, out, dir.path() / "home"), 0);
    const Obj obj = readObj(out);
    EXPECT_EQ(obj.faces, 54u - 1u + 5u);
    EXPECT_EQ(obj.colours, (std::set<std::tuple<int, int, int>>{{255, 0, 0}, {51, 102, 255}}));
}

TEST(Goxel, WhatGoxelWritesReadsBackAsTheSameModel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "goxel needs a display";
    if (!onPath("goxel")) GTEST_SKIP() << "goxel is not installed (tools/bootstrap installs it)";
    engine::test::TempDir dir;
    // Colours of the format's default palette: Goxel writes its file without a palette.
    VoxelModel model;
    model.groups.push_back({"", {1.0f, 0.0f, 0.0f, 1.0f}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}});
    model.groups.push_back({"", {0.0f, 0.0f, 1.0f, 1.0f}, {{3, 0, 2}, {0, 2, 1}}});
    const VoxWriteResult vox = writeVox(model);
    ASSERT_TRUE(vox.ok()) << vox.error;
    const fs::path in = dir.path() / "ours.vox", out = dir.path() / "goxel.vox";
    std::ofstream(in, std::ios::binary)
        .write(vox.bytes.data(), static_cast<std::streamsize>(vox.bytes.size()));
    fs::create_directories(dir.path() / "home");
    ASSERT_EQ(goxel(in, out, dir.path() / "home"), 0);
    std::ifstream file(out, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const VoxReadResult r = readVox(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    // The same cells in the same colours, up to a shift.
    auto cells = [](const VoxelModel& m) {
        glm::ivec3 lo(1 << 30);
        for (const auto& g : m.groups)
            for (const auto& c : g.cells) lo = glm::min(lo, c);
        std::set<std::tuple<int, int, int, std::string>> s;
        for (const auto& g : m.groups)
            for (const auto& c : g.cells)
                s.emplace(c.x - lo.x, c.y - lo.y, c.z - lo.z, colorName(g.colour));
        return s;
    };
    EXPECT_EQ(cells(r.model), cells(model));
}

}  // namespace
}  // namespace cw
