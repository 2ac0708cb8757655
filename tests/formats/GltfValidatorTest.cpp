// The Khronos glTF validator on the glTF files the format tests make (the writer's cases and
// the editor's own export with its block texture): no error and no warning in any of them.
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "formats/GlbWriter.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "support/EditorFixture.h"
#include "support/TempDir.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Fills the box of cells from `from` up to, but not including, `from + size`. {-1, 0, -1} with
// size {3, 3, 3} gives 27 cells, the last at (1, 2, 1). A zero in `size` gives a group without
// cells.
VoxelGroup solid(const char* name, engine::Color c, glm::ivec3 from, glm::ivec3 size) {
    VoxelGroup g{name, c, {}};
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            for (int z = 0; z < size.z; ++z) g.cells.push_back(from + glm::ivec3(x, y, z));
    return g;
}

class GltfValidator : public EditorFixture {
protected:
    // The validator's verdict on each file: (file, errors, warnings, messages). Skips the test
    // where node cannot run (an emulated build); fails where the validator is missing.
    std::vector<nlohmann::json> validate(const std::vector<fs::path>& files) {
        if (std::system("node --version >/dev/null 2>&1") != 0) {
            // GTEST_SKIP returns from the function it stands in, without a value, so it cannot be
            // used here. The flag lets the test body skip instead.
            skipped_ = true;
            return {};
        }
        EXPECT_TRUE(fs::exists(fs::path(CW_NPM_MODULES) / "gltf-validator"))
            << "the glTF validator is not installed: run tools/bootstrap";
        // One node process takes all the files. CW_NPM_MODULES must be a string literal, since it
        // is joined to its neighbours at compile time.
        std::string command = "node '" + std::string(CW_VALIDATE_GLTF) + "' '" CW_NPM_MODULES "'";
        for (const fs::path& f : files) command += " '" + f.string() + "'";
        std::vector<nlohmann::json> out;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        // The empty list does not pass unseen: the caller compares its size with the number of
        // files.
        if (!pipe) return out;
        std::string text;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
        // The pipe is read to its end before this, so the child is never stuck on a full pipe. A
        // non-zero exit status fails the test and shows what was printed.
        EXPECT_EQ(::pclose(pipe), 0) << text;
        std::istringstream lines(text);
        // Each line of output has to be one whole JSON value. Anything else makes parse throw,
        // which fails the test.
        for (std::string line; std::getline(lines, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    bool skipped_ = false;
};

TEST_F(GltfValidator, FindsNoErrorOrWarningInOurExports) {
    engine::test::TempDir dir;
    engine::Texture tex(4, 2);
    tex.fill({1, 1, 1, 1});
    const auto png = tex.encodePng();
    const engine::Color red{1, 0, 0, 1}, glass{0, 0, 1, 0.5f};
    const struct {
        const char* name;
        VoxelModel model;
        bool textured;
    } cases[] = {
        {"empty", {}, false},
        {"one-block", {{solid("Group_1", red, {0, 0, 0}, {1, 1, 1})}}, false},
        {"solid", {{solid("Group_1", red, {-1, 0, -1}, {3, 3, 3})}}, true},
        {"glass-beside-opaque",
         {{solid("Group_1", red, {0, 0, 0}, {1, 1, 1}),
           solid("Group_2", glass, {1, 0, 0}, {1, 1, 1})}},
         true},
        {"groups-apart",
         {{solid("Group_7", {0.5f, 0.2f, 1, 1}, {0, 0, 0}, {2, 1, 1}),
           solid("Group_8", {0, 1, 0, 1}, {5, 3, -4}, {1, 2, 1})}},
         true},
    };
    std::vector<fs::path> files;
    for (const auto& c : cases) {
        // Both branches are spelled as spans because the conditional needs one common type. The
        // empty span stands for no texture.
        const std::vector<char> glb =
            writeGlb(c.model, c.textured ? std::span<const std::uint8_t>(png)
                                         : std::span<const std::uint8_t>());
        files.push_back(dir.path() / (std::string(c.name) + ".glb"));
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before the validator opens it.
        std::ofstream(files.back(), std::ios::binary)
            .write(glb.data(), static_cast<std::streamsize>(glb.size()));
    }
    // The editor's export, with the block texture the app ships.
    run("tap-cell 0.5 0.5\ntap-block 0.5 0 0.5 up\ntap-cell 1.5 -2.5\nclick openandCloseMenu\n"
        "wait 1\nclick openExportChooser\nclick exportGltf");
    for (const auto& e : fs::directory_iterator(dataDir() / "Models"))
        if (e.path().extension() == ".glb") files.push_back(e.path());
    // Five cases and one editor export make six. An export that wrote no .glb stops the test here,
    // not as a shorter list that passes.
    ASSERT_EQ(files.size(), std::size(cases) + 1);

    const std::vector<nlohmann::json> verdicts = validate(files);
    // Comes before the size check, which would fail on the empty list a skipped run returns.
    if (skipped_) GTEST_SKIP() << "node cannot run here";
    ASSERT_EQ(verdicts.size(), files.size());
    for (const nlohmann::json& v : verdicts) {
        EXPECT_EQ(v["errors"], 0) << v.dump();
        EXPECT_EQ(v["warnings"], 0) << v.dump();
    }
}

}  // namespace
}  // namespace cw
