// The link opener hands on only absolute links of the app's schemes, each as one argument of
// xdg-open; everything else is refused and logged, and a failure to open changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/World.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RecordingLinks.h"
#include "platform/services/XdgOpenLinks.h"
#include "services/StubOnPath.h"
#include "support/TempDir.h"

namespace {

using engine::LinkOpener;
using engine::test::StubOnPath;

// The schemes handed to each opener below. File, ftp and javascript are absent, so links using
// them are refused however well formed they are.
const std::vector<std::string> kSchemes{"http", "https", "market", "amzn", "fb"};

// A world whose link opener records links instead of starting xdg-open, so tests can see exactly
// what was handed on.
struct Opener {
    engine::World world;
    LinkOpener* opener = nullptr;
    engine::RecordingLinks* recorded = nullptr;
    Opener() {
        auto links = std::make_unique<engine::RecordingLinks>();
        // Taken before the move, which leaves links null. The opener owns the handler from then
        // on, so the pointer is good only while that handler stays installed.
        recorded = links.get();
        opener = &world.addSubsystem<LinkOpener>(world, std::move(links), kSchemes);
    }
};

TEST(LinkOpener, AcceptsOnlyAbsoluteLinksOfTheAppsSchemes) {
    struct Case {
        std::string link;
        bool accepted;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.cubewright.app", true},
        {"http://play.google.com/store/search?q=pub:Cubewright+Studio", true},
        {"market://search?q=pub:Cubewright+Studio", true},
        {"amzn://apps/android?p=com.cubewright.app", true},
        {"fb://page/104729381562840", true},
        {"HTTPS://example.org/", true},  // scheme names ignore case
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"/usr/bin/xterm", false},
        {"relative/path", false},
        {"--help", false},
        {"https:", false},
        {"https:/one-slash", false},
        {"https://", false},
        {":no-scheme", false},
        {"1http://x", false},
        {"", false},
        {std::string("https://a\0b", 11), false},
    };
    Opener o;
    for (const Case& c : cases) EXPECT_EQ(o.opener->accepts(c.link), c.accepted) << c.link;
}

TEST(LinkOpener, ARefusedLinkIsLoggedAndNeverHandedOn) {
    Opener o;
    EXPECT_FALSE(o.opener->open("file:///etc/passwd"));
    EXPECT_FALSE(o.opener->open("javascript:alert(1)\n"));
    EXPECT_TRUE(o.recorded->links().empty());
    // One line for each refusal, in the order of the calls, which the two index checks rely on.
    ASSERT_EQ(o.world.log().lines().size(), 2u);
    EXPECT_NE(o.world.log().lines()[0].find("refused 'file:///etc/passwd'"), std::string::npos);
    // Control characters are shown escaped, so a link cannot forge log lines.
    EXPECT_NE(o.world.log().lines()[1].find("alert(1)\\x0a'"), std::string::npos);
    // A space does not make a link unacceptable, and it is handed on as it stands, not
    // percent-encoded.
    EXPECT_TRUE(o.opener->open("https://example.org/a b"));
    // Unlike links(), take() also empties the list, as the next line confirms.
    EXPECT_EQ(o.recorded->take(), std::vector<std::string>{"https://example.org/a b"});
    EXPECT_TRUE(o.recorded->take().empty());
}

// Runs the whole path from the opener through the real handler to a started program. The quotes,
// command substitutions and line break must come back as part of one entry.
TEST(XdgOpenLinks, AHostileLinkArrivesAsOneUnchangedArgument) {
    StubOnPath stub({"xdg-open"});
    engine::World world;
    auto& opener =
        world.addSubsystem<LinkOpener>(world, std::make_unique<engine::XdgOpenLinks>(), kSchemes);
    const std::string link =
        "https://example.org/a b?q=\"it's\";$(touch /tmp/cw_link_pwned)`id`\nx";
    ASSERT_TRUE(opener.open(link));
    // Reading the record also removes it, so the check at the end can tell whether the refused
    // links started another program.
    const auto argv = stub.waitForRecord();
    ASSERT_EQ(argv.size(), 2u + 3u);
    EXPECT_EQ(argv[0], "xdg-open");
    EXPECT_EQ(argv[1], link);
    for (std::size_t fd = 0; fd < 3; ++fd) EXPECT_EQ(argv[2 + fd], "/dev/null") << "fd " << fd;
    EXPECT_FALSE(std::filesystem::exists("/tmp/cw_link_pwned"));

    // A refused link starts nothing at all.
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    // A program started by mistake would need a moment to write its record, so looking at once
    // could miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(stub.record()));
}

// Covers two kinds of failure. A program that cannot be started makes open return false and logs
// at once. One that starts and then fails has already let open return true, so its exit code can
// only be logged later.
TEST(XdgOpenLinks, NoXdgOpenOrAFailingOneIsLogged) {
    engine::World world;
    auto handler = std::make_unique<engine::XdgOpenLinks>("cw-no-such-opener");
    auto& opener = world.addSubsystem<LinkOpener>(world, std::move(handler), kSchemes);
    EXPECT_FALSE(opener.open("https://example.org/"));
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_NE(world.log().lines()[0].find("cw-no-such-opener is not installed"), std::string::npos);

    // The recorder exits 2 without its record variable: the failure shows once it has ended.
    StubOnPath stub({"xdg-open"});
    ::unsetenv("CW_ARGV_RECORD");
    auto xdg = std::make_unique<engine::XdgOpenLinks>();
    // Taken before the handler moves into the opener, which keeps it alive, so its count of
    // running programs can still be read at the end.
    engine::XdgOpenLinks& running = *xdg;
    opener.setHandler(std::move(xdg));
    EXPECT_TRUE(opener.open("https://example.org/b"));
    // Stepping the world is part of the wait, since the exit is reported from a frame. The loop
    // stops at the second log line, or after 500 rounds of 10 ms, about five seconds.
    for (int i = 0; i < 500 && world.log().lines().size() < 2; ++i) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(world.log().lines().size(), 2u);
    EXPECT_NE(world.log().lines()[1].find("xdg-open exited with 2 for 'https://example.org/b'"),
              std::string::npos);
    // Once its exit has been logged, the program no longer counts as running.
    EXPECT_EQ(running.running(), 0u);
}

}  // namespace
