/*
 * Checks the real launcher through programs it actually starts: a stub on PATH records the argv
 * and stream targets it received, and small sh scripts end in known ways for the exit callback. A
 * start that fails is reported at once in the result, while the way a started program ended
 * arrives later on another thread. The recording launcher is held to the same result messages
 * without starting anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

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
    // Ten values, the program name and three stream targets make 14 entries. The empty value
    // counts too, so dropping it would show here.
    ASSERT_EQ(argv.size(), kHostile.size() + 1 + 3);
    EXPECT_EQ(argv[0], "xdg-email");
    for (std::size_t i = 0; i < kHostile.size(); ++i) EXPECT_EQ(argv[i + 1], kHostile[i]);
    // This file would exist if a shell had run the touch command among the values.
    EXPECT_FALSE(std::filesystem::exists("/tmp/cw_pwned"));
}

TEST(SpawnLauncher, StandardStreamsLeadToDevNull) {
    StubOnPath stub({"xdg-open"});
    ASSERT_TRUE(SpawnLauncher().launch("xdg-open", {"/tmp"}).started);
    const auto argv = stub.waitForRecord();
    ASSERT_EQ(argv.size(), 2u + 3u);
    // Entries 0 and 1 are the program and "/tmp", so the targets of streams 0 to 2 sit at 2 to 4.
    for (std::size_t fd = 0; fd < 3; ++fd) EXPECT_EQ(argv[2 + fd], "/dev/null") << "fd " << fd;
}

// Covers a bare name searched on PATH, a path with slashes and an empty name; none of them counts
// as started.
TEST(SpawnLauncher, MissingProgramGivesAShortMessage) {
    const auto result = SpawnLauncher().launch("cw-no-such-program", {"x"});
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.message, "cw-no-such-program is not installed");
    EXPECT_FALSE(SpawnLauncher().launch("/nonexistent/dir/prog", {}).started);
    EXPECT_FALSE(SpawnLauncher().launch("", {}).started);
}

TEST(SpawnLauncher, TheExitCallbackTellsHowTheProgramEnded) {
    // A normal exit passes its own code on. In the last script $$ is the shell's own process id,
    // so it kills itself, and an end by signal is reported as -1.
    const std::pair<const char*, int> cases[] = {
        {"exit 0", 0}, {"exit 3", 3}, {"kill -KILL $$", -1}};
    for (const auto& [script, code] : cases) {
        SCOPED_TRACE(script);
        // Shared with the reaper thread, which may call after a timed-out wait.
        auto ended = std::make_shared<std::promise<int>>();
        std::future<int> exitCode = ended->get_future();
        ASSERT_TRUE(SpawnLauncher()
                        .launch("sh", {"-c", script}, [ended](int c) { ended->set_value(c); })
                        .started);
        // Checked before get(), which would otherwise block without limit if the callback never
        // came.
        ASSERT_EQ(exitCode.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(exitCode.get(), code);
    }
    // A program that did not start never calls back.
    bool called = false;
    EXPECT_FALSE(
        SpawnLauncher().launch("cw-no-such-program", {}, [&](int) { called = true; }).started);
    EXPECT_FALSE(called);
}

TEST(SpawnLauncher, RefusesAValueThatArgvCannotCarry) {
    StubOnPath stub({"xdg-open"});
    // The explicit length keeps the NUL inside the string. Argv strings end at their first NUL, so
    // the program would see just "a"; the launch is refused instead of cutting the value short.
    const auto result = SpawnLauncher().launch("xdg-open", {std::string("a\0b", 3)});
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.message.empty());
}

// A name in missing fails with the same message as the real launcher and is not recorded, so
// launches holds only the xdg-email call.
TEST(RecordingLauncher, RecordsAndStartsNothing) {
    engine::RecordingLauncher launcher;
    launcher.missing.insert("xdg-open");
    EXPECT_TRUE(launcher.launch("xdg-email", {"a b"}).started);
    EXPECT_EQ(launcher.launch("xdg-open", {"/"}).message, "xdg-open is not installed");
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{"a b"});
}

}  // namespace
