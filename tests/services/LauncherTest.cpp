#include <gtest/gtest.h>

#include "platform/services/RecordingLauncher.h"
#include "platform/services/SpawnLauncher.h"
#include "services/StubOnPath.h"

namespace {

using engine::SpawnLauncher;
using engine::test::StubOnPath;

// Values a shell would split, expand or run; each must arrive as one argument, unchanged.
const std::vector<std::string> kHostile = {
    "two words", "it's \"quoted\"",         "a; rm -rf ~", "$(touch /tmp/cw_pwned)",
    "`id`",      "line one\nline two",      "*",           "",
    "--subject", "back\\slash | pipe > out"};

TEST(SpawnLauncher, EveryValueArrivesAsOneUnchangedArgument) {
    StubOnPath stub({"xdg-email"});
    SpawnLauncher launcher;
    const auto result = launcher.launch("xdg-email", kHostile);
    ASSERT_TRUE(result.started) << result.message;
    const auto argv = stub.waitForRecord();
    ASSERT_EQ(argv.size(), kHostile.size() + 1 + 3);
    EXPECT_EQ(argv[0], "xdg-email");
    for (std::size_t i = 0; i < kHostile.size(); ++i) EXPECT_EQ(argv[i + 1], kHostile[i]);
    EXPECT_FALSE(std::filesystem::exists("/tmp/cw_pwned"));
}

TEST(SpawnLauncher, StandardStreamsLeadToDevNull) {
    StubOnPath stub({"xdg-open"});
    ASSERT_TRUE(SpawnLauncher().launch("xdg-open", {"/tmp"}).started);
    const auto argv = stub.waitForRecord();
    ASSERT_EQ(argv.size(), 2u + 3u);
    for (std::size_t fd = 0; fd < 3; ++fd) EXPECT_EQ(argv[2 + fd], "/dev/null") << "fd " << fd;
}

TEST(SpawnLauncher, MissingProgramGivesAShortMessage) {
    const auto result = SpawnLauncher().launch("cw-no-such-program", {"x"});
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.message, "cw-no-such-program is not installed");
    EXPECT_FALSE(SpawnLauncher().launch("/nonexistent/dir/prog", {}).started);
    EXPECT_FALSE(SpawnLauncher().launch("", {}).started);
}

TEST(SpawnLauncher, RefusesAValueThatArgvCannotCarry) {
    StubOnPath stub({"xdg-open"});
    const auto result = SpawnLauncher().launch("xdg-open", {std::string("a\0b", 3)});
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.message.empty());
}

TEST(RecordingLauncher, RecordsAndStartsNothing) {
    engine::RecordingLauncher launcher;
    launcher.missing.insert("xdg-open");
    EXPECT_TRUE(launcher.launch("xdg-email", {"a b"}).started);
    EXPECT_EQ(launcher.launch("xdg-open", {"/"}).message, "xdg-open is not installed");
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{"a b"});
}

}  // namespace
