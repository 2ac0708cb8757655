// Whole-file writes, at once and in pieces: the target holds the new bytes or the old ones,
// and no temporary file stays behind, whichever way the write ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/WholeFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as written, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Everything in `dir` but the file `keep`.
int others(const fs::path& dir, const fs::path& keep) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != keep) ++n;
    return n;
}

TEST(WholeFile, PiecesReplaceTheTargetOnlyAtCommit) {
    const engine::test::TempDir dir;
    const fs::path target = dir.path() / "model.obj";
    ASSERT_TRUE(engine::writeWholeFile(target, std::string_view("old")));
    {
        // The inner scope destroys the writer before the folder is counted, so whatever its
        // destructor does is covered too.
        engine::WholeFileWriter w(target);
        std::string error;
        ASSERT_TRUE(w.open(&error)) << error;
        ASSERT_TRUE(w.append(std::string_view("v 1 2 3\n"), &error)) << error;
        // An empty piece must succeed and add nothing to the result.
        ASSERT_TRUE(w.append(std::string_view(""), &error)) << error;
        ASSERT_TRUE(w.append(std::string_view("f 1/1/1\n"), &error)) << error;
        EXPECT_EQ(contents(target), "old");  // nothing shows before the commit
        ASSERT_TRUE(w.commit(&error)) << error;
    }
    EXPECT_EQ(contents(target), "v 1 2 3\nf 1/1/1\n");
    EXPECT_EQ(others(dir.path(), target), 0);
}

TEST(WholeFile, AWriterGivenUpLeavesTheTargetAsItWas) {
    const engine::test::TempDir dir;
    const fs::path target = dir.path() / "model.obj";
    ASSERT_TRUE(engine::writeWholeFile(target, std::string_view("old")));
    {
        engine::WholeFileWriter w(target);
        ASSERT_TRUE(w.open());
        // No commit follows: leaving the scope destroys the writer, and that alone must drop the
        // new bytes and the temporary file.
        ASSERT_TRUE(w.append(std::string_view("half of a file")));
    }
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(others(dir.path(), target), 0);
}

TEST(WholeFile, AMissingFolderFailsAndSaysWhichFile) {
    const engine::test::TempDir dir;
    const fs::path target = dir.path() / "gone" / "model.obj";
    std::string error;
    EXPECT_FALSE(engine::writeWholeFile(target, std::string_view("x"), &error));
    // Only the start of the message is fixed, up to the dot after the full target path; the rest
    // is left open.
    EXPECT_TRUE(error.starts_with("cannot create " + target.string() + ".")) << error;
    engine::WholeFileWriter w(target);
    EXPECT_FALSE(w.open(&error));
    // After a failed open, append and commit must report failure too.
    EXPECT_FALSE(w.append(std::string_view("x"), &error));
    EXPECT_FALSE(w.commit(&error));
    // An empty folder also shows that the missing parent was not created on the way.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Symlinks planted in the folder (at the target, at the temporary name an older build used,
// at guesses of others) never lead a write outside: the file they point at keeps its bytes.
TEST(WholeFile, SymlinksPlantedAtAnyNameLeaveTheirTargetsUntouched) {
    const engine::test::TempDir dir;
    const fs::path outside = dir.path() / "outside";
    const fs::path folder = dir.path() / "Models";
    fs::create_directories(outside);
    fs::create_directories(folder);
    const fs::path target = folder / "Model.obj";
    const std::string pid = std::to_string(::getpid());
    const std::vector<std::string> planted = {
        "Model.obj", "Model.obj." + pid + ".part", "Model.obj.part", "Model.obj.tmp",
        "Model.obj.0." + pid + ".part"};
    auto plant = [&] {
        for (std::size_t i = 0; i < planted.size(); ++i) {
            const fs::path victim = outside / ("victim" + std::to_string(i));
            std::ofstream(victim) << "keep " << i;
            std::error_code ec;
            fs::remove(folder / planted[i], ec);
            fs::create_symlink(victim, folder / planted[i]);
        }
    };
    auto victimsKept = [&] {
        for (std::size_t i = 0; i < planted.size(); ++i)
            EXPECT_EQ(contents(outside / ("victim" + std::to_string(i))),
                      "keep " + std::to_string(i))
                << planted[i];
    };
    struct Case {
        const char* label;
        bool fresh;  // writeNewFile: the planted link at the target's name is a taken name
    };
    for (const Case c : {Case{"replacing", false}, Case{"new only", true}}) {
        SCOPED_TRACE(c.label);
        plant();
        std::string error;
        if (c.fresh) {
            bool taken = false;
            EXPECT_FALSE(engine::writeNewFile(target, std::string_view("new"), &taken, &error));
            EXPECT_TRUE(taken) << error;
            EXPECT_TRUE(fs::is_symlink(target));
        } else {
            ASSERT_TRUE(engine::writeWholeFile(target, std::string_view("new"), &error)) << error;
            EXPECT_FALSE(fs::is_symlink(target));  // the link itself was replaced
            EXPECT_EQ(contents(target), "new");
        }
        victimsKept();
        // Only the planted names and the target are left in the folder.
        EXPECT_EQ(others(folder, target), static_cast<int>(planted.size()) - 1);
        // The pieces writer, retargeted once its first name is taken, also stays inside.
        engine::WholeFileWriter w(target);
        ASSERT_TRUE(w.open(&error)) << error;
        ASSERT_TRUE(w.append(std::string_view("pieces"), &error)) << error;
        if (c.fresh) {
            EXPECT_FALSE(w.commitNew(&error));
            EXPECT_TRUE(w.taken());
            w.retarget(folder / "Model_2.obj");
            ASSERT_TRUE(w.commitNew(&error)) << error;
            EXPECT_EQ(contents(folder / "Model_2.obj"), "pieces");
        } else {
            ASSERT_TRUE(w.commit(&error)) << error;
            EXPECT_EQ(contents(target), "pieces");
        }
        victimsKept();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
}

}  // namespace
