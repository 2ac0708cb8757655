// Whole-file writes, at once and in pieces: the target holds the new bytes or the old ones,
// and no temporary file stays behind, whichever way the write ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
