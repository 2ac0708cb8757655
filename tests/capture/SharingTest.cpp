// The share service on its own: the file it writes, when the sheet opens (at once with a
// texture, after a poll with a capture), what a failed write does, the second share path and
// the clean-up of saved images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "capture/LocalTime.h"
#include "capture/Sharing.h"
#include "platform/core/World.h"
#include "platform/render/CaptureService.h"
#include "platform/render/Texture.h"
#include "platform/services/RecordingFileCapture.h"
#include "platform/services/RecordingShareSheet.h"
#include "platform/store/Storage.h"
#include "support/TempDir.h"

using namespace cw;
namespace fs = std::filesystem;

namespace {

// Members are built in declaration order, so the folder exists before the services take its path,
// and the world before anything is added to it. They are destroyed in reverse: the world ends
// while the folder is still there.
class SharingFixture : public ::testing::Test {
protected:
    engine::test::TempDir dir;
    engine::World world;
    engine::Storage& storage = world.addSubsystem<engine::Storage>(dir.path());
    engine::ScreenCaptureService& screen = world.addSubsystem<engine::ScreenCaptureService>(world);
    // The unique_ptr below passes ownership to Shares. This raw pointer only observes what was
    // requested and must not be deleted here.
    engine::RecordingShareSheet* sheet = new engine::RecordingShareSheet;
    engine::Shares& shares =
        world.addSubsystem<engine::Shares>(std::unique_ptr<engine::ShareSheet>(sheet));
    // Owned by FileCaptures in the same way. The fake completes nothing by itself: a test decides
    // when a capture ends by calling finish.
    engine::RecordingFileCapture* capture = new engine::RecordingFileCapture;
    engine::FileCaptures& captures = world.addSubsystem<engine::FileCaptures>(
        dir.path(), std::unique_ptr<engine::FileCapture>(capture));
    // Null until SetUp; the object it sits on belongs to the world.
    Sharing* sharing = nullptr;

    void SetUp() override {
        sharing = &world.create("Sharing").addComponent<Sharing>();
        world.step();  // starts it
    }
    // The clock is shared by the whole process, so a fixed time left in place would carry over
    // into the next test.
    void TearDown() override { capture_time::clock = nullptr; }

    // A single flat colour lets one pixel tell which image ended up in a file. The default 8 x 4
    // size differs from the 6 x 10 used for a second image, so the size tells them apart too.
    static std::shared_ptr<engine::Texture> image(engine::Color c, int w = 8, int h = 4) {
        auto t = std::make_shared<engine::Texture>(w, h, engine::PixelFormat::RGB8);
        t->fill(c);
        return t;
    }
    fs::path shot() const { return dir.path() / "screenshot.png"; }
    // Looks at the top level only and goes by extension alone: a directory named folder.png is
    // listed, while notes.png.txt has the extension .txt and is not. Directory order is
    // unspecified, so the tests compare it with lists of one name.
    std::vector<std::string> pngsInDataFolder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(SharingFixture, RegistersTheLatestStartedInstance) {
    EXPECT_EQ(Sharing::sharing.get(), sharing);
    Sharing& second = world.create("Home sharing").addComponent<Sharing>();
    world.step();
    EXPECT_EQ(Sharing::sharing.get(), &second);
    world.destroy(second.gameObject());
    // The first instance is still alive, but the registration does not fall back to it.
    EXPECT_EQ(Sharing::sharing.get(), nullptr);
}

TEST_F(SharingFixture, ATextureIsWrittenOnceAndTheSheetOpensInTheSameFrame) {
    sharing->ShareScreenshotWithText(image({1, 0, 0, 1}));
    sharing->ShareScreenshotWithText(image({0, 0, 1, 1}, 6, 10));  // replaces the first
    // No frame has run: both sheets opened from within the calls.
    ASSERT_EQ(sheet->requests.size(), 2u);
    EXPECT_EQ(pngsInDataFolder(), std::vector<std::string>{"screenshot.png"});
    // Reading the file back shows which write survived: width 6 and full blue belong to the second
    // image, width 8 and no blue to the first.
    auto written = engine::Texture::loadPng(shot());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width(), 6);
    EXPECT_EQ(written->getPixel(0, 0).b, 1.0f);

