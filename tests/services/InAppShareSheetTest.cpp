/*
 * Drives the share sheet the way a user would: a request holding a real PNG is opened through the
 * world's share service, and touches or keys are then fed in frame by frame. Results are read back
 * from the sheet's own text objects, from a launcher that records programs in place of starting
 * them, and from a recording clipboard. The last test swaps in the launcher that spawns processes
 * and reads the argv that stub programs on PATH wrote down. Each test gets a fresh world and
 * temporary folder from the fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/services/InAppShareSheet.h"
#include "platform/services/RecordingLauncher.h"
#include "platform/services/SpawnLauncher.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "services/StubOnPath.h"
#include "support/TempDir.h"

namespace {

using namespace engine;

class ShareSheetFixture : public ::testing::Test {
protected:
    // Members initialize in this order and are destroyed in reverse: the folder outlives the
    // world, and the world exists before the subsystems added to it.
    test::TempDir dir;
    World world;
    Input& input = world.addSubsystem<Input>();
    UI& ui = world.addSubsystem<UI>(world);
    Processes& processes = world.addSubsystem<Processes>(std::make_unique<RecordingLauncher>());
    // Owned by the sheet through the unique_ptr made in the next initializer; this raw pointer
    // only lets tests read what was copied, so it must stay declared before shares.
    RecordingClipboard* clipboard = new RecordingClipboard;
    Shares& shares = world.addSubsystem<Shares>(
        std::make_unique<InAppShareSheet>(world, std::unique_ptr<Clipboard>(clipboard)));

    // The cast holds only while the RecordingLauncher is installed; don't call this after
    // processes.install has put in another launcher.
    RecordingLauncher& launcher() { return static_cast<RecordingLauncher&>(processes.launcher()); }

    // Saves the image before building the request, so any folder named in fileName must already
    // exist under dir.
    ShareRequest request(const std::string& fileName, const std::string& subject,
                         const std::string& text) {
        Texture image(30, 60, PixelFormat::RGB8);
        image.fill(Color{1, 0, 0, 1});
        const auto file = dir.path() / fileName;
        EXPECT_TRUE(image.savePng(file));
        ShareRequest r;
        r.addFile(file);
        r.setSubject(subject);
        r.setText(text);
        return r;
    }
    GameObject* sheet() const { return world.find(InAppShareSheet::kPanelName); }
    // Press and release go in separate frames, followed by one without input. A failed ASSERT here
    // leaves only this helper, so the calling test carries on.
    void click(const std::string& name) {
        GameObject* control = ui.findControl(name);
        ASSERT_NE(control, nullptr) << name;
        const glm::vec2 centre = ui.screenRect(*control).center();
        ASSERT_TRUE(ui.isHittableAt(*control, centre)) << name;
        input.beginFrame();
        input.touchDown(1, centre);
        world.step();
        input.beginFrame();
        input.touchUp(1, centre);
        world.step();
        input.beginFrame();
        world.step();
    }
    std::string textOf(const std::string& name) const {
        const GameObject* o = sheet() ? sheet()->findChild("card") : nullptr;
        o = o ? o->findChild(name) : nullptr;
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text() : "<none>";
    }
};

TEST_F(ShareSheetFixture, ShowsTheRequestAndCatchesEveryPress) {
    shares.open(request("shot.png", "Pelmora", "Build <size=40>things</size>\nlink\n"));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(textOf("subject"), "Pelmora");
    EXPECT_EQ(textOf("text"), "Build <size=40>things</size>\nlink\n");
    // The request's text is shown as written, not read as markup.
    EXPECT_FALSE(sheet()->findChild("card")->findChild("text")->getComponent<Text>()->richText());
    // Every point of the screen lands on the sheet.
    for (glm::vec2 p :
         {glm::vec2(1, 1), glm::vec2(270, 900), glm::vec2(539, 959), glm::vec2(270, 300)}) {
        GameObject* hit = ui.hitTest(p);
        ASSERT_NE(hit, nullptr);
        // The hit may be a control nested in the sheet, so climb to its root before comparing.
        const GameObject* top = hit;
        while (top->parent()) top = top->parent();
        EXPECT_EQ(top, sheet());
    }
    const auto opened = shares.takeOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].width, 30);
    EXPECT_EQ(opened[0].height, 60);
    // Taking the opened requests empties the list: the first call returned one, this one none.
    EXPECT_TRUE(shares.takeOpened().empty());
}

TEST_F(ShareSheetFixture, ActionsReachTheirProgramsAndCloseRemovesTheSheet) {
    const ShareRequest r = request("shot.png", "Pelmora", "text\n");
    shares.open(r);
    click("shareEmail");
    click("shareShowFolder");
    click("shareCopyText");
    // Three clicks but two launches: copying the text goes to the clipboard and starts no program.
    ASSERT_EQ(launcher().launches.size(), 2u);
    EXPECT_EQ(launcher().launches[0].program, "xdg-email");
    EXPECT_EQ(launcher().launches[0].arguments,
              (std::vector<std::string>{"--subject", "Pelmora", "--body", "text\n", "--attach",
                                        r.file().string()}));
    EXPECT_EQ(launcher().launches[1].program, "xdg-open");
    // The program gets the folder holding the image, not the image itself.
    EXPECT_EQ(launcher().launches[1].arguments, std::vector<std::string>{dir.path().string()});
    EXPECT_EQ(clipboard->text, "text\n");
    EXPECT_EQ(textOf("message"), "Text copied");
    click("closeShareSheet");
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(ShareSheetFixture, MissingProgramSaysSoOnTheSheet) {
    launcher().missing = {"xdg-email", "xdg-open"};
    shares.open(request("shot.png", "s", "t"));
    click("shareEmail");
    EXPECT_EQ(textOf("message"), "xdg-email is not installed");
    click("shareShowFolder");
    EXPECT_EQ(textOf("message"), "xdg-open is not installed");
    EXPECT_NE(sheet(), nullptr);
}

TEST_F(ShareSheetFixture, ASecondRequestReplacesTheOpenSheet) {
    shares.open(request("a.png", "first", "t"));
    shares.open(request("b.png", "second", "t"));
    int sheets = 0;
    // Counts the roots by name, because a lookup by name returns a single object and would not
    // reveal a second sheet.
    for (const auto& r : world.roots()) sheets += r->name() == InAppShareSheet::kPanelName;
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(textOf("subject"), "second");
    // Replacing the sheet does not drop the first request from the record of opened ones.
    EXPECT_EQ(shares.takeOpened().size(), 2u);
}

TEST_F(ShareSheetFixture, TheSystemBackKeyClosesTheSheet) {
    shares.open(request("a.png", "subject", "t"));
    ASSERT_NE(sheet(), nullptr);
    systemBack(world);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(ShareSheetFixture, EscapeClosesTheSheetOnAScreenWithoutAKeyMapAndNothingElse) {
    // As on the home screen: its only key handling is an EscapeKey.
    world.create("keys").addComponent<EscapeKey>();
    // The parsed chord is dereferenced unchecked, so pass only chords that KeyChord can parse.
    auto press = [&](const char* chord) {
        input.beginFrame();
        input.keyPress(*KeyChord::parse(chord));
        world.step();
    };
    shares.open(request("a.png", "subject", "t"));
    press("Ctrl+Escape");  // another chord
    ASSERT_NE(sheet(), nullptr);
    press("Escape");
    EXPECT_EQ(sheet(), nullptr);
    press("Escape");  // nothing open: nothing happens, the app stays
    EXPECT_FALSE(world.quitRequested());
}

// The real launcher behind the sheet: hostile values reach xdg-email and xdg-open unchanged,
// one argument each.
TEST_F(ShareSheetFixture, HostileValuesArriveUnchangedAtTheRealPrograms) {
    // Must come before the clicks: its constructor sets PATH and the record file's variable, which
    // the started programs depend on.
    test::StubOnPath stub({"xdg-email", "xdg-open"});
    processes.install(std::make_unique<SpawnLauncher>());
    const std::string subject = "it's \"Pelmora\"; rm -rf ~ $(id)";
    const std::string text = "line one\n`id` & $HOME | x > y\n";
    std::filesystem::create_directory(dir.path() / "a b; $(x)");
    const ShareRequest r = request("a b; $(x)/shot 'q' \"d\"\n.png", subject, text);
    shares.open(r);
    click("shareEmail");
    // Reading also deletes the record, so the later wait cannot pick up this program's entries
    // again.
    auto argv = stub.waitForRecord();
    // Guards the begin() + 7 below, which would run past the end of a shorter or empty record.
    ASSERT_GE(argv.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + 7),
              (std::vector<std::string>{"xdg-email", "--subject", subject, "--body", text,
                                        "--attach", r.file().string()}));
    // Seven entries for the name and its arguments, then three for where the standard streams
    // lead; an argument split in two would make it more than ten.
    EXPECT_EQ(argv.size(), 7u + 3u);
    click("shareShowFolder");
    argv = stub.waitForRecord();
    ASSERT_GE(argv.size(), 2u);
    EXPECT_EQ(argv[0], "xdg-open");
    EXPECT_EQ(argv[1], (dir.path() / "a b; $(x)").string());
    EXPECT_EQ(argv.size(), 2u + 3u);
}

}  // namespace
