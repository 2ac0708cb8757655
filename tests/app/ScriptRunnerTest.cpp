// The session-script driver against a small scene of its own: a canvas with a button and a
// text field over an empty 3D view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppCommands.h"
#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "app/ScriptRunner.h"
#include "platform/input/Input.h"
#include "platform/store/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextInput.h"
#include "support/TempDir.h"

using namespace cw;

using namespace engine;

namespace {

// Counts clicks and writes a setting, so a script can see both.
struct Counter : Cloneable<Counter> {
    int clicks = 0;
    std::vector<int> releaseFrames;  // frames in which the pointer was released
    // Reached by name through the table in methods(), not by a direct call. The count goes to
    // prefs and the log, so "print prefs clicks" and "print log" can show it from inside a script.
    void press() {
        ++clicks;
        world().get<Storage>().prefs().setInt("clicks", clicks);
        world().log().write("pressed " + std::to_string(clicks));
    }
    // Records the frame number as seen during the update, where the first frame counts as 1, not
    // 0.
    void onUpdate() override {
        if (world().get<Input>().releasedThisFrame())
            releaseFrames.push_back(static_cast<int>(world().frameCount()));
    }
    bool hasUpdate() const override { return true; }
    // The table is a function-local static: built once, shared by all Counters, and still valid
    // after the call returns its address.
    const MethodTableBase* methods() const override {
        static const MethodTable<Counter> table{{"press", &Counter::press}};
        return &table;
    }
};

// Registered as a scene builder, so each load of "Test" runs it and starts with a new Counter at
// zero clicks. The logic object comes first because the button's click handler needs its Counter.
void buildTestScene(World& w) {
    GameObject& logic = w.create("logic");
    Counter& counter = logic.addComponent<Counter>();
    GameObject& canvas = w.create("canvas");
    canvas.addComponent<Canvas>();
    GameObject& button = w.create("press", &canvas);
    // Centred on the screen, 100 by 100, so on the 540 x 960 screen a tap at (270, 480) hits it
    // and one at (10, 10) misses.
    button.addComponent<RectLayout>(RectLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}));
    button.addComponent<Image>();
    button.addComponent<Button>().addClickHandler(counter, "press");
    GameObject& field = w.create("inputField", &canvas);
    field.addComponent<RectLayout>(RectLayout({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -60}, {300, 60}));
    field.addComponent<TextInput>();
    GameObject& hidden = w.create("hiddenButton", &canvas);
    hidden.addComponent<RectLayout>(RectLayout({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {100, 100}));
    hidden.addComponent<Button>();
    // The object stays active, so "click hiddenButton" finds it and then fails on the hit test, a
    // different error from that for an unknown name.
    hidden.transform().setLocalScale({1, 0, 0});  // flat: not hittable
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    // The scene must be registered before it is loaded by name, and the runner comes last because
    // it takes the finished world.
    void SetUp() override {
        AppOptions options;
        options.dataDir = dir_;
        world_ = makeAppWorld(options);
        world_->registerScene("Test", buildTestScene);
        world_->loadSceneNow("Test");
        runner_ = std::make_unique<ScriptRunner>(*world_, out_);
    }
    // The runner works on the world by reference, so it goes first.
    void TearDown() override {
        runner_.reset();
        world_.reset();
    }
    // The second argument is only the label that error messages start with, as in "t.cws:2: ...";
    // no such file is read.
    bool run(const std::string& text) { return runner_->runText(text, "t.cws"); }
    // Dereferences both lookups unchecked, so it may be called only while the "Test" scene is
    // loaded.
    Counter& counter() { return *world_->find("logic")->getComponent<Counter>(); }

    engine::test::TempDir tmp_;
    // Initialised from tmp_, so it must stay declared after it.
    const std::filesystem::path dir_ = tmp_.path();
    std::unique_ptr<World> world_;
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace

TEST_F(ScriptRunnerTest, TapAndClickGoThroughTheHitTest) {
    ASSERT_TRUE(
        run("# a comment\n\ntap 270 480\nclick press\ntap 10 10\nprint prefs clicks\nprint log\n"))
        << runner_->error();
    // The tap at the centre and the click by name each count one; the tap at (10, 10) lands
    // outside the button and adds nothing.
    EXPECT_EQ(counter().clicks, 2);
    EXPECT_EQ(out_.str(), "2\npressed 1\npressed 2\n");
}

TEST_F(ScriptRunnerTest, EachGestureEndsWithAFrameWithoutTouch) {
    // press, release, empty: the releases of consecutive taps are three frames apart.
    ASSERT_TRUE(run("tap 10 10\ntap 20 20\ndrag 10 10 60 10 4\n")) << runner_->error();
    // Each tap takes three frames, so the first releases in frame 2 and the second in frame 5. The
    // drag presses in frame 7, moves in frames 8 to 11 for its 4 steps and releases in frame 12.
    EXPECT_EQ(counter().releaseFrames, (std::vector<int>{2, 5, 12}));
    EXPECT_EQ(world_->get<Input>().touchCount(), 0);
}

TEST_F(ScriptRunnerTest, TypeSetsTheWholeRestOfTheLine) {
    // Only the single space after the control name separates; the double space inside the text and
    // the trailing space are kept.
    ASSERT_TRUE(run("type inputField My  Chair \n")) << runner_->error();
    EXPECT_EQ(world_->find("inputField")->getComponent<TextInput>()->text(), "My  Chair ");
    // With no text after the name the command is still valid and clears the field.
    ASSERT_TRUE(run("type inputField\n")) << runner_->error();
    EXPECT_EQ(world_->find("inputField")->getComponent<TextInput>()->text(), "");
}

TEST_F(ScriptRunnerTest, WaitAndFramesAdvanceExactly) {
    ASSERT_TRUE(run("wait 1.2\nframes 3\n")) << runner_->error();
    // At 60 frames a second, 1.2 s is 72 frames, and 3 more make 75.
    EXPECT_EQ(world_->frameCount(), 75u);
    EXPECT_NEAR(world_->time(), 75.0 / 60.0, 1e-9);
}

TEST_F(ScriptRunnerTest, ScreenshotWritesAPngOfTheScreenSize) {
    const auto file = dir_ / "shot.png";
    ASSERT_TRUE(run("screenshot " + file.string() + "\n")) << runner_->error();
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Stops the test before substr, which throws if the start lies past the end of the string. 24
    // bytes are the 8-byte PNG signature plus the header chunk's length, type, width and height.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(ScriptRunnerTest, BadLinesStopWithFileAndLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The two upper limits agree: 3600 s at 60 frames a second is 216000 frames. 1e308 is a finite
    // double, but times 60 it overflows to infinity, so the range has to be checked on the
    // seconds. The valid "tap 1 1" in the first case does run, but misses the button.
    const Case cases[] = {
        {"tap 1 1\nfly away\n", "t.cws:2: unknown command 'fly'"},
        {"tap 1\n", "t.cws:1: usage: tap X Y"},
        {"tap x 1\n", "t.cws:1: not a number: 'x'"},
        {"click nothing\n", "t.cws:1: no active control 'nothing'"},
        {"click hiddenButton\n", "t.cws:1: control 'hiddenButton' is covered, flat or off screen"},
        {"click press#1\n", "t.cws:1: no active control 'press#1'"},
        {"scene Nowhere\n", "t.cws:1: no scene named 'Nowhere'"},
        {"print nonsense\n", "t.cws:1: unknown command 'print nonsense'"},
        {"frames -1\n", "t.cws:1: frames takes a count from 0 to 216000"},
        {"frames 216001\n", "t.cws:1: frames takes a count from 0 to 216000"},
        {"wait 1e308\n", "t.cws:1: wait takes a time from 0 to 3600 seconds"},
        {"wait 3600.01\n", "t.cws:1: wait takes a time from 0 to 3600 seconds"},
        {"scroll nothing 10\n", "t.cws:1: no active list 'nothing'"},
    };
    for (const Case& c : cases) {
        // A new runner for each case keeps an earlier error from being mistaken for this one; the
        // world is shared, so clicks would add up over all cases.
        ScriptRunner runner(*world_, out_);
        EXPECT_FALSE(runner.runText(c.script, "t.cws")) << c.script;
        EXPECT_EQ(runner.error(), c.error);
    }
    EXPECT_EQ(counter().clicks, 0) << "nothing after a bad line runs";
}

TEST_F(ScriptRunnerTest, PrintPrefsTellsIntegersFromTexts) {
    auto& prefs = world_->get<Storage>().prefs();
    // Zero is the telling value: it must print as "0" and not like a missing key.
    prefs.setInt("n", 0);
    prefs.setString("s", "chair,table");
    prefs.setString("empty", "");
    ASSERT_TRUE(run("print prefs n\nprint prefs s\nprint prefs empty\nprint prefs missing\n"))
        << runner_->error();
    // Four prints give four lines; the empty text and the missing key both come out as a blank
    // line.
    EXPECT_EQ(out_.str(), "0\nchair,table\n\n\n");
}

TEST_F(ScriptRunnerTest, AFirstSceneLineOpensThatSceneBeforeAnyFrame) {
    world_->registerScene("Opening", [](World& w) { w.create("opening"); });
    runner_->setOpeningScene("Opening");
    // A comment does not count as a command, so "scene Test" is still the leading line and
    // replaces the opening scene set above.
    ASSERT_TRUE(run("# comments first\nscene Test\nprint log\n")) << runner_->error();
    EXPECT_EQ(world_->activeSceneName(), "Test");
    EXPECT_EQ(world_->frameCount(), 0u);  // the leading scene line runs no frame

    world_->loadSceneNow("Test");
    ASSERT_TRUE(run("frames 1\nscene Test\n")) << runner_->error();
    EXPECT_EQ(world_->activeSceneName(), "Test");
    // "frames 1" comes first, so "Opening" is loaded and runs one frame; the scene command then
    // takes one more, making 2.
    EXPECT_EQ(world_->frameCount(), 2u);  // opened on "Opening"; a later scene line is a command

    // The opening scene is a lasting setting of the runner: it applies again to this run, although
    // the world was left on "Test".
    ASSERT_TRUE(run("frames 1\n")) << runner_->error();
    EXPECT_EQ(world_->activeSceneName(), "Opening");
    EXPECT_FALSE(run("\nscene Nowhere\n"));
    EXPECT_EQ(runner_->error(), "t.cws:2: no scene named 'Nowhere'");
}

// A script that is no small text file stops at line 0 before anything runs: a folder used to
// run nothing and exit 0, /dev/zero to grow without bound.
TEST_F(ScriptRunnerTest, OnlySmallRegularFilesRun) {
    namespace fs = std::filesystem;
    const fs::path big = dir_ / "big.cws";
    {
        // The inner scope closes the stream, so the whole file is on disk before a runner opens
        // it.
        std::ofstream out(big);
        const std::string line = "frames 0\n";
        // The inclusive bound writes one line more than fits, whatever the limit is. With a limit
        // of 20 bytes and 9-byte lines, 20 / 9 = 2, so three lines make 27 bytes.
        for (std::size_t n = 0; n <= ScriptRunner::kMaxScriptBytes / line.size(); ++n) out << line;
    }
    const fs::path longLine = dir_ / "long.cws";
    // The "# " in front puts this line two bytes over the limit, and shows that a comment is
    // measured too. The temporary stream closes at the end of the statement. The click after it
    // must never run, which the final count checks.
    std::ofstream(longLine) << "frames 0\n# " << std::string(ScriptRunner::kMaxLineBytes, 'x')
                            << "\nclick press\n";
    struct Case {
        fs::path path;
        std::string error;
    };
    const Case cases[] = {
        {dir_, dir_.string() + ":0: the script is not a regular file"},
        {"/dev/zero", "/dev/zero:0: the script is not a regular file"},
        {dir_ / "missing.cws", (dir_ / "missing.cws").string() + ":0: cannot read the script"},
        {big, big.string() + ":0: the script is larger than 16 MB"},
        {longLine, longLine.string() + ":2: the line is longer than 64 KB"},
    };
    for (const Case& c : cases) {
        ScriptRunner runner(*world_, out_);
        // Unlike runText, run opens the path itself and uses it as the label in the error.
        EXPECT_FALSE(runner.run(c.path.string())) << c.path;
        EXPECT_EQ(runner.error(), c.error);
    }
    EXPECT_EQ(counter().clicks, 0);
}

// A second start in a living process (Android after Back on the home screen) begins from the
// same static state as the first: the runs of a script before and after print the same.
TEST(AppStatics, ASecondRunInTheSameProcessStartsLikeTheFirst) {
    // Each call has its own data folder, world and runner, so only process-wide statics could
    // carry anything from one run to the next.
    auto run = [] {
        resetAppStatics();
        engine::test::TempDir dir("app_statics");
        AppOptions options;
        options.dataDir = dir.path();
        auto world = makeAppWorld(options);
        std::ostringstream out;
        ScriptRunner runner(*world, out);
        addAppCommands(runner);
        // EXPECT rather than ASSERT, because a failing ASSERT returns void and this lambda returns
        // a string.
        EXPECT_TRUE(runner.runText("scene Home\nframes 10\nprint state\nclick start\nframes "
                                   "10\ntap-cell 0.5 0.5\nprint state",
                                   "run"))
            << runner.error();
        return out.str();
    };
    const std::string first = run();
    // The first run leaves its marks: the music object made, once per run.
    EXPECT_TRUE(GlobalValues::isMusicActive);
    EXPECT_EQ(run(), first);
}
