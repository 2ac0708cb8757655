// The snapshot panel in the real editor scene, driven through its controls: what the panel
// does to the editor, the gallery save with each permission answer and a failed write, and the
// share from the panel. Captures here come from the blank screen (nothing is drawn); the drawn
// pixels are checked in SnapshotDrawnTest.
#include <filesystem>
#include <fstream>

#include "capture/LocalTime.h"
#include "capture/ToastOne.h"
#include "platform/render/Texture.h"
#include "platform/services/RecordingGallery.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Text.h"
#include "support/EditorFixture.h"

using namespace cw;
namespace fs = std::filesystem;

namespace {

class SnapshotPanel : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        capture_time::clock = [] { return std::time_t{1709647629}; };  // a fixed second
    }
    void TearDown() override { capture_time::clock = nullptr; }
    bool panelShown() { return vm().screenshotPanel->activeInHierarchy(); }
    std::string toast() {
        ToastOne* t = ToastOne::current.get();
        return t && t->shown() ? t->toast_Text->text() : std::string();
    }
    fs::path album() { return dataDir() / "Pictures" / "Cubewright"; }
    std::size_t imagesInAlbum() {
        if (!fs::exists(album())) return 0;
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(album()), fs::directory_iterator()));
    }
};

TEST_F(SnapshotPanel, ShowsTheSnapshotAndLeavesTheEditorWorking) {
    run("tap-grid 0.5 0.5\nclick takeScreenshot");
    ASSERT_TRUE(panelShown());
    EXPECT_TRUE(vm().canvasOne->activeSelf());
    EXPECT_EQ(vm().eye->sprite, vm().texture);
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    // Taps behind the panel still edit, and the panel stays open after save and share.
    run("tap-grid -8.5 -8.5");
    EXPECT_EQ(test::blockCount(vm(), 0), 2u);
    run("click downloadToGallery\nclick sharing\nclick closeShareSheet");
    EXPECT_TRUE(panelShown());
    run("click cancelScreenshotPanel");
    EXPECT_FALSE(panelShown());
}

TEST_F(SnapshotPanel, SavingAsksTheGalleryAndConfirmsOnlyWhatWasStored) {
    run("click takeScreenshot\nclick downloadToGallery");
    EXPECT_EQ(toast(), "Saved to Gallery ");
    ASSERT_EQ(imagesInAlbum(), 1u);
    EXPECT_TRUE(fs::exists(album() / ("Voxel_" + capture_time::galleryStamp() + ".png")));
    run("wait 1.5");
    EXPECT_EQ(toast(), "");

    // Refused or not yet answered: nothing stored, nothing said, and the panel can save again.
    for (const char* answer : {"denied", "should-ask"}) {
        run(std::string("set gallery-permission ") + answer + "\nclick downloadToGallery");
        EXPECT_EQ(toast(), "") << answer;
        EXPECT_EQ(imagesInAlbum(), 1u) << answer;
    }
    run("set gallery-permission granted\nclick downloadToGallery");
    EXPECT_EQ(toast(), "Saved to Gallery ");
    EXPECT_TRUE(panelShown());
}

TEST_F(SnapshotPanel, AGrantedSaveThatCannotBeWrittenSaysSo) {
    fs::create_directories(dataDir());
    std::ofstream(dataDir() / "Pictures") << "a file where the folder should be";
    run("click takeScreenshot\nclick downloadToGallery");
    EXPECT_EQ(toast(), "Could not save the image");
    run("print log");
    EXPECT_NE(output().find("downloadToGallery"), std::string::npos);
    // The editor goes on (a cell the panel does not cover).
    run("tap-grid -8.5 -8.5");
    EXPECT_EQ(root().childCount(), 1u);
}

// Two saves in one second ask for the same name; the gallery keeps both images, the second
// under a name of its own.
TEST_F(SnapshotPanel, TwoSavesInOneSecondKeepBothImages) {
    run("click takeScreenshot\nclick downloadToGallery");
    EXPECT_EQ(toast(), "Saved to Gallery ");
    run("wait 2\nclick downloadToGallery");
    EXPECT_EQ(toast(), "Saved to Gallery ");
    const std::string stamp = "Voxel_" + capture_time::galleryStamp();
    EXPECT_TRUE(fs::exists(album() / (stamp + ".png")));
    EXPECT_TRUE(fs::exists(album() / (stamp + "_2.png")));
    EXPECT_EQ(imagesInAlbum(), 2u);
    const auto stored = world().get<engine::Gallery>().takeStored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].name, stamp + "_2.png");

    auto* gallery = new engine::RecordingGallery;
    world().get<engine::Gallery>().install(std::unique_ptr<engine::GallerySaver>(gallery));
    run("click downloadToGallery\nclick downloadToGallery");
    ASSERT_EQ(gallery->calls.size(), 2u);
    EXPECT_EQ(gallery->calls[0].fileName, gallery->calls[1].fileName);
    EXPECT_EQ(gallery->calls[0].album, "Cubewright");
    EXPECT_EQ(gallery->calls[0].fileName, stamp + ".png");
    EXPECT_EQ(gallery->calls[1].storedName, stamp + "_2.png");
}

TEST_F(SnapshotPanel, ShareWritesTheSnapshotAndOpensTheSheetOverTheEditor) {
    run("click takeScreenshot\nclick sharing\nprint state");
    EXPECT_NE(output().find("\"panels\":[\"screenshotPanel\",\"shareSheet\"]"), std::string::npos);
    const auto opened = world().get<engine::Shares>().takeOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0].file), dataDir() / "screenshot.png");
    EXPECT_EQ(opened[0].width, world().screen().width);
    EXPECT_EQ(opened[0].height, world().screen().height);
    // The sheet is modal: the panel's controls under it cannot be pressed.
    EXPECT_FALSE(tryRun("click cancelScreenshotPanel"));
    run("click closeShareSheet\nclick cancelScreenshotPanel");
}

}  // namespace