    const engine::ShareRequest& r = sheet->requests.back();
    EXPECT_EQ(r.file(), shot());
    EXPECT_EQ(r.subject(), "Pelmora");
    const std::string link = "http://play.google.com/store/apps/details?id=com.cubewright.app";
    EXPECT_EQ(sharing->url, link);
    EXPECT_EQ(r.text(), "Build amazing 3d Pixel art and export it as images and 3d model in this "
                        "amazing app..\n" +
                            link + "\n");
    const auto opened = shares.takeOpened();
    ASSERT_EQ(opened.size(), 2u);
    // Entries follow the order of opening, so index 1 is the second share with its 6 x 10 image.
    EXPECT_EQ(opened[1].width, 6);
    EXPECT_EQ(opened[1].height, 10);
}

TEST_F(SharingFixture, WithoutATextureTheOldFileGoesFirstAndTheSheetWaitsForTheCapture) {
    ASSERT_TRUE(image({1, 1, 1, 1})->savePng(shot()));  // a stale share image
    sharing->ShareScreenshotWithText(nullptr);
    // Checked before any step, so the removal must happen inside the call itself. From here on, a
    // file at this path can only come from the new capture.
    EXPECT_FALSE(fs::exists(shot()));
    ASSERT_EQ(capture->requested, std::vector<fs::path>{shot()});
    // Ten frames of 1/60 s are about 0.17 s, long enough for several 0.05 s polls to find nothing.
    for (int i = 0; i < 10; ++i) world.step();  // the capture is held back: the routine polls
    EXPECT_TRUE(sheet->requests.empty());
    ASSERT_TRUE(capture->finish(*image({0, 1, 0, 1})));
    // The next poll is at most 0.05 s (3 frames) away.
    for (int i = 0; i < 3 && sheet->requests.empty(); ++i) world.step();
    ASSERT_EQ(sheet->requests.size(), 1u);
    EXPECT_EQ(engine::Texture::loadPng(sheet->requests[0].file())->getPixel(0, 0).g, 1.0f);
}

TEST_F(SharingFixture, AWriteThatFailsOpensNoSheetAndSaysWhyInTheLog) {
    // The folder is never created, which makes the PNG write fail.
    sharing->ScreenshotName = "missing-folder/screenshot.png";
    // Empties the log of earlier lines, so the single line counted below must come from this
    // share.
    world.log().takeNew();
    sharing->ShareScreenshotWithText(image({1, 0, 0, 1}));
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_TRUE(sheet->requests.empty());
    // No routine may be left behind polling for a file that will never arrive.
    EXPECT_EQ(world.routineCount(), 0u);
    const auto log = world.log().takeNew();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Sharing.ShareScreenshotWithText"), std::string::npos) << log[0];
}

TEST_F(SharingFixture, TheSecondPathSavesUnderATimeStampAndSharesPlaceholders) {
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and appears as 03 in the
    // file name.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    // A negative value lets mktime work out whether daylight saving applies, so 14:07:09 stays the
    // local time in whatever zone the test runs.
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    // Captures t by value, since the clock is called after this statement, from inside the share.
    capture_time::clock = [t] { return t; };
    sharing->Screenshot();
    world.step();  // the capture waits for the end of the frame
    const fs::path saved = dir.path() / "05-03-2024_14:07:09_screenshot.png";
    ASSERT_EQ(sheet->requests.size(), 1u);
    EXPECT_EQ(sheet->requests[0].file(), saved);
    EXPECT_EQ(sheet->requests[0].subject(), "Subject goes here");
    EXPECT_EQ(sheet->requests[0].text(), "Hello world!");
    auto png = engine::Texture::loadPng(saved);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);
}

TEST_F(SharingFixture, ClearingRemovesTheSavedImagesAndNothingInSubfolders) {
    sharing->ShareScreenshotWithText(image({1, 0, 0, 1}));
    ASSERT_TRUE(image({1, 0, 0, 1})->savePng(dir.path() / "05-03-2024_14:07:09_screenshot.png"));
    fs::create_directories(dir.path() / "Models");
    // One level below the data folder, to show that the clean-up does not descend.
    ASSERT_TRUE(image({1, 0, 0, 1})->savePng(dir.path() / "Models" / "0.png"));
    std::ofstream(dir.path() / "notes.png.txt") << "kept";
    // A directory whose name passes a check of the extension alone; the clean-up must also tell
    // files from folders.
    fs::create_directories(dir.path() / "folder.png");
    sharing->Clear_SavedScreenShots();
    EXPECT_EQ(pngsInDataFolder(), std::vector<std::string>{"folder.png"});  // a folder stays
    EXPECT_FALSE(fs::exists(shot()));
    EXPECT_TRUE(fs::exists(dir.path() / "Models" / "0.png"));
    EXPECT_TRUE(fs::exists(dir.path() / "notes.png.txt"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.png"));
}

}  // namespace
